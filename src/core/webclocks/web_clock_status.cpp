/*
 * Maps each web clock status to its fixed text, and keeps the current status, which signals
 * changed() only when a new value is actually set.
 */
#include "core/webclocks/web_clock_status.h"

namespace tiku {

QString WebClockStatusText(WebClockStatus status) {
    switch (status) {
    case WebClockStatus::Idle:
        return kIdle;
    case WebClockStatus::Running:
        return kRunning;
    case WebClockStatus::Stopped:
        return kStopped;
    case WebClockStatus::Halted:
        return kHalted;
    case WebClockStatus::Cleared:
        return kCleared;
    }
    return QString();
}

void WebClockStatusModel::setState(WebClockStatus state) {
    // Setting the same state again emits nothing, so listeners do not redraw for repeats.
    if (state == state_) return;
    state_ = state;
    Q_EMIT changed();
}

} // namespace tiku
