// Zone arithmetic and hand end points, with the worked examples the clocks must reproduce.
#include "core/clocks/clock_math.h"

#include <gtest/gtest.h>

namespace tiku {
namespace {

TEST(ClockMath, RoundsHalvesToEven) {
    const struct {
        double in;
        int out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-5.657, -6}, {5.49, 5}};
    for (auto c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(ClockMath, ZoneExamples) {
    struct Case {
        int h, m;
        float localToGmt;
        qint16 localDst;
        float offset;
        qint16 dst;
        bool isGmt;
        const char* shown;
        int dayOffset;
    } cases[] = {
        // local 00:30, LocalToGmt 5: GMT 05:30 on the local weekday
        {0, 30, 5, 0, 0, 0, true, "05:30", 0},
        // local 00:30, LocalToGmt -1: 23:30 the day before
        {0, 30, -1, 0, 0, 0, true, "23:30", -1},
        // LocalToGmt -5.5 at local 03:00: GMT 21:30 the day before
        {3, 0, -5.5f, 0, 0, 0, true, "21:30", -1},
        // local summer time: LocalDst -1 takes an hour off
        {12, 0, 0, -1, 0, 0, true, "11:00", 0},
        // a clock at +5.75 adds 345 minutes to GMT
        {0, 0, 0, 0, 5.75f, 0, false, "05:45", 0},
        // a clock at -3.5 with DST
        {1, 0, 0, 0, -3.5f, 1, false, "22:30", -1},
        // local -12 (LocalToGmt 12) and a clock at +13 at local 23:30: two days ahead
        {23, 30, 12, 0, 13, 0, false, "00:30", 2},
        // the local zone +14 and a clock at -12, at local 00:10: two days behind
        {0, 10, -14, 0, -12, 0, false, "22:10", -2},
    };
    for (const Case& c : cases) {
        const qint16 gmt = GmtMinutes(LocalMinutes(c.h, c.m), c.localToGmt, c.localDst);
        const qint16 t = c.isGmt ? gmt : ZoneMinutes(gmt, c.offset, c.dst);
        const ClockTime ct = SplitMinutes(t);
        EXPECT_EQ(TimeLabel(ct), QLatin1String(c.shown)) << c.shown;
        EXPECT_EQ(ct.dayOffset, c.dayOffset) << c.shown;
    }
    EXPECT_EQ(GmtMinutes(LocalMinutes(23, 30), 12, 0), 2130);
    EXPECT_EQ(ZoneMinutes(2130, 13, 0), 2910);
}

TEST(ClockMath, HandEndPoints) {
    EXPECT_EQ(HourHandEnd(3, 0), QPoint(8, 0));
    EXPECT_EQ(MinuteHandEnd(0), QPoint(0, 13));
    EXPECT_EQ(HourHandEnd(7, 30), QPoint(-6, -6));
    EXPECT_EQ(MinuteHandEnd(30), QPoint(0, -13));
    EXPECT_EQ(SecondHandEnd(45), QPoint(-13, 0));
    EXPECT_EQ(SecondHandEnd(0), QPoint(0, 13));
    EXPECT_EQ(HourHandEnd(15, 0), HourHandEnd(3, 0)); // a 12-hour dial
    EXPECT_EQ(HourHandEnd(19, 30), HourHandEnd(7, 30));
}

} // namespace
} // namespace tiku
