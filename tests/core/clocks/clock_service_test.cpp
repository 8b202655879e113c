// The seven clocks' readings: one moment, the zones' arithmetic, and the weekday each clock is on.
#include "core/clocks/clock_service.h"
#include "platform/now.h"

#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace tiku {
namespace {

TEST(ReadClocks, EveryClockFromOneMoment) {
    // Local 00:30 on a Friday, local standard time 5 h behind GMT; world clocks either side of
    // the date line, one with summer time and one at a quarter hour.
    const QDateTime now(QDate(2027, 1, 15), QTime(0, 30, 42));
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
    const QLocale locale;
    auto day = [&](int offset) { return locale.toString(now.date().addDays(offset), "ddd"); };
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

class ClockServiceTick : public ::testing::Test {
protected:
    void SetUp() override {
        InstallClock([this] { return now_; });
        QObject::connect(&clocks_, &ClockService::zonesFollowed, [this] { heard_ << "zones"; });
        QObject::connect(&clocks_, &ClockService::minute, [this](const ClockReadings& r) {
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

    QDateTime now_{QDate(2027, 3, 1), QTime(9, 0)};
    Settings settings_;
    ClockService clocks_{settings_};
    QStringList heard_;
};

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

TEST_F(ClockServiceTick, ZonesAreFollowedBeforeTheClocksAreRead) {
    bool follow = false;
    clocks_.setZoneFollower([&] {
        if (!follow) return false;
        settings_.updateWorldClock(0, [](WorldClock& c) { c.dstHour = 1; });
        return true;
    });
    tickAt(9, 30, 10);
    follow = true;
    tickAt(9, 30, 11); // a steady second, but the zone moved under it
    EXPECT_EQ(heard_, QStringList({"minute 09:30", "second 09:30", "zones", "second 10:30"}));
}

TEST_F(ClockServiceTick, ASettingChangedWithinTheMinuteShowsAtTheNextSecond) {
    tickAt(23, 10, 5);
    settings_.updateLocalZone([](LocalZone& z) { z.localToGmt = 1; });
    tickAt(23, 10, 6);
    EXPECT_EQ(clocks_.current().gmt.timeText, "00:10");
    EXPECT_EQ(clocks_.current().gmt.time.dayOffset, 1);
    EXPECT_EQ(clocks_.current().world[0].dayText, QLocale().toString(QDate(2027, 3, 2), "ddd"));
}

} // namespace
} // namespace tiku
