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
#include <functional>
#include <optional>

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

// The minute before `now` as the wall clock counts it, not as time elapses: 02:00 just after
// summer time has ended follows 01:59, though 60 seconds earlier the clock read 02:59. Only its
// date and time of day mean anything (it is given in UTC, where no transition moves them).
QDateTime WallClockMinuteBefore(const QDateTime& now);

class ClockService : public QObject {
    Q_OBJECT
public:
    // Brings the zones in the settings up to date with the time zone database; true when it
    // changed one. Run at each tick, before the clocks are read.
    using ZoneFollower = std::function<bool()>;

    explicit ClockService(const Settings& settings, QObject* parent = nullptr);

    void setZoneFollower(ZoneFollower follower) { follower_ = std::move(follower); }

    // The readings of the last tick (or of construction).
    const ClockReadings& current() const { return current_; }

    // Follows the zones, reads Now() and announces it: zonesFollowed() when a zone changed,
    // minute() when the local minute (or the date) moved since the last tick, then second().
    // Driven by the one second source.
    void tick();

signals:
    void zonesFollowed();
    void minute(const tiku::ClockReadings& readings);
    void second(const tiku::ClockReadings& readings);

private:
    // What the texts of a reading depend on: the local date and minute and the zones.
    using ReadingInputs = std::array<double, 15>;
    ReadingInputs inputsAt(const QDateTime& now) const;

    const Settings& settings_;
    ZoneFollower follower_;
    ClockReadings current_;
    std::optional<ReadingInputs> currentInputs_; // none until the first tick
    qint64 lastMinute_ = -1; // minutes since the epoch of the last announced minute
};

} // namespace tiku
