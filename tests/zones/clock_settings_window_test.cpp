#include "core/settings/settings_file.h"
#include "core/settings/settings_records.h"
#include "support/controls.h"
#include "ui/help/help_window.h"
#include "ui/strip/strip_window.h"
#include "zones_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace tiku {
namespace {

using test::ZonesTest;

struct Shown {
    const char* hours;
    const char* minutes;
    const char* dst;
};

void expectShown(ClockSettingsWindow* w, Shown s) {
    EXPECT_EQ(w->HourLbl->text(), QLatin1String(s.hours));
    EXPECT_EQ(w->MinLbl->text(), QLatin1String(s.minutes));
    EXPECT_EQ(w->HourOnLbl->text(), QLatin1String(s.dst));
}

TEST_F(ZonesTest, OpeningAWorldClockShowsItsStoredSettings) {
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = -3.5f; });
    settings().updateWorldClock(0, [&](WorldClock& v) { v.dstHour = 0; });
    ClockSettingsWindow* w = open("C", QStringLiteral("NEWFOUNDLAND"));
    expectShown(w, {"-3", "30", "0"});
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, -3.5f);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Settings for Clock 3"));
    EXPECT_EQ(w->ApplyBtn->toolTip(), QStringLiteral("Save changes to clock 3"));
    EXPECT_EQ(w->LTxt->text(), QStringLiteral("NEWFOUNDLAND"));
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingCaption, QStringLiteral("NEWFOUNDLAND"));
    EXPECT_FALSE(w->GMTpanel1->isVisible());
    EXPECT_EQ(places(w),
              (QStringList{QStringLiteral("Newfoundland"), QStringLiteral("St JOHN'S")}));
    EXPECT_TRUE(w->CityList->selectedItems().isEmpty());
}

TEST_F(ZonesTest, StoredOffsetsAreShownAndForcedToHalfHours) {
    const struct {
        float stored;
        Shown shown;
        float pending;
    } cases[] = {
        {5.75f, {"+5", "30", "0"}, 5.5f},  // a fraction that passes the test becomes a half hour
        {5.05f, {"+5", "00", "0"}, 5.05f}, // one that fails it stays, shown as "00"
        {-0.5f, {"0", "30", "0"}, -0.5f},  {13.0f, {"+13", "00", "0"}, 13.0f},
        {0.0f, {"0", "00", "0"}, 0.0f},
    };
    for (const auto& c : cases) {
        settings().updateWorldClock(2, [&](WorldClock& v) { v.offsetHours = c.stored; });
        ClockSettingsWindow* w = open("E");
        expectShown(w, c.shown);
        EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, c.pending) << c.stored;
        delete w;
    }
}

TEST_F(ZonesTest, GmtClockEditsTheLocalZoneAndStoresNoCaption) {
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = -1; });
    settings().updateLocalZone([&](LocalZone& v) { v.localDst = -1; });
    settings().updateWorldClock(0, [&](WorldClock& v) { v.caption = QStringLiteral("KEEP"); });
    ClockSettingsWindow* w = open("B", QStringLiteral("ignored"));
    expectShown(w, {"+1", "00", "+1"});
    EXPECT_TRUE(settings().strip().usedBefore);
    EXPECT_EQ(w->LTxt->text(), QStringLiteral("GMT / UTC"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Settings for GMT / UTC Clock"));
    EXPECT_EQ(w->ApplyBtn->toolTip(), QStringLiteral("save settings for GMT/UTC clock"));
    EXPECT_EQ(w->CityList->toolTip(),
              QStringLiteral("Examples only! Clicking has no effect when setting local zone."));
    EXPECT_TRUE(w->GMTpanel1->isVisible());
    EXPECT_EQ(w->InfoDisply->text(),
              QStringLiteral("USE THE SCROLL BAR TO FIND YOUR PRESENT "
                             "LOCATION ON THE MAP THEN CLICK ON THAT AREA."));

    click(w->ApplyBtn);
    EXPECT_EQ(settings().localZone().localToGmt, -1.0f);
    EXPECT_EQ(settings().localZone().localDst, -1);
    EXPECT_EQ(settings().worldClock(0).caption, QStringLiteral("KEEP"));

    // Now the local zone becomes GMT -5 without summer time; GMT follows it.
    click(w->HourOnLbl);
    for (int i = 0; i < 6; ++i)
        click(w->HourLbl, Qt::LeftButton);
    expectShown(w, {"-5", "00", "0"});
    click(w->ApplyBtn);
    EXPECT_EQ(settings().localZone().localToGmt, 5.0f);
    EXPECT_EQ(settings().localZone().localDst, 0);

    // The same window opened for a world clock drops the local zone's tool tip and panel.
    Requests().showClockSettings(QStringLiteral("D"), QStringLiteral("ROME"));
    EXPECT_EQ(w->CityList->toolTip(),
              QStringLiteral("you can select a place from here for the clock caption."));
    EXPECT_FALSE(w->GMTpanel1->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Settings for Clock 4"));
}

TEST_F(ZonesTest, HourPressesWrapAndHalfHoursFollowTheOffsetsSign) {
    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 12; });
    ClockSettingsWindow* w = open("D");
    click(w->HourLbl, Qt::RightButton);
    expectShown(w, {"-12", "00", "0"});
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, -12.0f);
    click(w->HourLbl, Qt::LeftButton);
    expectShown(w, {"+12", "00", "0"});
    click(w->HourLbl, Qt::MiddleButton);
    expectShown(w, {"+12", "00", "0"});
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, 12.0f);

    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 0; });
    delete w;
    w = open("D");
    clearRecords();
    click(w->MinLbl); // "0" with "30" is half an hour east
    EXPECT_EQ(w->MinLbl->text(), QStringLiteral("30"));
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, 0.5f);
    click(w->HourLbl, Qt::LeftButton); // -1 and 30: the half hour goes west too
    expectShown(w, {"-1", "30", "0"});
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, -1.5f);
    click(w->HourLbl, Qt::RightButton);
    expectShown(w, {"0", "30", "0"});
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, 0.5f);
    click(w->HourLbl, Qt::RightButton);
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, 1.5f);
    EXPECT_EQ(places(w), QStringList()); // no places at +1:30
    click(w->MinLbl);
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, 1.0f);
    EXPECT_EQ(places(w).size(), 75); // every click on the labels refreshes the list
    EXPECT_EQ(places(w).first(), QStringLiteral("ALBANIA"));
    const std::vector<QString> expected(5, sound("a.wav"));
    EXPECT_EQ(sounds(), expected); // two minute clicks, three hour clicks
}

TEST_F(ZonesTest, ReactivationDiscardsUnappliedHoursButKeepsTheCaption) {
    settings().updateWorldClock(3, [&](WorldClock& v) { v.offsetHours = 2; });
    ClockSettingsWindow* w = open("F", QStringLiteral("CAIRO"));
    click(w->HourLbl, Qt::RightButton);
    click(w->HourLbl, Qt::RightButton);
    click(w->HourOnLbl);
    w->LTxt->setFocus();
    w->LTxt->selectAll();
    QTest::keyClicks(w->LTxt, QStringLiteral("My place"));
    expectShown(w, {"+4", "00", "+1"});

    // Another window of the program (the help viewer) is active for a while.
    click(w->HlpImg2);
    HelpWindow* help = LoadedWindow<HelpWindow>();
    ASSERT_TRUE(help && help->isVisible());
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    expectShown(w, {"+2", "00", "0"});
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingOffset, 2.0f);
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingDst, 0);
    EXPECT_EQ(w->LTxt->text(), QStringLiteral("My place"));
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>()->pendingCaption, QStringLiteral("My place"));
}

TEST_F(ZonesTest, ApplyStoresOneClockSavesItAndRedrawsItOnTheStrip) {
    setNow(2026, 12, 16, 10, 20, 0);
    Window<StripWindow>(); // the strip, as at start-up
    for (int i = 0; i < kWorldClockCount; ++i)
        settings().updateWorldClock(i, [](WorldClock& v) { v.offsetHours = 1; });
    settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = QStringLiteral("D"); });
    settings().updateWorldClock(2, [&](WorldClock& v) { v.caption = QStringLiteral("E"); });
    ClockSettingsWindow* w = open("E", QStringLiteral("E"));
    clearRecords();

    click(w->HourOnLbl);
    for (int i = 0; i < 4; ++i)
        click(w->HourLbl, Qt::RightButton);
    click(w->MinLbl);
    w->LTxt->setText(QStringLiteral("DELHI-ish"));
    click(w->ApplyBtn);

    EXPECT_EQ(settings().worldClock(2).offsetHours, 5.5f);
    EXPECT_EQ(settings().worldClock(2).dstHour, 1);
    EXPECT_EQ(settings().worldClock(2).caption, QStringLiteral("DELHI-ish"));
    for (float o : {settings().worldClock(0).offsetHours, settings().worldClock(1).offsetHours,
                    settings().worldClock(3).offsetHours, settings().worldClock(4).offsetHours})
        EXPECT_EQ(o, 1.0f);
    EXPECT_EQ(settings().worldClock(1).caption, QStringLiteral("D"));
    EXPECT_EQ(LoadedWindow<StripWindow>()->pendingFaceRedraw(), FaceRedraw::AppliedClock);
    EXPECT_EQ(sounds().back(), sound("b.wav"));
    EXPECT_EQ(w->ApplyBtn->toolTip(),
              QStringLiteral("settings saved - use the X button to close this window."));
    EXPECT_EQ(w->ChangesApplied, -1);

    // The strip shows the caption at once and the new time at its next tick: GMT 10:20,
    // +5:30 and one summer hour make 16:50.
    StripWindow* strip = LoadedWindow<StripWindow>();
    EXPECT_EQ(test::Control<EventLabel>(strip, "ECap")->text(), QStringLiteral("DELHI-ish"));
    strip->tickClocks();
    EXPECT_EQ(test::Control<EventLabel>(strip, "ETime")->text(), QStringLiteral("16:50"));
    EXPECT_EQ(test::Control<EventLabel>(strip, "DTime")->text(), QStringLiteral("11:20"));

    // It was saved: a fresh start reads it back.
    resetState();
    LoadSettings(settings());
    EXPECT_EQ(settings().worldClock(2).offsetHours, 5.5f);
    EXPECT_EQ(settings().worldClock(2).dstHour, 1);
    EXPECT_EQ(settings().worldClock(2).caption, QStringLiteral("DELHI-ish"));
    EXPECT_EQ(settings().worldClock(1).offsetHours, 1.0f);
}

TEST_F(ZonesTest, EveryEditAfterApplyIsAnnounced) {
    const struct {
        const char* edit;
        void (*act)(ClockSettingsWindow*);
    } edits[] = {
        {"caption", [](ClockSettingsWindow* w) { QTest::keyClicks(w->LTxt, QStringLiteral("x")); }},
        {"hours", [](ClockSettingsWindow* w) { QTest::mouseClick(w->HourLbl, Qt::RightButton); }},
        {"minutes 00 to 30",
         [](ClockSettingsWindow* w) { QTest::mouseClick(w->MinLbl, Qt::LeftButton); }},
        {"DST hour",
         [](ClockSettingsWindow* w) { QTest::mouseClick(w->HourOnLbl, Qt::LeftButton); }},
        {"place", [](ClockSettingsWindow* w) { w->CityList->setCurrentRow(1); }},
    };
    for (const auto& e : edits) {
        ClockSettingsWindow* w = open("G");
        click(w->ApplyBtn);
        ASSERT_EQ(w->ApplyBtn->toolTip(),
                  QStringLiteral("settings saved - use the X button to close this window."));
        e.act(w);
        EXPECT_EQ(w->ApplyBtn->toolTip(), QStringLiteral("save new changes")) << e.edit;
        delete w;
    }
}

TEST_F(ZonesTest, FailedSaveIsReportedNotClaimed) {
    // A folder where the settings file belongs cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    ClockSettingsWindow* w = open("C");
    click(w->HourLbl, Qt::RightButton);
    click(w->ApplyBtn);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].style, int(vbExclamation));
    EXPECT_EQ(settings().worldClock(0).offsetHours, 1.0f); // the clock does show the new zone
    EXPECT_NE(w->ApplyBtn->toolTip(),
              QStringLiteral("settings saved - use the X button to close this window."));
    EXPECT_EQ(w->ChangesApplied, 0);
}

TEST_F(ZonesTest, PlaceFromTheListBecomesTheCaption) {
    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 1; });
    ClockSettingsWindow* w = open("D", QStringLiteral("OLD"));
    const QList<QListWidgetItem*> cet =
        w->CityList->findItems(QStringLiteral("CET / CEST"), Qt::MatchExactly);
    ASSERT_EQ(cet.size(), 1);
    w->CityList->scrollToItem(cet[0]);
    QTest::mouseClick(w->CityList->viewport(), Qt::LeftButton, {},
                      w->CityList->visualItemRect(cet[0]).center());
    EXPECT_EQ(w->LTxt->text(), QStringLiteral("CET / CEST"));
    EXPECT_EQ(sounds().back(), sound("a.wav"));
    click(w->ApplyBtn);
    EXPECT_EQ(settings().worldClock(1).caption, QStringLiteral("CET / CEST"));

    // For the local zone the list is only an example: no sound, no stored caption.
    delete w;
    clearRecords();
    w = open("B");
    w->CityList->setCurrentRow(0);
    EXPECT_TRUE(sounds().empty());
    click(w->ApplyBtn);
    EXPECT_EQ(settings().worldClock(1).caption, QStringLiteral("CET / CEST"));
}

TEST_F(ZonesTest, HelpPicturesAskForTheirTopics) {
    ClockSettingsWindow* w = open("C");
    HelpWindow* help = LoadedWindow<HelpWindow>();
    ASSERT_TRUE(help); // loading the window readied its topic without showing the viewer
    EXPECT_EQ(help->ThisTopic, QStringLiteral("DST Info File"));
    EXPECT_FALSE(help->isVisible());

    click(w->HlpImg2);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->ThisTopic, QStringLiteral("Time Zone Settings"));
    click(w->HelpImg3);
    EXPECT_EQ(help->ThisTopic, QStringLiteral("Daylight Saving Time (DST)"));
    EXPECT_EQ(help->LastTopic, QStringLiteral("Time Zone Settings"));

    Requests().showClockSettings(QStringLiteral("B"), QString());
    for (EventLabel* picture : {w->HlpImg2, w->HelpImg3}) {
        click(picture);
        EXPECT_EQ(help->ThisTopic, QStringLiteral("Setting Your Own Time Zone"));
    }
}

} // namespace
} // namespace tiku
