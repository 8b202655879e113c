// The clickable zones of the time zone map, the scroll positions that bring each hour into
// view, and the wrap-around of the map's scroll bar. All positions are in twips on the map.
#pragma once
#include <QString>
#include <span>

namespace tiku {

struct MapHotspot {
    const char* name;
    int left, top, width, height;
    float offset;   // hours east of GMT
    bool clickOnly; // reacts to a complete click instead of a button going down
};

// The 78 clickable rectangles in stacking order: an earlier row lies above every later row.
std::span<const MapHotspot> MapHotspots();
// Eight further eastern rectangles that lie below all the others.
std::span<const MapHotspot> ExtraMapHotspots();

// Scroll bar range (the left end is the larger value) and steps.
constexpr int kMapScrollLeftEnd = 1515;
constexpr int kMapScrollRightEnd = -6000;
constexpr int kMapScrollSmallStep = 100;
constexpr int kMapScrollLargeStep = 500;
constexpr int kMapScrollAtLoad = -6000;
constexpr int kMapLeftAtLoad = -30;
constexpr int kMapTop = -30;

// The scroll value that shows the zone of an hour label reading `hours`.
int MapScrollFor(int hours);

// The value a scroll position is replaced by at either end of the map (the value itself when
// it needs no wrap): past the eastern end the western end comes into view and back.
int WrapMapScroll(int value);

} // namespace tiku
