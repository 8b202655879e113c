/*
 * Finds a control's row in the pointer table and decides whether a pointer move closes the menu.
 */
#include "core/strip/strip_pointer.h"

namespace tiku {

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
        // Only the right button alone keeps the menu; 3 (left plus right) closes it.
        return buttons != kRightButton;
    }
    return true;
}

} // namespace tiku
