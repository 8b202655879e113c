// The reminder alarm without its windows: a time of day rings at the strip's minute (or at the
// next second when armed while it shows), a timed alarm after its whole minutes, and a
// cancelled or paused one stays silent.
#include "core/alarm/alarm_service.h"
#include "platform/now.h"
#include "support/fake_second_source.h"

#include <gtest/gtest.h>

namespace tiku {
namespace {

using test::FakeBackend;
using test::kSec;

class AlarmServiceTest : public ::testing::Test {
protected:
    AlarmServiceTest()
        : backend_(new FakeBackend), source_(std::unique_ptr<SecondSource::Backend>(backend_)),
          clocks_(settings_), alarm_(clocks_, source_) {
        backend_->wallOffset = 1'800'000'000 * kSec;
        QObject::connect(&alarm_, &AlarmService::rang, [this] { ++rings_; });
    }
    void SetUp() override {
        InstallClock([this] { return now_; });
    }
    void TearDown() override { InstallClock({}); }

    // The strip's second at the local time `hhmmss`.
    void secondAt(const char* hhmmss) {
        now_ = QDateTime(QDate(2027, 3, 1), QTime::fromString(QString::fromUtf8(hhmmss)));
        clocks_.tick();
    }
    void minutesPass(double minutes) { backend_->run(qint64(minutes * 60) * kSec); }

    FakeBackend* backend_;
    SecondSource source_;
    Settings settings_;
    ClockService clocks_;
    AlarmService alarm_;
    QDateTime now_;
    int rings_ = 0;
};

TEST_F(AlarmServiceTest, TimeOfDayRingsOnceWhenTheLocalClockShowsIt) {
    alarm_.armAt(QStringLiteral("07:00"));
    EXPECT_TRUE(alarm_.armed());
    secondAt("06:59:59");
    EXPECT_EQ(rings_, 0);
    secondAt("07:00:00");
    EXPECT_EQ(rings_, 1);
    EXPECT_EQ(alarm_.mode(), AlarmMode::Off);
    secondAt("07:00:01"); // the same minute: it rang already
    EXPECT_EQ(rings_, 1);
}

TEST_F(AlarmServiceTest, TimedAlarmRingsAfterItsWholeMinutes) {
    alarm_.armAfter(2);
    secondAt("07:00:00"); // the clock's time plays no part in a timed alarm
    minutesPass(1.9);
    EXPECT_EQ(rings_, 0);
    minutesPass(0.2);
    EXPECT_EQ(rings_, 1);
    EXPECT_FALSE(alarm_.armed());
    minutesPass(5);
    EXPECT_EQ(rings_, 1);
}

TEST_F(AlarmServiceTest, CancelledOrPausedAlarmsStaySilent) {
    alarm_.armAt(QStringLiteral("07:00"));
    alarm_.cancel();
    secondAt("07:00:00");
    alarm_.armAfter(1);
    alarm_.cancel();
    minutesPass(3);
    EXPECT_EQ(rings_, 0);

    // Paused while a question is open, then kept: a timed alarm keeps its counted minutes.
    alarm_.armAfter(2);
    minutesPass(1.05);
    alarm_.pause();
    EXPECT_FALSE(alarm_.armed());
    minutesPass(3);
    EXPECT_EQ(rings_, 0);
    alarm_.resume();
    EXPECT_TRUE(alarm_.armed());
    minutesPass(1.05);
    EXPECT_EQ(rings_, 1);

    alarm_.armAt(QStringLiteral("08:00"));
    alarm_.pause();
    secondAt("08:00:00");
    EXPECT_EQ(rings_, 1);
}

// The clocks resting until the next minute: a time of day already showing rings at the next
// second, as when the clocks ticked every second.
TEST_F(AlarmServiceTest, TimeOfDayAlreadyShowingRingsAtTheNextSecond) {
    SecondTimer ticker(source_);
    clocks_.setTicker(&ticker);
    QObject::connect(&ticker, &SecondTimer::timeout, &clocks_, &ClockService::tick);
    now_ = QDateTime(QDate(2027, 3, 1), QTime(7, 0, 30));
    ticker.start();
    backend_->run(1500 * test::kMs); // the start's tick, then asleep until the minute
    alarm_.armAt(QStringLiteral("07:00"));
    EXPECT_EQ(rings_, 0);
    backend_->run(test::kSec);
    EXPECT_EQ(rings_, 1);
    alarm_.armAt(QStringLiteral("07:00"));
    alarm_.pause();
    alarm_.resume(); // armed again after a question: the same
    backend_->run(test::kSec);
    EXPECT_EQ(rings_, 2);
}

} // namespace
} // namespace tiku
