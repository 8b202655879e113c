#include "core/timesync/server_clock.h"

#include <algorithm>

namespace tiku {
namespace {
constexpr qint64 kDayMs = 86400000;
constexpr qint64 kSecondMs = 1000;

qint64 msOfDay(qint64 epochMs) {
    return ((epochMs % kDayMs) + kDayMs) % kDayMs;
}
} // namespace

qint64 DayWrappedMs(qint64 ms) {
    ms = ((ms % kDayMs) + kDayMs) % kDayMs;
    return ms > kDayMs / 2 ? ms - kDayMs : ms;
}

bool ServerClockEstimate::add(qint64 sentMs, qint64 receivedMs, qint64 serverMsOfDay) {
    if (receivedMs < sentMs) receivedMs = sentMs;
    // The server read second S at some instant between sending and receiving, and its clock
    // then lay in [S, S + 1 s): offset in [S - received, S + 1 s - sent].
    const qint64 lo = DayWrappedMs(serverMsOfDay - msOfDay(receivedMs));
    const qint64 hi = lo + (receivedMs - sentMs) + kSecondMs;
    if (replies_ == 0) {
        lo_ = lo;
        hi_ = hi;
    } else {
        // Compare within the same day wrap as the range already known.
        const qint64 shift = DayWrappedMs(lo - lo_) - (lo - lo_);
        const qint64 newLo = std::max(lo_, lo + shift), newHi = std::min(hi_, hi + shift);
        if (newLo > newHi) return false;
        lo_ = newLo;
        hi_ = newHi;
    }
    roundTripMs_ = receivedMs - sentMs;
    ++replies_;
    return true;
}

qint64 ServerClockEstimate::nextSendMs(qint64 nowMs) const {
    // The server reads its clock about half a round trip after we send.
    const qint64 half = roundTripMs_ / 2;
    const qint64 earliest = nowMs + half;
    // Our instant m at which the server, with the middle offset, is at a whole second.
    const qint64 server = msOfDay(earliest) + offsetMs();
    const qint64 toNextSecond =
        (kSecondMs - ((server % kSecondMs) + kSecondMs) % kSecondMs) % kSecondMs;
    return earliest + toNextSecond - half;
}

qint64 ServerClockEstimate::serverMsOfDayAt(qint64 nowMs) const {
    return ((msOfDay(nowMs) + offsetMs()) % kDayMs + kDayMs) % kDayMs;
}

} // namespace tiku
