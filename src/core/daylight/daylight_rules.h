// The daylight map's rules: where the night shading sits for a GMT hour and a month, the
// refresh count, where the map window opens, and the palette's colours.
#pragma once
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QtGlobal>
#include <array>

namespace tiku {

// Left edge of the shading, twips, for a GMT hour 0..23 (any other hour counts as 0).
int ShadingLeftForHour(int hour);
// Top edge of the shading, twips, for a month 1..12 (any other month counts as June).
int ShadingTopForMonth(int month);

// One second of the map's timer: the count runs 1..60 and the shading is looked at only when
// it is a multiple of 5. Returns whether to look now.
bool AdvanceMapTick(qint16* counter);

// Where the map window opens (outer positions and sizes, twips): the saved place unless it is
// off the screen, then beside the clock strip; a place of exactly (0, 0) also goes beside it.
QPoint DaylightMapPlace(QPoint saved, QSize screen, QSize window, QPoint clockStrip);

// The palette: control index, colour, row (0 top, 1 bottom) and place from the left (1..5).
struct Swatch {
    int index;
    QColor colour;
    int row;
    int place;
};
const std::array<Swatch, 10>& PaletteSwatches();

// Colours as the settings file keeps them: 0x00BBGGRR.
qint32 ToRgbLong(const QColor& colour);
QColor FromRgbLong(qint32 value);

} // namespace tiku
