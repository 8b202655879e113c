// Twips (1/1440 inch) to logical pixels: 15 twips a pixel at 96 dpi; Qt scales for high-dpi.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace tiku {

constexpr int kTwipsPerPixel = 15;

constexpr int tw(double twips) {
    const double px = twips / kTwipsPerPixel;
    return static_cast<int>(px < 0 ? px - 0.5 : px + 0.5);
}

constexpr int toTwips(int px) {
    return px * kTwipsPerPixel;
}

inline QRect twRect(double x, double y, double w, double h) {
    return QRect(tw(x), tw(y), tw(w), tw(h));
}

} // namespace tiku
