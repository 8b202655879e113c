// The seven clocks' readings, computed in one place: the local clock, GMT/UTC and the five world
// clocks, from one reading of Now() and the zones in Settings. Everything that shows or writes a
// clock's time takes it from here.
#pragma once
#include "core/clocks/clock_math.h"
#include "core/settings/settings.h"
#include "platform/second_source.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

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
    // changed one. Run at the first tick of each minute and at the tick after anything it
    // depends on changed (a zone setting, the system's zone), before the clocks are read.
    using ZoneFollower = std::function<bool()>;

    explicit ClockService(const Settings& settings, QObject* parent = nullptr);

    void setZoneFollower(ZoneFollower follower) { follower_ = std::move(follower); }

    // The timer the owner ticks these clocks by (null: none). It is kept on wall minutes while
    // nothing shown needs seconds and times out every second while something does; a change
    // the clocks must show at once (a zone setting, the system's zone, tickSoon) brings a tick
    // at the next second.
    void setTicker(SecondTimer* ticker);

    // Whether `viewer` shows the clocks' seconds now (a second hand, a running time); a viewer
    // that is destroyed shows none. While any does, the clocks tick every second.
    void showSeconds(const QObject* viewer, bool shown);
    bool secondsShown() const { return !secondViewers_.empty(); }

    // Something the clocks' viewers show changed outside the clocks (a face to draw afresh, an
    // alarm time to compare): the next second brings a tick.
    void tickSoon();

    // The readings of the last tick (or of construction).
    const ClockReadings& current() const { return current_; }

    // Reads Now() and announces it: zonesFollowed() when following the zones changed one,
    // minute() when the local minute (or the date) moved since the last tick, then second().
    // Driven by the one second source through the ticker.
    void tick();

public slots:
    // The system's time zone (or its rules) changed: the zones are followed and the clocks read
    // again at the next second.
    void systemZoneChanged();

signals:
    void zonesFollowed();
    void minute(const tiku::ClockReadings& readings);
    void second(const tiku::ClockReadings& readings);

private:
    void settingsChanged(SettingsSection section);
    void followPace();

    const Settings& settings_;
    ZoneFollower follower_;
    QPointer<SecondTimer> ticker_;
    std::vector<const QObject*> secondViewers_;
    ClockReadings current_;
    bool textsDue_ = true;   // the readings' texts must be made afresh at the next tick
    bool followDue_ = true;  // the zones must be followed at the next tick
    bool ticking_ = false;   // within tick(): the follower's own changes need no other tick
    qint64 lastMinute_ = -1; // minutes since the epoch of the last announced minute
};

} // namespace tiku
