// The pop-up menu's anchor bands and placement rule, and the preferences' scheduler time rules.
#include "core/strip/menu_rules.h"
#include "core/strip/prefs_rules.h"

#include <gtest/gtest.h>

namespace tiku {
namespace {

// Each anchor, in twips along the strip, must give the same clock to MenuClockFor and to
// SetClockItemText. The rows sit on both sides of each band edge, so 500 is still L and 500.5 is
// already B, 2098 is B and 2099 is C, and 4999 is E and 4999.5 is F.
TEST(MenuRules, AnchorBandsNameOneClockForTextAndActionAlike) {
    const struct {
        float anchor;
        char letter;
        const char* text;
    } rows[] = {
        {0, 'L', " Set Time / Get Updates"},        {500, 'L', " Set Time / Get Updates"},
        {500.5f, 'B', " Local Time Zone Settings"}, {1100, 'B', " Local Time Zone Settings"},
        {2098, 'B', " Local Time Zone Settings"},   {2099, 'C', " Settings for Clock 3"},
        {3099, 'C', " Settings for Clock 3"},       {3100, 'D', " Settings for Clock 4"},
        {3299, 'E', " Settings for Clock 5"},       {4999, 'E', " Settings for Clock 5"},
        {4999.5f, 'F', " Settings for Clock 6"},    {5080, 'F', " Settings for Clock 6"},
        {5199, 'G', " Settings for Clock 7"},       {9000, 'G', " Settings for Clock 7"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(MenuClockFor(r.anchor).letter, QLatin1Char(r.letter)) << r.anchor;
        EXPECT_EQ(SetClockItemText(r.anchor), QLatin1String(r.text)) << r.anchor;
    }
}

// The menu sits 80 above the strip's top while the screen still has more than the menu's 2775
// below that top. Otherwise it rises to top - 2800 + strip height.
TEST(MenuRules, MenuRisesAboveAStripThatLeavesItNoRoomBelowItsTop) {
    EXPECT_EQ(MenuTopTw(0, 11520, 2775, 8744, 2290), 8664); // 11520 - 2775 > 8744
    // 11520 - 2775 = 8745 is no longer above 8745, so the menu rises: 8745 - 2800 + 2290 = 8235.
    EXPECT_EQ(MenuTopTw(0, 11520, 2775, 8745, 2290), 8745 - 2800 + 2290);
    // A shorter strip rises less far: 10000 - 2800 + 970 = 8170.
    EXPECT_EQ(MenuTopTw(0, 11520, 2775, 10000, 970), 10000 - 2800 + 970);
    // A strip at the top of its screen: the menu stops at the screen's top edge, not 80 above.
    EXPECT_EQ(MenuTopTw(0, 11520, 2775, 0, 2290), 0);
    // 40 - 80 would be -40, which is above the screen, so the top is held at the screen's top
    // edge, 0.
    EXPECT_EQ(MenuTopTw(0, 11520, 2775, 40, 2290), 0);
    // The same clamp also holds for a screen whose top is negative.
    EXPECT_EQ(MenuTopTw(-11520, 0, 2775, -11520, 2290), -11520); // a screen above the first
}

// A missing or empty stored time falls back to 05:45. Any other value is kept exactly as stored
// only when it ends in a colon and two digits, so a trailing space or a one-digit minute also
// falls back.
TEST(PrefsRules, StoredSchedulerTimeIsShownWhenItEndsInAColonAndTwoDigits) {
    const struct {
        std::optional<QString> stored;
        const char* shown;
    } rows[] = {
        {std::nullopt, "05:45"},
        {QString(), "05:45"},
        {QStringLiteral("07:30"), "07:30"},
        {QStringLiteral("7:30"), "7:30"},
        {QStringLiteral("xx:12"), "xx:12"}, // the pattern asks no more
        {QStringLiteral("7:3"), "05:45"},
        {QStringLiteral("07:30 "), "05:45"},
        {QStringLiteral("abc"), "05:45"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(AutoTimeShown(r.stored), QLatin1String(r.shown)) << r.shown;
}

// Whatever is typed in the box becomes zero-padded HH:mm, or nothing at all. The hour must be 0 to
// 23, the minute and any seconds 0 to 59, and a colon must be the separator.
TEST(PrefsRules, ClosingTimeMustBeATimeOfTheTwentyFourHourClock) {
    EXPECT_EQ(AutoTimeFromBox(QStringLiteral("5:45")), QStringLiteral("05:45"));
    // Valid seconds are accepted and then dropped from the stored value.
    EXPECT_EQ(AutoTimeFromBox(QStringLiteral("23:59:59")), QStringLiteral("23:59"));
    for (const char* bad :
         {"24:00", "12:60", "abc", "", "1:5", "12:30:60", "-1:30", "123:00", "12.30", "12:30pm"})
        EXPECT_FALSE(AutoTimeFromBox(QLatin1String(bad)).has_value()) << bad;
}

} // namespace
} // namespace tiku
