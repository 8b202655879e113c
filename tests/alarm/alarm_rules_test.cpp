// The alarm's entry repairs and its minute count.
#include "core/alarm/alarm_rules.h"

#include <gtest/gtest.h>
#include <limits>

namespace tiku {
namespace {

// One row of the table: the repair to run, the box's name (used only in failure messages), the
// text typed, the text the box should then show, and whether the repair fell back to the box's
// default.
struct RepairCase {
    EntryRepair (*repair)(const QString&);
    const char* box;
    const char* typed;
    const char* shown;
    bool defaulted;
};

TEST(AlarmEntries, EachBoxRepairsAsItsTableSays) {
    // Values above the top are clamped without defaulting (150 to 99, 75 to 59, 25 to 23), except
    // at-minute, where 61 becomes 0. Empty, negative or unreadable text gives the box's default
    // with defaulted set, and leading zeros are dropped.
    const RepairCase cases[] = {
        {RepairHoursFromNow, "HrTxt", "abc", "1", true},
        {RepairHoursFromNow, "HrTxt", "", "1", true}, // never left empty
        {RepairHoursFromNow, "HrTxt", "-1", "1", true},
        {RepairHoursFromNow, "HrTxt", "150", "99", false},
        {RepairHoursFromNow, "HrTxt", "05", "5", false},
        {RepairHoursFromNow, "HrTxt", "1.", "1", false},
        {RepairHoursFromNow, "HrTxt", "0", "0", false},
        {RepairMinutesFromNow, "MinTxt", "75", "59", false},
        {RepairMinutesFromNow, "MinTxt", "", "0", true},
        {RepairMinutesFromNow, "MinTxt", "x5", "0", true},
        {RepairMinutesFromNow, "MinTxt", "08", "8", false},
        {RepairAtHour, "TimHrTxt", "25", "23", false},
        {RepairAtHour, "TimHrTxt", "", "0", true},
        {RepairAtHour, "TimHrTxt", "-3", "0", true},
        {RepairAtHour, "TimHrTxt", "7", "7", false}, // two digits only on leaving the box
        {RepairAtMinute, "TimMinTxt", "61", "0", false},
        {RepairAtMinute, "TimMinTxt", "59", "59", false},
        {RepairAtMinute, "TimMinTxt", "a", "0", true},
    };
    for (const RepairCase& c : cases) {
        // fromLatin1 turns the plain char table into the QString the repair takes.
        const EntryRepair r = c.repair(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown)) << c.box << " typed '" << c.typed << "'";
        EXPECT_EQ(r.defaulted, c.defaulted) << c.box << " typed '" << c.typed << "'";
    }
}

TEST(AlarmEntries, LeavingATimeBoxGivesTwoDigits) {
    EXPECT_EQ(TwoDigits(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(TwoDigits(QStringLiteral("0")), QStringLiteral("00"));
    EXPECT_EQ(TwoDigits(QStringLiteral("23")), QStringLiteral("23"));
    // "1." reads as 1 and is then padded, just as "1." repairs to "1" in the hours box.
    EXPECT_EQ(TwoDigits(QStringLiteral("1.")), QStringLiteral("01"));
    EXPECT_EQ(ActualAlarmTime(QStringLiteral("7"), QStringLiteral("5")), QStringLiteral("07:05"));
}

TEST(AlarmEntries, TimedAlarmIsHoursTimesSixtyPlusMinutes) {
    EXPECT_EQ(TimedAlarmMinutes(QStringLiteral("0"), QStringLiteral("1")), 1);
    EXPECT_EQ(TimedAlarmMinutes(QStringLiteral("99"), QStringLiteral("59")), 5999);
    // One hour and thirty minutes: 1 × 60 + 30 = 90.
    EXPECT_EQ(TimedAlarmMinutes(QStringLiteral("1"), QStringLiteral("30")), 90);
}

TEST(AlarmTicks, CountStartsAtOneAndHoldsAtItsTop) {
    qint16 ticks = 0;
    // From 0, a single tick makes the count 1, which matches a 1-minute alarm, so it rings.
    EXPECT_TRUE(TimedAlarmTick(&ticks, 1));
    ticks = 0;
    // With a target of 0, the count starts at 1 on the first tick and can never match, so the
    // alarm never rings.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(TimedAlarmTick(&ticks, 0));
    // Weeks with a 0-minute alarm: no overflow, no wrap round to 0.
    ticks = std::numeric_limits<qint16>::max() - 1;
    for (int i = 0; i < 70000; ++i)
        ASSERT_FALSE(TimedAlarmTick(&ticks, 0));
    EXPECT_EQ(ticks, std::numeric_limits<qint16>::max());
}

} // namespace
} // namespace tiku
