// What the page writer builds the clock region from: the world clocks' times and weekdays from
// the clock readings, and the region's inputs from those and the page setup. The strip's
// Run and the headless writer both go through WebClockInputs, so a page reads the same whoever
// wrote it.
#pragma once
#include "core/clocks/clock_service.h"
#include "core/settings/page_setup.h"
#include "core/settings/settings.h"
#include "core/webclocks/page_writer.h"

#include <QDate>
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

// The world clocks' times and weekdays and the GMT/UTC weekday of `readings`, with the captions
// of the settings.
WorldClockLabels PageClockLabels(const ClockReadings& readings, const Settings& settings);

// The labels a page written at `now` shows, whatever moment of the minute it is: the world
// clocks as they read at the wall clock's minute before, since each picture is named one
// minute on (the 13:00 write shows the 12:59 labels, that is the picture "1259").
WorldClockLabels PageLabelsAt(const QDateTime& now, const Settings& settings);

// Captions C..G as the settings hold them.
std::array<QString, 5> WorldClockCaptions(const Settings& settings);

// The region's inputs: the readings, the image path, base and type, the Am/Pm choice and
// today's date.
RegionInputs WebClockInputs(const WorldClockLabels& labels, const PageSetup& page, bool amPm,
                            const QDate& today);

} // namespace tiku
