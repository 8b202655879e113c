// What each control of the clock strip does with the pointer: where a right-button press
// anchors the pop-up menu, what a double-click (or click) opens, and whether a pointer move
// closes the menu. The strip connects its controls from this table and the tests walk it.
#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace tiku {

enum class StripOpen {
    Nothing,
    SetTimeWindow, // the set time / updates window
    HelpTopics,
    LeaveTopmost,      // the strip leaves the topmost band
    LocalZoneSettings, // the GMT/UTC clock's settings (GMTc_DblClick)
    ShowCalendar,
    WorldClockSettings, // the settings of the row's world clock
    AlarmWindow,
    AboutWindow,
    HideCalendar,
};

// A move closes the pop-up menu always, never, or unless exactly the right button is held
// (the menu opened by a right-button press survives the pointer moving with that button down).
enum class StripMove { Keep, Close, CloseUnlessRight };

struct StripPointer {
    std::string_view control;        // objectName; "tikufrm" is the window itself
    std::optional<float> menuAnchor; // twips from the strip's left edge where a right-button press
                                     // opens the menu; none: no menu
    StripOpen open;
    bool openOnClick; // a single click opens, not a double-click
    StripMove move;
    char clock; // 'C'..'G' for WorldClockSettings, else 0
};

extern const std::array<StripPointer, 34> kStripPointer;

// The row of a control, or null when the strip gives it no pointer rule.
const StripPointer* StripPointerRow(std::string_view control);

// Whether a move with these buttons (ButtonMask: 1 left, 2 right, 4 middle) closes the menu.
bool MoveClosesMenu(StripMove rule, int buttons);

} // namespace tiku
