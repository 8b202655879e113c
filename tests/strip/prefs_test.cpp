// The preferences window: loading the stored choices, the display buttons, colours, the auto
// scheduler box, the connection options and frame heights, the closing check and the save.
#include "core/settings/settings_file.h"
#include "platform/autostart.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "pointer_fixture.h"
#include "support/controls.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/preferences_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace tiku::test {
namespace {

// Each test starts with the strip loaded and shown by the fixture. The helpers read the
// preferences window's controls and the two strip colours that the colour choices change.
class Prefs : public StripTest {
protected:
    // Shows the window so that visibility, focus and geometry checks apply. Tests that close it
    // and open it again get whatever Window<> hands back at that point.
    PreferencesWindow* open() {
        PreferencesWindow* p = Window<PreferencesWindow>();
        p->show();
        return p;
    }
    // Display button `index` (0..4) of the "Clocks to Display" frame.
    static QPushButton* displayButton(PreferencesWindow* p, int index) {
        // The object names carry the index in brackets. Index 3 gives "ClockDispCmd(3)", the
        // button whose text the defaults test expects to be " Show Days".
        const std::string name = "ClockDispCmd(" + std::to_string(index) + ")";
        return Control<QPushButton>(p, name.c_str());
    }
    // The WindowText colour of the caption label CCap is the sample for the caption ink. The
    // colour tests expect plain black or white here.
    QColor captionInk() const {
        return Control<EventLabel>(strip, "CCap")->palette().color(QPalette::WindowText);
    }
    // The Window role of the strip's palette is the background that the red-background box
    // switches to 255,0,0 and back.
    QColor stripBack() const { return strip->palette().color(QPalette::Window); }
};

// Runs with nothing stored, so each value comes from the window's own defaults. Where a default is
// also written back, as the scheduler time and the proxy name are, settings are checked as well.
TEST_F(Prefs, NewUserSeesTheDefaults) {
    PreferencesWindow* p = open();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("TIKU Pagelume Preferences"));
    // The test goes by object names: the option named "Option2" reads "Black", and the one named
    // "Black" reads "White".
    EXPECT_TRUE(Control<QRadioButton>(p, "Option2")->isChecked());
    EXPECT_EQ(Control<QRadioButton>(p, "Option2")->text(), QStringLiteral("Black"));
    EXPECT_EQ(Control<QRadioButton>(p, "Black")->text(), QStringLiteral("White"));
    EXPECT_EQ(Control<QGroupBox>(p, "Frame5")->title(),
              QStringLiteral("Clock Captions && Clock Window Background"));
    EXPECT_TRUE(Control<QRadioButton>(p, "NormOpt")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(p, "TranspCheck")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(p, "AutoChk")->isChecked());
    EXPECT_FALSE(Control<QLineEdit>(p, "AutCorrTime")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(p, "GetCTchk")->isEnabled());
    // The default time shows in the box while the box is disabled, and the same "05:45" is already
    // in the stored time-sync setup.
    EXPECT_EQ(Control<QLineEdit>(p, "AutCorrTime")->text(), QStringLiteral("05:45"));
    EXPECT_EQ(settings().timeSync().autoTime.value_or(QString()), QStringLiteral("05:45"));
    EXPECT_TRUE(Control<QRadioButton>(p, "SystemOpt")->isChecked());
    // tw() turns twips into pixels. The connection frame is 630 twips tall for every access except
    // the named proxy, which gives 1215.
    EXPECT_EQ(Control<QGroupBox>(p, "Frame4")->height(), tw(630));
    EXPECT_EQ(Control<QLineEdit>(p, "Text1")->text(), QStringLiteral("www.proxy."));
    EXPECT_EQ(settings().connection().proxyName, QStringLiteral("www.proxy."));
    EXPECT_EQ(displayButton(p, 3)->text(), QStringLiteral(" Show Days"));
    // Opening the window queued no face redraw, so the clock hands were left alone.
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::None);
}

TEST_F(Prefs, OpeningShowsTheStoredChoicesWithoutApplyingThemAgain) {
    // captionColour 1 is the value that the option named "Black" (reading "White") sets, as the
    // colour test confirms. The three fields are assigned in one statement with the comma
    // operator.
    settings().updateStrip([](StripSetup& v) {
        v.captionColour = 1, v.redBackground = true, v.secondHandsShown = true;
    });
    // Turning on the scheduler must enable its time box and the newsletter box when the window
    // loads, not only when AutoChk is clicked.
    settings().updateTimeSync([&](TimeSyncSetup& t) {
        t.autoEnabled = true;
        t.autoGetNews = true;
        t.autoTime = QStringLiteral("7:30");
    });
    settings().updateConnection([&](InternetConnection& c) {
        c.access = InternetConnection::Access::NamedProxy;
        c.proxyName = QStringLiteral("cache.example");
    });
    // These values are captured before the window opens, so the later checks can prove that
    // loading the stored choices repainted nothing.
    const QColor ink = captionInk(), back = stripBack();
    const QImage face = Control<ClockFace>(strip, "CC")->image();

    PreferencesWindow* p = open();
    // The option named "Black" is the one that reads "White", so this means the stored
    // captionColour 1 was shown.
    EXPECT_TRUE(Control<QRadioButton>(p, "Black")->isChecked()); // "White"
    EXPECT_TRUE(Control<QCheckBox>(p, "TranspCheck")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(p, "MinOpt")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(p, "AutoChk")->isChecked());
    EXPECT_TRUE(Control<QLineEdit>(p, "AutCorrTime")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(p, "GetCTchk")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(p, "GetCTchk")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(p, "AutCorrTime")->text(), QStringLiteral("7:30"));
    EXPECT_TRUE(Control<QRadioButton>(p, "Proxy")->isChecked());
    // The stored named-proxy access alone sets the tall frame height, with no click on the option.
    EXPECT_EQ(Control<QGroupBox>(p, "Frame4")->height(), tw(1215));
    EXPECT_EQ(Control<QLineEdit>(p, "Text1")->text(), QStringLiteral("cache.example"));
    // Nothing was recoloured and the hands were not wiped.
    EXPECT_EQ(captionInk(), ink);
    EXPECT_EQ(stripBack(), back);
    EXPECT_EQ(Control<ClockFace>(strip, "CC")->image(), face);
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::None);
    EXPECT_EQ(settings().strip().captionColour, 1);
    // The load armed nothing: "White" chosen again without the pointer over it does nothing.
    Control<QRadioButton>(p, "Option2")->click();
    // "Option2" has just set captionColour to 0. If loading had armed the "White" option, this
    // click would store 1 again, so reading 0 proves nothing was armed.
    Control<QRadioButton>(p, "Black")->click();
    EXPECT_EQ(settings().strip().captionColour, 0);
}

TEST_F(Prefs, DisplayButtonsPressTheStripsArrowsInOrder) {
    PreferencesWindow* p = open();
    // Each step gives the strip's outer height in twips after that button, as read by
    // OuterHeightTw. The order matters, because each height builds on the layout left by the step
    // before it.
    const struct {
        int index;
        int height;
        bool analogHidden;
    } steps[] = {
        {0, 1330, true},  // No Analogue: 2290 - 960
        {1, 2290, false}, // Analogue Digital: faces back, + 960
        {2, 1530, false}, // Analogue Only: 1930, then faces and captions only
        {3, 2275, false}, // Show Days
        {4, 1940, false}, // No Days
    };
    for (const auto& s : steps) {
        displayButton(p, s.index)->click();
        EXPECT_EQ(OuterHeightTw(strip), s.height) << s.index;
        EXPECT_EQ(settings().strip().analogHidden, s.analogHidden) << s.index;
        // After every click, focus lands on the button named "dummy" rather than staying on the
        // display button.
        EXPECT_EQ(p->focusWidget(), Control<QPushButton>(p, "dummy")) << s.index;
    }
    EXPECT_FALSE(Control<EventLabel>(strip, "upgreen")
                     ->isVisible()); // "Analogue Only" left the green down arrow
    EXPECT_TRUE(Control<EventLabel>(strip, "dngreen")->isVisible());
}

TEST_F(Prefs, ColoursActAtOnceAndWhiteOnlyOnceThePointerWasOverIt) {
    PreferencesWindow* p = open();
    Control<QRadioButton>(p, "Black")
        ->click(); // "White" chosen without the pointer over it: nothing happens
    EXPECT_EQ(settings().strip().captionColour, 0);
    EXPECT_EQ(captionInk(), QColor(Qt::black));

    // Choosing "Black" first, then moving the pointer over the "White" option, arms it. The click
    // three lines on then takes effect.
    Control<QRadioButton>(p, "Option2")->click();
    move(Control<QRadioButton>(p, "Black"));
    // redrawFaces(None) clears the pending redraw. The AllFaces check that follows can then only
    // come from this colour change. The same reset comes before each later step.
    strip->redrawFaces(FaceRedraw::None);
    Control<QRadioButton>(p, "Black")->click();
    EXPECT_EQ(settings().strip().captionColour, 1);
    EXPECT_EQ(captionInk(), QColor(Qt::white));
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::AllFaces); // the new colours wiped the hands

    strip->redrawFaces(FaceRedraw::None);
    Control<QRadioButton>(p, "Option2")->click();
    EXPECT_EQ(settings().strip().captionColour, 0);
    EXPECT_EQ(captionInk(), QColor(Qt::black));
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::AllFaces);

    strip->redrawFaces(FaceRedraw::None);
    Control<QCheckBox>(p, "TranspCheck")->click();
    EXPECT_TRUE(settings().strip().redBackground);
    EXPECT_EQ(stripBack(), QColor(255, 0, 0));
    // The face GC takes the same red as the strip, so the faces follow the background and don't
    // keep their own.
    EXPECT_EQ(Control<ClockFace>(strip, "GC")->background(), QColor(255, 0, 0));
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::AllFaces);
    strip->redrawFaces(FaceRedraw::None);
    Control<QCheckBox>(p, "TranspCheck")->click();
    EXPECT_FALSE(settings().strip().redBackground);
    EXPECT_NE(stripBack(), QColor(255, 0, 0));
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::AllFaces);

    // "MinOpt" turns the second hands on and "NormOpt" turns them off. Neither change is checked
    // for a redraw.
    Control<QRadioButton>(p, "MinOpt")->click();
    EXPECT_TRUE(settings().strip().secondHandsShown);
    Control<QRadioButton>(p, "NormOpt")->click();
    EXPECT_FALSE(settings().strip().secondHandsShown);
}

TEST_F(Prefs, ProxyOptionShowsTheNameBoxTheOthersCutItOff) {
    PreferencesWindow* p = open();
    using Access = InternetConnection::Access;
    // Proxy appears twice so the frame is seen growing from both system and direct access, and
    // shrinking back to both.
    const struct {
        QRadioButton* option;
        Access access;
        int height;
    } rows[] = {{Control<QRadioButton>(p, "Proxy"), Access::NamedProxy, 1215},
                {Control<QRadioButton>(p, "DirectOpt"), Access::Direct, 630},
                {Control<QRadioButton>(p, "Proxy"), Access::NamedProxy, 1215},
                {Control<QRadioButton>(p, "SystemOpt"), Access::SystemDefault, 630}};
    for (const auto& r : rows) {
        r.option->click();
        EXPECT_EQ(settings().connection().access, r.access);
        EXPECT_EQ(Control<QGroupBox>(p, "Frame4")->height(), tw(r.height));
        // Text1's geometry is measured inside Frame4. The name box counts as showing only when its
        // bottom lies above the frame's height. At 630 twips it is below that height and cut off.
        const bool boxShows = Control<QLineEdit>(p, "Text1")->geometry().bottom() <
                              Control<QGroupBox>(p, "Frame4")->height();
        EXPECT_EQ(boxShows, r.access == Access::NamedProxy);
        EXPECT_LE(Control<QGroupBox>(p, "Frame4")->geometry().bottom(),
                  p->height()); // the window holds the frame
    }
}

TEST_F(Prefs, ProxyNameFollowsTheBoxAndGetsItsPlaceholderBackOnlyOnReopening) {
    PreferencesWindow* p = open();
    // The stored name is the box text with its outer spaces trimmed.
    Control<QLineEdit>(p, "Text1")->setText(QStringLiteral("  proxy.example  "));
    EXPECT_EQ(settings().connection().proxyName, QStringLiteral("proxy.example"));
    Control<QLineEdit>(p, "Text1")->clear();
    QTest::keyClicks(Control<QLineEdit>(p, "Text1"), QStringLiteral("a"));
    // A key whose text has no Windows-1252 byte is refused. The typed "a" and "b" still join up as
    // "ab".
    QKeyEvent notStorable(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                          QStringLiteral("\u6771"));
    QApplication::sendEvent(Control<QLineEdit>(p, "Text1"),
                            &notStorable); // no Windows-1252 byte: refused
    QTest::keyClicks(Control<QLineEdit>(p, "Text1"), QStringLiteral("b"));
    EXPECT_EQ(Control<QLineEdit>(p, "Text1")->text(), QStringLiteral("ab"));
    Control<QLineEdit>(p, "Text1")->clear();
    EXPECT_TRUE(settings().connection().proxyName.isEmpty());
    // Forty characters are typed but the stored name keeps 30, so the length is capped on the way
    // to settings.
    QTest::keyClicks(Control<QLineEdit>(p, "Text1"), QString(40, QLatin1Char('x')));
    EXPECT_EQ(settings().connection().proxyName.size(), 30);
    Control<QLineEdit>(p, "Text1")->clear();

    ASSERT_TRUE(p->close());
    EXPECT_TRUE(settings().connection().proxyName.isEmpty());
    flushUnloads();
    p = open();
    EXPECT_EQ(Control<QLineEdit>(p, "Text1")->text(), QStringLiteral("www.proxy."));
}

TEST_F(Prefs, SchedulerBoxEnablesItsTimeAndNewsletterBoxes) {
    PreferencesWindow* p = open();
    Control<QCheckBox>(p, "AutoChk")->click();
    EXPECT_TRUE(Control<QLineEdit>(p, "AutCorrTime")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(p, "GetCTchk")->isEnabled());
    Control<QCheckBox>(p, "AutoChk")->click();
    EXPECT_FALSE(Control<QLineEdit>(p, "AutCorrTime")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(p, "GetCTchk")->isEnabled());

    // Over the scheduler frame, the strip's timer follows the stored setting, not the box.
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoEnabled = true; });
    // A pointer move over the scheduler frame sets ACTTimer from the stored autoEnabled. The box's
    // own check state plays no part.
    move(Control<QGroupBox>(p, "Frame7"));
    EXPECT_TRUE(Control<SecondTimer>(strip, "ACTTimer")->isActive());
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoEnabled = false; });
    move(Control<QGroupBox>(p, "Frame7"));
    EXPECT_FALSE(Control<SecondTimer>(strip, "ACTTimer")->isActive());
}

// Accepted times get their spaces trimmed, a two-digit hour and no seconds: " 5:45 " is stored as
// "05:45" and "07:30:15" as "07:30". An hour of 24, a minute of 60, letters, empty text and a
// one-digit minute are all refused.
TEST_F(Prefs, ClosingChecksTheSchedulerTime) {
    const struct {
        const char* typed;
        const char* stored; // null: refused
    } rows[] = {{" 5:45 ", "05:45"},   {"23:59", "23:59"}, {"0:00", "00:00"},
                {"07:30:15", "07:30"}, {"24:00", nullptr}, {"12:60", nullptr},
                {"abc", nullptr},      {"", nullptr},      {"1:5", nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        // Clears the recorded message boxes, so the count checked below belongs to this row only.
        clearRecords();
        PreferencesWindow* p = open();
        Control<QCheckBox>(p, "AutoChk")->setChecked(true);
        Control<QLineEdit>(p, "AutCorrTime")->setText(QLatin1String(r.typed));
        // Arms the "White" option. The refused branch then checks that even a refused close
        // disarmed it.
        move(Control<QRadioButton>(p, "Black")); // "White" armed: a close disarms it
        const bool closed = p->close();
        EXPECT_EQ(closed, r.stored != nullptr);
        if (r.stored) {
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(settings().timeSync().autoTime.value_or(QString()), QLatin1String(r.stored));
            flushUnloads();
            EXPECT_EQ(LoadedWindow<PreferencesWindow>(), nullptr);
        } else {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0].text, QStringLiteral("The time set in the Auto Scheduler must be "
                                                      "in the form HH:MM (24 hour clock)."));
            EXPECT_EQ(boxes()[0].title, QStringLiteral("TIKU Pagelume Auto Sheduler"));
            EXPECT_EQ(boxes()[0].style, vbInformation);
            EXPECT_TRUE(p->isVisible());
            // A refused close keeps the earlier stored time. The box keeps what was typed,
            // trimmed.
            EXPECT_EQ(settings().timeSync().autoTime.value_or(QString()), QStringLiteral("05:45"));
            EXPECT_EQ(Control<QLineEdit>(p, "AutCorrTime")->text(),
                      QLatin1String(r.typed).trimmed());
            Control<QRadioButton>(p, "Black")->click(); // no longer armed: nothing happens
            EXPECT_EQ(settings().strip().captionColour, 0);
            // The window is deleted here, because close() keeps refusing while the time stays
            // invalid.
            delete p;
        }
        // Either way the scheduler follows the box.
        EXPECT_TRUE(settings().timeSync().autoEnabled.isOn());
        EXPECT_TRUE(Control<SecondTimer>(strip, "ACTTimer")->isActive());
    }
}

TEST_F(Prefs, ClosingSavesEverythingAndStopsAnUncheckedScheduler) {
    // The timer is started first, so stopping it on close can be seen.
    Control<SecondTimer>(strip, "ACTTimer")->start();
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoEnabled = true; });
    PreferencesWindow* p = open();
    Control<QRadioButton>(p, "MinOpt")->click();
    Control<QRadioButton>(p, "Proxy")->click();
    Control<QLineEdit>(p, "Text1")->setText(QStringLiteral("proxy.example"));
    Control<QLineEdit>(p, "AutCorrTime")->setText(QStringLiteral("6:05"));
    // The stored autoEnabled made the box load checked, so this click unchecks it.
    Control<QCheckBox>(p, "AutoChk")->click(); // off
    // setChecked works while the box is disabled. The stored autoGetNews then shows that close
    // saves the box even with the scheduler off.
    Control<QCheckBox>(p, "GetCTchk")->setChecked(true);
    ASSERT_TRUE(p->close());
    EXPECT_FALSE(Control<SecondTimer>(strip, "ACTTimer")->isActive());

    // Clears the state in memory and loads it back from the settings file. Every check below then
    // reads what close wrote, for example "6:05" saved as "06:05".
    resetState();
    LoadSettings(settings());
    EXPECT_TRUE(settings().strip().secondHandsShown);
    EXPECT_EQ(settings().connection().access, InternetConnection::Access::NamedProxy);
    EXPECT_EQ(settings().connection().proxyName, QStringLiteral("proxy.example"));
    EXPECT_EQ(settings().timeSync().autoTime.value_or(QString()), QStringLiteral("06:05"));
    EXPECT_FALSE(settings().timeSync().autoEnabled.isOn());
    EXPECT_TRUE(settings().timeSync().autoGetNews.isOn());
}

TEST_F(Prefs, LoginBoxWritesAndRemovesTheAutostartEntry) {
    // The autostart entry is expected under the configuration folder, at
    // autostart/tikupage.desktop.
    const QString entry = configDir() + QStringLiteral("autostart/tikupage.desktop");
    PreferencesWindow* p = open();
    EXPECT_EQ(Control<QCheckBox>(p, "LoginChk")->text(),
              QStringLiteral("Start TIKU Pagelume when I log in"));
    EXPECT_FALSE(Control<QCheckBox>(p, "LoginChk")->isChecked());
    // Below the connection frame and inside the window, whichever height the frame has.
    for (QRadioButton* option :
         {Control<QRadioButton>(p, "Proxy"), Control<QRadioButton>(p, "SystemOpt")}) {
        // Proxy gives the tall frame and SystemOpt the short one. The login box must clear the
        // frame and fit the window at both heights.
        option->click();
        EXPECT_GT(Control<QCheckBox>(p, "LoginChk")->y(),
                  Control<QGroupBox>(p, "Frame4")->geometry().bottom());
        EXPECT_LE(Control<QCheckBox>(p, "LoginChk")->geometry().bottom(), p->height());
    }

    Control<QCheckBox>(p, "LoginChk")->click();
    ASSERT_TRUE(QFileInfo(entry).isFile());
    const QString text = QString::fromUtf8(readFile(entry));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The Exec line must hold the program path in the form DesktopExecArgument quotes it, with a
    // newline on each side.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") +
                              DesktopExecArgument(QCoreApplication::applicationFilePath()) +
                              QLatin1Char('\n')));
    QProcess validate;
    // Runs the external validator on the written file and waits up to 30 seconds. The failure text
    // names the package that provides it.
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (desktop-file-utils)";
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();

    ASSERT_TRUE(p->close());
    p = open();
    EXPECT_TRUE(Control<QCheckBox>(p, "LoginChk")->isChecked())
        << "the box shows the entry that is there";
    // Unchecking deletes the entry file and raises no message box.
    Control<QCheckBox>(p, "LoginChk")->click();
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Prefs, LoginEntryThatCannotBeWrittenIsReportedAndTheBoxStaysClear) {
    // A plain file where the autostart folder belongs makes the entry impossible to write. The
    // click is then reported in a box titled for the preferences, and the check box stays clear.
    writeFile(configDir() + QStringLiteral("autostart"), "a file where the folder belongs");
    PreferencesWindow* p = open();
    Control<QCheckBox>(p, "LoginChk")->click();
    EXPECT_FALSE(Control<QCheckBox>(p, "LoginChk")->isChecked());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("autostart/tikupage.desktop")));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("TIKU Pagelume Preferences"));
}

// A plain path comes back unchanged, and a space makes the whole path double-quoted. Inside the
// quotes, a quote, a dollar sign or a backslash gets a backslash, and that backslash is doubled in
// turn: a"b becomes a\\"b. A percent sign is doubled with no quoting.
TEST(AutostartEntry, ProgramPathsAreQuotedAsTheExecKeyWantsThem) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/tikupage", "/usr/bin/tikupage"},
        {"/opt/TIKU Pagelume/bin/tikupage", "\"/opt/TIKU Pagelume/bin/tikupage\""},
        {"/home/a\"b/tikupage", "\"/home/a\\\\\"b/tikupage\""},
        {"/home/$x/tikupage", "\"/home/\\\\$x/tikupage\""},
        {"/home/a\\b/tikupage", "\"/home/a\\\\\\\\b/tikupage\""},
        {"/home/100%/tikupage", "/home/100%%/tikupage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec))
            << c.path;
}

// Anchor 2100 is the menu position the pointer tests use. A move over the preferences window alone
// is enough to close the menu.
TEST_F(Prefs, PointerOverTheWindowClosesThePopUpMenu) {
    PreferencesWindow* p = open();
    openMenu(2100);
    move(p);
    EXPECT_FALSE(menuOpen());
}

} // namespace
} // namespace tiku::test
