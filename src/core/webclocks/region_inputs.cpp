/*
 * Turns clock readings and settings into the labels a web page shows, and those labels plus the
 * page setup into the inputs of the page's clock region. PageLabelsAt reads the clocks,
 * PageClockLabels copies out the texts, and WebClockInputs bundles them for the writer.
 */
#include "core/webclocks/region_inputs.h"

namespace tiku {

WorldClockLabels PageClockLabels(const ClockReadings& readings, const Settings& settings) {
    WorldClockLabels labels;
    labels.gmtDay = readings.gmt.dayText;
    labels.caption = WorldClockCaptions(settings);
    // The labels hold five slots, so readings.world must hold no more than five clocks.
    for (size_t i = 0; i < readings.world.size(); ++i) {
        labels.time[i] = readings.world[i].timeText;
        labels.day[i] = readings.world[i].dayText;
    }
    return labels;
}

WorldClockLabels PageLabelsAt(const QDateTime& now, const Settings& settings) {
    return PageClockLabels(
        ReadClocks(WallClockMinuteBefore(now), settings.localZone(), settings.worldClocks()),
        settings);
}

std::array<QString, 5> WorldClockCaptions(const Settings& settings) {
    std::array<QString, 5> captions;
    // Reads the first five world clocks by index, so the settings must hold at least five.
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
