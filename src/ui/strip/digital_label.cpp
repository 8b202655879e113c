#include "ui/strip/digital_label.h"
#include "platform/fonts.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace tiku {

DigitalLabel::DigitalLabel(QWidget* parent, const QString& name, const QColor& ink)
    : EventLabel(parent, name), ink_(ink) {
    setAlignment(Qt::AlignCenter);
    setFont(BundledFont(Face::Mono, 8.25, true));
    followScreen();
}

bool DigitalLabel::event(QEvent* e) {
    const bool handled = EventLabel::event(e);
    if (e->type() == QEvent::ScreenChangeInternal) followScreen();
    return handled;
}

void DigitalLabel::followScreen() {
    const qreal ratio = devicePixelRatioF();
    setAttribute(Qt::WA_OpaquePaintEvent, ratio == std::floor(ratio));
}

void DigitalLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal w = width(), h = height();
    p.fillRect(rect(), QBrush(Qt::black));
    // The inset frame, edge by edge in the style sheet's order: a lighter grey along the bottom
    // and right, then grey along the left and top, over the corners they share. On a
    // fractional screen scale with the style sheet's smoothed shapes, so that the edges blend
    // alike; on whole pixels plain fills give the same pixels.
    const QColor shade(128, 128, 128);
    const QColor light = shade.lighter();
    const QRectF edges[4] = {QRectF(0, h - 1, w, 1), QRectF(w - 1, 0, 1, h), QRectF(0, 0, 1, h),
                             QRectF(0, 0, w, 1)};
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        for (int i = 0; i < 4; ++i)
            p.fillRect(edges[i], i < 2 ? light : shade);
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i < 2 ? light : shade);
            p.drawRect(edges[i]);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    p.setPen(ink_);
    p.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter, text());
}

} // namespace tiku
