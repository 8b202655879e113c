// The one source of the current local date and time; tests replace it with a fake clock.
#pragma once
#include <QDateTime>
#include <functional>

namespace tiku {

QDateTime Now();

// Installs a replacement clock (tests); an empty function restores the system clock.
void InstallClock(std::function<QDateTime()> clock);

} // namespace tiku
