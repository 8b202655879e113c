/*
 * Each timeout of the given second timer hands the current time of day to the time-sync
 * scheduler's tick.
 */
#include "ui/systime/auto_scheduler_ui.h"
#include "core/timesync/auto_scheduler.h"
#include "platform/now.h"
#include "ui/common/window_context.h"
#include "ui/systime/time_sync_wiring.h"

#include "platform/second_source.h"

namespace tiku {
void ACTTimer_Timer() {
    TimeSyncScheduler().tick(Now().time());
}

// The timer is also the connection's context object, so the connection ends when the timer is
// destroyed.
void ConnectAutoScheduler(SecondTimer* actTimer) {
    QObject::connect(actTimer, &SecondTimer::timeout, actTimer, [] { ACTTimer_Timer(); });
}

} // namespace tiku
