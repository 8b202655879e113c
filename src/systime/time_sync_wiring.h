// The program's one time sync service and scheduler as the windows reach them, and the settings
// they are fed from. Made on first use, or handed over by the program's start.
#pragma once
#include "core/settings/time_sync_setup.h"

namespace tiku {

class AutoScheduler;
class TimeSyncService;

TimeSyncService& TimeSync();
AutoScheduler& TimeSyncScheduler();
// Gives the service the present settings (the persisted globals and the local zone).
void FeedTimeSyncSettings();
TimeSyncSetup TimeSyncSetupFromSettings();
// Tests: the next use makes a fresh service and scheduler.
void ResetTimeSyncForTests();

} // namespace tiku
