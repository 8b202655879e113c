// The windows' way in to the program's Settings until they take their services in their
// constructors: main (or a test) installs the one Settings, and every window reaches it here.
// Declared on the ui side and defined in tiku_ui, so core code cannot use it.
#pragma once

namespace tiku {

class Settings;

// The installed Settings; installing none and then asking is a programming error.
Settings& WindowSettings();
// Installs `settings` (owned by the caller, which outlives the windows); null uninstalls.
void InstallWindowSettings(Settings* settings);

} // namespace tiku
