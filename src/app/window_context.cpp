/*
 * Keeps the one installed WindowContext in a file-level pointer and hands its services out through
 * accessors. Each accessor ends the program through qFatal while none is installed, so
 * installation must come before any window uses a service.
 */
#include "app/window_context.h"

#include <QtGlobal>

namespace tiku {
namespace {
// Not owned: the installer keeps it alive, and null means uninstalled.
const WindowContext* installed = nullptr;

const WindowContext& context() {
    if (!installed) qFatal("The windows were reached before their services were installed");
    return *installed;
}
} // namespace

void InstallWindowContext(const WindowContext* context) {
    installed = context;
}

Settings& WindowSettings() {
    return context().settings;
}

SecondSource& WindowSeconds() {
    return context().seconds;
}

ClockService& WindowClocks() {
    return context().clocks;
}

AlarmService& WindowAlarm() {
    return context().alarm;
}

WebClocksService& WebClocks() {
    return context().webClocks;
}

Inet* WebClocksTransferControl() {
    return context().webClocksTransfer;
}

TimeSyncService& TimeSync() {
    return context().timeSync;
}

AutoScheduler& TimeSyncScheduler() {
    return context().scheduler;
}

WindowRequests& Requests() {
    return context().requests;
}

} // namespace tiku
