#include "clockwin/ClockFace.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace tiku {

ClockFace::ClockFace(QWidget* parent, const QString& name) : EventLabel(parent, name) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClockFace::setDial(const QImage& dial) {
    dial_ = dial;
    rebuild();
}

void ClockFace::setBackground(const QColor& colour) {
    background_ = colour;
    rebuild();
}

void ClockFace::clear() {
    rebuild();
}

void ClockFace::rebuild() {
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(background_.isValid() ? background_ : palette().color(QPalette::Button));
    if (!dial_.isNull()) {
        QPainter p(&image_);
        p.drawImage(QPoint(0, 0), dial_);
    }
    second_.reset();
    update();
}

QPointF ClockFace::toPixel(QPoint unit) const {
    return QPointF((unit.x() + 16) * image_.width() / 32.0,
                   (16 - unit.y()) * image_.height() / 32.0);
}

void ClockFace::drawHand(QPoint unitEnd) {
    // A second hand crossing this hand is lifted first and put back after, so its inverted
    // pixels stay exactly reversible.
    const std::optional<QPoint> second = second_;
    if (second) invertLine(*second);
    {
        QPainter p(&image_);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(toPixel(QPoint(0, 0)), toPixel(unitEnd));
    }
    if (second) invertLine(*second);
    update(lineBounds(unitEnd));
}

QRect ClockFace::lineBounds(QPoint unitEnd) const {
    // Only the pixels a line may touch need repainting: a steady second stays cheap.
    return QRectF(toPixel(QPoint(0, 0)), toPixel(unitEnd))
        .normalized()
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

void ClockFace::invertLine(QPoint unitEnd) {
    // A one-pixel line by Bresenham, each pixel inverted exactly once: cheap enough for every
    // second on every face, and drawing it again restores the picture bit for bit.
    const QPointF from = toPixel(QPoint(0, 0)), to = toPixel(unitEnd);
    int x0 = int(std::floor(from.x())), y0 = int(std::floor(from.y()));
    const int x1 = int(std::floor(to.x())), y1 = int(std::floor(to.y()));
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // One detach and plain arithmetic per pixel: this runs for every face every second.
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const int w = image_.width(), h = image_.height();
    for (;;) {
        if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h)
            reinterpret_cast<QRgb*>(bits + y0 * stride)[x0] ^= 0x00FFFFFF;
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void ClockFace::setSecond(std::optional<QPoint> unitEnd) {
    QRect dirty;
    if (second_) {
        invertLine(*second_);
        dirty = lineBounds(*second_);
    }
    if (unitEnd) {
        invertLine(*unitEnd);
        dirty |= lineBounds(*unitEnd);
    }
    second_ = unitEnd;
    if (!dirty.isEmpty()) update(dirty); // one rectangle a face keeps the window's flush small
}

void ClockFace::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.drawImage(e->rect(), image_, e->rect());
}

void ClockFace::resizeEvent(QResizeEvent* e) {
    EventLabel::resizeEvent(e);
    if (image_.size() != size()) rebuild();
}

} // namespace tiku
