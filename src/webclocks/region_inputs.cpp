#include "webclocks/region_inputs.h"
#include "core/clocks/clock_math.h"
#include "state/Module1.h"
#include "webclocks/ftp_rules.h"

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
    labels.caption = WorldClockCaptions(settings);
    for (size_t i = 0; i < 5; ++i) {
        const WorldClock& clock = settings.worldClocks()[i];
        const ClockTime zone = SplitMinutes(ZoneMinutes(gmt, clock.offsetHours, clock.dstHour));
        labels.time[i] = TimeLabel(zone);
        labels.day[i] = weekday(zone.dayOffset);
    }
    return labels;
}

std::array<QString, 5> WorldClockCaptions(const Settings& settings) {
    std::array<QString, 5> captions;
    for (size_t i = 0; i < 5; ++i)
        captions[i] = settings.worldClocks()[i].caption;
    return captions;
}

RegionInputs WebClockInputs(const WorldClockLabels& labels, const PageSetup& page, bool amPm,
                            const QDate& today) {
    RegionInputs in;
    for (size_t i = 0; i < 5; ++i)
        in.clocks[i] = {labels.time[i], labels.day[i], labels.caption[i]};
    in.gmtDay = labels.gmtDay;
    in.imagePath = page.imagePath;
    in.imageBase = page.imageBase;
    in.imageExt = page.imageExt;
    in.amPm = amPm;
    in.today = today;
    return in;
}

} // namespace tiku

namespace tiku {

PageSetup CurrentPageSetup() {
    PageSetup setup;
    setup.drive = HtmlDrive;
    setup.folder = HtmlDir;
    setup.fileName = HtmlFile;
    setup.imagePath = ImagePath;
    setup.imageBase = ImageBase;
    setup.imageExt = ImageExt;
    return setup;
}

UploadSetup CurrentUploadSetup() {
    UploadSetup setup;
    setup.server = FtpServer;
    setup.user = FtpUser;
    setup.folder = FtpDir;
    setup.port = FtpPortFromStored(FtpPort);
    setup.accessType = NetAccess;
    setup.proxy = ProxyName;
    return setup;
}

} // namespace tiku
