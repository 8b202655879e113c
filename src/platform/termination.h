// Runs the program's exit path when it is asked to end from outside: SIGTERM, SIGINT or the
// end of the desktop session.
#pragma once
#include <functional>

namespace tiku {

// Call once, after the application object exists.
void OnTermination(std::function<void()> exitPath);

// True once a signal or the session's end has run the exit path. A request that came while
// the program was still starting (a modal box open before the main loop) is seen here, since
// the main loop, once entered, would no longer know of it.
bool TerminationRequested();
// The session's end takes the same road as a signal.
void RequestTermination(const std::function<void()>& exitPath);

} // namespace tiku
