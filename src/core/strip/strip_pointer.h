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
    LocalZoneSettings, // the GMT/UTC clock's settings (a double-click on its face)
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

// The rules, one row a control.
inline constexpr std::array<StripPointer, 34> kStripPointer = [] {
    using O = StripOpen;
    using M = StripMove;
    return std::array<StripPointer, 34>{{
        // The local clock.
        {"LC", 0.0f, O::SetTimeWindow, false, M::CloseUnlessRight, 0},
        {"Image3", 100.0f, O::HelpTopics, false, M::CloseUnlessRight, 0},
        {"LocTime", std::nullopt, O::HelpTopics, true, M::Close, 0},
        {"LocDay", std::nullopt, O::Nothing, false, M::Keep, 0},
        {"LocCap", std::nullopt, O::LeaveTopmost, false, M::Close, 0},
        // The GMT/UTC column.
        {"GMTc", 1100.0f, O::LocalZoneSettings, false, M::CloseUnlessRight, 0},
        {"GMTtime", 1100.0f, O::Nothing, false, M::CloseUnlessRight, 0},
        {"GMTDay", std::nullopt, O::Nothing, false, M::Keep, 0},
        {"Image5", 1100.0f, O::ShowCalendar, false, M::CloseUnlessRight, 0},
        {"BCap", std::nullopt, O::Nothing, false, M::Close, 0},
        // The world clocks C-G: the faces open their settings, the digital times the help.
        {"CC", 2100.0f, O::WorldClockSettings, false, M::CloseUnlessRight, 'C'},
        {"DC", 3100.0f, O::WorldClockSettings, false, M::CloseUnlessRight, 'D'},
        {"EC", 3300.0f, O::WorldClockSettings, false, M::CloseUnlessRight, 'E'},
        {"FC", 5080.0f, O::WorldClockSettings, false, M::CloseUnlessRight, 'F'},
        {"GC", 5200.0f, O::WorldClockSettings, false, M::CloseUnlessRight, 'G'},
        {"CTime", 2100.0f, O::HelpTopics, false, M::CloseUnlessRight, 0},
        {"DTime", 3100.0f, O::HelpTopics, false, M::CloseUnlessRight, 0},
        {"ETime", 3300.0f, O::HelpTopics, false, M::CloseUnlessRight, 0},
        {"FTime", 5080.0f, O::HelpTopics, false, M::CloseUnlessRight, 0},
        {"GTime", 5200.0f, O::HelpTopics, false, M::CloseUnlessRight, 0},
        {"CCap", std::nullopt, O::Nothing, false, M::Close, 0},
        {"DCap", std::nullopt, O::Nothing, false, M::Close, 0},
        {"ECap", std::nullopt, O::AlarmWindow, false, M::Close, 0},
        {"FCap", std::nullopt, O::Nothing, false, M::Close, 0},
        {"GCap", std::nullopt, O::AlarmWindow, false, M::Close, 0},
        // The weekday row of clocks C-G.
        {"Image1", std::nullopt, O::AboutWindow, false, M::Close, 0},
        // The calendar page.
        {"DateFrame", 1100.0f, O::Nothing, false, M::Close, 0},
        {"DateLbl", 1100.0f, O::HideCalendar, false, M::CloseUnlessRight, 0},
        {"DayLbl", 1100.0f, O::HideCalendar, false, M::CloseUnlessRight, 0},
        {"YrLbl", 1100.0f, O::HideCalendar, false, M::Keep, 0},
        {"MonthLbl", std::nullopt, O::HideCalendar, false, M::Keep, 0},
        {"Image4", std::nullopt, O::HideCalendar, false, M::Keep, 0},
        // The panel and the window.
        {"Cpanel", std::nullopt, O::Nothing, false, M::CloseUnlessRight, 0},
        {"tikufrm", std::nullopt, O::Nothing, false, M::Close, 0},
    }};
}();

// The row of a control, or null when the strip gives it no pointer rule.
const StripPointer* StripPointerRow(std::string_view control);

// Whether a move with these buttons (ButtonMask: 1 left, 2 right, 4 middle) closes the menu.
bool MoveClosesMenu(StripMove rule, int buttons);

} // namespace tiku
