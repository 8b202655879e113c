// The seven clocks' readings: one moment, the zones' arithmetic, and the weekday each clock is on.
#include "core/clocks/clock_service.h"
#include "platform/now.h"
#include "support/fake_second_source.h"

#include <QStringList>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

namespace tiku {
namespace {

// Local 00:30 with LocalToGmt 5 gives GMT 05:30. D at -8 gives 21:30 on the day before. E at +13
// plus an hour of summer time gives 19:30. F at +5.75 gives 11:15, and G at -3.5 plus an hour
// gives 03:00.
TEST(ReadClocks, EveryClockFromOneMoment) {
    // Local 00:30 on a Friday, local standard time 5 h behind GMT; world clocks either side of
    // the date line, one with summer time and one at a quarter hour.
    const QDateTime now(QDate(2027, 1, 15), QTime(0, 30, 42));
    // The first value is the hours added to local time to reach GMT, so 5 means local time is 5 h
    // behind GMT.
    const LocalZone local{5, 0, QStringLiteral("LOCAL")};
    const std::array<WorldClock, kWorldClockCount> world = {{
        {QStringLiteral("C"), 0, 0},
        {QStringLiteral("D"), -8, 0},
        {QStringLiteral("E"), 13, 1},
        {QStringLiteral("F"), 5.75f, 0},
        {QStringLiteral("G"), -3.5f, 1},
    }};
    const ClockReadings r = ReadClocks(now, local, world);
    EXPECT_EQ(r.now, now);
    EXPECT_EQ(r.second(), 42);
    // The default locale's short weekday names are used, so the test holds under whatever locale
    // runs it.
    const QLocale locale;
    auto day = [&](int offset) { return locale.toString(now.date().addDays(offset), "ddd"); };
    // References into r stay valid because r lives until the end of the test.
    const struct {
        const ClockReading& reading;
        const char* time;
        int dayOffset;
    } cases[] = {
        {r.local, "00:30", 0},     {r.gmt, "05:30", 0},      {r.world[0], "05:30", 0},
        {r.world[1], "21:30", -1}, {r.world[2], "19:30", 0}, {r.world[3], "11:15", 0},
        {r.world[4], "03:00", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reading.timeText, QString::fromUtf8(c.time)) << c.time;
        EXPECT_EQ(c.reading.time.dayOffset, c.dayOffset) << c.time;
        EXPECT_EQ(c.reading.dayText, day(c.dayOffset)) << c.time;
    }
}

TEST(ReadClocks, LocalSummerTimeTakesAnHourOffBeforeGmt) {
    const QDateTime now(QDate(2027, 7, 1), QTime(0, 15));
    const ClockReadings r = ReadClocks(now, LocalZone{-1, -1, {}}, {});
    EXPECT_EQ(r.gmt.timeText, "22:15"); // 00:15 at +1 with summer time is 22:15 GMT
    EXPECT_EQ(r.gmt.time.dayOffset, -1);
}

// Each `now` at a summer-time change is built from a UTC instant converted to Berlin time, so it
// falls exactly on the change. There, subtracting 60 s of elapsed time would read a different hour
// than the clock face shows.
TEST(WallClockMinuteBefore, CountsOnTheClockFaceNotInElapsedTime) {
    const QTimeZone berlin("Europe/Berlin");
    const struct {
        const char* what;
        QDateTime now;
        QDate date;
        const char* time;
    } cases[] = {
        {"within the hour", QDateTime(QDate(2027, 5, 3), QTime(10, 0, 12)), QDate(2027, 5, 3),
         "09:59:12"},
        {"across midnight and the year", QDateTime(QDate(2027, 1, 1), QTime(0, 0)),
         QDate(2026, 12, 31), "23:59:00"},
        // 03:00 summer time becomes 02:00: sixty seconds back the clock read 02:59.
        {"summer time ended",
         QDateTime(QDate(2027, 10, 31), QTime(1, 0), QTimeZone::utc()).toTimeZone(berlin),
         QDate(2027, 10, 31), "01:59:00"},
        // 02:00 becomes 03:00: sixty seconds back the clock read 01:59.
        {"summer time began",
         QDateTime(QDate(2027, 3, 28), QTime(1, 0), QTimeZone::utc()).toTimeZone(berlin),
         QDate(2027, 3, 28), "02:59:00"},
    };
    for (const auto& c : cases) {
        const QDateTime before = WallClockMinuteBefore(c.now);
        EXPECT_EQ(before.date(), c.date) << c.what;
        EXPECT_EQ(before.time().toString("hh:mm:ss"), c.time) << c.what;
    }
}

// tickAt sets the installed clock and calls tick() directly, with no timer involved. Every minute,
// second and zones signal is logged to heard_ in the order it is emitted.
class ClockServiceTick : public ::testing::Test {
protected:
    void SetUp() override {
        InstallClock([this] { return now_; });
        QObject::connect(&clocks_, &ClockService::zonesFollowed, [this] { heard_ << "zones"; });
        QObject::connect(&clocks_, &ClockService::minute, [this](const ClockReadings& r) {
            // Minute entries log the local time, and second entries log world clock 0.
            heard_ << "minute " + r.local.timeText;
        });
        QObject::connect(&clocks_, &ClockService::second, [this](const ClockReadings& r) {
            heard_ << "second " + r.world[0].timeText;
        });
    }
    void TearDown() override { InstallClock({}); }

    void tickAt(int h, int m, int s, QDate date = QDate(2027, 3, 1)) {
        now_ = QDateTime(date, QTime(h, m, s));
        clocks_.tick();
    }

    // settings_ must stay declared before clocks_, which is built from it, because members
    // initialize in declaration order.
    QDateTime now_{QDate(2027, 3, 1), QTime(9, 0)};
    Settings settings_;
    ClockService clocks_{settings_};
    QStringList heard_;
};

// The first tick emits minute, then second. Ticks within the same minute emit second only. A new
// minute, or the same minute on a new date, emits minute before second again.
TEST_F(ClockServiceTick, MinuteOnlyWhenTheMinuteOrTheDateMoves) {
    tickAt(9, 30, 58); // the first tick starts a minute
    tickAt(9, 30, 59);
    tickAt(9, 31, 0);
    tickAt(9, 31, 0, QDate(2027, 3, 2)); // the same time a day later
    EXPECT_EQ(heard_, QStringList({"minute 09:30", "second 09:30", "second 09:30", "minute 09:31",
                                   "second 09:31", "minute 09:31", "second 09:31"}));
    EXPECT_EQ(clocks_.current().now, now_);
    EXPECT_EQ(clocks_.current().second(), 0);
}

// The follower runs at the first tick, once after systemZoneChanged, and at 09:31, never on a
// steady second. Its true return emits "zones" before that tick's second, which already shows the
// new dstHour: world clock 0 moves from 09:30 to 10:30.
TEST_F(ClockServiceTick, ZonesAreFollowedAtTheMinuteAndOnAZoneChangeBeforeTheClocksAreRead) {
    bool follow = false;
    int calls = 0;
    // The return value reports whether the follower changed anything, and it is true only after it
    // edits the settings.
    clocks_.setZoneFollower([&] {
        ++calls;
        if (!follow) return false;
        settings_.updateWorldClock(0, [](WorldClock& c) { c.dstHour = 1; });
        return true;
    });
    tickAt(9, 30, 10);
    follow = true;
    tickAt(9, 30, 11); // a steady second: nothing to follow
    EXPECT_EQ(calls, 1);
    clocks_.systemZoneChanged(); // the system's zone moved under the clocks
    tickAt(9, 30, 12);
    EXPECT_EQ(calls, 2);
    follow = false;
    tickAt(9, 30, 13);
    tickAt(9, 31, 0); // the next minute
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(heard_,
              QStringList({"minute 09:30", "second 09:30", "second 09:30", "zones", "second 10:30",
                           "second 10:30", "minute 09:31", "second 10:31"}));
}

TEST_F(ClockServiceTick, ASettingChangedWithinTheMinuteShowsAtTheNextSecond) {
    tickAt(23, 10, 5);
    // Mid-minute, local 23:10 with LocalToGmt 1 reads as GMT 00:10 on the next day at the very
    // next tick, without waiting for the minute.
    settings_.updateLocalZone([](LocalZone& z) { z.localToGmt = 1; });
    tickAt(23, 10, 6);
    EXPECT_EQ(clocks_.current().gmt.timeText, "00:10");
    EXPECT_EQ(clocks_.current().gmt.time.dayOffset, 1);
    EXPECT_EQ(clocks_.current().world[0].dayText, QLocale().toString(QDate(2027, 3, 2), "ddd"));
}

} // namespace
} // namespace tiku

namespace tiku {
namespace {

using test::FakeBackend;
using test::kMs;
using test::kSec;

// The clocks on the one second source, paced as the program paces them, on a fake clock: Now()
// reads the fake wall clock (as UTC fields, so the machine's zone plays no part).
class ClockBeat : public ::testing::Test {
protected:
    void SetUp() override {
        // 2027-03-01 09:00:12.300
        backend_->wallOffset =
            QDateTime(QDate(2027, 3, 1), QTime(9, 0), QTimeZone::utc()).toMSecsSinceEpoch() * kMs +
            12 * kSec + 300 * kMs;
        // The 1 ms latency is why the seconds are heard at .001 past each whole second.
        backend_->latency = kMs;
        // Now() reads the fake wall clock as UTC fields and drops the zone, so the machine's own
        // zone never shifts the readings.
        InstallClock([this] {
            const QDateTime utc =
                QDateTime::fromMSecsSinceEpoch(backend_->wallNs() / kMs, QTimeZone::utc());
            return QDateTime(utc.date(), utc.time());
        });
        clocks_.setZoneFollower([this] {
            ++follows_;
            return false;
        });
        clocks_.setTicker(&ticker_);
        // Connected before ticker_.start(), so the start's own tick is heard.
        QObject::connect(&ticker_, &SecondTimer::timeout, &clocks_, &ClockService::tick);
        QObject::connect(&clocks_, &ClockService::minute, [this](const ClockReadings& r) {
            heard_ << "minute " + r.local.timeText;
        });
        QObject::connect(&clocks_, &ClockService::second,
                         [this](const ClockReadings& r) { heard_ << r.now.toString("ss.zzz"); });
        ticker_.start();
    }
    void TearDown() override { InstallClock({}); }
    void run(qint64 ns) { backend_->run(ns); }

    // source_ takes ownership of the backend through unique_ptr, and backend_ must be declared
    // before it so it is set first.
    FakeBackend* backend_ = new FakeBackend;
    SecondSource source_{std::unique_ptr<SecondSource::Backend>(backend_)};
    Settings settings_;
    ClockService clocks_{settings_};
    SecondTimer ticker_{source_};
    QStringList heard_;
    int follows_ = 0;
};

// With no window showing seconds, the service wakes at 09:00:13.001 for its start and then only at
// each whole minute. That makes 4 wakes and 4 zone follows in three minutes.
TEST_F(ClockBeat, NothingShowsSecondsTheClocksTurnEachMinuteOnTime) {
    run(3 * 60 * kSec);
    EXPECT_EQ(heard_, QStringList({"minute 09:00", "13.001", "minute 09:01", "00.001",
                                   "minute 09:02", "00.001", "minute 09:03", "00.001"}));
    EXPECT_EQ(backend_->wakes, 4) << "one wake-up a minute";
    EXPECT_EQ(follows_, 4);
}

// Each case moves to 40.5 s past a minute, makes its change, and listens for 3 s. A seconds window
// keeps ticking, while the other changes give one tick and then sleep again. Setting the clock 95
// s on lands at 15.5 s of a later minute, so its tick at 16.001 comes with a minute.
TEST_F(ClockBeat, TheBeatReturnsAtOnce) {
    QObject viewer;
    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList heard; // from second 40.5, when the change comes, for three seconds
    };
    const Case cases[] = {
        {"a window that shows seconds opens",
         [&] { clocks_.showSeconds(&viewer, true); },
         {"41.001", "42.001", "43.001"}},
        {"a zone setting changes",
         [&] { settings_.updateWorldClock(2, [](WorldClock& c) { c.offsetHours = 5.5f; }); },
         {"41.001"}},
        {"the system's zone changes", [&] { clocks_.systemZoneChanged(); }, {"41.001"}},
        {"the clock is set",
         [&] {
             backend_->wallOffset += 95 * kSec;
             source_.realign();
         },
         {"minute", "16.001"}}, // 95 s on: the next second is of another minute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clocks_.showSeconds(&viewer, false);
        // Advances to the next whole minute and then 40.5 s more. For example, from 43.5 s into a
        // minute it runs 16.5 + 40.5 = 57 s.
        run(60 * kSec - backend_->wallNs() % (60 * kSec) + 40 * kSec + 500 * kMs);
        ASSERT_EQ(backend_->wallNs() % (60 * kSec), 40 * kSec + 500 * kMs);
        heard_.clear();
        const int followed = follows_;
        c.change();
        run(3 * kSec);
        for (QString& h : heard_)
            if (h.startsWith("minute")) h = "minute";
        EXPECT_EQ(heard_, c.heard);
        // A change of zone, of a zone setting or of the clock has the zones followed afresh.
        EXPECT_EQ(follows_ - followed, c.heard.size() == 3 ? 0 : 1);
    }
}

TEST_F(ClockBeat, SecondsShownTheMinuteStillTurnsOnTimeAndFollowsOnlyThere) {
    QObject viewer;
    clocks_.showSeconds(&viewer, true);
    run(60 * kSec);
    // 60 seconds from 09:00:13 to 09:01:12 plus the minutes at 09:00 and 09:01 give 62 entries.
    EXPECT_EQ(heard_.size(), 62); // the seconds 09:00:13 to 09:01:12, and two minutes
    ASSERT_TRUE(heard_.contains("minute 09:01"));
    EXPECT_EQ(heard_.at(heard_.indexOf("minute 09:01") + 1), "00.001");
    EXPECT_EQ(follows_, 2) << "at the start and at 09:01, not every second";
    EXPECT_EQ(backend_->wakes, 60);
    // A destroyed viewer shows no seconds: back to the minute.
    {
        // gone is destroyed at the end of the block, and it must not keep the seconds beat alive.
        QObject gone;
        clocks_.showSeconds(&gone, true);
    }
    clocks_.showSeconds(&viewer, false);
    EXPECT_FALSE(clocks_.secondsShown());
    const int wakes = backend_->wakes;
    run(60 * kSec);
    // With no seconds shown, a minute's run costs a single wake.
    EXPECT_EQ(backend_->wakes - wakes, 1);
}

} // namespace
} // namespace tiku
