// The program's services, made once for its Settings and installed as the windows' context:
// the clocks, the reminder alarm, the web clocks and the time sync, with the Windows object that
// answers what the windows ask of each other. The program's start makes one; tests and
// benchmarks make their own.
#pragma once
#include "app/service_parts.h"
#include "app/window_context.h"
#include "app/windows.h"
#include "core/alarm/alarm_service.h"
#include "core/clocks/clock_service.h"
#include "platform/second_source.h"

#include <memory>
#include <optional>

namespace tiku {

class Settings;

class ProgramServices {
    std::unique_ptr<SecondSource> ownSeconds_; // when none was given; made first

public:
    // `source` is the one second source every once-a-second timer counts (null: one on the
    // system's clocks, made here); `alarmSeconds` counts the alarm's minutes (null: `seconds`).
    // The clocks tick when their owner says, usually at clockSeconds' timeout once it is
    // started; the windows reach everything once this is made.
    explicit ProgramServices(Settings& settings, SecondSource* source = nullptr,
                             SecondSource* alarmSeconds = nullptr);
    ~ProgramServices(); // the windows reach nothing from here on
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    SecondSource& seconds;
    ClockService clocks;
    // Made before the alarm's timer, so each second's reading precedes the other timers of
    // that second; not started here. The clocks keep its pace: every second while a window
    // shows seconds, else on wall minutes.
    SecondTimer clockSeconds;
    AlarmService alarm;
    WebClocksService& webClocks() { return webClocks_->service; }
    TimeSyncService& timeSync() { return timeSync_->service; }
    TimeSyncParts& timeSyncParts() { return *timeSync_; }
    Windows& windows() { return windows_; }

    // A fresh service, as a new start of the program makes it: the old one's state, its
    // transfers and its password go with it.
    void restartWebClocks();
    void restartTimeSync();

private:
    void install();

    Settings& settings_;
    Windows windows_;
    std::unique_ptr<WebClocksParts> webClocks_;
    std::unique_ptr<TimeSyncParts> timeSync_;
    std::optional<WindowContext> context_;
};

} // namespace tiku
