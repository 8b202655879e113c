/*
 * Connects the activity timer so that each timeout runs one scheduler tick at the current time of
 * day.
 */
#include "systime/auto_scheduler_ui.h"
#include "core/timesync/auto_scheduler.h"
#include "platform/now.h"
#include "systime/time_sync_wiring.h"
#include "ui/window_context.h"

#include <QTimer>

namespace tiku {
void ACTTimer_Timer() {
    TimeSyncScheduler().tick(Now().time());
}

// The lambda takes actTimer as its context, so the connection ends when that timer is destroyed.
void ConnectAutoScheduler(QTimer* actTimer) {
    QObject::connect(actTimer, &QTimer::timeout, actTimer, [] { ACTTimer_Timer(); });
}

} // namespace tiku
