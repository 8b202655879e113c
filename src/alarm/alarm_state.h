// The alarm as the other windows ask about it, without reaching into the alarm windows.
#pragma once

namespace tiku {

// An alarm is set: the alarm window is loaded and its timer runs.
bool AlarmIsSet();
// Stops a set alarm's timer; nothing happens while the alarm window is not loaded.
void CancelAlarm();
// The reminder is on screen; windows then stay out of the topmost band.
bool ReminderShowing();

} // namespace tiku
