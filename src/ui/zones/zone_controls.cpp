#include "ui/zones/zone_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace tiku {

AnyButtonLabel::AnyButtonLabel(QWidget* parent, const QString& name) : EventLabel(parent, name) {}

void AnyButtonLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button();
    EventLabel::mousePressEvent(e);
}

void AnyButtonLabel::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = e->button() == pressed_ && rect().contains(e->position().toPoint());
    pressed_ = Qt::NoButton;
    EventLabel::mouseReleaseEvent(e);
    if (click) Q_EMIT clickedWith(ButtonCode(e->button()));
}

void AnyButtonLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a quick right or middle double press acts as a press again (the
    // base class reports it as one), so its release completes a click as well.
    if (e->button() != Qt::LeftButton) pressed_ = e->button();
    EventLabel::mouseDoubleClickEvent(e);
}

MapScrollBar::MapScrollBar(QWidget* parent, int leftEnd, int rightEnd)
    : QScrollBar(Qt::Horizontal, parent) {
    // Qt's scroll bars grow to the right; the map's falls, so the bar holds the negated value.
    setRange(-leftEnd, -rightEnd);
    setTracking(false); // a dragged thumb reports its value when released
    setFocusPolicy(Qt::StrongFocus);
    setInvertedControls(false); // the Right key moves the thumb to the right
    connect(this, &QAbstractSlider::valueChanged, this, &MapScrollBar::mapValueChanged);
}

void MapScrollBar::setMapValueQuietly(int v) {
    const QSignalBlocker quiet(this);
    setValue(-v);
}

void MapScrollBar::keyPressEvent(QKeyEvent* e) {
    Q_EMIT keyDown(e->key());
    QScrollBar::keyPressEvent(e);
}

} // namespace tiku
