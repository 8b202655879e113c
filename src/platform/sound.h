// Asynchronous wave playback: a new sound replaces the one still playing, failures are ignored.
#pragma once
#include <QString>
#include <functional>

namespace tiku {

void PlaySoundFile(const QString& path);

// Tests record the requested paths instead of playing them; an empty function restores playback.
void SetSoundRecorder(std::function<void(const QString&)> recorder);

} // namespace tiku
