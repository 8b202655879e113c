#include "platform/screen_pixels.h"
#include "platform/x11_windows.h"

#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define TIKU_HAVE_XCB 1
#endif

namespace tiku {

#ifdef TIKU_HAVE_XCB
namespace {

// An inverting graphics context for `window`, or 0 where the window's pixels are not plain 24-bit
// colour, so that inverting them could not match the widget's own picture.
xcb_gcontext_t InvertingContext(xcb_connection_t* c, xcb_window_t window) {
    xcb_gcontext_t gc = 0;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (geometry && (geometry->depth == 24 || geometry->depth == 32)) {
        gc = xcb_generate_id(c);
        // The plane mask keeps the alpha of a 32-bit window: only the colour is inverted.
        const uint32_t values[] = {XCB_GX_INVERT, 0x00FFFFFF, 0};
        xcb_create_gc(c, gc, window,
                      XCB_GC_FUNCTION | XCB_GC_PLANE_MASK | XCB_GC_GRAPHICS_EXPOSURES, values);
    }
    std::free(geometry);
    return gc;
}

} // namespace

ScreenInverter::ScreenInverter(QWidget* widget) : widget_(widget) {}

ScreenInverter::~ScreenInverter() {
    if (gc_ && X11Connection()) xcb_free_gc(X11Connection(), gc_);
}

bool ScreenInverter::canInvert() {
    // Asked every second: only what a steady second may change (shown, exposed, the scale).
    if (!X11Connection() || !widget_->isVisible() || !widget_->updatesEnabled()) return false;
    if (widget_->devicePixelRatioF() != 1.0) return false;
    const QWidget* native = widget_->nativeParentWidget();
    const QWindow* window = native ? native->windowHandle() : nullptr;
    if (!window || !window->isExposed() || native->internalWinId() == 0) return false;
    // Asked here, not only when drawing: a window that cannot be inverted must be repainted.
    return place() && gc_ != 0;
}

bool ScreenInverter::place() {
    const QWidget* native = widget_->nativeParentWidget();
    const auto window = xcb_window_t(native->internalWinId());
    if (placed_ && window == window_) return true;
    if (window != window_) {
        // A new native window (new window flags) gets a context of its own.
        if (gc_) xcb_free_gc(X11Connection(), gc_);
        window_ = window;
        gc_ = InvertingContext(X11Connection(), window);
    }
    // Pixels under a sibling or a child belong to that widget on the screen; the widget's own
    // picture still has them, and shows them when uncovered.
    offset_ = widget_->mapTo(native, QPoint(0, 0));
    visible_ = widget_->visibleRegion();
    wholeVisible_ = visible_.rectCount() == 1 ? visible_.boundingRect() : QRect();
    if (!layoutWatch_)
        layoutWatch_ = std::make_unique<ScreenLayoutWatch>(widget_, [this] { forget(); });
    placed_ = true;
    return true;
}

void ScreenInverter::invert(const std::vector<QPoint>& pixels) {
    if (pixels.empty() || !place() || !gc_) return;
    int left = pixels.front().x(), right = left, top = pixels.front().y(), bottom = top;
    for (const QPoint& p : pixels) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Usually the widget is uncovered: one rectangle holding them all spares a test per pixel.
    const bool allVisible = wholeVisible_.contains(QRect(QPoint(left, top), QPoint(right, bottom)));
    points_.clear();
    for (const QPoint& p : pixels)
        if (allVisible || visible_.contains(p))
            points_.push_back({qint16(p.x() + offset_.x()), qint16(p.y() + offset_.y())});
    static_assert(sizeof(Point) == sizeof(xcb_point_t));
    if (!points_.empty())
        xcb_poly_point(X11Connection(), XCB_COORD_MODE_ORIGIN, window_, gc_,
                       uint32_t(points_.size()),
                       reinterpret_cast<const xcb_point_t*>(points_.data()));
}

void FlushScreen() {
    if (xcb_connection_t* c = X11Connection()) xcb_flush(c);
}

#else

ScreenInverter::ScreenInverter(QWidget* widget) : widget_(widget) {}
ScreenInverter::~ScreenInverter() = default;
bool ScreenInverter::canInvert() {
    return false;
}
bool ScreenInverter::place() {
    return false;
}
void ScreenInverter::invert(const std::vector<QPoint>&) {}
void FlushScreen() {}

#endif

ScreenExposeWatch::ScreenExposeWatch(QWindow* window, std::function<void()> exposed,
                                     QObject* parent)
    : QObject(parent), exposed_(std::move(exposed)) {
    window->installEventFilter(this);
}

bool ScreenExposeWatch::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Expose) exposed_();
    return false;
}

ScreenLayoutWatch::ScreenLayoutWatch(QWidget* widget, std::function<void()> changed)
    : changed_(std::move(changed)) {
    // The widget, each ancestor up to the window, and every child of those: anything that can
    // move the widget in its window or come to lie over it.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        watch(w);
        for (QObject* child : w->children())
            watch(child);
    }
}

void ScreenLayoutWatch::watch(QObject* object) {
    if (object->isWidgetType()) object->installEventFilter(this);
}

bool ScreenLayoutWatch::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A new child may come to lie over the widget: watched from now on.
        if (QObject* child = static_cast<QChildEvent*>(event)->child()) watch(child);
        changed_();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
    case QEvent::ChildRemoved:
        changed_();
        break;
    default:
        break;
    }
    return false;
}

} // namespace tiku
