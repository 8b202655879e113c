// Opening the clock settings window, as the clock window and its pop-up menu do, without
// reaching into the window's controls.
#pragma once
#include <QString>

namespace tiku {

// Opens the settings of a clock, as a double-click on its face or its pop-up menu item does:
// the window is for clockId ("B" for the GMT/UTC clock, which sets the local zone, else "C".."G"),
// the caption box takes `caption` ("GMT / UTC" for "B", whatever is passed), and the window is
// shown without being modal. For "B" the strip's usedBefore setting is set as well.
void OpenClockSettings(const QString& clockId, const QString& caption);

// The GMT/UTC clock's settings, which set the local zone; the caption box always names it so.
void OpenGmtClockSettings();

} // namespace tiku
