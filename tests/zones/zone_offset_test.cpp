/*
 * Checks the pure helpers behind the clock settings window: offset captions, half-hour detection,
 * caption parsing, minute handling, hour button stepping and the map scroll table. Each test runs
 * a table of inputs against expected outputs and streams the input into the failure message, so a
 * failing row names itself. Nothing here opens a window, so these rows are the place to pin down
 * number edge cases.
 */
#include "core/clocks/map_hotspots.h"
#include "core/clocks/zone_offset.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tiku {
namespace {

// The rows expect truncation toward zero (-3.5 gives -3, -0.5 gives 0), a plus sign only above
// zero, clamping to the 16-bit range, and 0 for not-a-number.
TEST(ZoneOffset, HourLabelShowsWholeHoursTowardZeroWithPlusForPositives) {
    const struct {
        float offset;
        const char* caption;
    } cases[] = {
        {5.5f, "+5"},
        {-3.5f, "-3"},
        {0.0f, "0"},
        {-0.5f, "0"},
        {12.0f, "+12"},
        {13.0f, "+13"},
        // A damaged settings file: the label stays within the 16-bit range, not-a-number is 0.
        {1e30f, "+32767"},
        {-1e30f, "-32768"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HourCaption(WholeHours(c.offset)), QLatin1String(c.caption)) << c.offset;
}

// The rows fit a check on whether the offset times ten, rounded half to even, keeps a tenths part:
// 0.25 gives 2.5, rounded to 2, so true; -0.05 gives -0.5, rounded to 0, so false.
TEST(ZoneOffset, HalfHourTestRoundsTenthsHalfToEven) {
    const struct {
        float offset;
        bool half;
    } cases[] = {
        {5.5f, true},
        {-3.5f, true},
        {5.75f, true},
        {9.5f, true},
        {5.0f, false},
        {0.0f, false},
        // 5.05 x 10 is 50.5 in single precision, which rounds to 50: no half hour.
        {5.05f, false},
        {0.25f, true},
        {0.04f, false},
        {-0.05f, false},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasHalfHour(c.offset), c.half) << c.offset;
}

// Leading spaces are skipped, digits stop at the first non-digit, a non-numeric start or an empty
// string gives 0, and overflow clamps to 32767.
TEST(ZoneOffset, CaptionValueReadsLikeVal) {
    EXPECT_EQ(CaptionValue(QStringLiteral("+12")), 12);
    EXPECT_EQ(CaptionValue(QStringLiteral("-12")), -12);
    EXPECT_EQ(CaptionValue(QStringLiteral("  7:30")), 7);
    EXPECT_EQ(CaptionValue(QStringLiteral("00")), 0);
    EXPECT_EQ(CaptionValue(QString()), 0);
    EXPECT_EQ(CaptionValue(QStringLiteral("x5")), 0);
    EXPECT_EQ(CaptionValue(QStringLiteral("99999999999")), 32767);
}

// Minutes "30" add half an hour in the direction of the pending offset, so "0" with -0.5 pending
// stays -0.5; "00" drops the fraction, and any other minute value leaves the pending offset as it
// was.
TEST(ZoneOffset, AnalyseTimeDiffTakesTheHalfHoursSignFromTheOffsetSoFar) {
    const struct {
        const char* hours;
        const char* minutes;
        float pending, result;
    } cases[] = {
        {"+5", "30", 5.0f, 5.5f},   {"-3", "30", -3.0f, -3.5f}, {"0", "30", 0.0f, 0.5f},
        {"0", "30", -0.5f, -0.5f},  {"-3", "00", -3.5f, -3.0f}, {"+5", "00", 5.75f, 5.0f},
        {"+5", "15", 5.25f, 5.25f}, // neither minute value: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyseTimeDiff(c.pending, QLatin1String(c.hours), QLatin1String(c.minutes)),
                  c.result)
            << c.hours << " " << c.minutes << " from " << c.pending;
}

// True steps up and false steps down; past 12 the caption wraps to -12 and below -12 to 12, and
// out-of-range 13 steps down to 12; results carry no plus sign.
TEST(ZoneOffset, HourPressesWrapAtBothEnds) {
    EXPECT_EQ(HourAfterPress(12, true), QLatin1String("-12"));
    EXPECT_EQ(HourAfterPress(-12, false), QLatin1String("12"));
    EXPECT_EQ(HourAfterPress(13, false), QLatin1String("12"));
    EXPECT_EQ(HourAfterPress(0, false), QLatin1String("-1"));
    EXPECT_EQ(HourAfterPress(4, true), QLatin1String("5"));
}

// Hours of 10 and above share -4600 and hours of -8 and below share 100. Scroll values from -5900
// to 1360 pass through, and one unit beyond either end jumps across: -5901 to 1350, 1361 to -5880.
TEST(MapScroll, HourTableEndsAndWrap) {
    const int expected[][2] = {{12, -4600}, {10, -4600}, {9, -4400}, {8, -4150},
                               {0, -1950},  {-7, -150},  {-8, 100},  {-12, 100}};
    for (const auto& e : expected)
        EXPECT_EQ(MapScrollFor(e[0]), e[1]) << e[0];
    EXPECT_EQ(WrapMapScroll(-5901), 1350);
    EXPECT_EQ(WrapMapScroll(-5900), -5900);
    EXPECT_EQ(WrapMapScroll(1360), 1360);
    EXPECT_EQ(WrapMapScroll(1361), -5880);
}

} // namespace
} // namespace tiku
