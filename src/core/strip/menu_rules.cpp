/*
 * Maps a right-click anchor, in twips from the strip's left, to the clock it names.
 * SetClockItemText builds its text from that same classification, and the other functions choose
 * fixed item texts or compute where the menu opens.
 */
#include "core/strip/menu_rules.h"

#include <QCoreApplication>

#include <algorithm>

namespace tiku {

MenuClock MenuClockFor(float a) {
    if (a <= 500) return {MenuClockKind::Local, QLatin1Char('L'), 1};
    if (a < 2099) return {MenuClockKind::GmtUtc, QLatin1Char('B'), 2};
    // The world clocks' bands touch at 4999..5000; the later band wins there.
    MenuClock c{MenuClockKind::World, QLatin1Char('C'), 3};
    if (a > 3099 && a < 3299) c = {MenuClockKind::World, QLatin1Char('D'), 4};
    if (a >= 3299 && a < 5000) c = {MenuClockKind::World, QLatin1Char('E'), 5};
    if (a > 4999 && a < 5199) c = {MenuClockKind::World, QLatin1Char('F'), 6};
    if (a >= 5199) c = {MenuClockKind::World, QLatin1Char('G'), 7};
    return c;
}

QString SetClockItemText(float anchor) {
    const MenuClock c = MenuClockFor(anchor);
    switch (c.kind) {
    case MenuClockKind::Local:
        return QCoreApplication::translate("MenuFrm", " Set Time / Get Updates");
    case MenuClockKind::GmtUtc:
        return QCoreApplication::translate("MenuFrm", " Local Time Zone Settings");
    case MenuClockKind::World:
        break;
    }
    return QCoreApplication::translate("MenuFrm", " Settings for Clock ") +
           QString::number(c.number);
}

QString CalOrUtcItemText(bool calendarVisible) {
    return calendarVisible ? QCoreApplication::translate("MenuFrm", " GMT/UTC Clock")
                           : QCoreApplication::translate("MenuFrm", " Calendar");
}

QString WidthItemText(WidthToggle offered) {
    return offered == WidthToggle::LessClocks ? QStringLiteral(" Less Clocks")
                                              : QStringLiteral(" More Clocks");
}

int MenuTopTw(int screenTopTw, int screenHeightTw, int menuHeightTw, int stripTopTw,
              int stripHeightTw) {
    // Example: screen height 14400, menu 3000, strip top 13000, strip height 1000. Then 11400 is
    // not greater than 13000, so the top is 13000 - 1800 = 11200. The result is never less than
    // screenTopTw.
    const int top = screenHeightTw - menuHeightTw > stripTopTw
                        ? stripTopTw - 80
                        : stripTopTw - (2800 - stripHeightTw);
    return std::max(top, screenTopTw);
}

} // namespace tiku
