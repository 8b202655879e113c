// The clock strip's start-up, layout arrows, width toggle, captions and exit questions.
#include "app/windows.h"
#include "core/settings/settings_file.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/event_controls.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/date_panel.h"
#include "ui/strip/strip_window.h"
#include "ui/systime/newsletter_window.h"
#include "ui/webclocks/control_panel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace tiku::test {
namespace {

// Fixture for the strip tests. Heights are read in twips, as the settings store them; the panel's
// position is read in pixels and compared with tw() of a twip value.
class Strip : public TikuTest {
protected:
    // Starts the strip over the settings stored now (the globals are reset first).
    StripWindow* start() {
        StripWindow* w = Window<StripWindow>();
        // Showing is part of starting: later checks read isVisible and outer positions, which
        // depend on it.
        w->show();
        return w;
    }
    // The order matters: prepare edits the settings in memory, the save writes them to the file,
    // and resetState drops memory, so the strip sees only what was stored. Without the save, the
    // reset would lose prepare's changes.
    StripWindow* startWith(const std::function<void(Settings&)>& prepare) {
        prepare(settings());
        EXPECT_TRUE(SaveSettings(settings()).ok);
        resetState();
        return start();
    }
    int height(StripWindow* w) const { return OuterHeightTw(w); }
    // Goes negative once the faces are hidden (tw(-950)), which moves the panel up out of view.
    int panelTopPx(StripWindow* w) const { return Control<QWidget>(w, "Cpanel")->y(); }
    QString status() const {
        // Window<ControlPanel>() gets the panel, loading it if needed, so this also works before
        // any test has opened it.
        return test::Control<QLabel>(Window<ControlPanel>(), "OffLBL")->text();
    }
    // A press on a layout arrow, as the pointer gives it.
    static void pressArrow(StripWindow* w, const char* arrow) {
        // The press is built from the control's centre in both local and global coordinates.
        // sendEvent delivers it at once, so the arrow's handler has run by the time this returns.
        QWidget* a = Control<EventLabel>(w, arrow);
        const QPointF at = QRectF(a->rect()).center();
        QMouseEvent e(QEvent::MouseButtonPress, at, a->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(a, &e);
    }
};

TEST_F(Strip, NewUserGetsTheDefaultsAndA969ByteSettingsFile) {
    StripWindow* w = start();
    // 5495 by 2290 twips is also what a stored size below the floors is repaired to (see the
    // repair table).
    EXPECT_EQ(OuterWidthTw(w), 5495);
    EXPECT_EQ(height(w), 2290);
    EXPECT_EQ(OuterLeftTw(w), 0);
    EXPECT_EQ(OuterTopTw(w), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TIKU Pagelume DHTML IDLE"));
    EXPECT_EQ(Control<EventLabel>(w, "CCap")->text(), QStringLiteral("WELCOME"));
    EXPECT_EQ(Control<EventLabel>(w, "LocCap")->text(), QStringLiteral("LOCAL"));
    EXPECT_EQ(Control<EventLabel>(w, "BCap")->text(), QStringLiteral("GMT / UTC"));
    EXPECT_TRUE(Control<EventLabel>(w, "DCap")->text().isEmpty());
    EXPECT_EQ(LoadedWindow<StripWindow>()->widthToggleOffered(), WidthToggle::MoreClocks);
    EXPECT_FALSE(Control<DatePanel>(w, "DateFrame")->isVisible());
    EXPECT_TRUE(Control<EventLabel>(w, "upgreen")->isVisible());
    EXPECT_FALSE(Control<EventLabel>(w, "dngreen")->isVisible());
    EXPECT_FALSE(Control<EventLabel>(w, "dnred")->isVisible());
    // The panel sits 20 twips down while the faces are shown, and at -950 once they are hidden.
    EXPECT_EQ(panelTopPx(w), tw(20));
    EXPECT_FALSE(Control<SecondTimer>(w, "ACTTimer")->isActive());
    w->tickClocks(); // the clocks' next tick shows on the strip
    EXPECT_EQ(Control<EventLabel>(w, "LocTime")->text(), QStringLiteral("10:20"));
    EXPECT_TRUE(Window<ControlPanel>()->isVisible());
    EXPECT_EQ(Control<EventLabel>(w, "CCap")->palette().color(QPalette::WindowText),
              QColor(Qt::black));

    // Closing saves. The reset and load that follow prove the values came from the file and not
    // from memory.
    w->close();
    const QByteArray f = readFile(settingsPath());
    // The exact size pins the whole layout of a first-run settings file.
    ASSERT_EQ(f.size(), 969);
    resetState();
    LoadSettings(settings());
    EXPECT_EQ(settings().strip().width, 5495);
    EXPECT_EQ(settings().strip().height, 2290);
    EXPECT_TRUE(settings().strip().usedBefore);
    EXPECT_EQ(settings().worldClock(0).caption, QStringLiteral("WELCOME"));
    EXPECT_EQ(settings().localZone().caption, QStringLiteral("LOCAL"));
}

// A new account has no configuration folder, nor perhaps the folder above it.
TEST_F(Strip, NewAccountWithoutAConfigFolderGetsOneAndItsSettingsWithoutABox) {
    // A path under the test folder that does not exist yet; XDG_CONFIG_HOME sends the settings
    // there.
    const QString config = configDir() + QStringLiteral("home/.config");
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    StripWindow* w = start();
    // gtest streams the message only on failure, so front() is reached only when there is a box to
    // show.
    EXPECT_TRUE(boxes().empty()) << boxes().front().text.toStdString();
    ASSERT_TRUE(QFileInfo(config).isDir());
    // Private to the user: no bits for group or others.
    EXPECT_EQ(QFile::permissions(config) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The mask keeps just the nine owner, group and other bits, so any other flags Qt reports do
    // not affect the comparison.
    EXPECT_TRUE(settingsPath().startsWith(config + QLatin1Char('/')));
    // The file exists before any close, which shows that loading itself writes it.
    EXPECT_EQ(readFile(settingsPath()).size(), 969) << "saved while loading";

    w->showLocalCaption(QStringLiteral("HOME"));
    // This saves the new caption and the used-before flag without showing any box.
    w->exitWithoutQuestions();
    EXPECT_TRUE(boxes().empty());
    resetState();
    LoadSettings(settings());
    EXPECT_EQ(settings().localZone().caption, QStringLiteral("HOME"));
    EXPECT_TRUE(settings().strip().usedBefore);
}

TEST_F(Strip, RestoresSizePlaceAndLayoutAndAppliesColours) {
    // Width 7625 is above 7500, so Less Clocks is offered. Hiding the faces puts the panel at
    // -950. captionColour 1 turns the captions white, and redBackground paints the window and the
    // faces red.
    StripWindow* w = startWith([](Settings& s) {
        s.updateStrip([](StripSetup& v) {
            v.width = 7625, v.height = 1315, v.left = 1500, v.top = 3000;
            v.analogHidden = true, v.calendarShown = true, v.captionColour = 1,
            v.redBackground = true;
        });
        s.updateTimeSync([](TimeSyncSetup& t) { t.autoEnabled = true; });
        s.updateLocalZone([](LocalZone& z) { z.caption = QStringLiteral("HOME"); });
        s.updateWorldClock(2, [](WorldClock& c) { c.caption = QStringLiteral("Oslo"); });
    });
    EXPECT_EQ(OuterWidthTw(w), 7625);
    EXPECT_EQ(height(w), 1315);
    EXPECT_EQ(OuterLeftTw(w), 1500);
    EXPECT_EQ(OuterTopTw(w), 3000);
    EXPECT_EQ(panelTopPx(w), tw(-950));
    EXPECT_TRUE(Control<EventLabel>(w, "dngreen")->isVisible());
    EXPECT_FALSE(Control<EventLabel>(w, "upgreen")->isVisible());
    EXPECT_FALSE(Control<EventLabel>(w, "dnred")->isVisible()); // 1315 shows the weekday row
    EXPECT_TRUE(Control<DatePanel>(w, "DateFrame")->isVisible());
    EXPECT_EQ(LoadedWindow<StripWindow>()->widthToggleOffered(), WidthToggle::LessClocks);
    EXPECT_EQ(Control<EventLabel>(w, "LocCap")->text(), QStringLiteral("HOME"));
    EXPECT_EQ(Control<EventLabel>(w, "ECap")->text(), QStringLiteral("Oslo"));
    EXPECT_EQ(Control<EventLabel>(w, "CCap")->palette().color(QPalette::WindowText),
              QColor(Qt::white));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(Control<ClockFace>(w, "LC")->background(), QColor(255, 0, 0));
    // Automatic time sync starts ACTTimer; a new user's timer is idle.
    EXPECT_TRUE(Control<SecondTimer>(w, "ACTTimer")->isActive());
}

// Each case stores a width and height, then checks the size the strip shows after repair, the red
// down arrow and the offered width item. A width below 5495 is raised to 5495. A height of 839 or
// 0 becomes 2290, not a floor value, yet 970 is kept. Widths up to 7500 offer More Clocks and 7501
// offers Less.
TEST_F(Strip, StartUpRepairsSizesAndSetsTheRedArrowFromTheHeight) {
    struct Case {
        qint16 width, height;
        int shownWidth, shownHeight;
        bool dnred;
        const char* toggle;
    } cases[] = {
        {0, 0, 5495, 2290, false, "More Clocks"},      // floors
        {5489, 839, 5495, 2290, false, "More Clocks"}, // just below both floors
        {7500, 2040, 7500, 2040, false, "More Clocks"},
        {7501, 2041, 7501, 2041, false, "Less Clocks"},
        {5495, 1940, 5495, 1940, true, "More Clocks"}, // 1840 < h < 2040
        {5495, 970, 5495, 970, true, "More Clocks"},   // h < 990
    };
    for (const Case& c : cases) {
        resetState();
        settings().updateStrip([&](StripSetup& v) { v.width = c.width; });
        settings().updateStrip([&](StripSetup& v) { v.height = c.height; });
        ASSERT_TRUE(SaveSettings(settings()).ok);
        // The second reset drops the values from memory, so start reads them back from the file.
        resetState();
        StripWindow* w = start();
        EXPECT_EQ(OuterWidthTw(w), c.shownWidth) << c.width;
        EXPECT_EQ(height(w), c.shownHeight) << c.height;
        EXPECT_EQ(Control<EventLabel>(w, "dnred")->isVisible(), c.dnred) << c.height;
        // The item's first character is dropped before comparing with the bare words in the table.
        EXPECT_EQ(WidthItemText(LoadedWindow<StripWindow>()->widthToggleOffered()).mid(1),
                  QLatin1String(c.toggle))
            << c.width;
        // Deleting both windows lets the next case load them afresh over its own stored size.
        delete w;
        delete LoadedWindow<ControlPanel>();
    }
}

// Toggling goes between fixed widths: 7500 goes up to 7625, and going back gives 5495, not the
// 7500 that was stored. Each toggle updates the settings at once.
TEST_F(Strip, WidthToggleSwitchesBetweenFiveAndSevenClocks) {
    StripWindow* w =
        startWith([](Settings& s) { s.updateStrip([](StripSetup& v) { v.width = 7500; }); });
    EXPECT_EQ(LoadedWindow<StripWindow>()->widthToggleOffered(), WidthToggle::MoreClocks);
    w->toggleWidth();
    EXPECT_EQ(OuterWidthTw(w), 7625);
    EXPECT_EQ(settings().strip().width, 7625);
    EXPECT_EQ(LoadedWindow<StripWindow>()->widthToggleOffered(), WidthToggle::LessClocks);
    w->toggleWidth();
    EXPECT_EQ(OuterWidthTw(w), 5495);
    EXPECT_EQ(settings().strip().width, 5495);
    EXPECT_EQ(LoadedWindow<StripWindow>()->widthToggleOffered(), WidthToggle::MoreClocks);
}

// Each step presses one arrow and checks the height (shown and saved), whether the faces are
// hidden, the panel top, the three arrows' visibility and whether the chime played. For example,
// upgrey from 2275 subtracts 960 to give 1315 and hides the faces; dngreen adds 960 back. upgreen
// from 2275 gives 1530 in silence.
TEST_F(Strip, LayoutArrowsFollowTheirTable) {
    StripWindow* w = start();
    // sounds() records the files played; every sounding step expects exactly this one chime.
    const QString chime = programDir() + QStringLiteral("b.wav");
    struct Step {
        const char* arrow;
        int height;
        bool analogHidden;
        int panelTop;
        bool dnred, upgreen, dngreen, sound;
    } steps[] = {
        {"dnred", 2275, false, 20, false, true, false, true},
        {"upred", 1940, false, 20, true, true, false, true},
        {"dnred", 2275, false, 20, false, true, false, true},
        {"upgrey", 1315, true, -950, false, false, true, true}, // 2275 - 960
        {"upgrey", 1315, true, -950, false, false, true, true}, // only the sound
        {"upred", 960, true, -950, true, false, true, true},
        {"dnred", 1315, true, -950, false, false, true, true},
        {"dngreen", 2275, false, 20, false, true, false, true}, // + 960
        {"upgreen", 1530, false, 20, false, false, true, false},
        {"dngreen", 1930, false, 20, true, true, false, true},
        {"upred", 1940, false, 20, true, true, false, true},
        {"upgrey", 980, true, -950, true, false, true, true}, // 1940 - 960
    };
    int i = 0;
    for (const Step& s : steps) {
        // Without clearing, the sounds from earlier steps would make the comparison fail.
        clearRecords();
        pressArrow(w, s.arrow);
        EXPECT_EQ(height(w), s.height) << "step " << i;
        EXPECT_EQ(settings().strip().height, s.height) << "step " << i;
        EXPECT_EQ(settings().strip().analogHidden, s.analogHidden) << "step " << i;
        EXPECT_EQ(panelTopPx(w), tw(s.panelTop)) << "step " << i;
        EXPECT_EQ(Control<EventLabel>(w, "dnred")->isVisible(), s.dnred) << "step " << i;
        EXPECT_EQ(Control<EventLabel>(w, "upgreen")->isVisible(), s.upgreen) << "step " << i;
        EXPECT_EQ(Control<EventLabel>(w, "dngreen")->isVisible(), s.dngreen) << "step " << i;
        EXPECT_EQ(sounds() == std::vector<QString>{chime}, s.sound) << "step " << i;
        ++i;
    }
    // Hiding the faces from 1840 or less gives 970, and it is saved at once.
    pressArrow(w, "dngreen");
    SetOuterHeightTw(w, 1840);
    pressArrow(w, "upgrey");
    EXPECT_EQ(height(w), 970);
    EXPECT_TRUE(Control<EventLabel>(w, "dnred")->isVisible());
    // The reload shows the height and hidden faces were saved without a close.
    resetState();
    LoadSettings(settings());
    EXPECT_TRUE(settings().strip().analogHidden);
    EXPECT_EQ(settings().strip().height, 970);
}

// answerNext queues answers for the boxes in the order they appear. close() returns false whenever
// a No keeps the program running.
TEST_F(Strip, ExitQuestionsCanKeepTheProgramRunning) {
    StripWindow* w = start();
    Window<ControlPanel>(); // the panel whose RUNNING the exit asks about
    // Only the Running state makes the exit ask about the web clocks.
    WebClocks().status().setState(WebClockStatus::Running);

    answerNext(vbNo);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].style, vbYesNo | vbCritical);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("TIKU Pagelume is is updating web page clocks in real time. If you "
                             "exit now the web page clocks will be removed. Are you sure you want "
                             "to exit?"));

    // Yes to the web clocks, No to the alarm: the alarm stays set and the strip open.
    clearRecords();
    // With the web clocks still running and an alarm armed, the first queued answer goes to the
    // web clock question and the second to the alarm question, so two boxes are expected.
    alarmService().armAfter(30);
    answerNext(vbYes);
    answerNext(vbNo);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].style, vbYesNo | vbCritical);
    EXPECT_TRUE(boxes()[1].text.startsWith(QStringLiteral("A reminder alarm has been set")));
    EXPECT_TRUE(alarmService().armed());
    EXPECT_TRUE(w->isVisible());

    // The newsletter question comes last, with its own icon and title.
    clearRecords();
    // Both earlier causes are removed, so the newsletter's question is the only one asked.
    WebClocks().status().setState(WebClockStatus::Idle);
    alarmService().cancel();
    Window<NewsletterWindow>()->show();
    answerNext(vbNo);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].style, vbYesNo | vbExclamation);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Be Careful"));
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("If you exitn now your TIKU TIMES")));

    answerNext(vbYes);
    // With every question answered Yes, the close goes ahead.
    EXPECT_TRUE(w->close());
}

// Closing in Stopped or Halted starts the clearing, and the panel then shows RUNNING. In Cleared
// or Idle, nothing is cleared and the status is left as it was. No case asks a question.
TEST_F(Strip, ClosingEmptiesTheWebClocksUnlessIdleOrCleared) {
    const struct {
        const char* status;
        WebClockStatus state;
        bool clears;
    } cases[] = {{"STOPPED", WebClockStatus::Stopped, true},
                 {"HALTED", WebClockStatus::Halted, true},
                 {"CLEARED", WebClockStatus::Cleared, false},
                 {"IDLE", WebClockStatus::Idle, false}};
    for (auto c : cases) {
        resetState();
        StripWindow* w = start();
        Window<ControlPanel>();
        WebClocks().status().setState(c.state);
        EXPECT_TRUE(w->close()) << c.status;
        EXPECT_TRUE(boxes().empty()) << c.status; // only "RUNNING" asks
        EXPECT_EQ(WebClocks().clearing(), c.clears) << c.status;
        EXPECT_EQ(status(), c.clears ? QStringLiteral("RUNNING") : QLatin1String(c.status));
        // Both windows are deleted so the next case starts over freshly loaded ones.
        delete w;
        delete LoadedWindow<ControlPanel>();
    }
}

// Even while the web clocks run, no question is asked, yet clearing starts. The dnred press takes
// 2290 to 2275, as in the arrow table, and that height is what gets saved.
TEST_F(Strip, ExitWithoutQuestionsSavesTheGeometry) {
    StripWindow* w = start();
    Window<ControlPanel>();
    WebClocks().status().setState(WebClockStatus::Running);
    pressArrow(w, "dnred");
    w->showLocalCaption(QStringLiteral("HERE"));
    w->exitWithoutQuestions();
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(WebClocks().clearing());
    resetState();
    LoadSettings(settings());
    EXPECT_EQ(settings().strip().height, 2275);
    EXPECT_EQ(settings().localZone().caption, QStringLiteral("HERE"));
    EXPECT_TRUE(settings().strip().usedBefore);
}

// Only second hands in view need the clocks' seconds; otherwise they tick at each minute, and a
// face to draw afresh brings the tick at the next second.
TEST_F(Strip, TheClocksTickEverySecondOnlyForSecondHandsInView) {
    // Checks that the clock timer follows whole wall minutes exactly when seconds are not shown,
    // and returns whether they are.
    auto everySecond = [this] {
        EXPECT_EQ(clockTimer().onWallMinutes(), !clockService().secondsShown());
        return clockService().secondsShown();
    };
    StripWindow* w = start();
    EXPECT_FALSE(everySecond()) << "a new user has no second hands";
    // Changing the setting in memory takes effect at once, with no reload.
    settings().updateStrip([](StripSetup& s) { s.secondHandsShown = true; }); // preferences
    EXPECT_TRUE(everySecond());
    pressArrow(w, "upgrey"); // the faces scroll out of view
    EXPECT_FALSE(everySecond());
    pressArrow(w, "dngreen"); // and back
    EXPECT_TRUE(everySecond());
    settings().updateStrip([](StripSetup& s) { s.secondHandsShown = false; });
    EXPECT_FALSE(everySecond());

    // The second hands' setting as stored is the strip's to follow from its load on.
    settings().updateStrip([](StripSetup& s) { s.secondHandsShown = true; });
    EXPECT_TRUE(SaveSettings(settings()).ok);
    w->close();
    // Even with the stored setting on, a closed strip stops the per-second ticks.
    EXPECT_FALSE(everySecond()) << "unloaded, it shows nothing";
    delete w;
    resetState();
    start();
    // The freshly loaded strip reads the stored value, so the seconds come back.
    EXPECT_TRUE(everySecond());
}

TEST_F(Strip, TitleShowsTheAlarm) {
    StripWindow* w = start();
    alarmService().armAfter(30);
    // The title is only composed again on a new height, so an alarm armed before the press shows
    // only after it.
    pressArrow(w, "dnred"); // a new height: the title is composed again
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TIKU Pagelume DHTML IDLE (alarm set)"));
}

} // namespace
} // namespace tiku::test
