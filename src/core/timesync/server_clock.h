// How far a time source's clock is from ours, from the timing of its replies. A reply names a
// whole second that the server read somewhere between our request going out and its answer
// coming back; several replies timed to straddle the change of the server's second narrow that
// down to a few hundredths of a second.
#pragma once
#include <QtGlobal>

namespace tiku {

class ServerClockEstimate {
public:
    // One reply: when the request went out and the reply began (our clock, ms since the
    // epoch), and the server's whole second as milliseconds of its day (fields as received).
    // False when it contradicts the earlier replies (a server clock that jumped); it is then
    // not used.
    bool add(qint64 sentMs, qint64 receivedMs, qint64 serverMsOfDay);

    int replies() const { return replies_; }
    // The server's milliseconds of day minus ours (UTC) at the same instant: the middle of what
    // the replies allow (for one reply: its second + half a second + half the round trip).
    qint64 offsetMs() const { return (lo_ + hi_) / 2; }
    // How wide the range of offsets still is.
    qint64 uncertaintyMs() const { return hi_ - lo_; }
    // When to send the next request (our clock, ms since the epoch, not before nowMs) so that
    // the server reads its clock just as its second changes, if the offset is the middle one.
    qint64 nextSendMs(qint64 nowMs) const;
    // The server's milliseconds of day at our instant nowMs.
    qint64 serverMsOfDayAt(qint64 nowMs) const;

private:
    qint64 lo_ = 0, hi_ = 0; // offsets in [lo_, hi_]
    qint64 roundTripMs_ = 0;
    int replies_ = 0;
};

// A difference of two milliseconds-of-day values, brought into half a day either side.
qint64 DayWrappedMs(qint64 ms);

} // namespace tiku
