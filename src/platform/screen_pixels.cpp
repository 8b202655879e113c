#include "platform/screen_pixels.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QRegion>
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

xcb_connection_t* Connection() {
    if (!qGuiApp) return nullptr;
    // Asked once: the platform and its connection stay for the life of the application.
    static xcb_connection_t* const connection = []() -> xcb_connection_t* {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }();
    return connection;
}

// One inverting graphics context per window, made on first use; 0 where the window's pixels are
// not plain 24-bit colour, so that inverting them could not match the widget's own picture.
xcb_gcontext_t InvertingContext(xcb_connection_t* c, xcb_window_t window) {
    static QHash<xcb_window_t, xcb_gcontext_t> contexts;
    if (const auto known = contexts.constFind(window); known != contexts.cend()) return *known;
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
    contexts.insert(window, gc);
    return gc;
}

} // namespace

bool CanInvertOnScreen(const QWidget* widget) {
    if (!Connection() || !widget->isVisible() || !widget->updatesEnabled()) return false;
    if (widget->devicePixelRatioF() != 1.0) return false;
    const QWidget* native = widget->nativeParentWidget();
    const QWindow* window = native ? native->windowHandle() : nullptr;
    if (!window || !window->isExposed() || native->internalWinId() == 0) return false;
    // Asked here, not only when drawing: a window that cannot be inverted must be repainted.
    return InvertingContext(Connection(), xcb_window_t(native->internalWinId())) != 0;
}

void InvertOnScreen(const QWidget* widget, const std::vector<QPoint>& pixels) {
    xcb_connection_t* c = Connection();
    const QWidget* native = widget->nativeParentWidget();
    if (!c || !native || pixels.empty()) return;
    const auto window = xcb_window_t(native->internalWinId());
    const xcb_gcontext_t gc = InvertingContext(c, window);
    if (!gc) return;
    // Pixels under a sibling or a child belong to that widget on the screen; the widget's own
    // picture still has them, and shows them when uncovered.
    const QRegion visible = widget->visibleRegion();
    int left = pixels.front().x(), right = left, top = pixels.front().y(), bottom = top;
    for (const QPoint& p : pixels) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Usually the face is uncovered: one rectangle holding them all spares a test per pixel.
    const bool allVisible =
        visible.rectCount() == 1 &&
        visible.boundingRect().contains(QRect(QPoint(left, top), QPoint(right, bottom)));
    const QPoint offset = widget->mapTo(native, QPoint(0, 0));
    static std::vector<xcb_point_t> points; // reused: this runs every second
    points.clear();
    for (const QPoint& p : pixels)
        if (allVisible || visible.contains(p))
            points.push_back({int16_t(p.x() + offset.x()), int16_t(p.y() + offset.y())});
    if (!points.empty())
        xcb_poly_point(c, XCB_COORD_MODE_ORIGIN, window, gc, uint32_t(points.size()),
                       points.data());
}

void FlushScreen() {
    if (xcb_connection_t* c = Connection()) xcb_flush(c);
}

#else

bool CanInvertOnScreen(const QWidget*) {
    return false;
}
void InvertOnScreen(const QWidget*, const std::vector<QPoint>&) {}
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

} // namespace tiku
