// The alarm settings window and its reminder: arming, the due tests, ringing, snooze, stop,
// cancel and the closing question.
#include "app/windows.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/alarm/alarm_window.h"
#include "ui/alarm/reminder_window.h"
#include "ui/strip/strip_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace tiku::test {
namespace {

// The strip and the settings window are loaded fresh for each test. Clearing the records makes the
// sounds and message boxes checked below come from the test alone.
class AlarmWindows : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        strip = Window<StripWindow>();
        alarm = Window<AlarmWindow>();
        clearRecords();
    }

    // Windows closed with deleteLater go away only when their DeferredDelete events run; the tests
    // call this before checking that a window is gone.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The settings window's controls, found as a user finds them.
    QRadioButton* timedChoice() const { return Control<QRadioButton>(alarm, "Timed"); }
    QLineEdit* hoursBox() const { return Control<QLineEdit>(alarm, "HrTxt"); }
    QLineEdit* minutesBox() const { return Control<QLineEdit>(alarm, "MinTxt"); }
    QRadioButton* atTimeChoice() const { return Control<QRadioButton>(alarm, "Timeset"); }
    QLineEdit* atHourBox() const { return Control<QLineEdit>(alarm, "TimHrTxt"); }
    QLineEdit* atMinuteBox() const { return Control<QLineEdit>(alarm, "TimMinTxt"); }
    QLineEdit* messageBox() const { return Control<QLineEdit>(alarm, "Text1"); }
    void clickSet() const { Control<QPushButton>(alarm, "Command1")->click(); }
    void clickCancelAlarm() const { Control<QPushButton>(alarm, "Command2")->click(); }
    // The reminder's buttons: Stop Alarm and 5 Minutes More.
    static void clickStop() {
        // Finds the button on whichever reminder window is loaded at the time of the click.
        Control<QPushButton>(LoadedWindow<ReminderWindow>(), "Command1")->click();
    }
    static void clickFiveMore() {
        Control<QPushButton>(LoadedWindow<ReminderWindow>(), "TenMinBtn")->click();
    }

    // Chooses Timed first, because that choice is what turns the hour and minute boxes on.
    void setTimed(const char* hours, const char* minutes) {
        timedChoice()->setChecked(true);
        hoursBox()->setText(QLatin1String(hours));
        minutesBox()->setText(QLatin1String(minutes));
    }

    // One second of the program: the clocks read the local time, the alarm checks it.
    void second(int h, int m, int s) {
        // Only the time of day varies between calls. tickClocks then lets the strip read the time
        // and the alarm check it, as one real second would.
        setNow(2026, 12, 16, h, m, s);
        strip->tickClocks();
    }

    // True only while a reminder is loaded, visible, and reports itself ringing; a hidden or
    // stopped reminder counts as silent.
    bool ringing() const {
        ReminderWindow* r = LoadedWindow<ReminderWindow>();
        return r && r->isVisible() && r->ringing();
    }

    // Counts the recorded sounds whose full path is exactly that file in the program's directory.
    int soundsOf(const char* file) const {
        int n = 0;
        for (const QString& s : sounds())
            n += s == ProgramDirPath() + QLatin1String(file);
        return n;
    }

    StripWindow* strip = nullptr;
    // A QPointer goes null once the window is deleted, so tests can tell "closed and gone" from
    // "hidden".
    QPointer<AlarmWindow> alarm;
};

TEST_F(AlarmWindows, StartsWithItsDefaultsAndIsNotArmed) {
    EXPECT_EQ(alarm->windowTitle(), QStringLiteral("TIKU Pagelume - Alarm Settings"));
    EXPECT_TRUE(timedChoice()->isChecked());
    EXPECT_EQ(hoursBox()->text(), QStringLiteral("0"));
    EXPECT_EQ(minutesBox()->text(), QStringLiteral("30"));
    EXPECT_EQ(atHourBox()->text(), QStringLiteral("12"));
    EXPECT_EQ(atMinuteBox()->text(), QStringLiteral("00"));
    // Timed is the starting choice, so the at-time boxes start disabled.
    EXPECT_FALSE(atHourBox()->isEnabled());
    EXPECT_EQ(messageBox()->text(), QStringLiteral("This is your alarm message."));
    EXPECT_EQ(messageBox()->maxLength(), 70);
    EXPECT_TRUE(Control<QRadioButton>(alarm, "soundOn")->isChecked());
    EXPECT_EQ(Control<QPushButton>(alarm, "Command1")->text(), QStringLiteral("&Set"));
    EXPECT_EQ(Control<QLabel>(alarm, "HelpImg")->toolTip(), QStringLiteral("Get Help About Alarm"));
    EXPECT_EQ(alarmService().mode(), AlarmMode::Off);
    EXPECT_TRUE(strip->isVisible()); // loading the alarm window shows the strip
}

TEST_F(AlarmWindows, ChoosingAKindSwitchesWhichBoxesTakeInput) {
    atTimeChoice()->setChecked(true);
    // The two choices are radio buttons, so checking one clears the other.
    EXPECT_FALSE(timedChoice()->isChecked());
    EXPECT_FALSE(hoursBox()->isEnabled());
    EXPECT_FALSE(minutesBox()->isEnabled());
    EXPECT_TRUE(atHourBox()->isEnabled());
    EXPECT_TRUE(atMinuteBox()->isEnabled());
    timedChoice()->setChecked(true);
    EXPECT_TRUE(hoursBox()->isEnabled());
    EXPECT_FALSE(atMinuteBox()->isEnabled());
}

TEST_F(AlarmWindows, BoxesRepairWhileTypingAndATypedDigitReplacesTheRepair) {
    alarm->show();
    // Setting the text runs the repair at once, so "abc" never stays in the box.
    hoursBox()->setText(QStringLiteral("abc"));
    EXPECT_EQ(hoursBox()->text(), QStringLiteral("1"));
    // Emptied, the hours box shows "1"; the next digit typed takes its place.
    hoursBox()->setFocus();
    hoursBox()->selectAll();
    // Emptying the box brings the default back at once, so the hours box is never blank.
    QTest::keyClick(hoursBox(), Qt::Key_Backspace);
    EXPECT_EQ(hoursBox()->text(), QStringLiteral("1"));
    // The typed digit replaces the repaired "1" instead of giving "13".
    QTest::keyClicks(hoursBox(), QStringLiteral("3"));
    EXPECT_EQ(hoursBox()->text(), QStringLiteral("3"));

    minutesBox()->setText(QStringLiteral("75"));
    EXPECT_EQ(minutesBox()->text(), QStringLiteral("59"));
    atTimeChoice()->setChecked(true);
    atHourBox()->setText(QStringLiteral("25"));
    EXPECT_EQ(atHourBox()->text(), QStringLiteral("23"));
    atMinuteBox()->setText(QStringLiteral("61"));
    EXPECT_EQ(atMinuteBox()->text(), QStringLiteral("0"));
    atHourBox()->setText(QStringLiteral("7"));
    EXPECT_EQ(atHourBox()->text(), QStringLiteral("7"));
    // The same FocusOut event is sent to both boxes, as if each were left, which is when time
    // boxes are padded: "7" becomes "07" and "0" becomes "00".
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(atHourBox(), &out);
    QApplication::sendEvent(atMinuteBox(), &out);
    EXPECT_EQ(atHourBox()->text(), QStringLiteral("07"));
    EXPECT_EQ(atMinuteBox()->text(), QStringLiteral("00"));
}

TEST_F(AlarmWindows, SetArmsHidesMarksTheTitleAndChimes) {
    alarm->show();
    setTimed("1", "30");
    const QString title = strip->windowTitle();
    // Set with 1 h 30 arms 90 minutes, hides the window, adds the mark to the strip title and
    // plays b.wav once.
    clickSet();
    EXPECT_EQ(alarmService().mode(), AlarmMode::AfterMinutes);
    EXPECT_TRUE(alarmService().armed());
    EXPECT_EQ(alarmService().minutes(), 90);
    EXPECT_FALSE(alarm->isVisible());
    EXPECT_EQ(LoadedWindow<AlarmWindow>(), alarm.data()); // hidden, still loaded
    EXPECT_EQ(strip->windowTitle(), title + QStringLiteral(" (alarm set)"));
    EXPECT_EQ(soundsOf("b.wav"), 1);

    // Setting again restarts the count and marks the title a second time.
    passAlarmMinutes(89);
    clickSet();
    // The mark is added again rather than replaced.
    EXPECT_EQ(strip->windowTitle(), title + QStringLiteral(" (alarm set) (alarm set)"));
    passAlarmMinutes(89);
    EXPECT_FALSE(ringing());
    passAlarmMinutes(1);
    EXPECT_TRUE(ringing());
}

TEST_F(AlarmWindows, TimedAlarmRingsAtItsMinuteTickOnly) {
    struct Case {
        const char* hours;
        const char* minutes;
        int ringsAtTick; // 0: never
    } cases[] = {{"0", "0", 0}, {"0", "1", 1}, {"1", "30", 90}};
    for (const Case& c : cases) {
        // A fresh window each round, because the previous round's Stop or Cancel deleted it, as
        // the check at the end of each round confirms.
        alarm = Window<AlarmWindow>();
        setTimed(c.hours, c.minutes);
        clickSet();
        // A 0 h 0 min alarm has no tick to ring at, so it is checked over 199 ticks and then
        // cancelled instead of stopped.
        const int ticks = c.ringsAtTick ? c.ringsAtTick : 200;
        for (int t = 1; t < ticks; ++t) {
            passAlarmMinutes(1);
            ASSERT_FALSE(ringing()) << c.hours << " h " << c.minutes << " min, tick " << t;
        }
        if (c.ringsAtTick) {
            passAlarmMinutes(1);
            EXPECT_TRUE(ringing()) << c.hours << " h " << c.minutes << " min";
            EXPECT_EQ(alarmService().mode(), AlarmMode::Off) << "no longer armed once it rings";
            clickStop();
        } else {
            EXPECT_TRUE(alarmService().armed());
            clickCancelAlarm();
        }
        flushDeletes();
        EXPECT_EQ(LoadedWindow<AlarmWindow>(), nullptr);
    }
}

TEST_F(AlarmWindows, TimeOfDayAlarmRingsOnceWhenTheStripShowsThatMinute) {
    atTimeChoice()->setChecked(true);
    atHourBox()->setText(QStringLiteral("7"));
    atMinuteBox()->setText(QStringLiteral("5"));
    clickSet(); // by its key: the hour box was never left
    EXPECT_EQ(alarmService().mode(), AlarmMode::AtTime);
    // "7" and "5" still give "07:05", although the boxes were never left and so never padded.
    EXPECT_EQ(alarmService().timeOfDay(), QStringLiteral("07:05"));

    // The last seconds before 07:05 do not ring; the first second of that minute does.
    second(7, 4, 58);
    second(7, 4, 59);
    EXPECT_FALSE(ringing());
    second(7, 5, 0);
    EXPECT_TRUE(ringing());
    EXPECT_EQ(alarmService().mode(), AlarmMode::Off); // the rest of the minute cannot ring it
}

TEST_F(AlarmWindows, ReminderFlashesAndSoundsEverySecondOnlyWhenAudible) {
    for (bool audible : {true, false}) {
        alarm = Window<AlarmWindow>();
        messageBox()->setText(QStringLiteral("Call Tokyo"));
        Control<QRadioButton>(alarm, audible ? "soundOn" : "soundOff")->setChecked(true);
        setTimed("0", "1");
        clickSet();
        // Drops the b.wav chime from Set, so only the reminder's own sounds are counted.
        clearRecords();
        passAlarmMinutes(1);
        ReminderWindow* reminder = LoadedWindow<ReminderWindow>();
        ASSERT_NE(reminder, nullptr);
        EXPECT_EQ(Control<QLabel>(reminder, "AlmMessg(0)")->text(), QStringLiteral("Call Tokyo"));
        EXPECT_EQ(Control<QTimer>(reminder, "Timer1")->interval(), 500);
        std::vector<bool> shown;
        // Flashes are driven by hand instead of by the 500 ms timer. The picture starts hidden and
        // toggles each time, and a sound plays only on every second flash: 3 in 6, which is once a
        // second.
        for (int i = 0; i < 6; ++i) {
            reminder->flash();
            shown.push_back(Control<QLabel>(reminder, "ExclaimPic")->isVisibleTo(reminder));
        }
        EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));
        EXPECT_EQ(soundsOf("alarm.wav"), audible ? 3 : 0);
        clickStop();
        flushDeletes();
    }
}

TEST_F(AlarmWindows, StopAlarmEndsBothWindowsAndResetsTheTitle) {
    setTimed("0", "1");
    clickSet();
    passAlarmMinutes(1);
    // Stop closes the reminder and the settings window, disarms, and gives the strip back its idle
    // title without the mark.
    clickStop();
    flushDeletes();
    EXPECT_EQ(LoadedWindow<ReminderWindow>(), nullptr);
    EXPECT_EQ(LoadedWindow<AlarmWindow>(), nullptr);
    EXPECT_EQ(alarmService().mode(), AlarmMode::Off);
    EXPECT_EQ(strip->windowTitle(), QStringLiteral("TIKU Pagelume - DHTML IDLE"));
}

TEST_F(AlarmWindows, FiveMinutesMoreRearmsForFiveMinutes) {
    setTimed("1", "30");
    clickSet();
    passAlarmMinutes(90);
    ASSERT_TRUE(ringing());
    // Clears the records, so the single b.wav counted below is the chime from the snooze.
    clearRecords();
    clickFiveMore();
    flushDeletes();
    EXPECT_EQ(LoadedWindow<ReminderWindow>(), nullptr);
    // The settings window is kept: the same object, armed and hidden.
    ASSERT_EQ(LoadedWindow<AlarmWindow>(), alarm.data());
    EXPECT_TRUE(alarmService().armed());
    EXPECT_FALSE(alarm->isVisible());
    // The snooze arms 5 minutes from now, not the earlier 90 plus 5.
    EXPECT_EQ(alarmService().minutes(), 5); // not 1 h 5 min
    EXPECT_TRUE(strip->windowTitle().endsWith(QStringLiteral(" (alarm set)")));
    EXPECT_EQ(soundsOf("b.wav"), 1);
    passAlarmMinutes(4);
    EXPECT_FALSE(ringing());
    passAlarmMinutes(1);
    EXPECT_TRUE(ringing());
}

TEST_F(AlarmWindows, SnoozeAfterATimeOfDayAlarmIsATimedAlarmOfFiveMinutes) {
    atTimeChoice()->setChecked(true);
    atHourBox()->setText(QStringLiteral("10"));
    atMinuteBox()->setText(QStringLiteral("21"));
    clickSet();
    second(10, 21, 0);
    ASSERT_TRUE(ringing());
    // Snoozing a time-of-day alarm switches the window to Timed and arms 5 minutes after now.
    clickFiveMore();
    EXPECT_TRUE(timedChoice()->isChecked());
    EXPECT_EQ(alarmService().mode(), AlarmMode::AfterMinutes);
    EXPECT_EQ(alarmService().minutes(), 5);
}

TEST_F(AlarmWindows, DoubleClickOnTheMessageReopensAFreshSettingsWindow) {
    messageBox()->setText(QStringLiteral("Meeting"));
    setTimed("0", "1");
    clickSet();
    passAlarmMinutes(1);
    ReminderWindow* reminder = LoadedWindow<ReminderWindow>();
    // The double click closes the reminder and deletes the old settings window, then shows a new
    // one with its defaults and nothing armed.
    QTest::mouseDClick(Control<QLabel>(reminder, "AlmMessg(0)"), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(LoadedWindow<ReminderWindow>(), nullptr);
    EXPECT_TRUE(alarm.isNull()); // the old one is gone
    AlarmWindow* fresh = LoadedWindow<AlarmWindow>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(alarmService().mode(), AlarmMode::Off);
    EXPECT_EQ(Control<QLineEdit>(fresh, "Text1")->text(),
              QStringLiteral("This is your alarm message."));
}

TEST_F(AlarmWindows, CancelAlarmDisarmsDiscardsAndSaysSo) {
    setTimed("0", "10");
    clickSet();
    alarm->show();
    clickCancelAlarm();
    // Exactly one message box, an information box.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("You have cancelled the alarm. No alarm will occur."));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("TIKU Pagelume Alarm"));
    EXPECT_EQ(boxes()[0].style, int(vbInformation));
    flushDeletes();
    EXPECT_TRUE(alarm.isNull());
    EXPECT_EQ(alarmService().mode(), AlarmMode::Off);
    EXPECT_EQ(strip->windowTitle(), QStringLiteral("TIKU Pagelume - DHTML IDLE"));
}

TEST_F(AlarmWindows, ClosingWhileArmedAsksAndNoKeepsTheAlarm) {
    setTimed("0", "10");
    clickSet();
    alarm->show();
    // One minute passes before the question, and it stays counted.
    passAlarmMinutes(1);

    // The next message box is answered No.
    answerNext(vbNo);
    // With No, close is refused, but the window is still hidden and the alarm stays armed.
    EXPECT_FALSE(alarm->close());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("A reminder alarm has been set.  Do you want to cancel "
                             "the alarm?  If you click ' Yes ' the alarm will NOT "
                             "occur."));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes()[0].style, int(vbYesNo | vbCritical));
    flushDeletes();
    ASSERT_FALSE(alarm.isNull());
    EXPECT_TRUE(alarmService().armed());
    EXPECT_FALSE(alarm->isVisible());
    // The count goes on: the minute before the question counts.
    passAlarmMinutes(8);
    EXPECT_FALSE(ringing());
    passAlarmMinutes(1);
    ASSERT_TRUE(ringing());

    // Five minutes more, then Yes: the alarm goes with the window.
    clickFiveMore();
    flushDeletes();
    alarm->show();
    // With Yes, close goes ahead, the window is deleted with its alarm, and five more minutes
    // bring no reminder.
    answerNext(vbYes);
    EXPECT_TRUE(alarm->close());
    flushDeletes();
    EXPECT_TRUE(alarm.isNull());
    EXPECT_EQ(alarmService().mode(), AlarmMode::Off);
    passAlarmMinutes(5);
    EXPECT_EQ(LoadedWindow<ReminderWindow>(), nullptr);
    EXPECT_EQ(strip->windowTitle(), QStringLiteral("TIKU Pagelume - DHTML IDLE"));
}

TEST_F(AlarmWindows, ClosingUnarmedAsksNothing) {
    alarm->show();
    // With nothing armed, the window closes without a question.
    EXPECT_TRUE(alarm->close());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(AlarmWindows, TheStripsExitQuestionKeepsTheAlarmOnNo) {
    setTimed("0", "10");
    clickSet();
    answerNext(vbNo);
    // The strip's own exit question, answered No, keeps the strip open and the alarm armed.
    EXPECT_FALSE(strip->close());
    EXPECT_TRUE(alarmService().armed());
}

} // namespace
} // namespace tiku::test
