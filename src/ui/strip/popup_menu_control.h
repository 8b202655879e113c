// Opening and closing the clock strip's pop-up menu, for the windows that only need that.
#pragma once

namespace tiku {

// Opens a fresh menu at the strip's menu anchor (StripWindow::OpenMenuAt sets it first).
void OpenMenu();
// Unloads the menu if it is open; nothing happens if it is not.
void CloseMenu();

} // namespace tiku
