#include "platform/msgbox.h"

namespace tiku {
namespace {
MsgBoxHandler& handler() {
    static MsgBoxHandler h;
    return h;
}
} // namespace

int MsgBox(const QString& text, int style, const QString& title) {
    if (auto& h = handler()) return h({text, style, title});
    // No user interface: answer as a cautious user would.
    return (style & 0x0F) == vbYesNo ? vbNo : vbOK;
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler h) {
    MsgBoxHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

} // namespace tiku
