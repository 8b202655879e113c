#include "ui/window_context.h"

#include <QtGlobal>

namespace tiku {
namespace {
Settings* installedSettings = nullptr;
}

Settings& WindowSettings() {
    if (!installedSettings) qFatal("The windows were reached before their Settings were installed");
    return *installedSettings;
}

void InstallWindowSettings(Settings* settings) {
    installedSettings = settings;
}

} // namespace tiku
