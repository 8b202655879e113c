// The strip's part in zones that follow the time zone database: each second, before the
// drawing pass, the clocks that follow a zone are brought up to date.
#include "clockwin/tikufrm.h"
#include "core/clocks/clock_math.h"
#include "core/settings/settings.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "state/world_clocks.h"
#include "ui/window_context.h"
#include "zones/zone_follow.h"

#include <QLocale>

namespace tiku {

void tikufrm::FollowZoneChanges() {
    Settings& settings = WindowSettings();
    if (!FollowZonesAndSave(settings)) return;
    LastMinute = -1; // every face is drawn afresh in the new zones
    // The page written in this pass reads the world clock labels of the minute before (its
    // pictures are named one minute on). Show that minute in the new zones, so the page of the
    // change's own minute is already right; the pass then writes this minute's labels.
    const QDateTime now = Now();
    const qint16 before = qint16(LocalMinutes(now.time().hour(), now.time().minute()) - 1);
    const LocalZone& local = settings.localZone();
    const qint16 gmt = GmtMinutes(before, local.localToGmt, local.localDst);
    for (size_t i = 0; i < kWorldClocks.size(); ++i) {
        const WorldClock& c = settings.worldClocks()[i];
        const ClockTime t = SplitMinutes(ZoneMinutes(gmt, c.offsetHours, c.dstHour));
        worldClocks_[i].time->setText(TimeLabel(t));
        worldClocks_[i].day->setText(
            QLocale().toString(now.date().addDays(t.dayOffset), QStringLiteral("ddd")));
    }
    const ClockTime g = SplitMinutes(gmt);
    GMTtime->setText(TimeLabel(g));
    GMTDay->setText(QLocale().toString(now.date().addDays(g.dayOffset), QStringLiteral("ddd")));
}

} // namespace tiku
