// What the page writer builds the clock region from, worked out without the clock strip: the
// time and weekday labels the strip shows for the world clocks at a given moment, and the
// region's inputs from those labels and the page setup. The strip's Run and the headless
// writer both go through WebClockInputs, so a page reads the same whoever wrote it.
#pragma once
#include "core/settings/page_setup.h"
#include "core/settings/settings.h"
#include "webclocks/page_writer.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

namespace tiku {

// The readings the page writer takes: "HH:MM", "ddd" and the caption of clocks C..G, and the
// GMT/UTC clock's weekday (for the page stamp).
struct WorldClockLabels {
    std::array<QString, 5> time;
    std::array<QString, 5> day;
    std::array<QString, 5> caption;
    QString gmtDay;
};

// The labels the clock strip's one-second pass shows at the local time `at`, from the local
// zone and the five world clocks' offsets and DST hours (the same arithmetic as the strip),
// with the captions of the settings.
WorldClockLabels LabelsAt(const Settings& settings, const QDateTime& at);

// Captions C..G as the settings hold them.
std::array<QString, 5> WorldClockCaptions(const Settings& settings);

// The region's inputs: the readings, the image path, base and type, the Am/Pm choice and
// today's date.
RegionInputs WebClockInputs(const WorldClockLabels& labels, const PageSetup& page, bool amPm,
                            const QDate& today);

} // namespace tiku
