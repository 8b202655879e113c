// The hotspot table of the time zone map. tools/make_zone_map.py reads the rows below to draw
// the map picture so that each zone lies under its hotspots; keep one row per line.
#include "core/clocks/map_hotspots.h"

#include <array>

namespace tiku {
namespace {

// clang-format off
constexpr std::array<MapHotspot, 78> kHotspots{{
    {"Image9", 480, 0, 165, 915, -8.0f, false},
    {"Image26", 2720, 0, 420, 500, 0.0f, false},
    {"Image87", 3210, 2400, 315, 195, 2.0f, true},
    {"Image85", 840, 360, 195, 165, -6.0f, false},
    {"Image15", 1440, 960, 375, 915, -4.0f, false},
    {"Image86", 4350, 2160, 465, 225, 7.0f, false},
    {"Image8", 480, 960, 225, 405, -7.0f, false},
    {"Image13", 1110, 0, 315, 1305, -5.0f, false},
    {"Image84", 5250, 1200, 285, 195, 9.0f, false},
    {"Image83", 5190, 1470, 405, 285, 9.0f, false},
    {"Image2", 5100, 60, 225, 225, 11.0f, false},
    {"Image82", 1170, 930, 285, 975, -5.0f, false},
    {"Image81", 3510, 0, 195, 105, 1.0f, false},
    {"Image80", 3180, 0, 375, 345, 1.0f, false},
    {"Image79", 2490, 0, 675, 375, 0.0f, false},
    {"Image78", 4080, 630, 195, 465, 5.0f, false},
    {"Image77", 3840, 30, 255, 675, 5.0f, false},
    {"Image76", 5040, 330, 225, 315, 10.0f, false},
    {"Image74", 3810, 1140, 375, 225, 3.5f, false},
    {"Image73", 4590, 1110, 135, 195, 6.0f, false},
    {"Image72", 5250, 1350, 465, 165, 11.0f, false},
    {"Image71", 1440, 2490, 165, 105, -4.0f, false},
    {"Image70", 5220, 300, 195, 285, 11.0f, false},
    {"Image69", 5100, 570, 465, 255, 9.0f, false},
    {"Image67", 5760, 1620, 225, 375, 11.0f, false},
    {"Image66", 5850, 2100, 255, 615, 12.0f, false},
    {"Image65", 5670, 1200, 495, 375, 12.0f, false},
    {"Image64", 5280, 0, 735, 1005, 12.0f, false},
    {"Image63", 5100, 990, 525, 255, 10.0f, false},
    {"Image62", 5550, 1500, 255, 1245, 10.0f, false},
    {"Image61", 5310, 1770, 255, 1005, 9.5f, false},
    {"Image60", 4860, 2400, 375, 225, 9.0f, false},
    {"Image59", 4620, 960, 285, 765, 7.0f, false},
    {"Image58", 4800, 30, 255, 405, 9.0f, false},
    {"Image57", 4710, 690, 615, 1755, 8.0f, false},
    {"Image56", 4560, 0, 345, 525, 8.0f, false},
    {"Image55", 4410, 450, 645, 285, 8.0f, false},
    {"Image54", 4260, 0, 315, 495, 7.0f, false},
    {"Image53", 4020, 0, 345, 645, 6.0f, false},
    {"Image52", 4290, 540, 435, 555, 5.5f, false},
    {"Image51", 4200, 1080, 375, 345, 5.5f, false},
    {"Image49", 4080, 1410, 405, 255, 5.5f, false},
    {"Image47", 4170, 1620, 465, 285, 6.0f, false},
    {"Image45", 3840, 1770, 375, 225, 5.0f, false},
    {"Image44", 3900, 1950, 465, 285, 4.5f, false},
    {"Image43", 3990, 720, 165, 105, 4.5f, false},
    {"Image42", 4050, 630, 255, 465, 5.0f, false},
    {"Image40", 3810, 690, 285, 255, 3.5f, false},
    {"Image39", 3720, 60, 225, 315, 4.0f, false},
    {"Image38", 3600, 330, 255, 525, 4.0f, false},
    {"Image37", 3540, 2280, 405, 255, 4.0f, false},
    {"Image36", 3690, 1560, 195, 165, 4.0f, false},
    {"Image35", 3450, 90, 225, 885, 3.0f, false},
    {"Image34", 3390, 930, 435, 735, 3.0f, false},
    {"Image33", 3420, 1770, 345, 585, 3.0f, false},
    {"Image32", 3180, 270, 345, 1635, 2.0f, false},
    {"Image31", 2970, 1800, 525, 585, 2.0f, false},
    {"Image29", 2850, 2430, 405, 315, 1.0f, false},
    {"Image27", 2790, 428, 405, 1560, 1.0f, false},
    {"Image25", 2430, 660, 555, 1755, 0.0f, false},
    {"Image24", 2160, 1470, 255, 1245, -1.0f, false},
    {"Image23", 1950, 390, 495, 975, -1.0f, false},
    {"Image22", 1740, 0, 735, 525, -1.0f, false},
    {"Image21", 1500, 0, 255, 225, -3.0f, false},
    {"Image20", 1410, 0, 165, 435, -4.0f, false},
    {"Image19", 1680, 270, 315, 615, -2.0f, false},
    {"Image18", 1800, 1290, 405, 675, -3.0f, false},
    {"Image17", 1380, 1890, 735, 765, -3.0f, false},
    {"Image16", 1290, 1860, 120, 855, -4.0f, false},
    {"Image14", 1320, 360, 375, 585, -5.0f, false},
    {"Image6", 300, 1650, 285, 1005, -9.0f, false},
    {"Image12", 720, 900, 465, 735, -6.0f, false},
    {"Image11", 900, 0, 285, 2625, -6.0f, false},
    {"Image10", 630, 0, 285, 855, -7.0f, false},
    {"Image7", 450, 1320, 465, 1365, -8.0f, false},
    {"Image5", 0, 1500, 285, 735, -11.0f, false},
    {"Image4", 0, 900, 465, 525, -10.0f, false},
    {"Image3", 0, 0, 465, 885, -9.0f, false},
}};

// The rows lie further east than the map's western rows, with offsets of +1 to +11; each is a
// rectangle left, top, width, height in twips, followed by its offset and clickOnly.
constexpr std::array<MapHotspot, 8> kExtraHotspots{{
    {"Image75", 4980, 30, 135, 345, 10.0f, false},
    {"Image68", 5100, 30, 225, 345, 11.0f, false},
    {"Image50", 4200, 0, 375, 585, 7.0f, false},
    {"Image48", 4050, 30, 285, 675, 6.0f, false},
    {"Image46", 4050, 0, 255, 735, 6.0f, false},
    {"Image41", 3930, 0, 195, 795, 5.0f, false},
    {"Image30", 3240, 0, 495, 375, 1.0f, false},
    {"Image28", 3180, 30, 525, 315, 1.0f, false},
}};
// clang-format on

} // namespace

std::span<const MapHotspot> MapHotspots() {
    // The array has static storage, so the returned span stays valid for the whole run of the
    // program.
    return kHotspots;
}

std::span<const MapHotspot> ExtraMapHotspots() {
    // Like MapHotspots, this is a view of a constant array; it is never copied or changed.
    return kExtraHotspots;
}

// The scroll value grows smaller as the hour moves east, because the left end of the scroll bar is
// the larger value (kMapScrollLeftEnd 1515, kMapScrollRightEnd -6000); every result lies within
// that range.
int MapScrollFor(int hours) {
    // Hours of 10 and above share one position just east of the +9 entry.
    if (hours > 9) return -4600;
    // Hours of -8 and below share the westernmost position, 100.
    if (hours < -7) return 100;
    // Indexed by hours + 7: -7 maps to index 0 (-150), 0 to index 7 (-1950) and 9 to index 16
    // (-4400).
    static constexpr int kByHour[17] = {
        -150,  -400,  -500,  -800,  -1050, -1200, -1500, -1950, // -7 .. 0
        -2250, -2700, -2800, -2950, -3200, -3600, -4100, -4150, // 1 .. 8
        -4400,                                                  // 9
    };
    // The two checks above keep hours + 7 within 0..16, so the index never leaves the table.
    return kByHour[hours + 7];
}

// Each value a wrap produces lies inside the band that is left unchanged, so a wrapped position is
// not wrapped straight back.
int WrapMapScroll(int value) {
    // Near the eastern end, e.g. -5950, the scroll jumps to 1350, close to the western end.
    if (value < -5900) return 1350;
    // Past 1360, e.g. 1400, the scroll jumps to -5880, close to the eastern end.
    if (value > 1360) return -5880;
    // Values from -5900 to 1360 inclusive pass through unchanged.
    return value;
}

} // namespace tiku
