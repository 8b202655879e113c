// The pop-up menu: its place on the screen, its texts for the strip's state, highlighting,
// every item's action, closing without a choice, and what comes before an item's action.
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "pointer_fixture.h"
#include "support/controls.h"
#include "ui/about/about_window.h"
#include "ui/alarm/alarm_window.h"
#include "ui/daymap/daylight_map_window.h"
#include "ui/help/help_topics_window.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/date_panel.h"
#include "ui/strip/preferences_window.h"
#include "ui/systime/system_time_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_setup_window.h"
#include "ui/zones/clock_settings_window.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

namespace tiku::test {
namespace {

using Menu = StripTest;

// The nine items, top to bottom.
std::vector<EventLabel*> items(const PopupMenu* menu) {
    // The order matches the rows of ItemsSitInTheirPlacesAndHighlightOneAtATime, and each name
    // must exist on the menu.
    std::vector<EventLabel*> found;
    for (const char* name : {"CalOrUTCItem", "sunlightItem", "AlarmItem", "WinWidthLbl",
                             "SetClockItem", "minimizeItem", "PrefsItem", "HelpItem", "ExitItem"})
        found.push_back(Control<EventLabel>(menu, name));
    return found;
}

// Counts the windows shown while it lives, and those shown while the menu was still visible.
class ShowWatcher : public QObject {
public:
    // The filter sits on the application, so it sees Show events of every object, not only of the
    // menu.
    explicit ShowWatcher(PopupMenu* menu) : menu_(menu) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        // Only top-level windows other than the menu count. The filter returns false, so every
        // event still reaches its target.
        if (e->type() == QEvent::Show && w && w->isWindow() && w != menu_) {
            ++windowsShown;
            // This counts a window shown while the menu was still on screen; once the menu is
            // gone, the null QPointer adds nothing.
            shownBesideMenu += menu_ && menu_->isVisible();
        }
        return false;
    }
    int windowsShown = 0;
    int shownBesideMenu = 0;

private:
    // QPointer turns null if the menu is deleted while the watcher lives, which is what happens
    // after an item's action has run.
    QPointer<PopupMenu> menu_;
};

// Both ways of leaving the menu for another window must close it: moving the pointer onto the
// control panel, and activating the file setup window.
TEST_F(Menu, PointerOverTheControlPanelAndActivatingFileSetupCloseIt) {
    ControlPanel* panel = Window<ControlPanel>();
    panel->show();
    openMenu(5080);
    ASSERT_TRUE(menuOpen());
    QTest::mouseMove(panel, QPoint(5, panel->height() - 5));
    EXPECT_FALSE(menuOpen()) << "moving over the control panel";

    openMenu(5080);
    ASSERT_TRUE(menuOpen());
    FileSetupWindow* files = Window<FileSetupWindow>();
    files->show();
    files->activateWindow();
    // Activation goes through the window system and comes back later, so the check polls for up to
    // five seconds in 20 ms steps.
    QDeadlineTimer patience(5000);
    while (menuOpen() && !patience.hasExpired())
        QTest::qWait(20);
    EXPECT_FALSE(menuOpen()) << "activating the file setup window";
}

TEST_F(Menu, OpensBesideTheClockOrRisesAboveAStripLowOnTheScreen) {
    // QRect::bottom() is one pixel above top plus height, hence the + 1 before converting to
    // twips.
    const int screenBottomTw = toTwips(strip->screen()->geometry().bottom() + 1);
    MoveOuterTw(strip, 1500, 3000);
    PopupMenu* menu = openMenu(5080);
    // In the normal place the menu's left edge is the strip's outer left plus the anchor, and its
    // top is 80 twips above the strip's top.
    EXPECT_EQ(menu->frameGeometry().topLeft(),
              QPoint(tw(OuterLeftTw(strip) + 5080), tw(OuterTopTw(strip) - 80)));
    EXPECT_EQ(menu->frameGeometry().size(), QSize(tw(2475), tw(2775)));
    EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(menu->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    Requests().closeMenu();

    // The menu no longer fits between the strip's top and the screen's bottom.
    const struct {
        int top;
        bool low;
    } places[] = {{screenBottomTw - 2775 - 15, false},
                  {screenBottomTw - 2775, true},
                  {screenBottomTw - 600, true}};
    for (const auto& p : places) {
        MoveOuterTw(strip, 1500, p.top);
        menu = openMenu(1100);
        const int top = OuterTopTw(strip), height = OuterHeightTw(strip);
        EXPECT_EQ(menu->frameGeometry().top(), tw(p.low ? top - 2800 + height : top - 80)) << p.top;
        Requests().closeMenu();
    }
}

TEST_F(Menu, ItemsSitInTheirPlacesAndHighlightOneAtATime) {
    PopupMenu* menu = openMenu(2100);
    // Most items light up in the palette's Highlight colour. Clock settings and Preferences use
    // navy, the control panel and Exit maroon, and Help green.
    const QColor caption = menu->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor navy(0, 0, 128), maroon(128, 0, 0), green(0, 128, 0);
    const struct {
        EventLabel* item;
        int y;
        const char* design;
        QColor highlight;
    } rows[] = {
        {Control<EventLabel>(menu, "CalOrUTCItem"), 37, " Display Calendar", caption},
        {Control<EventLabel>(menu, "sunlightItem"), 310, " Daylight Map", caption},
        {Control<EventLabel>(menu, "AlarmItem"), 600, " Alarm Settings", caption},
        {Control<EventLabel>(menu, "WinWidthLbl"), 880, " More or Less Clocks", caption},
        {Control<EventLabel>(menu, "SetClockItem"), 1245, " Settings for this Clock", navy},
        {Control<EventLabel>(menu, "minimizeItem"), 1530, " Pagelume Control Panel", maroon},
        {Control<EventLabel>(menu, "PrefsItem"), 1810, " Preferences", navy},
        {Control<EventLabel>(menu, "HelpItem"), 2180, " Get Help", green},
        {Control<EventLabel>(menu, "ExitItem"), 2460, " Exit TIKU Pagelume", maroon},
    };
    PopupMenu design(settings(), Requests()); // texts before loading
    // Xlabel is hidden (checked below), and its text colour serves as the ink an unlit item must
    // have.
    const QColor normalInk = Control<QLabel>(menu, "Xlabel")->palette().color(QPalette::WindowText);
    const QColor lit = menu->palette().color(QPalette::Active, QPalette::HighlightedText);
    for (const auto& r : rows) {
        const QString name = r.item->objectName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(r.item->geometry(), twRect(30, r.y, 2000, 255));
        EXPECT_EQ(design.findChild<EventLabel*>(name)->text(), QLatin1String(r.design));
        // Hovering one item must light that item alone. It fills its background and takes
        // HighlightedText, while every other item keeps the normal ink with no fill.
        move(r.item);
        for (EventLabel* other : items(menu)) {
            const bool on = other == r.item;
            EXPECT_EQ(other->autoFillBackground(), on) << other->objectName().toStdString();
            EXPECT_EQ(other->palette().color(QPalette::WindowText), on ? lit : normalInk);
        }
        EXPECT_EQ(r.item->palette().color(QPalette::Window), r.highlight);
    }
    EXPECT_FALSE(Control<QLabel>(menu, "Xlabel")->isVisible());
    EXPECT_EQ(Control<EventLabel>(menu, "Image4")->geometry().size(),
              twRect(0, 0, 1960, 45).size());
    EXPECT_EQ(Control<EventLabel>(menu, "Image3")->geometry().size(),
              twRect(0, 0, 1960, 45).size());
    EXPECT_EQ(Control<QWidget>(menu, "Shape1")->width(), tw(340));
    EXPECT_EQ(Control<QWidget>(menu, "Shape1")->geometry().right(),
              Control<EventLabel>(menu, "Image1")->geometry().right());
    EXPECT_FALSE(Control<EventLabel>(menu, "Image6")->pixmap().isNull());
    EXPECT_FALSE(Control<EventLabel>(menu, "Image5")->pixmap().isNull());

    // Each of these parts clears any highlight without closing the menu. Hovering Help first gives
    // the part a lit item to clear.
    for (QWidget* clearing : {static_cast<QWidget*>(Control<EventLabel>(menu, "Image1")),
                              static_cast<QWidget*>(Control<EventLabel>(menu, "Image5")),
                              static_cast<QWidget*>(Control<EventLabel>(menu, "Image6"))}) {
        move(Control<EventLabel>(menu, "HelpItem"));
        move(clearing);
        for (EventLabel* item : items(menu))
            EXPECT_FALSE(item->autoFillBackground()) << clearing->objectName().toStdString();
        EXPECT_TRUE(menuOpen());
    }
}

TEST_F(Menu, CalendarItemTogglesTheCalendarAndNamesWhatItWillShow) {
    PopupMenu* menu = openMenu(1100);
    // The item names what clicking it will show; with the calendar hidden it offers the calendar,
    // and afterwards the GMT/UTC clock.
    EXPECT_EQ(Control<EventLabel>(menu, "CalOrUTCItem")->text(), QStringLiteral(" Calendar"));
    click(Control<EventLabel>(menu, "CalOrUTCItem"));
    EXPECT_FALSE(menuOpen());
    EXPECT_TRUE(Control<DatePanel>(strip, "DateFrame")->isVisible());
    // The choice is also stored in the settings, not only shown on the strip.
    EXPECT_TRUE(settings().strip().calendarShown);

    menu = openMenu(1100);
    EXPECT_EQ(Control<EventLabel>(menu, "CalOrUTCItem")->text(), QStringLiteral(" GMT/UTC Clock"));
    click(Control<EventLabel>(menu, "CalOrUTCItem"));
    EXPECT_FALSE(menuOpen());
    EXPECT_FALSE(Control<DatePanel>(strip, "DateFrame")->isVisible());
    EXPECT_FALSE(settings().strip().calendarShown);
}

TEST_F(Menu, WidthItemOffersMoreOrLessClocks) {
    PopupMenu* menu = openMenu(2100);
    EXPECT_EQ(Control<EventLabel>(menu, "WinWidthLbl")->text(), QStringLiteral(" More Clocks"));
    choose(Control<EventLabel>(menu, "WinWidthLbl"));
    EXPECT_FALSE(menuOpen());
    // More clocks widens the strip from 5495 to 7625 twips. Less clocks brings it back and stores
    // 5495 as the width.
    EXPECT_EQ(OuterWidthTw(strip), 7625);

    menu = openMenu(2100);
    EXPECT_EQ(Control<EventLabel>(menu, "WinWidthLbl")->text(), QStringLiteral(" Less Clocks"));
    choose(Control<EventLabel>(menu, "WinWidthLbl"));
    EXPECT_EQ(OuterWidthTw(strip), 5495);
    EXPECT_EQ(settings().strip().width, 5495);
    EXPECT_EQ(LoadedWindow<StripWindow>()->widthToggleOffered(), WidthToggle::MoreClocks);
}

TEST_F(Menu, EveryItemClosesTheMenuFirstAndThenActs) {
    // World clock slots 3 and 0 are clocks F and C, as the rows at 5080 and 2100 below check.
    settings().updateWorldClock(3, [](WorldClock& c) { c.caption = QStringLiteral("Tokyo"); });
    settings().updateWorldClock(0, [](WorldClock& c) { c.caption = QStringLiteral("Oslo"); });
    // The control panel starts hidden, so the minimize item's row has a window to show.
    LoadedWindow<ControlPanel>()->hide();
    // Builds a check that the clock settings window is shown for the given clock and that its
    // caption box holds the given text.
    auto settingsWindow = [](const char* id, const char* caption) {
        return [id, caption] {
            EXPECT_TRUE(shown<ClockSettingsWindow>());
            EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->clock(), QLatin1String(id));
            EXPECT_EQ(Control<QLineEdit>(LoadedWindow<ClockSettingsWindow>(), "LTxt")->text(),
                      QLatin1String(caption));
        };
    };
    const struct {
        const char* item;
        float anchor;
        std::function<void()> check;
    } rows[] = {
        {"sunlightItem", 2100, [] { EXPECT_TRUE(shown<DaylightMapWindow>()); }},
        {"AlarmItem", 2100, [] { EXPECT_TRUE(shown<AlarmWindow>()); }},
        {"SetClockItem", 0, [] { EXPECT_TRUE(shown<SystemTimeWindow>()); }},
        {"SetClockItem", 100, [] { EXPECT_TRUE(shown<SystemTimeWindow>()); }},
        {"SetClockItem", 1100,
         [&] {
             // Clock B always opens with the caption GMT / UTC, and opening it sets usedBefore.
             settingsWindow("B", "GMT / UTC")();
             EXPECT_TRUE(settings().strip().usedBefore);
         }},
        {"SetClockItem", 2100, settingsWindow("C", "Oslo")},
        {"SetClockItem", 5080, settingsWindow("F", "Tokyo")},
        {"SetClockItem", 5200, settingsWindow("G", "")},
        {"minimizeItem", 2100, [] { EXPECT_TRUE(shown<ControlPanel>()); }},
        {"PrefsItem", 2100, [] { EXPECT_TRUE(shown<PreferencesWindow>()); }},
        {"HelpItem", 2100, [] { EXPECT_TRUE(shown<HelpTopicsWindow>()); }},
        {"Image6", 2100, [] { EXPECT_TRUE(shown<AboutWindow>()); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " at " + std::to_string(int(r.anchor)));
        PopupMenu* menu = openMenu(r.anchor);
        ShowWatcher watcher(menu);
        click(menu->findChild<QWidget*>(QLatin1String(r.item)));
        EXPECT_EQ(watcher.windowsShown, 0); // the action waits for the menu's handler to end
        EXPECT_FALSE(menu->isVisible());
        // Only once the queued action has run must some window have appeared.
        runQueuedActions();
        EXPECT_GT(watcher.windowsShown, 0);
        EXPECT_EQ(watcher.shownBesideMenu, 0); // the menu had left the screen first
        EXPECT_FALSE(menuOpen());
        // After its action the menu no longer exists, not just hidden.
        EXPECT_EQ(LoadedWindow<PopupMenu>(), nullptr);
        r.check();
        // Every other window is hidden, so the next row's Show count and its shown<> check start
        // from the strip and panel alone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != strip && w != LoadedWindow<ControlPanel>()) w->hide();
        LoadedWindow<ControlPanel>()->hide();
    }
}

TEST_F(Menu, ClosesWithoutAChoiceFromItsEdgesAndQuietParts) {
    // The menu must close without acting when Image3 or Image5 is clicked, when the pointer
    // reaches its own edge, or when the right button is released on it.
    const std::function<void(PopupMenu*)> closing[] = {
        [](PopupMenu* m) { click(Control<EventLabel>(m, "Image3")); },
        [](PopupMenu* m) { click(Control<EventLabel>(m, "Image5")); },
        [](PopupMenu* m) { move(m); }, // the window's own edge
        [](PopupMenu* m) { send(m, QEvent::MouseButtonRelease, Qt::RightButton, {}); },
    };
    for (const auto& act : closing) {
        act(openMenu(3300));
        EXPECT_FALSE(menuOpen());
    }
    // Hovering or clicking Image1, or clicking Image4, must leave the menu open. closeMenu then
    // resets it for the next open.
    const std::function<void(PopupMenu*)> staying[] = {
        [](PopupMenu* m) { move(Control<EventLabel>(m, "Image1")); },
        [](PopupMenu* m) { click(Control<EventLabel>(m, "Image4")); },
        [](PopupMenu* m) { click(Control<EventLabel>(m, "Image1")); },
    };
    for (const auto& act : staying) {
        act(openMenu(3300));
        EXPECT_TRUE(menuOpen());
        Requests().closeMenu();
    }
}

TEST_F(Menu, ExitAsksTheStripsQuestionsAndNoKeepsTheProgramRunning) {
    Window<ControlPanel>();
    // A running web clocks status makes exit ask first. The first answer is No, the second Yes.
    WebClocks().status().setState(WebClockStatus::Running);
    answerNext(vbNo);
    choose(Control<EventLabel>(openMenu(0), "ExitItem"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Warning"));
    // The box text is compared only by its opening words, exactly as the program writes them.
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("TIKU Pagelume is is updating")));
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(menuOpen());

    answerNext(vbYes);
    choose(Control<EventLabel>(openMenu(0), "ExitItem"));
    // After Yes the strip leaves the screen.
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(menuOpen());
    EXPECT_TRUE(settings().strip().usedBefore); // the exit path ran
}

TEST_F(Menu, SurvivesBeingClosedOrReopenedBeforeItsActionRuns) {
    // Events already waiting when an item is chosen come before its action: a pointer move over
    // the strip closes the menu meanwhile, or a right-click opens it again.
    PopupMenu* menu = openMenu(2100);
    // Queued before the click, the close runs ahead of the item's own queued action, and that
    // action must still show the help topics.
    QMetaObject::invokeMethod(
        strip, [] { Requests().closeMenu(); }, Qt::QueuedConnection);
    choose(Control<EventLabel>(menu, "HelpItem"));
    EXPECT_FALSE(menuOpen());
    EXPECT_TRUE(shown<HelpTopicsWindow>());

    menu = openMenu(2100);
    // The queued right-click on clock G's face reopens the menu before the Preferences action
    // runs. That action then must not close the new menu, which shows G's text.
    QMetaObject::invokeMethod(
        strip, [this] { press(Control<ClockFace>(strip, "GC"), Qt::RightButton); },
        Qt::QueuedConnection);
    choose(Control<EventLabel>(menu, "PrefsItem"));
    EXPECT_TRUE(shown<PreferencesWindow>());
    ASSERT_TRUE(menuOpen());
    EXPECT_EQ(Control<EventLabel>(LoadedWindow<PopupMenu>(), "SetClockItem")->text(),
              QStringLiteral(" Settings for Clock 7"));
}

// Activating the menu must hand keyboard focus back to the strip's Keepfcs button while the menu
// stays open. Focus arrives asynchronously, hence qWaitFor.
TEST_F(Menu, HandsTheKeyboardBackToTheStrip) {
    PopupMenu* menu = openMenu(2100);
    menu->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return Control<QPushButton>(strip, "Keepfcs")->hasFocus(); }, 2000));
    EXPECT_TRUE(menuOpen());
}

} // namespace
} // namespace tiku::test
