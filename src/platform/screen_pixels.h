// Inverting single pixels of a widget straight in its window on the X server: what a second hand
// needs each second, without a paint pass for the widget or an image sent for it. The X server
// draws them, as it draws xclock's hands. Only on X11 and where one logical pixel is one device
// pixel; elsewhere canInvert says no and the caller repaints as usual.
//
// The window system's copy of the widget then runs ahead of the toolkit's backing store, so a
// widget that draws this way must have itself repainted from its own picture when its window is
// exposed (ScreenExposeWatch) and when it moves.
#pragma once
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QWindow;

namespace tiku {

class ScreenLayoutWatch;

// One widget's pixels on the server. Where the widget lies in its window and what covers it are
// worked out once and kept until the widget or a neighbour moves, shows, hides or changes its
// stacking, or the window is exposed (forget): a steady second asks the toolkit nothing.
class ScreenInverter {
public:
    explicit ScreenInverter(QWidget* widget);
    ~ScreenInverter();
    ScreenInverter(const ScreenInverter&) = delete;
    ScreenInverter& operator=(const ScreenInverter&) = delete;

    // True when invert can draw on the widget now: X11, shown in an exposed window, scale 1,
    // the window's pixels plain 24-bit colour (depth 24 or 32).
    bool canInvert();
    // Inverts the colour bits of the given pixels (widget coordinates) where no other widget
    // covers the widget; a pixel listed twice is inverted twice, as X draws listed points one
    // by one. The request waits in the X connection's buffer until FlushScreen.
    void invert(const std::vector<QPoint>& pixels);
    // The place and cover are worked out afresh before the next invert.
    void forget() { placed_ = false; }

private:
    struct Point {
        qint16 x, y; // as the server takes them
    };
    bool place();

    QWidget* widget_;
    bool placed_ = false;
    quint32 window_ = 0; // the native window the pixels are drawn in
    quint32 gc_ = 0;     // its inverting graphics context; 0 where inverting cannot match
    QPoint offset_;      // the widget's place in that window
    QRegion visible_;    // the widget's pixels no other widget covers
    QRect wholeVisible_; // the part of visible_ that is one rectangle, when it is
    std::vector<Point> points_;
    std::unique_ptr<ScreenLayoutWatch> layoutWatch_;
};

// Sends what the inverters buffered; once after a pass over several widgets.
void FlushScreen();

// Calls `exposed` before the toolkit handles an expose of `window`, while its repaint requests
// still count for that expose.
class ScreenExposeWatch : public QObject {
public:
    ScreenExposeWatch(QWindow* window, std::function<void()> exposed, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> exposed_;
};

// Calls `changed` when `widget`, one of its ancestors or a sibling of any of them moves,
// resizes, shows, hides, changes its stacking or is added or removed: whatever may change where
// the widget lies in its window or what covers it.
class ScreenLayoutWatch : public QObject {
public:
    ScreenLayoutWatch(QWidget* widget, std::function<void()> changed);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    std::function<void()> changed_;
};

} // namespace tiku
