// The system time window: its controls and load, the running time, setting the time by hand,
// the local caption and the help pictures.
#include "app/windows.h"
#include "core/timesync/date_time_text.h"
#include "platform/event_controls.h"
#include "qt_print.h"
#include "support/controls.h"
#include "systime_fixture.h"
#include "ui/alarm/reminder_window.h"
#include "ui/help/help_window.h"
#include "ui/strip/strip_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tiku::test {
namespace {

// Fixture for the system time window's tests. It adds helpers to open the window, to flush
// deferred deletes, to type characters no key code covers, and to read the stay-on-top hint.
class SystemTimeWindowTest : public SystTimeTest {
protected:
    // Shows whatever Window<SystemTimeWindow>() returns. After a close and flushDeletes, the tests
    // expect a window that has loaded again, because its running time is back on.
    SystemTimeWindow* open() {
        SystemTimeWindow* w = Window<SystemTimeWindow>();
        w->show();
        return w;
    }
    // Delivers every pending deleteLater at once. A window that deletes itself on close is then
    // really gone before the next check or the next open.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Typed as keys with their text, also characters a keyboard layout may not have.
    static void typeText(QWidget* w, const QString& text) {
        // Sends only a press, synchronously, with Qt::Key_unknown and the character as text.
        // Characters such as ö or an ideograph therefore reach the line edit's own filtering.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
    // Reads the hint from the native window when the widget has one, and from the widget's flags
    // before one exists.
    static bool topmost(QWidget* w) {
        const QWindow* h = w->windowHandle();
        return h ? bool(h->flags() & Qt::WindowStaysOnTopHint)
                 : bool(w->windowFlags() & Qt::WindowStaysOnTopHint);
    }
};

// Checks the window's texts, its flags, its at-rest state and that its main controls fit inside
// it.
TEST_F(SystemTimeWindowTest, ControlsCarryTheirTexts) {
    SystemTimeWindow* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Set Local System Time"));
    EXPECT_TRUE(w->windowFlags() & Qt::Tool); // no taskbar entry
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Control<QLabel>(w, "Label1(0)")->text(),
              QStringLiteral("To manually adjust your computer's clock, enter the new time..."));
    EXPECT_EQ(Control<QLabel>(w, "Label1(1)")->text(),
              QStringLiteral("or if you have an internet connection you can "
                             "use the Auto Set and Update features."));
    EXPECT_EQ(Control<QLineEdit>(w, "Text1")->toolTip(),
              QStringLiteral("Click here to enter the time via your keyboard."));
    EXPECT_EQ(Control<QPushButton>(w, "Command1")->text(), QStringLiteral("&Keep This Setting"));
    EXPECT_EQ(Control<QLineEdit>(w, "Text2")->toolTip(), QStringLiteral("caption for local clock"));
    EXPECT_EQ(Control<QPushButton>(w, "AutoSetBtn")->text(),
              QStringLiteral("&AutoSet and Updates"));
    EXPECT_EQ(Control<QPushButton>(w, "AutoSetBtn")->toolTip(), QStringLiteral("internet updates"));
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("&Retry"));
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->toolTip(),
              QStringLiteral("click here to try again if necessary."));
    // The length pins the two spaces before "when using": the text has 85 characters, not 84.
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text().size(), 85);
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text(),
              QStringLiteral("Newsflashes, when available, appear here  when using Auto-Set to "
                             "set the system time."));
    EXPECT_EQ(Control<QLabel>(w, "Label2")->toolTip(), QStringLiteral("Newsflash Area"));
    EXPECT_EQ(Control<QLabel>(w, "WaitLbl")->text(), QStringLiteral("WAIT"));
    EXPECT_EQ(Control<QLabel>(w, "Label3")->text(), QStringLiteral("PAGELUME"));
    EXPECT_EQ(Control<EventLabel>(w, "Image1")->toolTip(),
              QStringLiteral("double-click for TIKU TIMES and file updates."));
    EXPECT_EQ(Control<EventLabel>(w, "LinkAniImg")->toolTip(),
              QStringLiteral("double-click to stop transfer"));
    // All three help pictures carry the same tooltip.
    for (EventLabel* help : {Control<EventLabel>(w, "HlpImg2"), Control<EventLabel>(w, "HlpImg3"),
                             Control<EventLabel>(w, "HelpImg")})
        EXPECT_EQ(help->toolTip(), QStringLiteral("Get Help"));
    // At rest: both frames, no status panel, no wait notice, no transfer running.
    EXPECT_TRUE(Control<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_TRUE(Control<QGroupBox>(w, "Frame2")->isVisible());
    EXPECT_FALSE(Control<QWidget>(w, "AutoPanel")->isVisible());
    EXPECT_FALSE(Control<QLabel>(w, "WaitLbl")->isVisible());
    // The connection animation timer has a 40 ms interval and is stopped at rest.
    EXPECT_EQ(Control<QTimer>(w, "LinkAniTimer")->interval(), 40);
    EXPECT_FALSE(Control<QTimer>(w, "LinkAniTimer")->isActive());
    // Cell 0 is the first of the four running-animation cells. shownCell returns -1 when
    // LinkAniImg matches none of the six.
    EXPECT_EQ(shownCell(w), 0);
    // Every control lies inside the window.
    for (QWidget* c :
         {static_cast<QWidget*>(Control<QGroupBox>(w, "Frame1")),
          static_cast<QWidget*>(Control<QGroupBox>(w, "Frame2")), Control<QWidget>(w, "AutoPanel"),
          static_cast<QWidget*>(Control<QLabel>(w, "Label3")),
          static_cast<QWidget*>(Control<EventLabel>(w, "Image1")),
          static_cast<QWidget*>(Control<EventLabel>(w, "LinkAniImg"))})
        EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
}

// Sets service and settings state before the load, then checks what the load keeps, resets or
// copies.
TEST_F(SystemTimeWindowTest, LoadPreparesTheWindow) {
    // Three unanswered attempts; the load must keep this count (see the last check).
    service().setAttemptsSinceAnswer(3);
    // Armed here, the updates are expected disarmed after the load.
    service().setUpdatesArmed(true);
    // The proxy is only in the settings. The later checks find it in the service's connection, so
    // the load copies the connection across.
    settings().updateConnection([&](InternetConnection& c) {
        c.access = InternetConnection::Access::NamedProxy;
        c.proxyName = QStringLiteral("proxy.local:3128");
    });
    // 07:08:09 shows zero-padded as "07:08:09".
    setNow(2026, 12, 16, 7, 8, 9);
    SystemTimeWindow* w = open();
    EXPECT_EQ(Control<QLineEdit>(w, "Text1")->text(), QStringLiteral("07:08:09"));
    EXPECT_TRUE(w->timeRunning());
    // The load plays b.wav exactly once.
    EXPECT_EQ(soundsOf("b.wav"), 1);
    EXPECT_EQ(service().connection().access, InternetConnection::Access::NamedProxy);
    EXPECT_EQ(service().connection().proxyName, QStringLiteral("proxy.local:3128"));
    // The load starts the time source index at 0.
    EXPECT_EQ(service().timeSourceIndex(), 0);
    EXPECT_FALSE(service().updatesArmed());
    EXPECT_EQ(service().attemptsSinceAnswer(), 3); // survives closing and opening
    // With no reminder showing, the window is stay-on-top.
    EXPECT_TRUE(topmost(w));
}

// With the reminder already shown, the window opens without the stay-on-top hint.
TEST_F(SystemTimeWindowTest, StaysOutOfTheTopmostBandWhileTheReminderShows) {
    ReminderWindow* reminder = Window<ReminderWindow>();
    reminder->show();
    SystemTimeWindow* w = open();
    EXPECT_FALSE(topmost(w));
}

// Clicking or typing in Text1 stops the running time. Closing also turns off the clocks'
// per-second ticking.
TEST_F(SystemTimeWindowTest, RunningTimeStopsOnClickOrTyping) {
    // Only while it runs the time needs the clocks' seconds: they tick every second then.
    auto everySecond = [this] {
        EXPECT_EQ(clockTimer().onWallMinutes(), !clockService().secondsShown());
        return clockService().secondsShown();
    };
    EXPECT_FALSE(everySecond());
    SystemTimeWindow* w = open();
    EXPECT_TRUE(everySecond());
    // A tick at 10:20:31 makes the running display follow, in SystemTimeText's form.
    setNow(2026, 12, 16, 10, 20, 31);
    clockService().tick();
    EXPECT_EQ(Control<QLineEdit>(w, "Text1")->text(), SystemTimeText(QTime(10, 20, 31)));
    // A click stops the running time, so the tick at :32 leaves :31 in place.
    QTest::mouseClick(Control<QLineEdit>(w, "Text1"), Qt::LeftButton);
    EXPECT_FALSE(w->timeRunning());
    setNow(2026, 12, 16, 10, 20, 32);
    clockService().tick();
    EXPECT_EQ(Control<QLineEdit>(w, "Text1")->text(), SystemTimeText(QTime(10, 20, 31)))
        << "stopped for the user";
    EXPECT_FALSE(everySecond());

    // Closing and flushing deletes lets the next open load a new window with the time running
    // again.
    w->close();
    flushDeletes();
    w = open();
    ASSERT_TRUE(w->timeRunning());
    EXPECT_TRUE(everySecond());
    Control<QLineEdit>(w, "Text1")->setFocus();
    // A single Backspace, with no click, also stops the running time.
    QTest::keyClick(Control<QLineEdit>(w, "Text1"), Qt::Key_Backspace);
    EXPECT_FALSE(w->timeRunning()); // keyboard users can type too
    EXPECT_FALSE(everySecond());

    w->close();
    flushDeletes();
    // Closed while still running: the seconds must still be switched off.
    open()->close(); // closed while running
    EXPECT_FALSE(everySecond());
}

// The nine-character case is the longest that Text1 accepts from the keyboard (see
// TypingIsLimitedButTheProgramMayShowMore).
TEST_F(SystemTimeWindowTest, KeepThisSettingSetsTheTimeOfDay) {
    const struct {
        const char* typed;
        QTime time;
    } cases[] = {
        {"14:05:30", QTime(14, 5, 30)},
        {"14:05", QTime(14, 5)},
        {"2:05 pm", QTime(14, 5)},
        {"2:05:30pm", QTime(14, 5, 30)}, // nine characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case opens a fresh window, so the records are cleared here and again after typing.
        // b.wav then counts only the sound of Keep This Setting, not the one from the load.
        clockCalls.clear();
        clearRecords();
        // QPointer turns null once the window deletes itself, so the check after flushDeletes does
        // not touch a dangling pointer.
        QPointer<SystemTimeWindow> w = open();
        // The click stops the running time before the text is replaced, so no tick can overwrite
        // it.
        QTest::mouseClick(Control<QLineEdit>(w, "Text1"), Qt::LeftButton);
        Control<QLineEdit>(w, "Text1")->selectAll();
        QTest::keyClicks(Control<QLineEdit>(w, "Text1"), QLatin1String(c.typed));
        // Confirms the typing limit did not cut the case.
        ASSERT_EQ(Control<QLineEdit>(w, "Text1")->text(), QLatin1String(c.typed));
        clearRecords();
        QTest::mouseClick(Control<QPushButton>(w, "Command1"), Qt::LeftButton);
        ASSERT_EQ(clockCalls.size(), 1u);
        EXPECT_EQ(clockCalls[0].kind, SystemClockCall::Kind::TimeOfDay);
        // The date stays: today's date with the new time.
        EXPECT_EQ(clockCalls[0].target, QDateTime(now().date(), c.time));
        EXPECT_TRUE(boxes().empty());
        // On success the window hides, and after the flush it has been deleted.
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(soundsOf("b.wav"), 1);
        flushDeletes();
        EXPECT_TRUE(w.isNull());
    }
}

// Without typing, the button keeps the running display. A tick at 10:20:33 becomes a target of
// 2026-12-16 10:20:33.
TEST_F(SystemTimeWindowTest, KeepThisSettingWithoutTypingKeepsTheShownTime) {
    SystemTimeWindow* w = open();
    setNow(2026, 12, 16, 10, 20, 33);
    clockService().tick();
    Control<QPushButton>(w, "Command1")->click();
    ASSERT_EQ(clockCalls.size(), 1u);
    EXPECT_EQ(clockCalls[0].target, QDateTime(QDate(2026, 12, 16), QTime(10, 20, 33)));
}

TEST_F(SystemTimeWindowTest, UnreadableTimeIsRefusedAndNothingChanges) {
    // "14" fails because a bare hour is refused; ReadsTimesOfDay accepts "2 pm" but not "14". The
    // empty text is refused too.
    for (const char* typed : {"25:00", "", "abc", "12:60", "14"}) {
        SCOPED_TRACE(typed);
        SystemTimeWindow* w = open();
        clearRecords();
        QTest::mouseClick(Control<QLineEdit>(w, "Text1"), Qt::LeftButton);
        // setText is used instead of typing, so the typing filter plays no part.
        Control<QLineEdit>(w, "Text1")->setText(QLatin1String(typed));
        Control<QPushButton>(w, "Command1")->click();
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text,
                  QStringLiteral("There is a problem with the way you have entered the new time."));
        EXPECT_EQ(boxes()[0].title, QStringLiteral("System Time Not Changed"));
        // The refusal is a single-button OK box.
        EXPECT_EQ(boxes()[0].style, int(vbOKOnly));
        EXPECT_TRUE(w->isVisible());
        // A refused text reaches neither the clock setter nor the sound.
        EXPECT_TRUE(clockCalls.empty());
        EXPECT_EQ(soundsOf("b.wav"), 0);
    }
}

TEST_F(SystemTimeWindowTest, RefusalIsShownAndTheWindowStaysOpen) {
    // The fake setter returns this text for every call. The window shows it as the box text, under
    // the same title used for unreadable input.
    clockRefusal = QStringLiteral("The computer keeps its clock by automatic time "
                                  "synchronisation (NTP), so the time cannot be set here.");
    SystemTimeWindow* w = open();
    clearRecords();
    Control<QLineEdit>(w, "Text1")->setText(QStringLiteral("14:05"));
    Control<QPushButton>(w, "Command1")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, clockRefusal);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("System Time Not Changed"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(soundsOf("b.wav"), 0);
}

// The keyboard limit on Text1 is nine characters, but setText from code keeps all eleven of
// "12:34:56 PM".
TEST_F(SystemTimeWindowTest, TypingIsLimitedButTheProgramMayShowMore) {
    SystemTimeWindow* w = open();
    QTest::mouseClick(Control<QLineEdit>(w, "Text1"), Qt::LeftButton);
    Control<QLineEdit>(w, "Text1")->clear();
    QTest::keyClicks(Control<QLineEdit>(w, "Text1"), QStringLiteral("12:34:56 pm"));
    EXPECT_EQ(Control<QLineEdit>(w, "Text1")->text(),
              QStringLiteral("12:34:56 ")); // nine characters typed
    Control<QLineEdit>(w, "Text1")
        ->setText(QStringLiteral("12:34:56 PM")); // a long system format is not cut
    EXPECT_EQ(Control<QLineEdit>(w, "Text1")->text(), QStringLiteral("12:34:56 PM"));

    Control<QLineEdit>(w, "Text2")->clear();
    // Text2 takes at most twelve typed characters: of thirteen letters, the last is dropped.
    QTest::keyClicks(Control<QLineEdit>(w, "Text2"), QStringLiteral("ABCDEFGHIJKLM"));
    EXPECT_EQ(Control<QLineEdit>(w, "Text2")->text(), QStringLiteral("ABCDEFGHIJKL"));
    Control<QLineEdit>(w, "Text2")->clear();
    // Each character arrives as its own key event. ö and the space are kept, both ideographs are
    // dropped, and five characters remain.
    typeText(Control<QLineEdit>(w, "Text2"),
             QStringLiteral("K\u00f6ln \u6771\u4eac")); // not in the file's code page
    EXPECT_EQ(Control<QLineEdit>(w, "Text2")->text(), QStringLiteral("K\u00f6ln "));
}

// Text2 loads the caption that the strip shows.
TEST_F(SystemTimeWindowTest, LocalCaptionShowsOnTheStripAtOnce) {
    StripWindow* strip = Window<StripWindow>();
    strip->showLocalCaption(QStringLiteral("HOME"));
    SystemTimeWindow* w = open();
    EXPECT_EQ(Control<QLineEdit>(w, "Text2")->text(), QStringLiteral("HOME"));
    Control<QLineEdit>(w, "Text2")->clear();
    // Each key updates the settings and the strip's LocCap at once, with no button. The caption is
    // trimmed: "  Lisbon  " becomes "Lisbon".
    QTest::keyClicks(Control<QLineEdit>(w, "Text2"), QStringLiteral("  Lisbon  "));
    EXPECT_EQ(settings().localZone().caption, QStringLiteral("Lisbon"));
    EXPECT_EQ(Control<EventLabel>(strip, "LocCap")->text(), QStringLiteral("Lisbon"));
    // Text of only spaces trims to an empty caption in both places.
    Control<QLineEdit>(w, "Text2")->setText(QStringLiteral("    "));
    EXPECT_EQ(settings().localZone().caption, QString());
    EXPECT_EQ(Control<EventLabel>(strip, "LocCap")->text(), QString());
}

// Each help picture loads the help window with its own topic.
TEST_F(SystemTimeWindowTest, HelpPicturesOpenTheirTopics) {
    SystemTimeWindow* w = open();
    QTest::mouseClick(Control<EventLabel>(w, "HlpImg2"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(LoadedWindow<HelpWindow>(), "HelpTitleTxt")->text(),
              QStringLiteral("Adjusting the System Clock"));
    QTest::mouseClick(Control<EventLabel>(w, "HlpImg3"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(LoadedWindow<HelpWindow>(), "HelpTitleTxt")->text(),
              QStringLiteral("AutoSet and Updates"));
    // AutoPanel, hidden at rest, is shown before HelpImg is pressed.
    Control<QWidget>(w, "AutoPanel")->show();
    QTest::mousePress(Control<EventLabel>(w, "HelpImg"), Qt::RightButton); // any button
    EXPECT_EQ(Control<QLineEdit>(LoadedWindow<HelpWindow>(), "HelpTitleTxt")->text(),
              QStringLiteral("Using The AutoSet Function"));
    // The help window ends up shown, holding the last topic chosen.
    EXPECT_TRUE(LoadedWindow<HelpWindow>()->isVisible());
}

} // namespace
} // namespace tiku::test
