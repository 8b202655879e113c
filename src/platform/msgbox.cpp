/*
 * Routes every message box through one replaceable handler and gives a fixed answer when none is
 * installed. HoldInformationBoxes wraps the installed handler so that OK-only boxes are queued
 * while other styles pass straight on. ReleaseInformationBoxes restores that handler and replays
 * the queue from the event loop.
 */
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QTimer>
#include <vector>

namespace tiku {
namespace {
MsgBoxHandler& handler() {
    static MsgBoxHandler h;
    return h;
}
} // namespace

int MsgBox(const QString& text, int style, const QString& title) {
    // Only the low four bits choose the buttons. With no handler, vbYesNo|vbQuestion (36) masks to
    // 4 and answers vbNo, and every other style answers vbOK.
    if (auto& h = handler()) return h({text, style, title});
    // No user interface: answer as a cautious user would.
    return (style & 0x0F) == vbYesNo ? vbNo : vbOK;
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler h) {
    MsgBoxHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

namespace {
struct HeldBoxes {
    bool holding = false;
    MsgBoxHandler real;
    std::vector<MsgBoxCall> calls;
};
HeldBoxes& held() {
    static HeldBoxes h;
    return h;
}
} // namespace

void HoldInformationBoxes() {
    HeldBoxes& h = held();
    // A second hold is ignored, so the wrapper never wraps itself.
    if (h.holding) return;
    h.holding = true;
    h.real = SetMsgBoxHandler([](const MsgBoxCall& call) {
        HeldBoxes& h = held();
        if ((call.style & 0x0F) != vbOKOnly)
            return h.real ? h.real(call) : ((call.style & 0x0F) == vbYesNo ? int(vbNo) : int(vbOK));
        h.calls.push_back(call);
        return int(vbOK);
    });
}

void ReleaseInformationBoxes() {
    HeldBoxes& h = held();
    if (!h.holding) return;
    h.holding = false;
    SetMsgBoxHandler(std::move(h.real));
    h.real = {};
    std::vector<MsgBoxCall> calls = std::move(h.calls);
    h.calls.clear();
    if (calls.empty()) return;
    // Queued: shown from the running event loop, where a signal can still end the program.
    QTimer::singleShot(0, QCoreApplication::instance(), [calls = std::move(calls)] {
        for (const MsgBoxCall& c : calls)
            MsgBox(c.text, c.style, c.title);
    });
}

} // namespace tiku
