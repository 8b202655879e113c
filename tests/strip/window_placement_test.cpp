// Where a window opened beside the strip goes: seen whole, not under the strip.
#include "ui/common/window_placement.h"

#include <gtest/gtest.h>

namespace tiku::test {
namespace {

// One case: the name reported on failure, the window's rectangle, the strip's rectangle, and the
// top-left corner expected back.
struct Placement {
    const char* what;
    QRect window, strip;
    QPoint expected;
};

// Two worked cases: with the strip ending at 300, a window 700 tall placed below it would reach
// 1000, so it is pulled up to 768 - 700 = 68. With the strip's top at 600, a window 130 tall goes
// to 600 - 130 = 470.
TEST(WindowPlacement, KeepsClearOfTheStripAndOnTheScreen) {
    const QRect screen(0, 0, 1024, 768);
    const Placement cases[] = {
        {"clear already: stays", {500, 400, 434, 130}, {0, 0, 360, 165}, {500, 400}},
        {"under the strip: below it", {0, 0, 434, 130}, {0, 0, 360, 165}, {0, 165}},
        {"strip at the bottom: above it", {0, 700, 434, 130}, {100, 600, 360, 168}, {100, 470}},
        {"strip filling the height: beside it", {0, 0, 300, 700}, {0, 0, 360, 768}, {360, 0}},
        {"strip on the right edge, full height: left of it",
         {900, 0, 300, 700},
         {700, 0, 324, 768},
         {400, 0}},
        {"below, pushed inside the screen's right edge",
         {900, 0, 434, 130},
         {800, 0, 224, 165},
         {590, 165}},
        {"no room anywhere: below the strip, inside the screen",
         {0, 0, 1024, 700},
         {0, 0, 1024, 300},
         {0, 68}},
    };
    for (const Placement& c : cases)
        EXPECT_EQ(PlaceClearOf(c.window, c.strip, screen), c.expected) << c.what;
}

} // namespace
} // namespace tiku::test
