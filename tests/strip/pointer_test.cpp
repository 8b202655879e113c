// The clock strip's pointer table: right-button presses and their menu anchors, double-clicks
// and clicks, pointer moves that close the pop-up menu, the date tool tips, and which control
// lies on top where hot areas and labels overlap.
#include "core/strip/strip_pointer.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "pointer_fixture.h"
#include "support/controls.h"
#include "ui/about/about_window.h"
#include "ui/alarm/alarm_window.h"
#include "ui/help/help_topics_window.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/date_panel.h"
#include "ui/systime/system_time_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/zones/clock_settings_window.h"

#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <string_view>

namespace tiku::test {
namespace {

class Pointer : public StripTest {
protected:
    QWidget* control(const char* name) {
        if (QLatin1String(name) == QLatin1String("tikufrm")) return strip;
        QWidget* w = strip->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Back to the strip and its control panel alone.
    void closeOtherWindows() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != strip && w != LoadedWindow<ControlPanel>()) delete w;
        flushUnloads();
    }
    // A right-button press or release at this point of the strip, handled at once as the window
    // system hands it over and with no turn of the event loop after it (unlike QTest's).
    void windowSystemMouse(QEvent::Type type, QPoint at) {
        const bool press = type == QEvent::MouseButtonPress;
        timestamp_ += press ? 1 : QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
        qt_handleMouseEvent(strip->windowHandle(), at, strip->mapToGlobal(at),
                            press ? Qt::RightButton : Qt::NoButton, Qt::RightButton, type,
                            Qt::NoModifier, timestamp_);
    }
    int timestamp_ = 1000000;
    // Top-level windows on the screen besides the strip and its control panel.
    int otherWindowsShown() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w != strip && w != LoadedWindow<ControlPanel>();
        return n;
    }
};

// The menu item a press on this control must offer: the clock of the control's column.
QString itemForColumnOf(std::string_view control) {
    if (control == "LC" || control == "Image3") return QStringLiteral(" Set Time / Get Updates");
    if (control.size() >= 2 && control[0] >= 'C' && control[0] <= 'G' &&
        (control[1] == 'C' || control.substr(1) == "Time"))
        return QStringLiteral(" Settings for Clock %1").arg(control[0] - 'C' + 3);
    return QStringLiteral(" Local Time Zone Settings"); // the GMT/UTC column and the calendar
}

TEST_F(Pointer, RightButtonPressesOpenTheMenuAtTheirClock) {
    Control<DatePanel>(strip, "DateFrame")
        ->show(); // the calendar's controls take presses only while it shows
    const int stripLeftPx = strip->frameGeometry().left();
    int pressed = 0;
    for (const StripPointer& r : kStripPointer) {
        const std::string name(r.control);
        QWidget* c = control(name.c_str());
        if (!r.menuAnchor) {
            // Everything else takes no right-button press.
            press(c, Qt::RightButton);
            EXPECT_FALSE(menuOpen()) << name;
            continue;
        }
        ++pressed;
        press(c, Qt::LeftButton);
        press(c, Qt::MiddleButton);
        EXPECT_FALSE(menuOpen()) << name;

        press(c, Qt::RightButton);
        ASSERT_TRUE(menuOpen()) << name;
        PopupMenu* menu = LoadedWindow<PopupMenu>();
        EXPECT_EQ(strip->menuAnchorTw(), *r.menuAnchor) << name;
        EXPECT_EQ(Control<EventLabel>(menu, "SetClockItem")->text(), itemForColumnOf(r.control))
            << name;
        EXPECT_EQ(menu->frameGeometry().left(), stripLeftPx + tw(*r.menuAnchor)) << name;
        Requests().closeMenu();
    }
    EXPECT_EQ(pressed, 19); // every face, digital time and calendar control
}

TEST_F(Pointer, DoubleClicksAndClicksOpenWhatTheTableSays) {
    Control<EventLabel>(strip, "BCap")->setText(QStringLiteral("shown otherwise"));
    settings().updateWorldClock(0, [](WorldClock& c) { c.caption = QStringLiteral("Oslo"); });
    settings().updateWorldClock(1, [](WorldClock& c) { c.caption.clear(); });
    settings().updateWorldClock(3, [](WorldClock& c) { c.caption = QStringLiteral("Tokyo"); });
    auto settingsFor = [](const QString& id, const QString& caption) {
        EXPECT_TRUE(shown<ClockSettingsWindow>());
        EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->clock(), id);
        EXPECT_EQ(Control<QLineEdit>(LoadedWindow<ClockSettingsWindow>(), "LTxt")->text(), caption);
    };
    const QString captionOf[] = {QStringLiteral("Oslo"), QString(), QString(),
                                 QStringLiteral("Tokyo"), QString()};
    // What each action must have done; the strip's controls come from its own table.
    auto check = [&](const StripPointer& r) {
        switch (r.open) {
        case StripOpen::Nothing:
            EXPECT_EQ(otherWindowsShown(), 0);
            EXPECT_FALSE(Control<DatePanel>(strip, "DateFrame")->isVisible());
            break;
        case StripOpen::SetTimeWindow:
            EXPECT_TRUE(shown<SystemTimeWindow>());
            break;
        case StripOpen::HelpTopics:
            EXPECT_TRUE(shown<HelpTopicsWindow>());
            break;
        case StripOpen::LeaveTopmost:
            EXPECT_FALSE(strip->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
            break;
        case StripOpen::LocalZoneSettings:
            settingsFor(QStringLiteral("B"), QStringLiteral("GMT / UTC"));
            EXPECT_TRUE(settings().strip().usedBefore);
            break;
        case StripOpen::ShowCalendar:
            EXPECT_TRUE(Control<DatePanel>(strip, "DateFrame")->isVisible());
            EXPECT_TRUE(settings().strip().calendarShown);
            break;
        case StripOpen::WorldClockSettings:
            // The face of column C opens clock C, with that clock's caption.
            ASSERT_EQ(r.control.size(), 2u);
            EXPECT_EQ(r.clock, r.control[0]);
            settingsFor(QString(QLatin1Char(r.control[0])), captionOf[r.control[0] - 'C']);
            break;
        case StripOpen::AlarmWindow:
            EXPECT_TRUE(shown<AlarmWindow>());
            break;
        case StripOpen::AboutWindow:
            EXPECT_TRUE(shown<AboutWindow>());
            break;
        case StripOpen::HideCalendar:
            EXPECT_FALSE(Control<DatePanel>(strip, "DateFrame")->isVisible());
            EXPECT_FALSE(settings().strip().calendarShown);
            break;
        }
    };
    int opening = 0;
    for (const StripPointer& r : kStripPointer) {
        const std::string name(r.control);
        SCOPED_TRACE(name);
        closeOtherWindows();
        settings().updateStrip([&](StripSetup& v) { v.usedBefore = false; });
        const bool calendarFirst = r.open == StripOpen::HideCalendar;
        settings().updateStrip([&](StripSetup& v) { v.calendarShown = calendarFirst; });
        Control<DatePanel>(strip, "DateFrame")->setVisible(calendarFirst);
        if (r.open == StripOpen::LeaveTopmost) MakeTopmost(strip);
        if (r.openOnClick)
            click(control(name.c_str()));
        else
            doubleClick(control(name.c_str()));
        check(r);
        opening += r.open != StripOpen::Nothing;
    }
    EXPECT_EQ(opening, 24);
}

TEST_F(Pointer, DoubleClickOnTheLocalCaptionTakesTheStripOutOfTheTopmostBand) {
    MakeTopmost(strip);
    ASSERT_TRUE(strip->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    doubleClick(Control<EventLabel>(strip, "LocCap"));
    EXPECT_FALSE(strip->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(Pointer, MovesCloseTheMenuUnlessOnlyTheRightButtonIsHeldWhereTheTableSaysSo) {
    Control<DatePanel>(strip, "DateFrame")->show();
    const Qt::MouseButtons held[] = {Qt::NoButton, Qt::RightButton,
                                     Qt::LeftButton | Qt::RightButton, Qt::LeftButton};
    for (const StripPointer& r : kStripPointer) {
        const std::string name(r.control);
        for (Qt::MouseButtons buttons : held) {
            openMenu(2100);
            move(control(name.c_str()), buttons);
            const bool stays =
                r.move == StripMove::Keep || (r.move == StripMove::CloseUnlessRight &&
                                              buttons == Qt::MouseButtons(Qt::RightButton));
            EXPECT_EQ(menuOpen(), stays) << name << " buttons " << int(buttons);
        }
    }
}

TEST_F(Pointer, AQuickRightClickOnAFaceOpensTheMenuAndItStaysOpen) {
    // Press and release in one turn of the event loop: nothing of the menu's showing has been
    // handled between them. The release comes back to the strip through the window system, or
    // reaches the menu now lying under the pointer, with a move of the held button before it.
    const std::function<void(QWidget*, QPoint)> releases[] = {
        [this](QWidget*, QPoint at) { windowSystemMouse(QEvent::MouseButtonRelease, at); },
        [this](QWidget* menu, QPoint at) {
            move(menu, Qt::RightButton);
            send(menu, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
            windowSystemMouse(QEvent::MouseButtonRelease, at); // the button is up for Qt too
        },
    };
    for (QWidget* face : {static_cast<QWidget*>(Control<ClockFace>(strip, "LC")),
                          static_cast<QWidget*>(Control<ClockFace>(strip, "CC"))})
        for (const auto& release : releases) {
            const std::string name = face->objectName().toStdString() + " release " +
                                     std::to_string(&release - releases);
            const QPoint at = face->mapTo(strip, face->rect().center());
            QCursor::setPos(strip->mapToGlobal(at)); // the menu opens under the pointer
            windowSystemMouse(QEvent::MouseButtonPress, at);
            ASSERT_NE(LoadedWindow<PopupMenu>(), nullptr) << name;
            release(LoadedWindow<PopupMenu>(), at);
            QCoreApplication::processEvents();
            EXPECT_TRUE(menuOpen()) << name;
            // What the showing brings (activation, the pointer entering the menu) closes nothing.
            QTest::qWait(50);
            ASSERT_TRUE(menuOpen()) << name;
            // Once the click is over, the menu's own edge closes it as always.
            send(LoadedWindow<PopupMenu>(), QEvent::MouseButtonRelease, Qt::RightButton,
                 Qt::NoButton);
            EXPECT_FALSE(menuOpen()) << name;
        }
}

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
    setNow(2026, 12, 6, 9, 5, 7);
    Control<DatePanel>(strip, "DateFrame")->show();
    EXPECT_TRUE(Control<EventLabel>(strip, "DateLbl")
                    ->toolTip()
                    .isEmpty()); // until the weekday name is passed
    move(Control<ClockFace>(strip, "LC"));
    move(Control<EventLabel>(strip, "Image3"));
    move(Control<EventLabel>(strip, "LocDay"));
    move(Control<EventLabel>(strip, "DayLbl"));
    move(Control<EventLabel>(strip, "MonthLbl"));
    move(Control<EventLabel>(strip, "YrLbl"));
    EXPECT_EQ(Control<ClockFace>(strip, "LC")->toolTip(),
              QStringLiteral("Local Time 12/6/26 9:05:07 AM"));
    EXPECT_EQ(Control<EventLabel>(strip, "Image3")->toolTip(),
              QStringLiteral("Sunday December 06 2026"));
    EXPECT_EQ(Control<EventLabel>(strip, "LocDay")->toolTip(), QStringLiteral("12/6/26"));
    EXPECT_EQ(Control<EventLabel>(strip, "DateLbl")->toolTip(), QStringLiteral("December 2026"));
    EXPECT_EQ(Control<EventLabel>(strip, "MonthLbl")->toolTip(), QStringLiteral("Sunday 06 2026"));
    EXPECT_EQ(Control<EventLabel>(strip, "YrLbl")->toolTip(), QStringLiteral("Sunday December 06"));

    setNow(2026, 12, 7, 15, 0, 0); // tips follow the clock
    move(Control<EventLabel>(strip, "Image3"));
    EXPECT_EQ(Control<EventLabel>(strip, "Image3")->toolTip(),
              QStringLiteral("Monday December 07 2026"));
}

TEST_F(Pointer, HotAreasLieUnderTheLabelsExceptTheWeekdayRow) {
    QWidget* panel = Control<QWidget>(strip, "Cpanel");
    auto at = [panel](int xTw, int yTw) { return panel->childAt(tw(xTw), tw(yTw)); };
    auto centreOf = [panel](QWidget* w) { return panel->childAt(w->geometry().center()); };
    for (QWidget* day : {Control<EventLabel>(strip, "CDay"), Control<EventLabel>(strip, "DDay"),
                         Control<EventLabel>(strip, "EDay"), Control<EventLabel>(strip, "FDay"),
                         Control<EventLabel>(strip, "GDay")})
        EXPECT_EQ(centreOf(day), Control<EventLabel>(strip, "Image1"))
            << day->objectName().toStdString();
    for (QWidget* own : {static_cast<QWidget*>(Control<EventLabel>(strip, "LocTime")),
                         static_cast<QWidget*>(Control<EventLabel>(strip, "LocDay")),
                         static_cast<QWidget*>(Control<EventLabel>(strip, "GMTtime")),
                         static_cast<QWidget*>(Control<EventLabel>(strip, "BCap")),
                         static_cast<QWidget*>(Control<ClockFace>(strip, "GMTc")),
                         static_cast<QWidget*>(Control<EventLabel>(strip, "CTime"))})
        EXPECT_EQ(centreOf(own), own) << own->objectName().toStdString();
    EXPECT_EQ(at(1600, 950),
              Control<EventLabel>(strip, "Image5")); // between the GMT/UTC face and its caption
    EXPECT_EQ(at(540, 1250), Control<EventLabel>(strip, "Image3")); // above the local time
    Control<DatePanel>(strip, "DateFrame")->show();
    EXPECT_EQ(at(1600, 950),
              Control<EventLabel>(strip, "Image4")); // the calendar covers the column
}

} // namespace
} // namespace tiku::test
