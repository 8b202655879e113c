// Where a window opened beside the strip goes so that it is seen whole: frames in pixels, as
// the window manager draws them.
#pragma once
#include <QPoint>
#include <QRect>

namespace tiku {

// The top-left corner for `window` (its frame, at its present place) that keeps it clear of
// `strip` and inside `screen`: where it is when nothing covers it, else below the strip, else
// above it, else beside it (right, then left); where none of these has room, below the strip,
// pushed inside the screen.
QPoint PlaceClearOf(const QRect& window, const QRect& strip, const QRect& screen);

} // namespace tiku
