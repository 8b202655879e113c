#include "webclocks/region_inputs.h"
#include "clockwin/clock_math.h"
#include "state/Module1.h"

#include <QLocale>

namespace tiku {

WorldClockLabels LabelsAt(const Settings& settings, const QDateTime& at) {
    const QTime t = at.time();
    const LocalZone& local = settings.localZone();
    const qint16 gmt =
        GmtMinutes(LocalMinutes(t.hour(), t.minute()), local.localToGmt, local.localDst);
    // The weekday in the user's locale, as the strip formats it.
    const QLocale locale;
    auto weekday = [&](int dayOffset) {
        return locale.toString(at.date().addDays(dayOffset), QStringLiteral("ddd"));
    };
    WorldClockLabels labels;
    labels.gmtDay = weekday(SplitMinutes(gmt).dayOffset);
    for (size_t i = 0; i < 5; ++i) {
        const WorldClock& clock = settings.worldClocks()[i];
        const ClockTime zone = SplitMinutes(ZoneMinutes(gmt, clock.offsetHours, clock.dstHour));
        labels.time[i] = TimeLabel(zone);
        labels.day[i] = weekday(zone.dayOffset);
    }
    return labels;
}

RegionInputs WebClockInputs(Settings& settings, const WorldClockLabels& labels, bool amPm,
                            const QDate& today) {
    if (settings.worldClock(0).caption.isEmpty())
        settings.updateWorldClock(0, [](WorldClock& c) { c.caption = QStringLiteral("WELCOME"); });
    RegionInputs in;
    for (size_t i = 0; i < 5; ++i)
        in.clocks[i] = {labels.time[i], labels.day[i], settings.worldClocks()[i].caption};
    in.gmtDay = labels.gmtDay;
    in.imagePath = ImagePath;
    in.imageBase = ImageBase;
    in.imageExt = ImageExt;
    in.amPm = amPm;
    in.today = today;
    return in;
}

} // namespace tiku
