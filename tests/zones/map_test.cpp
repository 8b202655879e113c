#include "zones_fixture.h"

#include <QLineEdit>

namespace tiku {
namespace {

using test::ZonesTest;

int mapLeftTw(ClockSettingsWindow* w) {
    return toTwips(ZonesTest::mapSheet(w)->x());
}

TEST_F(ZonesTest, MapStartsAtTheWestEndAndScrollsToTheClocksZone) {
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 5.5f; });
    ClockSettingsWindow* w = open("C");
    EXPECT_EQ(mapScrollBar(w)->mapValue(), -3200); // "+5": the minutes play no part
    EXPECT_EQ(mapLeftTw(w), -3195);                // -3200 twips, to the pixel
    EXPECT_EQ(mapScrollBar(w)->singleStep(), 100);
    EXPECT_EQ(mapScrollBar(w)->pageStep(), 500);

    // Hours at the ends of the range.
    for (int i = 0; i < 7; ++i)
        click(hoursDisplay(w), Qt::RightButton);
    EXPECT_EQ(hoursDisplay(w)->text(), QStringLiteral("+12"));
    EXPECT_EQ(mapScrollBar(w)->mapValue(), -4600);
    click(hoursDisplay(w), Qt::RightButton);
    EXPECT_EQ(hoursDisplay(w)->text(), QStringLiteral("-12"));
    EXPECT_EQ(mapScrollBar(w)->mapValue(), 100);
}

TEST_F(ZonesTest, HotspotsOnTopTakeTheClick) {
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 13; }); // no hotspot's
    ClockSettingsWindow* w = open("C");
    const struct {
        const char* where;
        int x, y;
        float offset;
    } clicks[] = {
        {"Image9 over Image10", 630, 100, -8},
        {"Image10 beside Image9", 700, 100, -7},
        {"Image26 over Image27", 2900, 460, 0},
        {"Image82 over Image11 and Image12", 1170, 1000, -5},
        {"Image61 over Image57", 5310, 1800, 9.5f},
        {"Image62 over Image61", 5550, 1800, 10},
        {"Image61 beside Image62", 5535, 1800, 9.5f},
        {"Image75, an eastern extra, alone", 5055, 150, 10},
    };
    for (const auto& c : clicks) {
        Requests().showClockSettings(QStringLiteral("C"), QString()); // back to the stored +13
        ASSERT_EQ(w->pendingSetting().offsetHours, 13.0f);
        mapClick(w, c.x, c.y);
        EXPECT_EQ(w->pendingSetting().offsetHours, c.offset) << c.where;
    }
}

TEST_F(ZonesTest, MapClickPicksZonePlacesAndCaption) {
    settings().updateWorldClock(0, [&](WorldClock& v) { v.dstHour = 1; });
    ClockSettingsWindow* w = open("C", QStringLiteral("OLD"));
    clearRecords();
    mapPress(w, 5400, 2000); // Image61: central Australia, on the press already
    EXPECT_EQ(w->pendingSetting().offsetHours, 9.5f);
    mapRelease(w, 5400, 2000);
    EXPECT_EQ(hoursDisplay(w)->text(), QStringLiteral("+9"));
    EXPECT_EQ(minutesDisplay(w)->text(), QStringLiteral("30"));
    EXPECT_EQ(dstHourDisplay(w)->text(), QStringLiteral("+1")); // the DST hour stays
    EXPECT_EQ(captionBox(w)->text(), QStringLiteral("ADELAIDE"));
    EXPECT_EQ(w->pendingSetting().caption, QStringLiteral("ADELAIDE"));
    EXPECT_EQ(places(w).size(), 5);
    EXPECT_EQ(w->focusWidget(), placesList(w));
    EXPECT_EQ(sounds(), std::vector<QString>{sound("a.wav")});
    const int scroll = mapScrollBar(w)->mapValue();

    // The map set the hour: it already shows the place, so a new activation that shows other
    // hours does not move the map; a press on the hours does.
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 9; });
    Requests().showClockSettings(QStringLiteral("C"), QStringLiteral("OLD"));
    EXPECT_EQ(hoursDisplay(w)->text(), QStringLiteral("+9"));
    EXPECT_EQ(mapScrollBar(w)->mapValue(), scroll);
    click(hoursDisplay(w), Qt::RightButton);
    EXPECT_EQ(mapScrollBar(w)->mapValue(), -4600);

    // Nothing lies at the bottom of the far west.
    clearRecords();
    const float before = w->pendingSetting().offsetHours;
    mapClick(w, 100, 2700);
    EXPECT_EQ(w->pendingSetting().offsetHours, before);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(ZonesTest, ClickOnlyHotspotActsOnRelease) {
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 13; });
    ClockSettingsWindow* w = open("C");
    mapPress(w, 3300, 2450); // Image87, +2
    EXPECT_EQ(w->pendingSetting().offsetHours, 13.0f);
    mapRelease(w, 3300, 2450);
    EXPECT_EQ(w->pendingSetting().offsetHours, 2.0f);
    EXPECT_EQ(captionBox(w)->text(), QStringLiteral("ANKARA"));

    // Released elsewhere it is no click.
    Requests().showClockSettings(QStringLiteral("C"), QString()); // back to the stored +13
    mapPress(w, 3300, 2450);
    mapRelease(w, 3300, 2200);
    EXPECT_EQ(w->pendingSetting().offsetHours, 13.0f);
}

TEST_F(ZonesTest, LocalZoneMapClickChangesNoStoredCaption) {
    settings().updateWorldClock(0, [&](WorldClock& v) { v.caption = QStringLiteral("KEEP"); });
    ClockSettingsWindow* w = open("B");
    mapClick(w, 3000, 1000); // Image27, +1
    EXPECT_EQ(hoursDisplay(w)->text(), QStringLiteral("+1"));
    EXPECT_EQ(places(w).size(), 75);
    click(applyButton(w));
    EXPECT_EQ(settings().localZone().localToGmt, -1.0f);
    EXPECT_EQ(settings().worldClock(0).caption, QStringLiteral("KEEP"));
}

TEST_F(ZonesTest, ScrollBarWrapsAroundAndKeysStopAutoScrolling) {
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 0; });
    ClockSettingsWindow* w = open("C");
    ASSERT_EQ(mapScrollBar(w)->mapValue(), -1950);
    mapScrollBar(w)->setFocus();
    QTest::keyClick(mapScrollBar(w), Qt::Key_Right); // the thumb goes right, the value falls
    EXPECT_EQ(mapScrollBar(w)->mapValue(), -2050);
    EXPECT_EQ(mapLeftTw(w), -2055);

    QTest::keyClick(mapScrollBar(w), Qt::Key_End); // eastern end: the western end comes in view
    EXPECT_EQ(mapScrollBar(w)->mapValue(), 1350);
    EXPECT_EQ(mapLeftTw(w), 1350);
    QTest::keyClick(mapScrollBar(w), Qt::Key_Home); // and the other way round
    EXPECT_EQ(mapScrollBar(w)->mapValue(), -5880);
    EXPECT_EQ(mapLeftTw(w), -5880);

    // The key marked the hour as set by the map: a later activation leaves the map where it is.
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 9; });
    Requests().showClockSettings(QStringLiteral("C"), QString());
    EXPECT_EQ(hoursDisplay(w)->text(), QStringLiteral("+9"));
    EXPECT_EQ(mapScrollBar(w)->mapValue(), -5880);
}

} // namespace
} // namespace tiku
