// The control panel: its states, the page writes it starts (at once, each minute, clearing,
// at exit), the writer's refusals and failures, the flashing, the log and the sizes.
#include "app/windows.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/page_writer.h"
#include "core/webclocks/web_clock_status.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/event_controls.h"
#include "platform/msgbox.h"
#include "platform/second_source.h"
#include "platform/twips.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_setup_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <sys/resource.h>

namespace tiku {
namespace {

const QByteArray kPage = "<HTML><BODY>\r\nAbove\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->"
                         "\r\nBelow\r\n</BODY></HTML>\r\n";

class ControlPanelTest : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        ASSERT_TRUE(site.isValid());
        QLocale::setDefault(QLocale::c()); // weekday names as "Mon"
        setNow(2026, 3, 9, 16, 41, 5);     // a Monday
        strip = Window<StripWindow>();     // loads the settings and shows the panel, "IDLE"
        panel = Window<ControlPanel>();
        panel->beep = [this] { ++beeps; };
        settings().updatePage([&](PageSetup& p) {
            p.folder = site.path() + "/";
            p.fileName = "index.html";
            p.imagePath = "/clocks/";
            p.imageBase = "TKG3";
            p.imageExt = ".gif";
        });
        settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = "Tokyo"; });
        settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 9; });
        settings().updateWorldClock(2, [&](WorldClock& v) { v.offsetHours = -5; });
        writeFile(page(), kPage);
        panel->showPagePath(page()); // as the file setup leaves it
        strip->tickClocks();
    }

    QString page() const { return site.filePath("index.html"); }
    QString status() const { return test::Control<QLabel>(panel, "OffLBL")->text(); }
    bool clearShown() const { return !test::Control<QWidget>(panel, "Picture6")->isHidden(); }
    void clickRun() {
        QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    }
    // The clock strip's pass at a new time; a new minute rewrites the page while running.
    void tickAt(int h, int m, int s) {
        setNow(2026, 3, 9, h, m, s);
        strip->tickClocks();
    }

    QTemporaryDir site;
    StripWindow* strip = nullptr;
    ControlPanel* panel = nullptr;
    int beeps = 0;
};

TEST_F(ControlPanelTest, RunWithoutAPageHalts) {
    panel->showPagePath(kNoPathSet);
    clickRun();
    EXPECT_EQ(status(), kHalted);
    EXPECT_FALSE(test::Control<QPushButton>(panel, "ActivateCheck")->isChecked());
    EXPECT_FALSE(clearShown());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              "HTML file not set. Click the 'Files' button to select the web page file.");
    EXPECT_EQ(boxes()[0].title, "Cannot Start DHTML");
    EXPECT_EQ(boxes()[0].style, vbExclamation);
    EXPECT_EQ(readFile(page()), kPage);
}

TEST_F(ControlPanelTest, RunWritesAtOnceThenAtEachNewMinute) {
    settings().updateWorldClock(0, [](WorldClock& c) { c.caption.clear(); });
    clickRun();
    EXPECT_EQ(status(), kRunning);
    EXPECT_EQ(strip->windowTitle(), "TIKU Pagelume - DHTML RUNNING");
    QByteArray written = readFile(page());
    EXPECT_TRUE(written.startsWith("<HTML><BODY>\r\nAbove\r\n<!-BEGIN TIKUPAGE->\r\n<TABLE"));
    EXPECT_TRUE(written.endsWith("<!-END TIKUPAGE->\r\nBelow\r\n</BODY></HTML>\r\n"));
    // The picture of the minute it is read in, as that minute's own write shows it: C at 16:41
    // (from the 16:40 labels, picture 0441), D at 01:41 on Tuesday.
    EXPECT_TRUE(written.contains("/clocks/TKG30441.gif"));
    EXPECT_TRUE(written.contains("/clocks/TKG30141.gif"));
    EXPECT_TRUE(written.contains(">am tue<"));
    EXPECT_TRUE(written.contains(">WELCOME<") && written.contains(">Tokyo<"));
    EXPECT_EQ(settings().worldClock(0).caption,
              "WELCOME"); // the clock window and later saves see it too
    EXPECT_TRUE(written.contains(" - O12" + QByteArray("0903") + "1A ->"));
    EXPECT_TRUE(boxes().empty());

    // Later in the same minute nothing is written...
    QByteArray marked = written;
    marked.replace("TKG30441", "MARK0441");
    writeFile(page(), marked);
    tickAt(16, 41, 40);
    EXPECT_EQ(readFile(page()), marked);
    // ...the next minute rewrites the region, from the labels of the minute before (image
    // 0442 is named for that and shows 4:42)...
    tickAt(16, 42, 0);
    written = readFile(page());
    EXPECT_TRUE(written.contains("/clocks/TKG30442.gif"));
    EXPECT_FALSE(written.contains("MARK"));
    // ...and so on, minute by minute.
    tickAt(16, 43, 0);
    EXPECT_TRUE(readFile(page()).contains("/clocks/TKG30443.gif"));
    EXPECT_TRUE(readFile(page()).contains("SIZE = -3"));
    // Without the Am/Pm box the next write leaves that row out.
    test::Control<QCheckBox>(panel, "AMPMcheck")->setChecked(false);
    tickAt(16, 44, 0);
    EXPECT_TRUE(readFile(page()).contains("/clocks/TKG30444.gif"));
    EXPECT_FALSE(readFile(page()).contains("SIZE = -3"));
}

TEST_F(ControlPanelTest, RunTurnedOnWithoutTheMouseStillWritesTheClocks) {
    // A clear without FTP leaves the clearing form on until Run is pressed again.
    clickRun();
    clickRun();
    QTest::mouseClick(test::Control<QPushButton>(panel, "ClearBtn"), Qt::LeftButton);
    ASSERT_TRUE(WebClocks().clearing());
    test::Control<QPushButton>(panel, "ActivateCheck")->setChecked(true);
    EXPECT_EQ(status(), kRunning);
    EXPECT_FALSE(WebClocks().clearing());
    EXPECT_TRUE(readFile(page()).contains("TKG30441.gif"));
}

TEST_F(ControlPanelTest, StoppedFlashesAndBeepsUntilAcknowledged) {
    clickRun();
    clickRun();
    EXPECT_EQ(status(), kStopped);
    EXPECT_TRUE(clearShown());
    EXPECT_TRUE(test::Control<SecondTimer>(panel, "Timer2")->isActive())
        << "the flashing needs the seconds";
    QList<bool> red;
    for (int i = 0; i < 7; ++i) {
        panel->flashStatus();
        red << (test::Control<QLabel>(panel, "OffLBL")->palette().color(QPalette::Window) ==
                QColor(255, 0, 0));
    }
    EXPECT_EQ(red, (QList<bool>{false, true, false, true, false, true, false}));
    // The count of seconds the flashing keeps (the panel's, from the same rule) wraps after six.
    QList<int> counter;
    qint16 count = 0;
    for (int i = 0; i < 7; ++i)
        counter << (count = FlashTick(count, WebClockStatus::Stopped).busyTime);
    EXPECT_EQ(counter, (QList<int>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(beeps, 3);

    QTest::mouseDClick(test::Control<QLabel>(panel, "OffLBL"), Qt::LeftButton);
    EXPECT_EQ(status(), kIdle);
    for (int i = 0; i < 4; ++i)
        panel->flashStatus();
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->palette().color(QPalette::Window),
              QColor(0, 0, 128));
    EXPECT_FALSE(test::Control<SecondTimer>(panel, "Timer2")->isActive())
        << "at rest the label needs no seconds";
}

TEST_F(ControlPanelTest, DoubleClickAcknowledgesOnlyStoppedOrCleared) {
    const struct {
        WebClockStatus from;
        QString to;
    } cases[] = {{WebClockStatus::Stopped, kIdle},
                 {WebClockStatus::Cleared, kIdle},
                 {WebClockStatus::Running, kRunning},
                 {WebClockStatus::Halted, kHalted},
                 {WebClockStatus::Idle, kIdle}};
    for (const auto& c : cases) {
        WebClocks().status().setState(c.from);
        QTest::mouseDClick(test::Control<QLabel>(panel, "OffLBL"), Qt::LeftButton);
        EXPECT_EQ(status(), c.to) << WebClockStatusText(c.from).toStdString();
    }
}

// Other windows set the status model; the label and the strip's title must show each change,
// and a repeated status is no change (the title and the page lock react to changes).
TEST_F(ControlPanelTest, StatusSetElsewhereShowsInTheLabelAndTheStripTitle) {
    QSignalSpy changes(&WebClocks().status(), &WebClockStatusModel::changed);
    const WebClockStatus all[] = {WebClockStatus::Running, WebClockStatus::Stopped,
                                  WebClockStatus::Halted, WebClockStatus::Cleared,
                                  WebClockStatus::Idle};
    for (WebClockStatus s : all) {
        WebClocks().status().setState(s);
        const QString text = WebClockStatusText(s);
        EXPECT_EQ(status(), text);
        EXPECT_EQ(strip->windowTitle(), "TIKU Pagelume - DHTML " + text);
        WebClocks().status().setState(s);
    }
    EXPECT_EQ(changes.count(), 5);
}

TEST_F(ControlPanelTest, ClearEmptiesTheRegionAndRunFillsItAgain) {
    clickRun();
    clickRun();
    QTest::mouseClick(test::Control<QPushButton>(panel, "ClearBtn"), Qt::LeftButton);
    EXPECT_EQ(status(), kCleared);
    EXPECT_FALSE(clearShown());
    EXPECT_EQ(readFile(page()), "<HTML><BODY>\r\nAbove\r\n" + ClearedRegion().toLatin1() +
                                    "\r\nBelow\r\n</BODY></HTML>\r\n");
    // A new minute while cleared leaves the page alone.
    tickAt(16, 42, 0);
    EXPECT_FALSE(readFile(page()).contains("<TABLE"));

    clickRun();
    EXPECT_EQ(status(), kRunning);
    EXPECT_TRUE(readFile(page()).contains("TKG30442.gif")); // 16:42, as its minute's write
}

TEST_F(ControlPanelTest, RefusedPagesStopTheClocksAndStayUntouched) {
    const struct {
        const char* what;
        QByteArray page;
        const char* text;
        const char* title;
        int style;
        bool pathCleared;
    } cases[] = {
        {"lower-case html", "<html><body><!-BEGIN TIKUPAGE-><!-END TIKUPAGE-></body></html>",
         "HTML file not valid!", "TIKU Pagelume", vbExclamation, true},
        {"no begin tag", "<HTML><BODY>no tags at all here</BODY></HTML>",
         "<!-BEGIN TIKUPAGE-> tag not present or not correct in this HTML file. Automated "
         "updates of this file not possible until the problem is corrected.",
         "Missing or Faulty Tag", vbCritical, false},
        {"end before begin", "<HTML><!-END TIKUPAGE-> <!-BEGIN TIKUPAGE-></HTML>",
         "<!-END TIKUPAGE-> tag not present or not correct in this HTML file. Automated "
         "updates of this file not possible until the problem is corrected.",
         "Missing or Faulty Tag", vbCritical, false},
    };
    for (const auto& c : cases) {
        clearRecords();
        writeFile(page(), kPage);
        panel->showPagePath(settings().page().folder + settings().page().fileName);
        clickRun();
        ASSERT_EQ(status(), kRunning) << c.what;
        writeFile(page(), c.page);
        tickAt(16, 42 + int(&c - cases), 0);
        EXPECT_EQ(status(), kStopped) << c.what;
        EXPECT_FALSE(test::Control<QPushButton>(panel, "ActivateCheck")->isChecked()) << c.what;
        EXPECT_FALSE(clearShown()) << c.what;
        EXPECT_EQ(test::Control<QLabel>(panel, "PathLabel")->text() == kNoPathSet, c.pathCleared)
            << c.what;
        ASSERT_EQ(boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes()[0].text, QLatin1String(c.text));
        EXPECT_EQ(boxes()[0].title, QLatin1String(c.title));
        EXPECT_EQ(boxes()[0].style, c.style);
        EXPECT_EQ(readFile(page()), c.page) << c.what;
    }
}

// A short page is passed over without a word; a missing one is not made up either, but the red
// mark says something is wrong.
TEST_F(ControlPanelTest, ShortPageIsSkippedSilentlyAndAMissingOneShowsTheMark) {
    writeFile(page(), QByteArray(29, 'x'));
    clickRun();
    EXPECT_EQ(status(), kRunning);
    EXPECT_EQ(readFile(page()), QByteArray(29, 'x'));
    EXPECT_TRUE(test::Control<QLabel>(panel, "ErLbl")->isHidden());
    QFile::remove(page());
    tickAt(16, 42, 0);
    EXPECT_EQ(status(), kRunning);
    EXPECT_FALSE(QFile::exists(page()));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(test::Control<QLabel>(panel, "ErLbl")->isHidden());
}

// A write that fails half-way (here: the file-size limit, as a full disk would) leaves the
// previous page whole, shows the red mark, and a clear that failed is not called done.
TEST_F(ControlPanelTest, FailedWritesShowTheMarkAndKeepThePage) {
    clickRun();
    QByteArray big = readFile(page());
    big.insert(6, QByteArray(20000, ' ') + "x");
    writeFile(page(), big);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    tickAt(16, 42, 0);
    const bool markAfterMinute = test::Control<QLabel>(panel, "ErLbl")->isVisibleTo(panel);
    const QByteArray afterMinute = readFile(page());
    clickRun(); // stop, then try to clear
    QTest::mouseClick(test::Control<QPushButton>(panel, "ClearBtn"), Qt::LeftButton);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(markAfterMinute);
    EXPECT_EQ(afterMinute, big);
    EXPECT_EQ(readFile(page()), big);
    EXPECT_EQ(status(), kStopped);
    EXPECT_TRUE(clearShown());
    EXPECT_EQ(QDir(site.path()).entryList(QDir::Files), QStringList{"index.html"});
}

TEST_F(ControlPanelTest, RunIsRefusedWhileTheFileSetupIsOpen) {
    Window<FileSetupWindow>()->show();
    WebClocks().status().setState(WebClockStatus::Idle);
    clickRun();
    EXPECT_FALSE(test::Control<QPushButton>(panel, "ActivateCheck")->isChecked());
    EXPECT_EQ(status(), kIdle);
    EXPECT_EQ(readFile(page()), kPage);
}

TEST_F(ControlPanelTest, ClosingWhileRunningOnlyHides) {
    clickRun();
    panel->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(LoadedWindow<ControlPanel>(), panel);
    EXPECT_FALSE(panel->isVisible());
    writeFile(page(), kPage);
    tickAt(16, 42, 0);
    EXPECT_TRUE(readFile(page()).contains("TKG30442.gif"));

    test::Control<QPushButton>(panel, "ActivateCheck")
        ->click(); // stopped: now the panel really closes
    panel->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LoadedWindow<ControlPanel>(), nullptr);
    EXPECT_EQ(test::Control<QLabel>(Window<ControlPanel>(), "OffLBL")->text(),
              kIdle); // a new panel starts idle
}

TEST_F(ControlPanelTest, ExitEmptiesTheRegionUnlessIdleOrCleared) {
    clickRun();
    clickRun(); // stopped: the exit still clears
    strip->exitWithoutQuestions();
    EXPECT_EQ(readFile(page()), "<HTML><BODY>\r\nAbove\r\n" + ClearedRegion().toLatin1() +
                                    "\r\nBelow\r\n</BODY></HTML>\r\n");
}

// The exit's clear is the last write: the clocks still tick while an upload finishes, but
// their new minutes no longer reach the page.
TEST_F(ControlPanelTest, NoMinuteWritesAfterTheExit) {
    clickRun();
    strip->exitWithoutQuestions();
    ASSERT_TRUE(readFile(page()).contains(ClearedRegion().toLatin1()));
    writeFile(page(), kPage);
    setNow(2026, 3, 9, 16, 42, 0);
    clockService().tick();
    EXPECT_EQ(readFile(page()), kPage);
}

TEST_F(ControlPanelTest, ExitWhileIdleLeavesThePage) {
    clickRun();
    clickRun();
    QTest::mouseDClick(test::Control<QLabel>(panel, "OffLBL"), Qt::LeftButton);
    writeFile(page(), kPage);
    strip->exitWithoutQuestions();
    EXPECT_EQ(readFile(page()), kPage);
}

TEST_F(ControlPanelTest, LogKeepsItsNewestLines) {
    for (int i = 0; i < 200; ++i)
        panel->addLogLine(QStringLiteral("line %1 ......").arg(i, 3, 10, QLatin1Char('0')));
    const QString log = test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText();
    EXPECT_LE(log.size(), 3000);
    EXPECT_GE(log.size(), 2000);
    EXPECT_TRUE(log.startsWith("line 199"));
}

TEST_F(ControlPanelTest, SizeRules) {
    auto near = [](int got, int want) { return std::abs(got - want) <= 15; };
    panel->setPanelHeight(2000);
    EXPECT_TRUE(near(panel->panelHeight(), 1755)) << panel->panelHeight();
    WebClocks().setFtpOn(true);
    panel->setPanelHeight(2000);
    EXPECT_TRUE(near(panel->panelHeight(), 2625)) << panel->panelHeight();
    panel->setPanelHeight(4870);
    EXPECT_TRUE(near(panel->panelHeight(), 4870)) << panel->panelHeight();
    EXPECT_TRUE(
        near(toTwips(test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->height()), 4870 - 2300));
    EXPECT_TRUE(near(toTwips(test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->width()),
                     panel->panelWidth() - 200));
    EXPECT_GE(panel->panelWidth(), 5475 - 15);
}

} // namespace
} // namespace tiku
