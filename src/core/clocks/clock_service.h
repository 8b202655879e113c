// The seven clocks' readings, computed in one place: the local clock, GMT/UTC and the five world
// clocks, from one reading of Now() and the zones in Settings. Everything that shows or writes a
// clock's time takes it from here.
#pragma once
#include "core/clocks/clock_math.h"
#include "core/settings/settings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>

namespace tiku {

// One clock at one moment: its time of day and the texts the strip shows for it.
struct ClockReading {
    ClockTime time;   // hour and minute, and how many days it lies from the local date
    QString timeText; // "hh:mm", 24-hour
    QString dayText;  // the weekday, "ddd" in the user's locale
};

struct ClockReadings {
    QDateTime now;      // the local wall-clock moment every reading comes from
    ClockReading local; // the computer's clock
    ClockReading gmt;   // GMT/UTC
    std::array<ClockReading, kWorldClockCount> world; // clocks C..G
    int second() const { return now.time().second(); }
};

// The readings at the local moment `now`, with the arithmetic the clocks have always used
// (minutes of the day in 16 bits, corrections in single precision).
ClockReadings ReadClocks(const QDateTime& now, const LocalZone& local,
                         const std::array<WorldClock, kWorldClockCount>& world);

class ClockService : public QObject {
    Q_OBJECT
public:
    explicit ClockService(const Settings& settings, QObject* parent = nullptr);

    // The readings of the last tick (or of construction).
    const ClockReadings& current() const { return current_; }

    // Reads Now() and announces it: minute() first when the local minute (or the date) moved
    // since the last tick, then second(). Driven by the one second source.
    void tick();

signals:
    void minute(const tiku::ClockReadings& readings);
    void second(const tiku::ClockReadings& readings);

private:
    ClockReadings readNow() const;

    const Settings& settings_;
    ClockReadings current_;
    qint64 lastMinute_ = -1; // minutes since the epoch of the last announced minute
};

} // namespace tiku
