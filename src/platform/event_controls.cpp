/*
 * Turns a label's Qt mouse events into signals with numeric button codes. Press, release and
 * double-click carry one button's code, moves carry a mask of all held buttons, and clicked needs
 * a left press and release both inside.
 */
#include "platform/event_controls.h"

#include <QMouseEvent>

namespace tiku {

int ButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Each held button adds its code, e.g. left and middle held gives 1 | 4 = 5; other buttons add
// nothing.
int ButtonMask(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

EventLabel::EventLabel(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
    setMouseTracking(true); // moves are reported with no button held, too
}

void EventLabel::mousePressEvent(QMouseEvent* e) {
    pressedInside_ = e->button() == Qt::LeftButton;
    Q_EMIT mouseDown(ButtonCode(e->button()));
}

void EventLabel::mouseReleaseEvent(QMouseEvent* e) {
    Q_EMIT mouseUp(ButtonCode(e->button()));
    // Needs the left press to have begun on this label and the release to land inside its
    // rectangle.
    if (e->button() == Qt::LeftButton && pressedInside_ && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
    pressedInside_ = false;
}

void EventLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    // A left double press is reported only as doubleClicked, not as another mouseDown.
    if (e->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    else
        Q_EMIT mouseDown(ButtonCode(e->button()));
}

void EventLabel::mouseMoveEvent(QMouseEvent* e) {
    Q_EMIT mouseMoved(ButtonMask(e->buttons()));
}

} // namespace tiku
