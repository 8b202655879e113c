// A second source on virtual time, for tests that drive once-a-second timers without waiting.
#pragma once
#include "platform/second_source.h"

#include <algorithm>
#include <optional>

namespace tiku::test {

constexpr qint64 kMs = 1'000'000, kSec = 1'000'000'000;

// Virtual time: a monotonic clock the wake-ups run on, and a wall clock that can be set apart
// from it, as the system clock can. Each wake-up comes `latency` after its due time.
class FakeBackend : public SecondSource::Backend {
public:
    qint64 mono = 0;
    qint64 wallOffset = 0;
    qint64 latency = 0;
    std::optional<qint64> due; // monotonic time of the pending wake-up
    int wakes = 0;
    SecondSource* source = nullptr;

    qint64 wallNs() const override { return mono + wallOffset; }
    qint64 monoNs() const override { return mono; }
    void wakeIn(SecondSource* s, qint64 ms) override {
        source = s;
        due = mono + ms * kMs;
    }
    void cancel() override { due.reset(); }

    // Runs virtual time forward, delivering the wake-ups that fall due.
    void run(qint64 ns) {
        const qint64 end = mono + ns;
        while (due && *due + latency <= end) {
            mono = std::max(mono, *due + latency);
            due.reset();
            ++wakes;
            source->wake();
        }
        mono = end;
    }
};

} // namespace tiku::test
