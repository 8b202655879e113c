// PushCaptions: the five world clock captions of the clock window take the settings' captions of
// C..G. The clock window listens for it while it exists, so the shared state knows no window.
#pragma once
#include <functional>

class QObject;

namespace tiku {

// Does nothing while no clock window listens (one always does while the program runs).
void PushCaptions();

// The clock window's listener: `show` writes the captions; it ends when `owner` is destroyed
// or another listener takes its place.
void ListenForCaptions(QObject* owner, std::function<void()> show);

} // namespace tiku
