/*
 * Paints a white rounded page with a one-pixel grey edge over a lighter, offset shadow, and passes
 * each mouse press and move on as a signal that carries the button codes.
 */
#include "ui/strip/date_panel.h"
#include "platform/event_controls.h"
#include "platform/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace tiku {

DatePanel::DatePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DateFrame"));
    setAutoFillBackground(true);
    setMouseTracking(true);
}

void DatePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Shadow).lighter(160)); // Shape2, the page's shadow
    // The shadow goes first so that the page, painted next, covers all of it but the lower and
    // right margins.
    p.drawRoundedRect(twRect(120, 64, 815, 910), 6, 6);
    p.setPen(QPen(QColor(192, 192, 192), 1)); // Shape1, the page
    p.setBrush(Qt::white);
    // The half-pixel inset puts the centre of the one-pixel pen on whole pixels, so the edge stays
    // sharp inside the rectangle.
    p.drawRoundedRect(QRectF(twRect(60, 45, 825, 885)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

void DatePanel::mousePressEvent(QMouseEvent* e) {
    Q_EMIT mouseDown(ButtonCode(e->button()));
}

void DatePanel::mouseMoveEvent(QMouseEvent* e) {
    Q_EMIT mouseMoved(ButtonMask(e->buttons()));
}

} // namespace tiku
