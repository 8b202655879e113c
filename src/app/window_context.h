// The services the windows are made with, as one context: the program's start (or a test) makes
// the one Settings and each service once, and `Windows` makes every window from the installed
// context. Tests and benchmarks reach the installed program's services through the accessors.
#pragma once

namespace tiku {

class AlarmService;
class AutoScheduler;
class ClockService;
class Inet;
class SecondSource;
class Settings;
class TimeSyncService;
class WebClocksService;
class WindowRequests;

// What the windows show and drive; each is owned by whoever installed the context, which
// outlives the windows.
struct WindowContext {
    Settings& settings;
    SecondSource& seconds; // the one second source the windows' once-a-second timers count
    ClockService& clocks;  // every window that shows or writes a clock's time reads them
    AlarmService& alarm;   // the reminder alarm
    WebClocksService& webClocks;
    Inet* webClocksTransfer; // the transfer control under the page uploads, for the FTP log
    TimeSyncService& timeSync;
    AutoScheduler& scheduler;
    WindowRequests& requests; // the program's answer to what a window asks of the others
};

// Installs `context` (null uninstalls); reaching a service with none installed is a
// programming error.
void InstallWindowContext(const WindowContext* context);

Settings& WindowSettings();
SecondSource& WindowSeconds();
ClockService& WindowClocks();
AlarmService& WindowAlarm();
WebClocksService& WebClocks();
Inet* WebClocksTransferControl();
TimeSyncService& TimeSync();
AutoScheduler& TimeSyncScheduler();
WindowRequests& Requests();

} // namespace tiku
