// The program's one time sync service and scheduler with the real transfers and clock they
// use, following the settings they work with. The program's start makes them once.
#pragma once
#include "core/timesync/auto_scheduler.h"
#include "core/timesync/time_sync_ports.h"
#include "core/timesync/time_sync_service.h"

namespace tiku {

class Settings;

// The service follows `settings` (its time sync setup, internet connection and local zone) as
// they change, so a connection chosen in Preferences is used by the next transfer of every
// window; the sources it moves on to are persisted there. The scheduler's attempts, notes and
// update triggers show on the windows.
struct TimeSyncParts {
    explicit TimeSyncParts(Settings& settings);
    InetTransfers transfers;
    PlatformClock clock;
    TimeSyncService service;
    AutoScheduler scheduler;
};

} // namespace tiku
