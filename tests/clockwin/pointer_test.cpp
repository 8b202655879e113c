// The clock strip's pointer table: right-button presses and their menu anchors, double-clicks
// and clicks, pointer moves that close the pop-up menu, the date tool tips, and which control
// lies on top where hot areas and labels overlap.
#include "about/AbtFrm.h"
#include "alarm/AlarmFrm.h"
#include "clockwin/ClockFace.h"
#include "clockwin/DatePanel.h"
#include "help/HlpTopicsFrm.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "pointer_fixture.h"
#include "systime/SystTimeFrm.h"
#include "webclocks/GeneratorFrm.h"
#include "zones/SetTimeFrm.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <functional>

namespace tiku::test {
namespace {

// Gives each test named access to the strip's controls and a count of stray windows. Rows reach
// controls through control(), so a misspelled name fails with that name attached rather than
// crashing silently.
class Pointer : public StripTest {
protected:
    // findChild searches only the strip's children, so "tikufrm" has to be mapped to the strip
    // itself. Any other name that is not found fails the current test with the name in the
    // message, and null is returned to the caller.
    QWidget* control(const char* name) {
        if (QLatin1String(name) == QLatin1String("tikufrm")) return strip;
        QWidget* w = strip->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Back to the strip and its control panel alone.
    void closeOtherWindows() {
        // Deletes every top-level widget except the strip and the loaded GeneratorFrm, so a table
        // row never inherits a form opened by the row before it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != strip && w != Loaded<GeneratorFrm>()) delete w;
        flushUnloads();
    }
    // Top-level windows on the screen besides the strip and its control panel.
    int otherWindowsShown() {
        // Each visible stray window adds the bool's value of 1. A result of 0 therefore means no
        // form opened beyond the strip and its panel.
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w != strip && w != Loaded<GeneratorFrm>();
        return n;
    }
};

// Each row gives a control, the anchor in twips that a right press must store in MenuAnchorX, and
// the text SetClockItem must carry. For example, "GMTc" expects anchor 1100, so the menu's left
// edge must be the strip's left plus tw(1100). Left and middle presses must leave the menu shut
// and the anchor untouched.
TEST_F(Pointer, RightButtonPressesOpenTheMenuAtTheirClock) {
    strip->DateFrame->show(); // the calendar's controls take presses only while it shows
    const struct {
        const char* control;
        float anchor;
        const char* item;
    } rows[] = {
        {"LC", 0, " Set Time / Get Updates"},
        {"Image3", 100, " Set Time / Get Updates"},
        {"GMTc", 1100, " Local Time Zone Settings"},
        {"GMTtime", 1100, " Local Time Zone Settings"},
        {"Image5", 1100, " Local Time Zone Settings"},
        {"DateFrame", 1100, " Local Time Zone Settings"},
        {"DateLbl", 1100, " Local Time Zone Settings"},
        {"DayLbl", 1100, " Local Time Zone Settings"},
        {"YrLbl", 1100, " Local Time Zone Settings"},
        {"CC", 2100, " Settings for Clock 3"},
        {"CTime", 2100, " Settings for Clock 3"},
        {"DC", 3100, " Settings for Clock 4"},
        {"DTime", 3100, " Settings for Clock 4"},
        {"EC", 3300, " Settings for Clock 5"},
        {"ETime", 3300, " Settings for Clock 5"},
        {"FC", 5080, " Settings for Clock 6"},
        {"FTime", 5080, " Settings for Clock 6"},
        {"GC", 5200, " Settings for Clock 7"},
        {"GTime", 5200, " Settings for Clock 7"},
    };
    // Read once: each row's expected menu position is measured from this pixel edge.
    const int stripLeftPx = strip->frameGeometry().left();
    for (const auto& r : rows) {
        // Resetting to -1 on every row means a left or middle press that sets the anchor is
        // caught, even after earlier rows stored real anchors.
        MenuAnchorX = -1;
        press(control(r.control), Qt::LeftButton);
        press(control(r.control), Qt::MiddleButton);
        EXPECT_FALSE(menuOpen()) << r.control;
        EXPECT_EQ(MenuAnchorX, -1) << r.control;

        press(control(r.control), Qt::RightButton);
        // ASSERT rather than EXPECT, because the lines below read the menu form and would fail
        // without it.
        ASSERT_TRUE(menuOpen()) << r.control;
        MenuFrm* menu = Loaded<MenuFrm>();
        EXPECT_EQ(MenuAnchorX, r.anchor) << r.control;
        EXPECT_EQ(menu->SetClockItem->text(), QLatin1String(r.item)) << r.control;
        EXPECT_EQ(menu->frameGeometry().left(), stripLeftPx + tw(r.anchor)) << r.control;
        // Closed before the next row, whose left and middle presses expect no menu open.
        CloseMenu();
    }
    // Everything else takes no right-button press.
    for (const char* name : {"LocTime", "LocDay", "LocCap", "BCap", "CCap", "ECap", "GCap",
                             "Image1", "MonthLbl", "Image4", "GMTDay", "Cpanel", "tikufrm"}) {
        press(control(name), Qt::RightButton);
        EXPECT_FALSE(menuOpen()) << name;
    }
}

// Each row clicks or double-clicks one control, starting with the calendar hidden or shown, and
// then runs its own check. The captions set below let the settings rows tell which text reaches
// the SetTimeFrm's LTxt.
TEST_F(Pointer, DoubleClicksAndClicksOpenWhatTheTableSays) {
    // The GMTc row still expects "GMT / UTC", which shows the GMT clock's settings caption does
    // not come from BCap's text.
    strip->BCap->setText(QStringLiteral("shown otherwise"));
    strip->CCap->setText(QStringLiteral("Oslo"));
    strip->DCap->setText(QString());
    strip->FCap->setText(QStringLiteral("Tokyo"));
    // id and caption are captured by value, so each returned check keeps its own expectation after
    // settingsFor returns.
    auto settingsFor = [this](const char* id, QString caption) {
        return [this, id, caption] {
            EXPECT_TRUE(shown<SetTimeFrm>());
            EXPECT_EQ(SetClockId, QLatin1String(id));
            EXPECT_EQ(Loaded<SetTimeFrm>()->LTxt->text(), caption);
        };
    };
    auto helpTopics = [] { EXPECT_TRUE(shown<HlpTopicsFrm>()); };
    // Used only for rows that start with the calendar shown and CalendarShown at -1. The
    // double-click must hide the calendar and bring the counter back to 0.
    auto calendarHidden = [this] {
        EXPECT_FALSE(strip->DateFrame->isVisible());
        EXPECT_EQ(CalendarShown, 0);
    };
    // A control mapped to nothing must open no form and must not show the calendar.
    auto nothing = [this] {
        EXPECT_EQ(otherWindowsShown(), 0);
        EXPECT_FALSE(strip->DateFrame->isVisible());
    };
    const struct {
        const char* control;
        bool single; // a click rather than a double-click
        bool calendarFirst;
        std::function<void()> check;
    } rows[] = {
        {"LC", false, false, [] { EXPECT_TRUE(shown<SystTimeFrm>()); }},
        {"Image3", false, false, helpTopics},
        {"LocTime", true, false, helpTopics},
        {"GMTc", false, false,
         [&] {
             // UsedBefore starts each row at 0, so -1 here can only come from this double-click.
             settingsFor("B", QStringLiteral("GMT / UTC"))();
             EXPECT_EQ(UsedBefore, -1);
         }},
        {"Image5", false, false,
         [this] {
             // Starting hidden, a double-click on Image5 shows the calendar and sets CalendarShown
             // to -1, the value the calendarFirst rows start from.
             EXPECT_TRUE(strip->DateFrame->isVisible());
             EXPECT_EQ(CalendarShown, -1);
         }},
        {"CC", false, false, settingsFor("C", QStringLiteral("Oslo"))},
        {"DC", false, false, settingsFor("D", QString())},
        {"EC", false, false, settingsFor("E", QString())},
        {"FC", false, false, settingsFor("F", QStringLiteral("Tokyo"))},
        {"GC", false, false, settingsFor("G", QString())},
        {"CTime", false, false, helpTopics},
        {"DTime", false, false, helpTopics},
        {"ETime", false, false, helpTopics},
        {"FTime", false, false, helpTopics},
        {"GTime", false, false, helpTopics},
        {"ECap", false, false, [] { EXPECT_TRUE(shown<AlarmFrm>()); }},
        {"GCap", false, false, [] { EXPECT_TRUE(shown<AlarmFrm>()); }},
        {"Image1", false, false, [] { EXPECT_TRUE(shown<AbtFrm>()); }},
        {"DateLbl", false, true, calendarHidden},
        {"DayLbl", false, true, calendarHidden},
        {"MonthLbl", false, true, calendarHidden},
        {"YrLbl", false, true, calendarHidden},
        {"Image4", false, true, calendarHidden},
        {"LocDay", false, false, nothing},
        {"BCap", false, false, nothing},
        {"CCap", false, false, nothing},
        {"DCap", false, false, nothing},
        {"FCap", false, false, nothing},
        {"GMTtime", false, false, nothing},
        {"GMTDay", false, false, nothing},
    };
    for (const auto& r : rows) {
        // Also tags failures raised inside the check lambdas, which carry no control name of their
        // own.
        SCOPED_TRACE(r.control);
        // Every row starts from the same state: no stray windows, UsedBefore 0, and the calendar's
        // visibility and counter matching calendarFirst.
        closeOtherWindows();
        UsedBefore = 0;
        CalendarShown = r.calendarFirst ? -1 : 0;
        strip->DateFrame->setVisible(r.calendarFirst);
        if (r.single)
            click(control(r.control));
        else
            doubleClick(control(r.control));
        r.check();
    }
}

TEST_F(Pointer, DoubleClickOnTheLocalCaptionTakesTheStripOutOfTheTopmostBand) {
    // The ASSERT confirms the hint is really set, so the check after the double-click on LocCap
    // measures a change.
    MakeTopmost(strip);
    ASSERT_TRUE(strip->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    doubleClick(strip->LocCap);
    EXPECT_FALSE(strip->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

// Every control is tried with four held-button states, reopening the menu at anchor 2100 each
// time. Keep rows never close it and Close rows always do. CloseUnlessRight rows keep it only with
// the right button alone, so "CC" with RightButton stays open while LeftButton|RightButton closes
// it.
TEST_F(Pointer, MovesCloseTheMenuUnlessOnlyTheRightButtonIsHeldWhereTheTableSaysSo) {
    // Shown so the calendar's labels take the moves.
    strip->DateFrame->show();
    enum Rule { CloseUnlessRight, Close, Keep };
    const struct {
        const char* control;
        Rule rule;
    } rows[] = {
        {"LC", CloseUnlessRight},
        {"Image3", CloseUnlessRight},
        {"GMTc", CloseUnlessRight},
        {"GMTtime", CloseUnlessRight},
        {"Image5", CloseUnlessRight},
        {"CC", CloseUnlessRight},
        {"DC", CloseUnlessRight},
        {"EC", CloseUnlessRight},
        {"FC", CloseUnlessRight},
        {"GC", CloseUnlessRight},
        {"CTime", CloseUnlessRight},
        {"DTime", CloseUnlessRight},
        {"ETime", CloseUnlessRight},
        {"FTime", CloseUnlessRight},
        {"GTime", CloseUnlessRight},
        {"DateLbl", CloseUnlessRight},
        {"DayLbl", CloseUnlessRight},
        {"Cpanel", CloseUnlessRight},
        {"LocTime", Close},
        {"LocCap", Close},
        {"BCap", Close},
        {"CCap", Close},
        {"DCap", Close},
        {"ECap", Close},
        {"FCap", Close},
        {"GCap", Close},
        {"Image1", Close},
        {"DateFrame", Close},
        {"tikufrm", Close},
        {"LocDay", Keep},
        {"MonthLbl", Keep},
        {"YrLbl", Keep},
        {"GMTDay", Keep},
        {"Image4", Keep},
    };
    const Qt::MouseButtons held[] = {Qt::NoButton, Qt::RightButton,
                                     Qt::LeftButton | Qt::RightButton, Qt::LeftButton};
    for (const auto& r : rows) {
        for (Qt::MouseButtons buttons : held) {
            openMenu(2100);
            move(control(r.control), buttons);
            // An exact comparison against RightButton, so holding Left and Right together counts
            // as not right-only.
            const bool stays = r.rule == Keep || (r.rule == CloseUnlessRight &&
                                                  buttons == Qt::MouseButtons(Qt::RightButton));
            EXPECT_EQ(menuOpen(), stays) << r.control << " buttons " << int(buttons);
        }
    }
}

// The menu is reopened between the key press and the focus event so that each one is shown to
// close it on its own.
TEST_F(Pointer, KeysAndFocusCloseTheMenu) {
    openMenu(100);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(strip, &key);
    EXPECT_FALSE(menuOpen());

    openMenu(100);
    QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(strip, &focus);
    EXPECT_FALSE(menuOpen());
}

TEST_F(Pointer, MovesShowDateToolTips) {
    // Fixes the clock to Sunday 6 December 2026, 09:05:07, the moment the expected tips spell out.
    setNow(2026, 12, 6, 9, 5, 7);
    strip->DateFrame->show();
    EXPECT_TRUE(strip->DateLbl->toolTip().isEmpty()); // until the weekday name is passed
    move(strip->LC);
    move(strip->Image3);
    move(strip->LocDay);
    move(strip->DayLbl);
    move(strip->MonthLbl);
    move(strip->YrLbl);
    EXPECT_EQ(strip->LC->toolTip(), QStringLiteral("Local Time 12/6/26 9:05:07 AM"));
    EXPECT_EQ(strip->Image3->toolTip(), QStringLiteral("Sunday December 06 2026"));
    EXPECT_EQ(strip->LocDay->toolTip(), QStringLiteral("12/6/26"));
    // DateLbl was never moved over, yet it has a tip: one of the moves above sets it.
    EXPECT_EQ(strip->DateLbl->toolTip(), QStringLiteral("December 2026"));
    EXPECT_EQ(strip->MonthLbl->toolTip(), QStringLiteral("Sunday 06 2026"));
    EXPECT_EQ(strip->YrLbl->toolTip(), QStringLiteral("Sunday December 06"));

    setNow(2026, 12, 7, 15, 0, 0); // tips follow the clock
    // Only Image3 is moved again, and its tip now shows the 7th, so tips are worked out at the
    // move from the present time.
    move(strip->Image3);
    EXPECT_EQ(strip->Image3->toolTip(), QStringLiteral("Monday December 07 2026"));
}

// childAt returns the topmost child at a point, so these checks test stacking. The weekday labels'
// centres resolve to Image1, while each listed control is topmost at its own centre.
TEST_F(Pointer, HotAreasLieUnderTheLabelsExceptTheWeekdayRow) {
    QWidget* panel = strip->Cpanel;
    // Takes twip coordinates within Cpanel and converts them with tw() for childAt.
    auto at = [panel](int xTw, int yTw) { return panel->childAt(tw(xTw), tw(yTw)); };
    // geometry() is in the parent's coordinates, so this holds only for controls placed directly
    // in Cpanel.
    auto centreOf = [panel](QWidget* w) { return panel->childAt(w->geometry().center()); };
    for (QWidget* day : {strip->CDay, strip->DDay, strip->EDay, strip->FDay, strip->GDay})
        EXPECT_EQ(centreOf(day), strip->Image1) << day->objectName().toStdString();
    for (QWidget* own :
         {static_cast<QWidget*>(strip->LocTime), static_cast<QWidget*>(strip->LocDay),
          static_cast<QWidget*>(strip->GMTtime), static_cast<QWidget*>(strip->BCap),
          static_cast<QWidget*>(strip->GMTc), static_cast<QWidget*>(strip->CTime)})
        EXPECT_EQ(centreOf(own), own) << own->objectName().toStdString();
    // (1600, 950) resolves to Image5 while the calendar is hidden, and to Image4 once it shows.
    EXPECT_EQ(at(1600, 950), strip->Image5); // between the GMT/UTC face and its caption
    EXPECT_EQ(at(540, 1250), strip->Image3); // above the local time
    strip->DateFrame->show();
    EXPECT_EQ(at(1600, 950), strip->Image4); // the calendar covers the column
}

} // namespace
} // namespace tiku::test
