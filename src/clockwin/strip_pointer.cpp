/*
 * Holds one constant row for each strip control. A row gives the control's right-button menu
 * anchor in twips, what it opens and whether a single click or a double-click opens it, how a
 * pointer move treats the pop-up menu and, for the world clock faces, the clock letter.
 * StripPointerRow finds a control's row by name. MoveClosesMenu turns a row's move rule and the
 * held buttons into a close-or-keep answer.
 */
#include "clockwin/strip_pointer.h"

namespace tiku {

using O = StripOpen;
using M = StripMove;

// The declared size must equal the row count (34 here). With fewer initialisers the trailing rows
// would be default rows rather than a compile error. Names are unique, which the first-match
// lookup below relies on.
const std::array<StripPointer, 34> kStripPointer = {{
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

// Scans the rows in order and compares whole names case-sensitively. The returned pointer points
// into the static table and stays valid for the program's life. A control with no row, such as
// "CDay", gives nullptr, so callers must check before dereferencing.
const StripPointer* StripPointerRow(std::string_view control) {
    for (const StripPointer& row : kStripPointer)
        if (row.control == control) return &row;
    return nullptr;
}

bool MoveClosesMenu(StripMove rule, int buttons) {
    constexpr int kRightButton = 2;
    switch (rule) {
    case StripMove::Keep:
        return false;
    case StripMove::Close:
        return true;
    case StripMove::CloseUnlessRight:
        // buttons is a mask, so only the right button alone keeps the menu: 2 keeps it, while 3
        // (right and left) or 0 (no button) closes it.
        return buttons != kRightButton;
    }
    // Reached only for a value outside the three enumerators, and such a rule closes the menu.
    return true;
}

} // namespace tiku
