/*
 * Keeps one Settings, one ClockService and one AlarmService as file-level pointers that the
 * Install functions set and the getters return as references; a getter called while its pointer is
 * null stops the program through qFatal.
 */
#include "ui/window_context.h"

#include <QtGlobal>

namespace tiku {
namespace {
Settings* installedSettings = nullptr;
ClockService* installedClocks = nullptr;
AlarmService* installedAlarm = nullptr;
} // namespace

Settings& WindowSettings() {
    if (!installedSettings) qFatal("The windows were reached before their Settings were installed");
    return *installedSettings;
}

void InstallWindowSettings(Settings* settings) {
    // The pointer is only stored; the caller keeps ownership.
    installedSettings = settings;
}

ClockService& WindowClocks() {
    if (!installedClocks) qFatal("The windows were reached before their clocks were installed");
    return *installedClocks;
}

void InstallWindowClocks(ClockService* clocks) {
    installedClocks = clocks;
}

AlarmService& WindowAlarm() {
    if (!installedAlarm) qFatal("The windows were reached before their alarm was installed");
    return *installedAlarm;
}

void InstallWindowAlarm(AlarmService* alarm) {
    installedAlarm = alarm;
}

} // namespace tiku
