// The windows' way in to the program's Settings and services until they take them in their
// constructors: main (or a test) installs the one Settings, the one ClockService and the one
// AlarmService, and every window reaches them here. Declared on the ui side and defined in
// tiku_ui, so core code cannot use it.
#pragma once

namespace tiku {

class AlarmService;
class ClockService;
class Settings;

// The installed Settings; installing none and then asking is a programming error.
Settings& WindowSettings();
// Installs `settings` (owned by the caller, which outlives the windows); null uninstalls.
void InstallWindowSettings(Settings* settings);

// The program's clocks: every window that shows or writes a clock's time takes it from here.
ClockService& WindowClocks();
void InstallWindowClocks(ClockService* clocks);

// The program's reminder alarm.
AlarmService& WindowAlarm();
void InstallWindowAlarm(AlarmService* alarm);

} // namespace tiku
