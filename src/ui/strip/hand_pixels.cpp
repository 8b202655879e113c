#include "ui/strip/hand_pixels.h"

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
    const int key = (unitEnd.x() + 128) * 256 + (unitEnd.y() + 128);
    if (const auto known = pixels_.constFind(key); known != pixels_.cend()) return *known;
    // Drawn on white, the hand is every black pixel: an opaque pen without antialiasing sets
    // the pixels it covers to its colour and leaves the rest alone, on any picture.
    QImage scratch(size_, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(ratio_);
    scratch.fill(Qt::white);
    {
        QPainter p(&scratch);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        const QSizeF logical = scratch.deviceIndependentSize();
        p.drawLine(FacePixel(logical, QPoint(0, 0)), FacePixel(logical, unitEnd));
    }
    std::vector<QPoint>& pixels = pixels_[key];
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if (row[x] == black) pixels.emplace_back(x, y);
    }
    return pixels;
}

} // namespace tiku
