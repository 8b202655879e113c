#include "ui/strip/clock_face.h"
#include "core/clocks/dial.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <cstring>

namespace tiku {

ClockFace::ClockFace(QWidget* parent, const QString& name) : EventLabel(parent, name) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClockFace::setDial(const QImage& dial) {
    dial_ = dial;
    drawnDial_ = false;
    rebuild();
}

void ClockFace::useDrawnDial() {
    dial_ = DialForScreen(devicePixelRatioF());
    drawnDial_ = true;
    rebuild();
}

void ClockFace::followScreen() {
    const qreal dpr = devicePixelRatioF();
    if (qFuzzyCompare(dpr, image_.devicePixelRatio())) return;
    if (drawnDial_) dial_ = DialForScreen(dpr);
    const std::vector<QPoint> hands = hands_;
    const std::optional<QPoint> second = second_;
    rebuild();
    for (const QPoint& hand : hands)
        drawHand(hand);
    if (second) setSecond(second);
}

bool ClockFace::event(QEvent* e) {
    const bool handled = EventLabel::event(e);
    if (e->type() == QEvent::ScreenChangeInternal) followScreen();
    return handled;
}

void ClockFace::setBackground(const QColor& colour) {
    background_ = colour;
    rebuild();
}

void ClockFace::clear() {
    if (base_.isNull()) {
        rebuild();
        return;
    }
    // The dial and background are as they were: only where hands were (each within its line's
    // bounds) does the picture take the kept one's pixels again and the screen change.
    QRegion dirty;
    for (const QPoint& hand : hands_)
        dirty += lineBounds(hand);
    if (second_) dirty += lineBounds(*second_);
    second_.reset();
    hands_.clear();
    if (dirty.isEmpty()) return;
    if (image_.size() != base_.size() || image_.devicePixelRatio() != base_.devicePixelRatio() ||
        image_.format() != base_.format()) {
        image_ = base_;
    } else if (image_.constBits() != base_.constBits()) {
        // Copied back row by row, where the picture has its own pixels: a whole new picture
        // would cost a copy of every pixel at the first hand.
        const qreal dpr = image_.devicePixelRatio();
        const qsizetype stride = image_.bytesPerLine();
        uchar* const to = image_.bits();
        const uchar* const from = base_.constBits();
        for (const QRect& r : dirty) {
            const QRect device = QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr)
                                     .toAlignedRect()
                                     .intersected(image_.rect());
            for (int y = device.top(); y <= device.bottom(); ++y)
                std::memcpy(to + y * stride + device.x() * 4, from + y * stride + device.x() * 4,
                            size_t(device.width()) * 4);
        }
    }
    update(dirty);
}

void ClockFace::rebuild() {
    // The picture has one pixel per device pixel, so a scaled screen shows every edge sharp.
    const qreal dpr = devicePixelRatioF();
    const QSize logical = size().expandedTo(QSize(1, 1));
    const QSize pixels(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
    // The hands' pixels stay what they were while the picture keeps its size.
    if (pixels != image_.size() || dpr != image_.devicePixelRatio()) linePixels_.clear();
    base_ = QImage(pixels, QImage::Format_RGB32);
    base_.setDevicePixelRatio(dpr);
    base_.fill(background_.isValid() ? background_ : palette().color(QPalette::Button));
    if (!dial_.isNull()) {
        QPainter p(&base_);
        p.drawImage(QRectF(QPointF(0, 0), dial_.deviceIndependentSize()), dial_);
    }
    image_ = base_; // shared until the first hand is drawn on it
    second_.reset();
    hands_.clear();
    update();
}

QPointF ClockFace::toPixel(QPoint unit) const {
    return FacePixel(image_.deviceIndependentSize(), unit);
}

void ClockFace::drawHand(QPoint unitEnd) {
    // A second hand crossing this hand is lifted first and put back after, so its inverted
    // pixels stay exactly reversible.
    const std::optional<QPoint> second = second_;
    if (second) invertLine(*second);
    // The pixels a painter would turn black, set black: the same picture without a painter.
    const std::vector<QPoint>& pixels = handPixels_->of(image_, unitEnd);
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const QPoint& p : pixels)
        reinterpret_cast<QRgb*>(bits + p.y() * stride)[p.x()] = qRgb(0, 0, 0);
    if (second) invertLine(*second);
    hands_.push_back(unitEnd);
    update(lineBounds(unitEnd));
}

QRect ClockFace::lineBounds(QPoint unitEnd) const {
    // Only the pixels a line may touch need repainting: a steady second stays cheap.
    return QRectF(toPixel(QPoint(0, 0)), toPixel(unitEnd))
        .normalized()
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

const std::vector<QPoint>& ClockFace::linePixels(QPoint unitEnd) {
    const int key = UnitEndKey(unitEnd);
    if (const auto known = linePixels_.constFind(key); known != linePixels_.cend()) return *known;
    // A one-pixel line by Bresenham, each pixel once, so that inverting it again restores the
    // picture bit for bit. It runs on device pixels, a fine line on a scaled screen too.
    std::vector<QPoint>& pixels = linePixels_[key];
    const qreal dpr = image_.devicePixelRatio();
    const QPointF from = toPixel(QPoint(0, 0)) * dpr, to = toPixel(unitEnd) * dpr;
    int x0 = int(std::floor(from.x())), y0 = int(std::floor(from.y()));
    const int x1 = int(std::floor(to.x())), y1 = int(std::floor(to.y()));
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    const int w = image_.width(), h = image_.height();
    for (;;) {
        if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) pixels.emplace_back(x0, y0);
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
    return pixels;
}

void ClockFace::invertLine(QPoint unitEnd, std::vector<QPoint>* inverted) {
    const std::vector<QPoint>& pixels = linePixels(unitEnd);
    // One detach and plain arithmetic per pixel: this runs for every face every second.
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const QPoint& p : pixels)
        reinterpret_cast<QRgb*>(bits + p.y() * stride)[p.x()] ^= 0x00FFFFFF;
    if (inverted) inverted->insert(inverted->end(), pixels.begin(), pixels.end());
}

void ClockFace::setSecond(std::optional<QPoint> unitEnd) {
    // Where the server carries the second, a steady second costs no paint pass and sends no
    // picture, only the changed pixels' places.
    std::vector<QPoint>* const carried = screenHands_.beginSecond(image_);
    QRect dirty;
    if (second_) {
        invertLine(*second_, carried);
        dirty = lineBounds(*second_);
    }
    if (unitEnd) {
        invertLine(*unitEnd, carried);
        dirty |= lineBounds(*unitEnd);
    }
    second_ = unitEnd;
    if (carried) {
        screenHands_.carry();
    } else if (!dirty.isEmpty()) {
        update(dirty); // one rectangle a face keeps the window's flush small
    }
}

void ClockFace::moveEvent(QMoveEvent* e) {
    EventLabel::moveEvent(e);
    // A move may copy the face's old pixels from the backing store to the new place.
    screenHands_.catchUp();
}

void ClockFace::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const qreal dpr = image_.devicePixelRatio();
    const QRect r = e->rect();
    p.drawImage(r, image_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
}

void ClockFace::resizeEvent(QResizeEvent* e) {
    EventLabel::resizeEvent(e);
    if (image_.deviceIndependentSize() != QSizeF(size())) rebuild();
}

} // namespace tiku
