// Setting the clock through the system's time service (timedated) as python3-dbusmock mocks it
// on a private bus: an answer that takes seconds while the window goes on ticking, a refusal,
// and a service that keeps the clock by NTP. The machine's clock is never touched.
#include "app/window_context.h"
#include "app/windows.h"
#include "core/timesync/auto_scheduler.h"
#include "platform/now.h"
#include "platform/second_source.h"
#include "platform/system_clock.h"
#include "qt_print.h"
#include "support/peers.h"
#include "systime_fixture.h"
#include "ui/systime/schedule_note.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace tiku::test {
namespace {

class TimeService : public SystTimePeerTest {
protected:
    void SetUp() override {
        SystTimePeerTest::SetUp();
        InstallSystemClockForTests({}); // the real setter, pointed at the mock below
    }
    void TearDown() override {
        UseTimeServiceBusForTests({});
        SystTimePeerTest::TearDown();
    }
    // Starts the mock and points the setter at it; false (with a skip) where it cannot run.
    bool start(const TimeServicePeer::Options& options) {
        service_ = std::make_unique<TimeServicePeer>(options);
        if (!service_->ok()) return false;
        UseTimeServiceBusForTests(service_->address());
        return true;
    }
    std::unique_ptr<TimeServicePeer> service_;
};

#define START_OR_SKIP(options)                                                                     \
    if (!start(options))                                                                           \
    GTEST_SKIP() << "no private bus with the mocked time service: "                                \
                 << service_->error().toStdString()

// polkit takes five seconds to answer: the window's running time goes on meanwhile, and the
// attempt's lines and result follow from the answer.
TEST_F(TimeService, SlowAnswerKeepsTheWindowTicking) {
    START_OR_SKIP(TimeServicePeer::Options{.delaySeconds = 5});
    OverrideTimeSources(QStringList(kTimeSourceCount,
                                    peer_->hostPort() + QStringLiteral("/cgi-bin/date?text=") +
                                        QStringLiteral("Wed%20Dec%2016%2012:34:56%20UTC%201998")));
    setTimeServerNo(7);
    SystemTimeWindow* w = Window<SystemTimeWindow>();
    w->show();
    // A second source like the one the window's running time follows.
    SecondTimer seconds(WindowSeconds(), w);
    seconds.start();
    int ticks = 0;
    QObject::connect(&seconds, &SecondTimer::timeout, w, [&] { ++ticks; });
    // As the scheduler leaves it after starting the attempt; its next tick comes while the
    // service is still asking and must wait for the outcome rather than report a failure.
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoEnabled = true; });
    TimeSyncScheduler().setState(AutoState::Attempted);
    service().setOutcome(TimeSyncOutcome::Failed);
    bool tickedMeanwhile = false;
    QTimer::singleShot(2000, w, [&] {
        TimeSyncScheduler().tick(Now().time());
        tickedMeanwhile = true;
    });
    QElapsedTimer clock;
    clock.start();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_TRUE(tickedMeanwhile);
    EXPECT_EQ(TimeSyncScheduler().state(), AutoState::Attempted);
    EXPECT_FALSE(LoadedWindow<ScheduleNote>());
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_GE(ticks, 4) << "the window's one-second timer stopped while the service was asked";
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    EXPECT_TRUE(
        StatusLines(w).contains(QStringLiteral("System time now set at 13:34:56 (local)")) ||
        StatusLines(w).contains(QStringLiteral("System time now set at 12:34:56 (local)")))
        << StatusLines(w).join(u'|').toStdString();
    EXPECT_TRUE(timeSet());
    TimeSyncScheduler().tick(Now().time()); // success seen
    TimeSyncScheduler().tick(Now().time()); // the report
    ASSERT_TRUE(LoadedWindow<ScheduleNote>());
    EXPECT_TRUE(Control<EventLabel>(LoadedWindow<ScheduleNote>(), "Label1")
                    ->text()
                    .startsWith(QLatin1String("TIKU Pagelume adjusted your system time at ")));
    const QStringList calls = service_->setTimeCalls();
    ASSERT_GE(calls.size(), 1);
    EXPECT_TRUE(calls[0].endsWith(QLatin1String(" 0 1"))) << calls[0].toStdString(); // absolute,
                                                                                     // may ask
}

// A setting with the date is one request: the time service (and polkit) is asked once, for
// the date and the time together.
TEST_F(TimeService, OneSetTimePerSetting) {
    START_OR_SKIP(TimeServicePeer::Options{});
    settings().updateLocalZone([&](LocalZone& v) {
        v.localToGmt = 0;
        v.localDst = 0;
    });
    OverrideTimeSources(QStringList(kTimeSourceCount,
                                    peer_->hostPort() + QStringLiteral("/cgi-bin/date?text=") +
                                        QStringLiteral("Wed%20Dec%2016%2012:34:56%20UTC%201998")));
    setTimeServerNo(7);
    SystemTimeWindow* w = Window<SystemTimeWindow>();
    w->show();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_TRUE(StatusLines(w).contains(QStringLiteral("Date confirmed")))
        << StatusLines(w).join(u'|').toStdString();
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    const QStringList calls = service_->setTimeCalls();
    ASSERT_EQ(calls.size(), 1) << calls.join(u'|').toStdString();
    // The one call carries the date read from the reply with the time of day.
    const qint64 usec = calls[0].section(u' ', 1, 1).toLongLong();
    const QDateTime set = QDateTime::fromMSecsSinceEpoch(usec / 1000).toLocalTime();
    EXPECT_EQ(set.date(), QDate(1998, 12, 16));
    EXPECT_EQ(set.time().hour(), 12);
    EXPECT_EQ(set.time().minute(), 34);
}

TEST_F(TimeService, RefusalIsReported) {
    START_OR_SKIP(TimeServicePeer::Options{.refuse = true});
    EXPECT_FALSE(SystemClock::KeptByTimeService());
    QString refusal;
    bool answered = false;
    SystemClock::SetTimeOfDay(QTime(3, 4, 5, 600), SystemClock::DayChoice::Today, nullptr,
                              [&](const QString& why) {
                                  refusal = why;
                                  answered = true;
                              });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    EXPECT_TRUE(refusal.startsWith(QLatin1String("The system did not let TIKU Pagelume set the "
                                                 "clock")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QLatin1String("Access denied"))) << refusal.toStdString();
    // The request carried the time to the microsecond.
    const QStringList calls = service_->setTimeCalls();
    ASSERT_EQ(calls.size(), 1);
    const qint64 usec = calls[0].section(u' ', 1, 1).toLongLong();
    EXPECT_EQ(usec % 1000000, 600000);
}

// NTP on: nothing is asked of the service; AutoSet reports it and counts as done, and the
// manual setting gives the same reason.
TEST_F(TimeService, NtpKeepsTheClock) {
    START_OR_SKIP(TimeServicePeer::Options{.ntp = true});
    EXPECT_TRUE(SystemClock::KeptByTimeService());
    setTimeServerNo(7);
    OverrideTimeSources(
        QStringList(kTimeSourceCount, peer_->hostPort() + QStringLiteral("/cgi-bin/date")));
    SystemTimeWindow* w = Window<SystemTimeWindow>();
    w->show();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).last(),
              QStringLiteral("Your clock is kept by the system time service"));
    EXPECT_TRUE(timeSet());

    QTest::mouseClick(Control<QLineEdit>(w, "Text1"), Qt::LeftButton);
    Control<QLineEdit>(w, "Text1")->setText(QStringLiteral("14:05:30"));
    Control<QPushButton>(w, "Command1")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(
        boxes()[0].text.startsWith(QLatin1String("Your clock is kept by the system time service")))
        << boxes()[0].text.toStdString();
    EXPECT_TRUE(service_->setTimeCalls().isEmpty());
}

} // namespace
} // namespace tiku::test
