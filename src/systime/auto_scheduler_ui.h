// The auto scheduler on the windows: the clock window's one-minute ACTTimer tick, and the
// windows that show what the scheduler does.
#pragma once

class QTimer;

namespace tiku {

// The clock window's ACTTimer tick, and the call that ties the timer to it.
void ACTTimer_Timer();
void ConnectAutoScheduler(QTimer* actTimer);

} // namespace tiku
