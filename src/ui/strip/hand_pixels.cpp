#include "ui/strip/hand_pixels.h"
#include "core/clocks/clock_math.h"

#include <QPainter>
#include <QPen>

namespace tiku {

QPointF FacePixel(QSizeF logical, QPoint unit) {
    return QPointF((unit.x() + 16) * logical.width() / 32.0,
                   (16 - unit.y()) * logical.height() / 32.0);
}

const std::vector<QPoint>& HandPixels::of(const QImage& picture, QPoint unitEnd) {
    if (picture.size() != size_ || picture.devicePixelRatio() != ratio_) {
        size_ = picture.size();
        ratio_ = picture.devicePixelRatio();
        pixels_.clear();
    }
    const int key = UnitEndKey(unitEnd);
    if (const auto known = pixels_.constFind(key); known != pixels_.cend()) return *known;
    // Drawn on white, the hand is every black pixel: an opaque pen without antialiasing sets
    // the pixels it covers to its colour and leaves the rest alone, on any picture.
    QImage scratch(size_, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(ratio_);
    scratch.fill(Qt::white);
    const QSizeF logical = scratch.deviceIndependentSize();
    const QPointF from = FacePixel(logical, QPoint(0, 0)), to = FacePixel(logical, unitEnd);
    {
        QPainter p(&scratch);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
    }
    // Only near the line can the pen have reached: its half width and round ends reach one
    // logical pixel past it, and three leave room for any rounding.
    const QRect near = QRectF(from * ratio_, to * ratio_)
                           .normalized()
                           .adjusted(-3 * ratio_, -3 * ratio_, 3 * ratio_, 3 * ratio_)
                           .toAlignedRect()
                           .intersected(scratch.rect());
    std::vector<QPoint>& pixels = pixels_[key];
    const QRgb black = qRgb(0, 0, 0);
    for (int y = near.top(); y <= near.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = near.left(); x <= near.right(); ++x)
            if (row[x] == black) pixels.emplace_back(x, y);
    }
    return pixels;
}

void HandPixels::prepare(const QImage& picture) {
    // All 24 hours: the afternoon's ends are the morning's only as far as the clocks' pi allows.
    for (int minute = 0; minute < 60; ++minute) {
        of(picture, MinuteHandEnd(minute));
        for (int hour = 0; hour < 24; ++hour)
            of(picture, HourHandEnd(hour, minute));
    }
}

} // namespace tiku
