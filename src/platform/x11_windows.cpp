#include "platform/x11_windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace tiku {
namespace {

// WM_HINTS as ICCCM lays it out: flags, then eight fields, the group last. The other fields Qt
// wrote stay as they are.
void SetOwnWindowGroup(xcb_connection_t* c, xcb_window_t id) {
    std::array<uint32_t, 9> hints{};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, uint32_t(hints.size())),
        nullptr);
    if (reply) {
        const int length = xcb_get_property_value_length(reply);
        std::memcpy(hints.data(), xcb_get_property_value(reply),
                    std::min<size_t>(size_t(std::max(length, 0)), sizeof hints));
        std::free(reply);
    }
    constexpr uint32_t kWindowGroupHint = 1u << 6;
    hints[0] |= kWindowGroupHint;
    hints[8] = id;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        uint32_t(hints.size()), hints.data());
    xcb_flush(c);
}

// Qt makes a window's X window anew at times (a change of flags, the first show): each new one
// is given its own group before it is mapped.
class OwnGroupKeeper final : public QObject {
public:
    explicit OwnGroupKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        if (window->testAttribute(Qt::WA_WState_Created)) apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WinIdChange) apply();
        return false;
    }

private:
    void apply() {
        if (xcb_connection_t* c = X11Connection())
            if (const WId id = window_->internalWinId()) SetOwnWindowGroup(c, xcb_window_t(id));
    }
    QWidget* window_;
};

} // namespace

xcb_connection_t* X11Connection() {
    if (!qGuiApp) return nullptr;
    // Asked once: the platform and its connection stay for the life of the application.
    static xcb_connection_t* const connection = []() -> xcb_connection_t* {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }();
    return connection;
}

void LeaveProgramWindowGroup(QWidget* window) {
    if (!X11Connection() || !window->isWindow()) return;
    new OwnGroupKeeper(window);
}

} // namespace tiku
