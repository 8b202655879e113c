// Inverting single pixels of a widget straight in its window on the X server: what a second hand
// needs each second, without a paint pass for the widget or an image sent for it. The X server
// draws them, as it draws xclock's hands. Only on X11 and where one logical pixel is one device
// pixel; elsewhere CanInvertOnScreen says no and the caller repaints as usual.
//
// The window system's copy of the widget then runs ahead of the toolkit's backing store, so a
// widget that draws this way must have itself repainted from its own picture when its window is
// exposed (ScreenExposeWatch) and when it moves.
#pragma once
#include <QObject>
#include <QPoint>
#include <functional>
#include <vector>

class QWidget;
class QWindow;

namespace tiku {

// True when InvertOnScreen can draw on `widget` now: X11, shown in an exposed window, scale 1,
// the window's pixels plain 24-bit colour (depth 24 or 32).
bool CanInvertOnScreen(const QWidget* widget);

// Inverts the colour bits of the given pixels (widget coordinates) where no other widget covers
// `widget`; a pixel listed twice is inverted twice, as X draws listed points one by one. The
// request waits in the X connection's buffer until FlushScreen.
void InvertOnScreen(const QWidget* widget, const std::vector<QPoint>& pixels);

// Sends what InvertOnScreen buffered; once after a pass over several widgets.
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

} // namespace tiku
