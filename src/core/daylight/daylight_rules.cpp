/*
 * Fixes the daylight map's layout rules. Two constant tables give the night shading's edges for an
 * hour and a month. A caller-owned counter decides which seconds look at the shading. A placement
 * rule keeps the map window reachable, and palette colours convert to and from the settings file's
 * integers.
 */
#include "core/daylight/daylight_rules.h"

namespace tiku {
namespace {

// The shading's positions by GMT hour and by month; laid out with the night shading picture
// (tools/make_world_art.py), uneven steps and all.
constexpr int kLeftByHour[24] = {-130,  -260,  -390,  -540,  -720,  -850,  -990,  -1150,
                                 -1250, -1400, -1540, -1650, -1750, -1860, -1990, -2130,
                                 -2260, -2390, -2580, -2710, -2850, -3000, -3100, -3200};
constexpr int kTopByMonth[12] = {-110, -250, -470, -780, -900, -1025,
                                 -900, -780, -470, -250, -110, -5};

} // namespace

int ShadingLeftForHour(int hour) {
    return kLeftByHour[hour >= 0 && hour <= 23 ? hour : 0];
}

int ShadingTopForMonth(int month) {
    return kTopByMonth[(month >= 1 && month <= 12 ? month : 6) - 1];
}

bool AdvanceMapTick(qint16* counter) {
    *counter = qint16(*counter + 1);
    // Any value outside 1..60, including a damaged count of 0 or -5, restarts at 1, so looks fall
    // on 5, 10, ..., 60, twelve per minute.
    if (*counter > 60 || *counter < 1) *counter = 1;
    return *counter % 5 == 0;
}

QPoint DaylightMapPlace(QPoint saved, QSize screen, QSize window, QPoint clockStrip) {
    QPoint p = saved;
    // Allows the window to hang up to 100 twips past each screen edge before the saved place
    // counts as off screen.
    const bool offScreen = p.x() > screen.width() - window.width() + 100 || p.x() < -100 ||
                           p.y() < -100 || p.y() > screen.height() - window.height() + 100;
    if (offScreen) p = clockStrip + QPoint(2260, 300);
    if (p.x() == 0 && p.y() == 0) p = clockStrip + QPoint(2260, 330);
    return p;
}

const std::array<Swatch, 10>& PaletteSwatches() {
    static const std::array<Swatch, 10> swatches = {{
        {2, QColor(0, 0, 64), 0, 1},
        {3, QColor(0, 0, 128), 0, 2},
        {4, QColor(0, 0, 255), 0, 3},
        {5, QColor(0, 128, 128), 0, 4},
        {6, QColor(0, 255, 255), 0, 5},
        {8, QColor(255, 0, 0), 1, 1},
        {11, QColor(0, 255, 0), 1, 2},
        {10, QColor(255, 255, 0), 1, 3},
        {9, QColor(255, 128, 0), 1, 4},
        {7, QColor(255, 0, 255), 1, 5},
    }};
    return swatches;
}

qint32 ToRgbLong(const QColor& c) {
    // Red fills the lowest byte: red 255, green 128, blue 0 gives 0x000080FF.
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QColor FromRgbLong(qint32 v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

} // namespace tiku
