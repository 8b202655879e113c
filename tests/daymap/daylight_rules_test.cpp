// The daylight map's tables, its refresh count and where its window opens.
#include "core/daylight/daylight_rules.h"

#include <gtest/gtest.h>

namespace tiku {
namespace {

TEST(DaylightRules, HourAndMonthOutsideTheirRangesFallBack) {
    // Hours outside 0..23 fall back to hour 0's place.
    EXPECT_EQ(ShadingLeftForHour(0), -130);
    EXPECT_EQ(ShadingLeftForHour(23), -3200);
    EXPECT_EQ(ShadingLeftForHour(24), -130);
    EXPECT_EQ(ShadingLeftForHour(-1), -130);
    EXPECT_EQ(ShadingTopForMonth(12), -5);
    EXPECT_EQ(ShadingTopForMonth(6), -1025);
    // Months outside 1..12 take June's place.
    EXPECT_EQ(ShadingTopForMonth(0), -1025); // counts as June
    EXPECT_EQ(ShadingTopForMonth(13), -1025);
}

TEST(DaylightRules, CountRunsOneToSixtyAndLooksEveryFifth) {
    qint16 counter = 59;
    // A count of 59 steps to 60 and looks. The test expects this to be the refresh after a load or
    // a click.
    EXPECT_TRUE(AdvanceMapTick(&counter)); // 60: the refresh after load or a click
    EXPECT_EQ(counter, 60);
    int looks = 0;
    // Sixty ticks from 60 wrap through 1..60 and look at 5, 10, … 60: 12 looks, ending at 60
    // again.
    for (int i = 0; i < 60; ++i)
        looks += AdvanceMapTick(&counter);
    EXPECT_EQ(counter, 60);
    EXPECT_EQ(looks, 12);
    // From 1 the count goes to 2, 3, 4 without looking, and looks at 5.
    counter = 1;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(AdvanceMapTick(&counter));
    EXPECT_TRUE(AdvanceMapTick(&counter));
}

TEST(DaylightRules, MapOpensWhereSavedUnlessOffScreenOrAtTheOrigin) {
    const QSize screen(15360, 11520); // 1024 x 768 pixels
    const QSize window(3000, 1485);
    const QPoint strip(1500, 330);
    // Beside the strip is strip + (2260, 300). At the origin it is 30 lower still.
    const QPoint beside(3760, 630), besideAtOrigin(3760, 660);
    struct Case {
        QPoint saved;
        QPoint expected;
    } cases[] = {
        {{4000, 3000}, {4000, 3000}}, {{0, 0}, besideAtOrigin},     {{0, 5}, {0, 5}},
        {{-100, -100}, {-100, -100}}, {{-101, 500}, beside},        {{500, -101}, beside},
        {{12460, 500}, {12460, 500}}, // screen width - window width + 100
        {{12461, 500}, beside},       {{500, 10135}, {500, 10135}}, {{500, 10136}, beside},
        {{99999, 99999}, beside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaylightMapPlace(c.saved, screen, window, strip), c.expected)
            << c.saved.x() << "," << c.saved.y();
    // The place beside a strip at (-2260, -300) is (0, 0): that too moves down.
    EXPECT_EQ(DaylightMapPlace({-5000, 0}, screen, window, {-2260, -300}), QPoint(0, 30));
}

TEST(DaylightRules, ColoursKeepTheirSettingsForm) {
    // Red sits in the low byte: (0, 0, 128) becomes 0x800000, and 0x0080FF reads back as (255,
    // 128, 0).
    EXPECT_EQ(ToRgbLong(QColor(255, 0, 0)), 0x0000FF);
    EXPECT_EQ(ToRgbLong(QColor(0, 0, 128)), 0x800000);
    EXPECT_EQ(FromRgbLong(0x0080FF), QColor(255, 128, 0));
}

} // namespace
} // namespace tiku
