/*
 * Now returns the installed replacement clock's time while one is set, else the system's local
 * time.
 */
#include "platform/now.h"

namespace tiku {
namespace {
std::function<QDateTime()>& clockOverride() {
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime Now() {
    if (auto& fn = clockOverride()) return fn();
    return QDateTime::currentDateTime();
}

void InstallClock(std::function<QDateTime()> clock) {
    clockOverride() = std::move(clock);
}

} // namespace tiku
