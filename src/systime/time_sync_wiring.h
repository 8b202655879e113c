// The program's one time sync service and scheduler as the windows reach them, and the settings
// they are fed from. Made on first use, or handed over by the program's start.
#pragma once
namespace tiku {

class AutoScheduler;
class TimeSyncService;

TimeSyncService& TimeSync();
AutoScheduler& TimeSyncScheduler();
// Gives the service the present settings: the time sync setup, the internet connection and the
// local zone.
void FeedTimeSyncSettings();
// Tests: the next use makes a fresh service and scheduler.
void ResetTimeSyncForTests();

} // namespace tiku
