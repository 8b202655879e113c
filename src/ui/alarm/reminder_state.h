// The alarm's reminder as the other windows ask about it, without reaching into its window.
// Whether the alarm is set, and cancelling it, is the AlarmService's (WindowAlarm()).
#pragma once

namespace tiku {

// The reminder is on screen; windows then stay out of the topmost band.
bool ReminderShowing();

} // namespace tiku
