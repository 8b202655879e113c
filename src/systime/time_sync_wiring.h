// The program's one time sync service and scheduler as the windows reach them, and the settings
// they follow. Made on first use.
#pragma once
namespace tiku {

class AutoScheduler;
class TimeSyncService;

// The service follows the installed Settings: its time sync setup, internet connection and
// local zone as they change.
TimeSyncService& TimeSync();
AutoScheduler& TimeSyncScheduler();
// Tests: the next use makes a fresh service and scheduler.
void ResetTimeSyncForTests();

} // namespace tiku
