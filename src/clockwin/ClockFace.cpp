#include "clockwin/ClockFace.h"

#include <QPainter>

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

void ClockFace::clear() { rebuild(); }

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
    return QPointF((unit.x() + 16) * image_.width() / 32.0, (16 - unit.y()) * image_.height() / 32.0);
}

void ClockFace::drawHand(QPoint unitEnd) {
    // A second hand crossing this hand is lifted first and put back after, so its inverted
    // pixels stay exactly reversible.
    const std::optional<QPoint> second = second_;
    if (second)
        invertLine(*second);
    {
        QPainter p(&image_);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(toPixel(QPoint(0, 0)), toPixel(unitEnd));
    }
    if (second)
        invertLine(*second);
    update();
}

void ClockFace::invertLine(QPoint unitEnd) {
    QPainter p(&image_);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 0)); // cosmetic one-pixel line; xor with white inverts
    p.drawLine(toPixel(QPoint(0, 0)), toPixel(unitEnd));
}

void ClockFace::setSecond(std::optional<QPoint> unitEnd) {
    if (second_)
        invertLine(*second_);
    if (unitEnd)
        invertLine(*unitEnd);
    second_ = unitEnd;
    update();
}

void ClockFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), image_);
}

void ClockFace::resizeEvent(QResizeEvent* e) {
    EventLabel::resizeEvent(e);
    if (image_.size() != size())
        rebuild();
}

} // namespace tiku
