// The program's web clocks and time sync services with the real outside they reach (the disk,
// the error stream, the transfers, the system clock), following the settings they work with.
// ProgramServices makes each once, and again on a restart.
#pragma once
#include "core/timesync/auto_scheduler.h"
#include "core/timesync/time_sync_ports.h"
#include "core/timesync/time_sync_service.h"
#include "core/webclocks/inet_page_transfer.h"
#include "core/webclocks/page_files.h"
#include "core/webclocks/region_inputs.h"
#include "core/webclocks/web_clocks_service.h"

namespace tiku {

class Settings;

// The service follows `settings` (its time sync setup, internet connection and local zone) as
// they change, so a connection chosen in Preferences is used by the next transfer of every
// window; the sources it moves on to are persisted there.
struct TimeSyncParts {
    explicit TimeSyncParts(Settings& settings);
    InetTransfers transfers;
    PlatformClock clock;
    TimeSyncService service;
    AutoScheduler scheduler;
};

// The web clocks service with the disk, the error stream and the Internet Transfer control.
struct WebClocksParts {
    DiskPageFiles files;
    QtLogSink sink;
    InetPageTransfer transfer;
    WebClocksService service{files, &transfer, sink};
};

} // namespace tiku
