// The daylight map window and its palette: the shading's moves, placement, colours and the
// values that reach the settings file.
#include "app/windows.h"
#include "core/daylight/daylight_rules.h"
#include "core/settings/settings_file.h"
#include "platform/event_controls.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/alarm/alarm_window.h"
#include "ui/alarm/reminder_window.h"
#include "ui/daymap/daylight_map_window.h"
#include "ui/daymap/map_palette.h"
#include "ui/strip/strip_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace tiku::test {
namespace {

// Reads the native window's flags once it exists, and the widget's own flags before that.
bool topmost(const QWidget* w) {
    if (const QWindow* h = w->windowHandle()) return h->flags() & Qt::WindowStaysOnTopHint;
    return w->windowFlags() & Qt::WindowStaysOnTopHint;
}

class DaylightMap : public TikuTest {
protected:
    // The map's palette while it is open.
    static MapPalette* openedPalette() {
        // Null when no map window is loaded, for example after close and flushDeletes.
        const DaylightMapWindow* shown = LoadedWindow<DaylightMapWindow>();
        return shown ? shown->palette() : nullptr;
    }
    void SetUp() override {
        TikuTest::SetUp();
        strip = Window<StripWindow>();
        // The strip's place in twips, (1500, 330), is the base that the placement expectations add
        // to.
        MoveOuterTw(strip, 1500, 330);
    }

    // Closed windows are destroyed only when their DeferredDelete events run. Tests call this
    // after closing so that LoadedWindow sees them gone.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One second: the clocks tick (the local zone is GMT here), then the map ticks.
    void second(const QDateTime& t) {
        // The clocks tick before the map, so that the map's look reads the new hour.
        setNow(t);
        strip->tickClocks();
        map->tick();
    }

    DaylightMapWindow* openMap() {
        map = Window<DaylightMapWindow>();
        map->show();
        return map;
    }

    EventLabel* shading() const { return Control<EventLabel>(map, "NightOverlay"); }
    int shadingLeft() const { return shading()->x(); }
    int shadingTop() const { return shading()->y(); }
    // A right click on the map, which opens the palette.
    void rightClickMap() const {
        // The point (20, 20) lies inside the shading label.
        QTest::mouseClick(shading(), Qt::RightButton, {}, QPoint(20, 20));
    }

    StripWindow* strip = nullptr;
    DaylightMapWindow* map = nullptr;
};

TEST_F(DaylightMap, ShadingFollowsTheGmtHourEveryFiveSeconds) {
    // 23:59:30 GMT puts the shading at hour 23's place, -3200.
    setNow(2026, 3, 10, 23, 59, 30);
    strip->tickClocks();
    openMap(); // placed at once on load
    EXPECT_EQ(shadingLeft(), tw(-3200));

    // Into the next day: the count looks at the GMT hour only every fifth second.
    const QDateTime midnight(QDate(2026, 3, 11), QTime(0, 0, 0));
    int movedAfter = 0;
    // Loading leaves the count at 60. Ticks 1 to 4 do not look, and tick 5 does, so the move comes
    // on the fifth second.
    for (int s = 0; s < 5 && !movedAfter; ++s) {
        second(midnight.addSecs(s));
        if (shadingLeft() != tw(-3200)) movedAfter = s + 1;
    }
    EXPECT_EQ(movedAfter, 5);
    EXPECT_EQ(shadingLeft(), tw(-130));
    EXPECT_EQ(shadingLeft(), tw(ShadingLeftForHour(0))); // the hour read is GMT's 0

    // Minutes do not move it.
    second(QDateTime(QDate(2026, 3, 11), QTime(0, 59, 0)));
    for (int s = 0; s < 5; ++s)
        map->tick();
    EXPECT_EQ(shadingLeft(), tw(-130));
}

TEST_F(DaylightMap, ShadingTopFollowsTheMonthOnActivation) {
    setNow(2026, 12, 16, 10, 0, 0);
    openMap();
    map->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(map));
    // December's place is -5, and June's is -1025.
    EXPECT_EQ(shadingTop(), tw(-5));
    setNow(2027, 6, 1, 10, 0, 0);
    // Another window active in between, then the map again.
    strip->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(strip));
    // Activating another window does not move the shading; only the map's own activation reads the
    // month.
    EXPECT_EQ(shadingTop(), tw(-5));
    map->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(map));
    EXPECT_EQ(shadingTop(), tw(-1025));
}

TEST_F(DaylightMap, OpensBesideTheStripFromTheOriginOrOffScreen) {
    struct Case {
        qint32 left, top;
        int expectLeft, expectTop;
    } cases[] = {{0, 0, 1500 + 2260, 330 + 330},
                 {900000, 500, 1500 + 2260, 330 + 300},
                 {4500, 3000, 4500, 3000}};
    for (const Case& c : cases) {
        settings().updateDaylightMap([&](DaylightMapSetup& v) { v.left = c.left; });
        settings().updateDaylightMap([&](DaylightMapSetup& v) { v.top = c.top; });
        openMap();
        EXPECT_EQ(map->frameGeometry().topLeft(), QPoint(tw(c.expectLeft), tw(c.expectTop)))
            << c.left << "," << c.top;
        // Closing and flushing makes the next openMap build a new window that reads the settings
        // again.
        map->close();
        flushDeletes();
    }
}

TEST_F(DaylightMap, ClosingKeepsThePlaceForTheSettingsAndClosesThePalette) {
    openMap();
    MoveOuterTw(map, 6000, 4500);
    rightClickMap();
    ASSERT_NE(openedPalette(), nullptr);
    map->close();
    flushDeletes();
    EXPECT_EQ(openedPalette(), nullptr);
    EXPECT_EQ(LoadedWindow<DaylightMapWindow>(), nullptr);
    // The moved place reaches the settings on close.
    EXPECT_EQ(settings().daylightMap().left, 6000);
    EXPECT_EQ(settings().daylightMap().top, 4500);
}

TEST_F(DaylightMap, RightButtonOrDoubleClickOpensThePaletteByTheMap) {
    setNow(2026, 12, 16, 10, 0, 0);
    strip->tickClocks();
    openMap();
    MoveOuterTw(map, 6000, 4500);
    // Any button refreshes the shading: it takes the GMT hour at once, and the next look comes
    // five seconds later.
    setNow(2026, 12, 16, 14, 0, 0);
    strip->tickClocks();
    // Three ticks after the look at load leave the count between looks, so the shading still shows
    // hour 10.
    for (int s = 0; s < 3; ++s)
        map->tick(); // the count somewhere between its looks
    ASSERT_EQ(shadingLeft(), tw(ShadingLeftForHour(10)));
    QTest::mouseClick(shading(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(openedPalette(), nullptr);
    // A left click does not open the palette, but it reads the hour at once (14).
    EXPECT_EQ(shadingLeft(), tw(ShadingLeftForHour(14)));
    setNow(2026, 12, 16, 18, 0, 0);
    strip->tickClocks();
    // The click restarts the count: four ticks do not look, and the fifth reads 18.
    for (int s = 0; s < 4; ++s)
        map->tick();
    EXPECT_EQ(shadingLeft(), tw(ShadingLeftForHour(14)));
    map->tick();
    EXPECT_EQ(shadingLeft(), tw(ShadingLeftForHour(18)));

    QTest::mousePress(shading(), Qt::RightButton, {}, QPoint(20, 20));
    MapPalette* palette = openedPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    // The palette opens 500 right and 300 down from the map's frame at (6000, 4500).
    EXPECT_EQ(palette->frameGeometry().topLeft(), QPoint(tw(6500), tw(4800)));
    EXPECT_TRUE(topmost(palette));
    // Clicking the palette's label closes it.
    QTest::mouseClick(Control<EventLabel>(palette, "Label1"), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(openedPalette(), nullptr);

    // A double click on msglbl opens the palette too.
    QTest::mouseDClick(Control<EventLabel>(map, "msglbl"), Qt::LeftButton);
    EXPECT_NE(openedPalette(), nullptr);
}

TEST_F(DaylightMap, PaletteHasTwoRowsOfFiveInItsOrder) {
    openMap();
    map->openPalette();
    MapPalette* palette = openedPalette();
    // Index -> (row, place), read back from where the swatches stand.
    std::vector<std::pair<QPoint, int>> byPosition;
    // The swatches are Picture1(2) to Picture1(11).
    for (int index = 2; index <= 11; ++index) {
        const QByteArray name = "Picture1(" + QByteArray::number(index) + ')';
        byPosition.push_back({Control<EventLabel>(palette, name.constData())->pos(), index});
    }
    // Sorts by row, then left to right.
    std::sort(byPosition.begin(), byPosition.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    std::vector<int> order;
    for (const auto& p : byPosition)
        order.push_back(p.second);
    // The first row runs 2 to 6. The second row reads 8, 11, 10, 9, 7 from the left.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6, 8, 11, 10, 9, 7}));
    EXPECT_EQ(byPosition[0].first.y(), byPosition[4].first.y());
    EXPECT_LT(byPosition[4].first.y(), byPosition[5].first.y());
    EXPECT_EQ(Control<EventLabel>(palette, "Label1")->text(), QStringLiteral("select background"));
    EXPECT_EQ(Control<EventLabel>(palette, "HelpImg")->toolTip(), QStringLiteral("Get Help"));
}

TEST_F(DaylightMap, RedSwatchColoursTheMapNowAndAfterARestart) {
    openMap();
    // Navy is the colour before any choice.
    EXPECT_EQ(map->mapBackground(), QColor(0, 0, 128));
    rightClickMap();
    QTest::mouseClick(Control<EventLabel>(openedPalette(), "Picture1(8)"), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(openedPalette(), nullptr);
    EXPECT_EQ(map->mapBackground(), QColor(255, 0, 0));
    // Settings store the colour with red in the low byte, so pure red is 0x0000FF.
    EXPECT_EQ(settings().daylightMap().backColour, 0x0000FF);
    // The pixels: the sea of the map shows the colour.
    const QImage shown = Control<QLabel>(map, "Picture1")->grab().toImage();
    int red = 0;
    for (int x = 0; x < shown.width(); ++x)
        red += shown.pixelColor(x, shown.height() / 2).red() > 200 &&
               shown.pixelColor(x, shown.height() / 2).blue() < 60;
    EXPECT_GT(red, 10);

    // A restart: the exit saves, the next start loads, the map opens red.
    map->close();
    flushDeletes();
    ASSERT_TRUE(SaveSettings(settings()).ok);
    // Clearing the value in memory before loading proves that red comes back from the saved file.
    settings().updateDaylightMap([&](DaylightMapSetup& v) { v.backColour = 0; });
    LoadSettings(settings());
    openMap();
    EXPECT_EQ(map->mapBackground(), QColor(255, 0, 0));
}

TEST_F(DaylightMap, StaysOutOfTheTopBandWhileTheReminderShows) {
    openMap();
    EXPECT_TRUE(topmost(map));
    map->close();
    flushDeletes();

    AlarmWindow* alarm = Window<AlarmWindow>();
    Control<QLineEdit>(alarm, "MinTxt")->setText(QStringLiteral("1"));
    Control<QPushButton>(alarm, "Command1")->click();
    passAlarmMinutes(1);
    ASSERT_TRUE(LoadedWindow<ReminderWindow>()->isVisible());
    openMap();
    // While the reminder shows, the map opens without staying on top, and so does its palette.
    EXPECT_FALSE(topmost(map));
    rightClickMap();
    EXPECT_FALSE(topmost(openedPalette()));
}

} // namespace
} // namespace tiku::test
