// The program's one time sync service and scheduler with the real transfers and clock they
// use, and the settings they are fed from. The program's start makes them once.
#pragma once
#include "core/timesync/auto_scheduler.h"
#include "core/timesync/time_sync_ports.h"
#include "core/timesync/time_sync_service.h"

namespace tiku {

class Settings;

// The scheduler's attempts, notes and update triggers show on the windows; the sources the
// service moves on to are persisted in `settings`.
struct TimeSyncParts {
    explicit TimeSyncParts(Settings& settings);
    InetTransfers transfers;
    PlatformClock clock;
    TimeSyncService service;
    AutoScheduler scheduler;
};

// Gives the service the present settings: the time sync setup, the internet connection and the
// local zone.
void FeedTimeSyncSettings();

} // namespace tiku
