// The auto scheduler's tick driven by the fake clock through whole days, first on recorded
// actions, then on the real windows against a loopback time source and update server; and the
// sticky note's drag, bin and closing.
#include "app/windows.h"
#include "core/timesync/auto_scheduler.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "qt_print.h"
#include "ui/systime/schedule_note.h"
#include "updates_fixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace tiku::test {
namespace {

// The rules, evaluated from the top: a due report waits while the scheduler is off, a success
// makes the report due, a failure retries, and only the exact time text triggers.
TEST(SchedulerRules, NextStep) {
    TimeSyncSetup on;
    on.autoEnabled = true;
    on.autoTime = QStringLiteral("05:45");
    TimeSyncSetup off = on;
    off.autoEnabled = false;
    TimeSyncSetup loose = on;
    loose.autoTime = QStringLiteral("5:45");
    const QTime at(5, 45), other(9, 0);
    const struct {
        AutoState state;
        bool timeSet;
        TimeSyncSetup setup;
        QTime now;
        AutoStep step;
    } cases[] = {
        {AutoState::Idle, false, on, at, AutoStep::Trigger},
        {AutoState::Idle, false, on, other, AutoStep::Nothing},
        {AutoState::Idle, false, off, at, AutoStep::Nothing},
        {AutoState::Idle, false, loose, at, AutoStep::Nothing},
        {AutoState::Attempted, true, on, at, AutoStep::MarkReportDue},
        {AutoState::Attempted, false, on, at, AutoStep::Retry},
        {AutoState::ReportDue, true, on, other, AutoStep::Report},
        {AutoState::ReportDue, false, on, other, AutoStep::Report},
        {AutoState::ReportDue, true, off, other, AutoStep::Nothing}, // waits until it is on
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextAutoStep(c.state, c.timeSet, c.setup, c.now), c.step)
            << int(c.state) << c.timeSet << c.setup.autoEnabled.isOn()
            << c.setup.autoTime.value_or(QString()).toStdString() << c.now.toString().toStdString();
}

TEST(SchedulerRules, ReportTimeIsOneMinuteEarlierIn12HourForm) {
    const std::pair<QTime, const char*> cases[] = {
        {QTime(6, 1), "06:00am"},  {QTime(0, 0), "11:59pm"},  {QTime(12, 30), "12:29pm"},
        {QTime(13, 0), "12:59pm"}, {QTime(0, 30), "12:29am"}, {QTime(23, 59, 59), "11:58pm"},
    };
    for (const auto& [now, text] : cases)
        EXPECT_EQ(ReportTimeText(now), QLatin1String(text)) << now.toString().toStdString();
}

// The real windows: a time source and update server on loopback.
class SchedulerDay : public UpdatesTest {
protected:
    void SetUp() override {
        UpdatesTest::SetUp();
        for (int i = 1; i <= kTimeSourceCount; ++i)
            sources << peer_->hostPort() + QStringLiteral("/s%1/cgi-bin/date?text=").arg(i) +
                           QString::fromLatin1(QUrl::toPercentEncoding(
                               QStringLiteral("Sun Dec 13 05:45:00 UTC 2026")));
        OverrideTimeSources(sources);
        settings().updateTimeSync([&](TimeSyncSetup& t) {
            t.timeServerNo = 3;
            t.autoEnabled = true;
            t.autoTime = QStringLiteral("05:45");
        });
        serve(QStringLiteral("flash2.txt"), "All well.");
        serveUpdates(QByteArray(800, 'd'), "Headline", "Today's newsletter text.", "GIF89a");
    }
    QStringList sources;
};

TEST_F(SchedulerDay, SuccessWithNewsLeavesTheNoteAndTheNewsletter) {
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoGetNews = true; });
    setNow(2026, 12, 13, 5, 45, 0);
    settle([] { TimeSyncScheduler().tick(Now().time()); });
    SystemTimeWindow* w = LoadedWindow<SystemTimeWindow>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(Control<QWidget>(w, "AutoPanel")->isVisible());
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    EXPECT_FALSE(LoadedWindow<ScheduleNote>());

    setNow(2026, 12, 13, 5, 46, 0);
    settle([] { TimeSyncScheduler().tick(Now().time()); });
    ScheduleNote* note = LoadedWindow<ScheduleNote>();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(Control<EventLabel>(note, "Label1")->text(),
              QStringLiteral("TIKU Pagelume adjusted your system time at 05:45am"));
    NewsletterWindow* times = LoadedWindow<NewsletterWindow>();
    ASSERT_TRUE(times);
    EXPECT_EQ(Control<QLabel>(times, "HeadLbl")->text(), QStringLiteral("Headline"));
    EXPECT_EQ(QFileInfo(UserDataDirPath() + QStringLiteral("dst.txt")).size(), 32767);
}

TEST_F(SchedulerDay, TwoFailuresGiveTheNotCheckedNoteAndNoRetrievalWhenNewsIsOff) {
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoGetNews = false; });
    OverrideTimeSources(
        QStringList(kTimeSourceCount, peer_->hostPort() + QStringLiteral("/nope?date=none")));
    setNow(2026, 12, 13, 5, 45, 0);
    settle([] { TimeSyncScheduler().tick(Now().time()); });
    ScheduleNote* note = LoadedWindow<ScheduleNote>();
    ASSERT_TRUE(note);
    EXPECT_EQ(Control<EventLabel>(note, "Label1")->text(),
              QStringLiteral("Note: TIKU Pagelume didn't get to check the system time."));
    EXPECT_EQ(TimeSyncScheduler().state(), AutoState::Idle);
    EXPECT_TRUE(requests().filter(QStringLiteral("x__c51/dst.txt")).isEmpty());
}

// The clock set but the update server unreachable: one attempt, the "adjusted" note at the next
// tick, and no second setting of the clock; without any update server the news is skipped.
TEST_F(SchedulerDay, UnreachableOrMissingUpdateServerDoesNotMakeTheSchedulerTryAgain) {
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoGetNews = true; });
    for (const bool anyServer : {true, false}) {
        SCOPED_TRACE(anyServer);
        clockCalls.clear();
        const qsizetype before = requests().size();
        const QString down = QStringLiteral("127.0.0.1:1/");
        OverrideUpdateServerBases(anyServer ? QStringList{down, down, down}
                                            : QStringList{QString(), QString(), QString()});
        setNow(2026, 12, 13, 5, 45, 0);
        settle([] { TimeSyncScheduler().tick(Now().time()); });
        EXPECT_FALSE(LoadedWindow<ScheduleNote>());
        setNow(2026, 12, 13, 5, 46, 0);
        settle([] { TimeSyncScheduler().tick(Now().time()); });
        ScheduleNote* note = LoadedWindow<ScheduleNote>();
        ASSERT_TRUE(note);
        EXPECT_EQ(Control<EventLabel>(note, "Label1")->text(),
                  QStringLiteral("TIKU Pagelume adjusted your system time at 05:45am"));
        EXPECT_EQ(clockCalls.size(), 1u);
        EXPECT_EQ(requests().mid(before).filter(QStringLiteral("/cgi-bin/date")).size(), 1);
        if (!anyServer) {
            EXPECT_NE(StatusLines(LoadedWindow<SystemTimeWindow>()).last(),
                      QStringLiteral("No update server is set up."));
        }
        EXPECT_FALSE(LoadedWindow<NewsletterWindow>());
        delete note;
        delete LoadedWindow<SystemTimeWindow>();
    }
}

class Note : public SystTimeTest {
protected:
    // The note's text dropped at `at`, as the drag started on it ends there.
    static void dropAt(QWidget* note, QPoint at) {
        QMimeData mime;
        mime.setData(QStringLiteral("application/x-tiku-note"), QByteArray());
        QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Straight to the note, as the window system's drag hands it over (the application's
        // filter lets only a drag under way through).
        static_cast<QObject*>(note)->event(&drop);
    }
};

TEST_F(Note, DragRestoresOrThrowsAwayAfterThreeTicks) {
    QPointer<ScheduleNote> note = Window<ScheduleNote>();
    note->show();
    EXPECT_EQ(note->windowTitle(), QStringLiteral("note"));
    EXPECT_TRUE(note->windowFlags() & Qt::FramelessWindowHint);
    QLabel* text = Control<QLabel>(note, "Label1");
    QLabel* bin = Control<QLabel>(note, "Trash");
    QTimer* binTimer = Control<QTimer>(note, "Timer1");
    EXPECT_TRUE(text->font().italic());
    EXPECT_EQ(binTimer->interval(), 150);

    note->showBin();
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(bin->isVisible());
    dropAt(note, QPoint(2, 2)); // beside the bin
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(bin->isVisible());

    note->showBin();
    dropAt(note, bin->geometry().center());
    EXPECT_EQ(bin->pixmap().toImage(), Control<QLabel>(note, "Trash2")->pixmap().toImage());
    EXPECT_NE(bin->pixmap().toImage(), ScheduleNote::BinPicture(false).toImage());
    EXPECT_TRUE(binTimer->isActive());
    // Three ticks of the timer throw it away, not fewer.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !note || !note->isVisible(); }, 5000));
    EXPECT_GE(clock.elapsed(), 2 * 150 + 100);
}

TEST_F(Note, DoubleClickOnTheBinSaysWhoooshAndCloses) {
    ScheduleNote* note = Window<ScheduleNote>();
    note->show();
    note->showBin();
    QTest::mouseDClick(Control<QLabel>(note, "Trash"), Qt::LeftButton);
    EXPECT_EQ(note->windowTitle(), QStringLiteral("whooosh!"));
    EXPECT_FALSE(note->isVisible());
}

} // namespace
} // namespace tiku::test
