// The auto scheduler on the windows: the clock window's one-minute ACTTimer tick, and the
// windows that show what the scheduler does.
#pragma once

namespace tiku {

class SecondTimer;

// The clock window's ACTTimer tick, and the call that ties the timer to it.
void ACTTimer_Timer();
void ConnectAutoScheduler(SecondTimer* actTimer);

} // namespace tiku
