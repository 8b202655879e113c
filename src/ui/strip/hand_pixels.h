// The pixels a face's solid hands cover, found once by the toolkit's own drawing and kept: each
// minute sets a new minute hand on seven faces of one size, and the same positions come round
// every hour, so the strip's faces share one of these.
#pragma once
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <vector>

namespace tiku {

// The 32 x 32 unit grid of a face (centre (0, 0), y upwards) in the logical pixels of a face
// picture of `logical` size.
QPointF FacePixel(QSizeF logical, QPoint unit);

// One number for a hand's end on that grid, to keep its pixels by.
constexpr int UnitEndKey(QPoint unitEnd) {
    return (unitEnd.x() + 128) * 256 + (unitEnd.y() + 128);
}

class HandPixels {
public:
    // The device pixels of `picture` that a solid hand from the centre to `unitEnd` turns black
    // (2 pixels wide, round ends, not antialiased), as a painter on the picture draws it. Kept
    // for the picture's size and device pixel ratio; another size starts afresh.
    const std::vector<QPoint>& of(const QImage& picture, QPoint unitEnd);
    // Finds those of every hour and minute hand a clock shows, for pictures like `picture`, so
    // that no minute of the first hour finds its own.
    void prepare(const QImage& picture);

private:
    QSize size_;
    qreal ratio_ = 0;
    QHash<int, std::vector<QPoint>> pixels_; // by unit end
};

} // namespace tiku
