#include "ui/common/window_placement.h"

#include <QtGlobal>

namespace tiku {
namespace {

// The place moved inside the screen as far as it goes (a window larger than the screen keeps
// its top-left corner on it).
QPoint inside(QPoint at, const QSize& size, const QRect& screen) {
    at.setX(qMax(screen.left(), qMin(at.x(), screen.right() + 1 - size.width())));
    at.setY(qMax(screen.top(), qMin(at.y(), screen.bottom() + 1 - size.height())));
    return at;
}

} // namespace

QPoint PlaceClearOf(const QRect& window, const QRect& strip, const QRect& screen) {
    const QSize size = window.size();
    auto fits = [&](const QPoint& at) {
        const QRect r(at, size);
        return screen.contains(r) && !r.intersects(strip);
    };
    if (fits(window.topLeft())) return window.topLeft();
    const int left = inside(QPoint(strip.left(), 0), size, screen).x();
    const int top = inside(QPoint(0, strip.top()), size, screen).y();
    for (const QPoint at :
         {QPoint(left, strip.bottom() + 1), QPoint(left, strip.top() - size.height()),
          QPoint(strip.right() + 1, top), QPoint(strip.left() - size.width(), top)})
        if (fits(at)) return at;
    return inside(QPoint(left, strip.bottom() + 1), size, screen);
}

} // namespace tiku
