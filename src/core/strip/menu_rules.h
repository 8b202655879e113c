// The pop-up menu's rules: which clock a menu anchor (twips from the strip's left) names, the item
// texts that follow from it, and where the menu opens on the screen.
#pragma once
#include <QChar>
#include <QString>

namespace tiku {

// What the width item offers: the strip shows five clocks and can show more, or the reverse.
enum class WidthToggle { MoreClocks, LessClocks };

enum class MenuClockKind { Local, GmtUtc, World };

// The clock a right-click anchor stands for: the local clock (letter 'L', number 1), the
// GMT/UTC column or calendar ('B', 2) or a world clock ('C'..'G', 3..7).
struct MenuClock {
    MenuClockKind kind = MenuClockKind::Local;
    QChar letter;
    int number = 0;
};

// One classification serves both the item's text and its action, so the two always agree.
MenuClock MenuClockFor(float anchor);

// " Set Time / Get Updates", " Local Time Zone Settings" or " Settings for Clock " + number.
QString SetClockItemText(float anchor);
// " GMT/UTC Clock" while the calendar covers that clock, else " Calendar".
QString CalOrUtcItemText(bool calendarVisible);
// " " + "More Clocks" / "Less Clocks".
QString WidthItemText(WidthToggle offered);

// The menu's top edge in twips: just above the strip, or raised above a strip that sits so low
// on the screen that the menu would not fit below its top; never above the screen's top edge,
// where its first row would be cut off (a strip at the top of the screen).
int MenuTopTw(int screenTopTw, int screenHeightTw, int menuHeightTw, int stripTopTw,
              int stripHeightTw);

} // namespace tiku
