#include "platform/window_geometry.h"
#include "platform/twips.h"

#include <QPoint>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace tiku {
namespace {
// A small tool-window frame: thin borders and a short title bar.
constexpr QMargins kDefaultFrame(3, 20, 3, 3);

// The twips last asked for and the pixels they gave, so that a size read back without an
// intervening change returns exactly what was set (twips are finer than pixels).
constexpr const char* kAskedWidth = "tikuAskedWidthTw";
constexpr const char* kAskedHeight = "tikuAskedHeightTw";

int readBack(const QWidget* w, const char* key, int px, int margins) {
    const QPoint asked = w->property(key).toPoint(); // x = twips, y = pixels they gave
    if (w->property(key).isValid() && asked.y() == px) return asked.x();
    return toTwips(px + margins);
}
} // namespace

QMargins FrameMargins(const QWidget* w) {
    if (w->isVisible()) {
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        const QMargins m(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
        if (!m.isNull()) return m;
    }
    return kDefaultFrame;
}

QRect OuterFrame(const QWidget* w) {
    return QRect(w->frameGeometry().topLeft(), w->size().grownBy(FrameMargins(w)));
}

int OuterWidthTw(const QWidget* w) {
    const QMargins m = FrameMargins(w);
    return readBack(w, kAskedWidth, w->width(), m.left() + m.right());
}

int OuterHeightTw(const QWidget* w) {
    const QMargins m = FrameMargins(w);
    return readBack(w, kAskedHeight, w->height(), m.top() + m.bottom());
}

int OuterLeftTw(const QWidget* w) {
    return toTwips(w->frameGeometry().left());
}
int OuterTopTw(const QWidget* w) {
    return toTwips(w->frameGeometry().top());
}

void SetOuterWidthTw(QWidget* w, int twips) {
    const QMargins m = FrameMargins(w);
    const int px = qMax(1, tw(twips) - m.left() - m.right());
    w->setProperty(kAskedWidth, QPoint(twips, px));
    w->setFixedWidth(px);
}

void SetOuterHeightTw(QWidget* w, int twips) {
    const QMargins m = FrameMargins(w);
    const int px = qMax(1, tw(twips) - m.top() - m.bottom());
    w->setProperty(kAskedHeight, QPoint(twips, px));
    w->setFixedHeight(px);
}

void ResizeOuterTw(QWidget* w, int widthTwips, int heightTwips) {
    const QMargins m = FrameMargins(w);
    const int pw = qMax(1, tw(widthTwips) - m.left() - m.right());
    const int ph = qMax(1, tw(heightTwips) - m.top() - m.bottom());
    w->setProperty(kAskedWidth, QPoint(widthTwips, pw));
    w->setProperty(kAskedHeight, QPoint(heightTwips, ph));
    w->resize(pw, ph);
}

void MoveOuterTw(QWidget* w, int leftTwips, int topTwips) {
    // move() places the frame's top-left corner for a window.
    w->move(tw(leftTwips), tw(topTwips));
}

void MakeTopmost(QWidget* w) {
    if (QWindow* h = w->windowHandle())
        h->setFlag(Qt::WindowStaysOnTopHint, true);
    else
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void MakeNotTopmost(QWidget* w) {
    if (QWindow* h = w->windowHandle())
        h->setFlag(Qt::WindowStaysOnTopHint, false);
    else
        w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

} // namespace tiku
