// The shared second source on a fake clock: ticks land just after each wall-clock second, come
// once a second, re-align after the clock is set, and drive timers of whole-second intervals in
// the order they were made; timers on wall minutes sleep until the minute, and the beat comes
// back at once when asked or when the clock is set; intervals count the seconds slept through.
// One real-clock run checks the system backend aims at wall seconds.
#include "platform/second_source.h"
#include "support/fake_second_source.h"

#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tiku {
namespace {

using test::FakeBackend;
using test::kMs;
using test::kSec;

struct Fixture {
    FakeBackend* clock;
    SecondSource source;
    explicit Fixture(qint64 wallStart, qint64 latency = 0)
        : clock(new FakeBackend), source(std::unique_ptr<SecondSource::Backend>(clock)) {
        clock->wallOffset = wallStart;
        clock->latency = latency;
    }
};

TEST(SecondSourceTest, TicksLandJustAfterEachWallSecondOncePerSecond) {
    // Latency from none to 3 ms late, and a wake-up 0.4 ms early, as a rounded timer gives.
    for (qint64 latency : {qint64(0), 3 * kMs, qint64(-400'000)}) {
        SCOPED_TRACE(latency);
        Fixture f(1'765'000'000 * kSec + 437 * kMs, latency);
        SecondTimer timer(f.source);
        std::vector<qint64> fired;
        QObject::connect(&timer, &SecondTimer::timeout,
                         [&] { fired.push_back(f.clock->wallNs()); });
        timer.start(1000);
        f.clock->run(10 * kSec);
        ASSERT_EQ(fired.size(), 10u);
        for (size_t i = 0; i < fired.size(); ++i) {
            const qint64 intoSecond = fired[i] % kSec;
            EXPECT_GE(intoSecond, 0);
            EXPECT_LE(intoSecond, 4 * kMs) << "tick " << i;
            if (i > 0) {
                EXPECT_EQ(fired[i] / kSec, fired[i - 1] / kSec + 1) << "second skipped or repeated";
            }
        }
    }
}

TEST(SecondSourceTest, ClockChangesRealignTheTicks) {
    struct Case {
        const char* what;
        qint64 jump;   // how far the wall clock is set
        bool notified; // whether the change is reported (the kernel's notice, a clock setting)
    };
    const Case cases[] = {
        {"set forward, reported", 3 * kSec + 620 * kMs, true},
        {"set back an hour, reported", -3600 * kSec - 250 * kMs, true},
        {"set forward, not reported (resume)", 7 * kSec + 300 * kMs, false},
        {"set back, not reported", -2 * kSec - 700 * kMs, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(1'765'000'000 * kSec + 100 * kMs, kMs);
        SecondTimer timer(f.source);
        std::vector<qint64> fired;
        QObject::connect(&timer, &SecondTimer::timeout,
                         [&] { fired.push_back(f.clock->wallNs()); });
        timer.start();
        f.clock->run(3 * kSec + 400 * kMs);
        ASSERT_EQ(fired.size(), 3u);
        f.clock->wallOffset += c.jump;
        const qint64 changedAt = f.clock->wallNs();
        if (c.notified) f.source.realign();
        fired.clear();
        f.clock->run(5 * kSec);
        ASSERT_GE(fired.size(), 4u);
        // The first tick after the change comes within a second of the new clock ...
        EXPECT_LE(fired[0] - changedAt, kSec + 2 * kMs);
        // ... and when the change was reported, at the new clock's next second.
        if (c.notified) {
            EXPECT_LE(fired[0] % kSec, 2 * kMs);
        }
        // From the second tick on they are aligned again, one a second.
        for (size_t i = 1; i < fired.size(); ++i) {
            EXPECT_LE(fired[i] % kSec, 2 * kMs) << "tick " << i;
            EXPECT_EQ(fired[i] / kSec, fired[i - 1] / kSec + 1);
        }
    }
}

TEST(SecondSourceTest, TimersShareOneWakeUpAndKeepTheirOwnIntervalsAndOrder) {
    Fixture f(1'765'000'000 * kSec + 500 * kMs);
    SecondTimer strip(f.source), panel(f.source), map(f.source), alarm(f.source);
    QStringList log;
    int second = 0;
    auto note = [&](const char* who) { log << QStringLiteral("%1:%2").arg(second).arg(who); };
    QObject::connect(&strip, &SecondTimer::timeout, [&] {
        ++second;
        note("strip");
        // A timer started by a timeout begins counting with the next second.
        if (second == 2) map.start(1000);
    });
    QObject::connect(&panel, &SecondTimer::timeout, [&] { note("panel"); });
    QObject::connect(&map, &SecondTimer::timeout, [&] { note("map"); });
    QObject::connect(&alarm, &SecondTimer::timeout, [&] { note("alarm"); });
    strip.start(1000);
    panel.start(2000);
    alarm.setInterval(3000); // set but never started: never fires
    EXPECT_FALSE(alarm.isActive());
    f.clock->run(4 * kSec + 100 * kMs);
    EXPECT_EQ(log.join(' '), "1:strip 2:strip 2:panel 3:strip 3:map 4:strip 4:panel 4:map");
    EXPECT_EQ(f.clock->wakes, 4) << "one wake-up a second whatever the number of timers";

    // Stopped timers cost no wake-ups; starting one arms the source again.
    for (SecondTimer* t : {&strip, &panel, &map})
        t->stop();
    f.clock->run(kSec);
    EXPECT_FALSE(f.clock->due.has_value());
    log.clear();
    alarm.start(60000);
    f.clock->run(59 * kSec); // started at .6 of a second: the 60th second is 59.4 s away
    EXPECT_TRUE(log.isEmpty());
    f.clock->run(500 * kMs);
    EXPECT_EQ(log.join(' '), "4:alarm");
}

// Virtual wall-clock moments: `minute` whole minutes and `ns` past a minute's start.
constexpr qint64 kMinuteStart = 29'416'666LL * 60 * kSec; // a whole minute of 2025
qint64 at(int minute, qint64 ns) {
    return kMinuteStart + minute * 60 * kSec + ns;
}

// The first multiple of `step` after `ns`, negative values too.
qint64 nextMultiple(qint64 ns, qint64 step) {
    const qint64 q = ns / step - (ns % step < 0 ? 1 : 0);
    return (q + 1) * step;
}

// What a timer's timeouts show: the wall clock at each, relative to kMinuteStart.
struct Recorder {
    FakeBackend* clock;
    std::vector<qint64> fired;
    void listen(SecondTimer& timer) {
        QObject::connect(&timer, &SecondTimer::timeout,
                         [this] { fired.push_back(clock->wallNs() - kMinuteStart); });
    }
};

TEST(SecondSourceTest, TimersOnWallMinutesSleepUntilTheMinute) {
    Fixture f(at(0, 12 * kSec + 300 * kMs), kMs);
    SecondTimer clocks(f.source);
    clocks.setOnWallMinutes(true);
    Recorder r{f.clock, {}};
    r.listen(clocks);
    clocks.start();
    f.clock->run(3 * 60 * kSec);
    // The second after the start, then each minute's start: one wake-up each, on time.
    ASSERT_EQ(r.fired, (std::vector<qint64>{13 * kSec + kMs, 60 * kSec + kMs, 120 * kSec + kMs,
                                            180 * kSec + kMs}));
    EXPECT_EQ(f.clock->wakes, 4);
    EXPECT_EQ(f.source.nextBoundaryNs(), at(4, 0));
}

TEST(SecondSourceTest, TheBeatComesBackAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Fixture&, SecondTimer&)> event;
        qint64 clockSet;  // how far the event sets the wall clock
        bool everySecond; // after the catching-up tick: every second (else at the minute)
    };
    const Case cases[] = {
        {"a window that shows seconds opens",
         [](Fixture&, SecondTimer& t) { t.setOnWallMinutes(false); }, 0, true},
        {"the clock is set (or the machine resumes)",
         [](Fixture& f, SecondTimer&) {
             f.clock->wallOffset += 37 * kSec + 250 * kMs;
             f.source.realign();
         },
         37 * kSec + 250 * kMs, false},
        {"the clock is set back",
         [](Fixture& f, SecondTimer&) {
             f.clock->wallOffset -= 3600 * kSec + 100 * kMs;
             f.source.realign();
         },
         -3600 * kSec - 100 * kMs, false},
        {"a change the clocks must show (a zone, a setting)",
         [](Fixture&, SecondTimer& t) { t.fireNextSecond(); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(at(0, 5 * kSec + 700 * kMs), kMs);
        SecondTimer clocks(f.source);
        clocks.setOnWallMinutes(true);
        Recorder r{f.clock, {}};
        r.listen(clocks);
        clocks.start();
        f.clock->run(20 * kSec); // asleep at 00:25.7, waiting for the minute
        ASSERT_EQ(r.fired.size(), 1u);
        r.fired.clear();
        c.event(f, clocks);
        const qint64 eventAt = 25 * kSec + 700 * kMs + c.clockSet;
        f.clock->run(5 * kSec + 100 * kMs);
        ASSERT_FALSE(r.fired.empty());
        // At the next second of the clock as it now reads.
        EXPECT_EQ(r.fired[0], nextMultiple(eventAt, kSec) + kMs);
        if (c.everySecond) {
            ASSERT_EQ(r.fired.size(), 5u);
            for (size_t i = 1; i < r.fired.size(); ++i)
                EXPECT_EQ(r.fired[i], r.fired[i - 1] + kSec);
        } else {
            EXPECT_EQ(r.fired.size(), 1u) << "then asleep until the minute";
            r.fired.clear();
            f.clock->run(60 * kSec);
            ASSERT_EQ(r.fired.size(), 1u);
            EXPECT_EQ(r.fired[0], nextMultiple(eventAt, 60 * kSec) + kMs);
        }
    }
}

TEST(SecondSourceTest, IntervalsCountTheSecondsTheSourceSleepsThrough) {
    // The clocks on wall minutes and an alarm's minute count: the alarm times out 60 and 120
    // seconds after its start, at whole seconds, though nothing woke in between.
    Fixture f(at(0, 40 * kSec + 600 * kMs));
    SecondTimer clocks(f.source), alarm(f.source);
    clocks.setOnWallMinutes(true);
    Recorder minutes{f.clock, {}}, counted{f.clock, {}};
    minutes.listen(clocks);
    counted.listen(alarm);
    clocks.start();
    alarm.start(60000);
    f.clock->run(150 * kSec);
    EXPECT_EQ(counted.fired, (std::vector<qint64>{100 * kSec, 160 * kSec}));
    EXPECT_EQ(minutes.fired, (std::vector<qint64>{41 * kSec, 60 * kSec, 120 * kSec, 180 * kSec}));
    EXPECT_EQ(f.clock->wakes, 6) << "the start's second, 01:00, 01:40, 02:00, 02:40, 03:00";

    // The clock set forward an hour at 03:20.6: the alarm counts the time that really passes,
    // so its next timeout comes 60 s after the last (at 03:40 by the old clock), not at once.
    counted.fired.clear();
    f.clock->run(10 * kSec);
    f.clock->wallOffset += 3600 * kSec;
    f.source.realign();
    f.clock->run(60 * kSec);
    EXPECT_EQ(counted.fired, (std::vector<qint64>{(3600 + 220) * kSec}));
}

TEST(SecondSourceTest, SystemClockTicksFallOnWallSeconds) {
    SecondSource source; // the system backend: the real-time clock and a precise timer
    SecondTimer timer(source);
    std::vector<qint64> lateMs;
    QObject::connect(&timer, &SecondTimer::timeout,
                     [&] { lateMs.push_back(QDateTime::currentMSecsSinceEpoch() % 1000); });
    timer.start(1000);
    QElapsedTimer waited;
    waited.start();
    while (lateMs.size() < 2 && waited.elapsed() < 5000)
        QTest::qWait(20);
    ASSERT_EQ(lateMs.size(), 2u);
    // Generous for a busy test machine; unaligned ticks land anywhere in the second.
    for (qint64 late : lateMs)
        EXPECT_LT(late, 100) << "ms after the wall-clock second";
}

} // namespace
} // namespace tiku
