// The seven clocks' readings: one moment, the zones' arithmetic, and the weekday each clock is on.
#include "core/clocks/clock_service.h"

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

} // namespace
} // namespace tiku
