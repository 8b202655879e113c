// Runs the program's exit path when it is asked to end from outside: SIGTERM, SIGINT or the
// end of the desktop session.
#pragma once
#include <functional>

namespace tiku {

// Call once, after the application object exists.
void OnTermination(std::function<void()> exitPath);

} // namespace tiku
