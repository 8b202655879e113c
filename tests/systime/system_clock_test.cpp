// The clock setter: what the fake sees, which date a new time of day takes, and the guard that
// keeps the test suite away from the machine's real clock.
#include "platform/system_clock.h"
#include "qt_print.h"
#include "support/fixtures.h"

#include <gtest/gtest-spi.h>
#include <vector>

namespace tiku::test {
namespace {

using Day = SystemClock::DayChoice;

// The answers the fake and the guard give at once.
const QString kNoAnswer = QStringLiteral("no answer yet");
QString setTime(const QTime& time) {
    QString answer = kNoAnswer;
    SystemClock::SetTimeOfDay(time, Day::Today, nullptr, [&](const QString& r) { answer = r; });
    return answer;
}
QString setDate(const QDate& date) {
    QString answer = kNoAnswer;
    SystemClock::SetDate(date, nullptr, [&](const QString& r) { answer = r; });
    return answer;
}

TEST(SystemClockTarget, TimeOfDayTakesTodayOrTheNearestDate) {
    const QDate d16(2026, 12, 16), d17(2026, 12, 17);
    const struct {
        QDateTime present;
        QTime time;
        Day day;
        QDateTime expected;
    } cases[] = {
        {QDateTime(d16, QTime(10, 20, 30)), QTime(10, 21, 0), Day::Today,
         QDateTime(d16, QTime(10, 21))},
        {QDateTime(d16, QTime(10, 20, 30)), QTime(10, 21, 0), Day::Nearest,
         QDateTime(d16, QTime(10, 21))},
        // A clock a little behind at midnight: today's date would go back almost a day.
        {QDateTime(d16, QTime(23, 59, 59, 500)), QTime(0, 0, 0), Day::Today,
         QDateTime(d16, QTime(0, 0))},
        {QDateTime(d16, QTime(23, 59, 59, 500)), QTime(0, 0, 0), Day::Nearest,
         QDateTime(d17, QTime(0, 0))},
        // And a little ahead.
        {QDateTime(d17, QTime(0, 0, 1)), QTime(23, 59, 58), Day::Nearest,
         QDateTime(d16, QTime(23, 59, 58))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeOfDayTarget(c.present, c.time, c.day), c.expected)
            << c.present.toString(Qt::ISODateWithMs).toStdString() << " "
            << c.time.toString().toStdString();
}

class SystemClockFake : public TikuTest {
protected:
    void TearDown() override {
        InstallSystemClockForTests({});
        TikuTest::TearDown();
    }
};

TEST_F(SystemClockFake, RecordsWhatWouldBeSetAndPassesRefusalsOn) {
    std::vector<SystemClockCall> calls;
    QString answer;
    InstallSystemClockForTests([&](const SystemClockCall& c) {
        calls.push_back(c);
        return answer;
    });
    setNow(2026, 12, 16, 10, 20, 30);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(setTime(QTime(14, 5, 30)), QString());
    EXPECT_EQ(setDate(QDate(1998, 12, 16)), QString());
    answer = QStringLiteral("no right");
    EXPECT_EQ(setTime(QTime(1, 2, 3)), QStringLiteral("no right"));
    answer.clear();
    const QDateTime both(QDate(1998, 12, 16), QTime(12, 34, 56, 700));
    QString bothAnswer = kNoAnswer;
    SystemClock::SetDateAndTime(both, nullptr, [&](const QString& r) { bothAnswer = r; });
    EXPECT_EQ(bothAnswer, QString());
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].kind, SystemClockCall::Kind::DateAndTime);
    EXPECT_EQ(calls[3].target, both);
    EXPECT_EQ(calls[0].kind, SystemClockCall::Kind::TimeOfDay);
    EXPECT_EQ(calls[0].target, QDateTime(QDate(2026, 12, 16), QTime(14, 5, 30)));
    EXPECT_EQ(calls[1].kind, SystemClockCall::Kind::Date);
    EXPECT_EQ(calls[1].target, QDateTime(QDate(1998, 12, 16), QTime(10, 20, 30)));
    // The moment of the call is the real one, not the fake clock's.
    EXPECT_GE(calls[0].trueUtc, before);
    EXPECT_LE(calls[0].trueUtc, QDateTime::currentDateTimeUtc());
    // Nonsense never reaches a setter.
    EXPECT_FALSE(setTime(QTime()).isEmpty());
    EXPECT_NE(setTime(QTime()), kNoAnswer);
    EXPECT_FALSE(setDate(QDate()).isEmpty());
    SystemClock::SetDateAndTime(QDateTime(), nullptr, [&](const QString& r) { bothAnswer = r; });
    EXPECT_FALSE(bothAnswer.isEmpty());
    EXPECT_EQ(calls.size(), 4u);
}

// Without a fake the real setter is reached; the guard armed by the tests' main must report it
// as a failure and refuse, leaving the clock alone.
TEST_F(SystemClockFake, GuardStopsTheRealSetter) {
    ASSERT_TRUE(RealSystemClockGuarded()) << "the tests' main must guard the real clock";
    static QString refusal;
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_NONFATAL_FAILURE(refusal = setTime(QTime(3, 0, 0)),
                            "a test reached the real system clock");
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_NE(refusal, kNoAnswer);
    // The machine's clock did not jump to 03:00 (or anywhere else).
    EXPECT_LT(qAbs(before.msecsTo(QDateTime::currentDateTime())), 5000);
}

} // namespace
} // namespace tiku::test
