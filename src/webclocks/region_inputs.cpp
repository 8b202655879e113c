/*
 * Builds the page writer's inputs from the shared state without the clock strip: PageClockLabels
 * and WorldClockCaptions turn clock readings and settings into labels, WebClockInputs joins those
 * labels with the page setup, and CurrentPageSetup and CurrentUploadSetup copy the page and FTP
 * globals. Index i of every five-entry array stands for the same world clock.
 */
#include "webclocks/region_inputs.h"
#include "state/Module1.h"
#include "webclocks/ftp_rules.h"

namespace tiku {

WorldClockLabels PageClockLabels(const ClockReadings& readings, const Settings& settings) {
    WorldClockLabels labels;
    labels.gmtDay = readings.gmt.dayText;
    // Captions come from the settings, not from the readings.
    labels.caption = WorldClockCaptions(settings);
    for (size_t i = 0; i < readings.world.size(); ++i) {
        labels.time[i] = readings.world[i].timeText;
        labels.day[i] = readings.world[i].dayText;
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
    // Converted the same way as in PageUpload::ApplySettings, so both see one port.
    setup.port = FtpPortFromStored(FtpPort);
    setup.accessType = NetAccess;
    setup.proxy = ProxyName;
    return setup;
}

} // namespace tiku
