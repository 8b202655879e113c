#include "webclocks/region_inputs.h"
#include "clockwin/clock_math.h"
#include "state/Module1.h"
#include "state/world_clocks.h"

#include <QLocale>

namespace tiku {

WorldClockLabels LabelsAt(const QDateTime& at) {
    const QTime t = at.time();
    const qint16 gmt = GmtMinutes(LocalMinutes(t.hour(), t.minute()), LocalToGmt, LocalDst);
    // The weekday in the user's locale, as the strip formats it.
    const QLocale locale;
    auto weekday = [&](int dayOffset) {
        return locale.toString(at.date().addDays(dayOffset), QStringLiteral("ddd"));
    };
    WorldClockLabels labels;
    labels.gmtDay = weekday(SplitMinutes(gmt).dayOffset);
    for (size_t i = 0; i < 5; ++i) {
        const ClockTime zone =
            SplitMinutes(ZoneMinutes(gmt, *kWorldClocks[i].offset, *kWorldClocks[i].dst));
        labels.time[i] = TimeLabel(zone);
        labels.day[i] = weekday(zone.dayOffset);
    }
    return labels;
}

RegionInputs WebClockInputs(const WorldClockLabels& labels, bool amPm, const QDate& today) {
    if (CaptionC.isEmpty()) CaptionC = QStringLiteral("WELCOME");
    RegionInputs in;
    for (size_t i = 0; i < 5; ++i)
        in.clocks[i] = {labels.time[i], labels.day[i], *kWorldClocks[i].caption};
    in.gmtDay = labels.gmtDay;
    in.imagePath = ImagePath;
    in.imageBase = ImageBase;
    in.imageExt = ImageExt;
    in.amPm = amPm;
    in.today = today;
    return in;
}

} // namespace tiku
