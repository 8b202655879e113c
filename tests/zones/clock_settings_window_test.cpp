/*
 * Drives the clock settings window through a shared fixture that opens it for a clock letter,
 * clicks its labels, and reads back settings, played sounds and message boxes. Each test sets
 * stored world clock or local zone values and opens the window. It then edits through the hours,
 * minutes and DST labels, the caption box or the places list, and checks the shown text, the
 * pending setting and what Apply stores. "B" opens the local zone behind the GMT clock; "C", "D",
 * "E" and "F" open world clock slots 0 to 3. Apply also saves the settings file, marks the strip
 * for redraw and changes the Apply tool tip.
 */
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

// Expected texts of the three labels: signed whole hours, "00" or "30", and the DST hour; a zero
// hour or zero DST hour shows no sign.
struct Shown {
    const char* hours;
    const char* minutes;
    const char* dst;
};

// Checks all three labels in one call, so a case fails if any one of them differs.
void expectShown(ClockSettingsWindow* w, Shown s) {
    EXPECT_EQ(ZonesTest::hoursDisplay(w)->text(), QLatin1String(s.hours));
    EXPECT_EQ(ZonesTest::minutesDisplay(w)->text(), QLatin1String(s.minutes));
    EXPECT_EQ(ZonesTest::dstHourDisplay(w)->text(), QLatin1String(s.dst));
}

TEST_F(ZonesTest, OpeningAWorldClockShowsItsStoredSettings) {
    // -3.5 shows as hours "-3" with "30", the half hour taking the offset's sign; the two updates
    // each change one field of slot 0, which "C" opens as clock 3.
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = -3.5f; });
    settings().updateWorldClock(0, [&](WorldClock& v) { v.dstHour = 0; });
    ClockSettingsWindow* w = open("C", QStringLiteral("NEWFOUNDLAND"));
    expectShown(w, {"-3", "30", "0"});
    EXPECT_EQ(w->pendingSetting().offsetHours, -3.5f);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Settings for Clock 3"));
    EXPECT_EQ(applyButton(w)->toolTip(), QStringLiteral("Save changes to clock 3"));
    EXPECT_EQ(captionBox(w)->text(), QStringLiteral("NEWFOUNDLAND"));
    EXPECT_EQ(w->pendingSetting().caption, QStringLiteral("NEWFOUNDLAND"));
    // The local zone panel belongs to the GMT clock only, so a world clock keeps it hidden.
    EXPECT_FALSE(localZonePanel(w)->isVisible());
    EXPECT_EQ(places(w),
              (QStringList{QStringLiteral("Newfoundland"), QStringLiteral("St JOHN'S")}));
    // Nothing is selected on open, so the caption passed to open stays in the box.
    EXPECT_TRUE(placesList(w)->selectedItems().isEmpty());
}

TEST_F(ZonesTest, StoredOffsetsAreShownAndForcedToHalfHours) {
    // Each case stores an offset in slot 2 and opens "E"; -0.5 shows hours "0" because zero
    // carries no sign, yet the pending value keeps -0.5.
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
        EXPECT_EQ(w->pendingSetting().offsetHours, c.pending) << c.stored;
        delete w;
    }
}

TEST_F(ZonesTest, GmtClockEditsTheLocalZoneAndStoresNoCaption) {
    // localToGmt holds the offset with its sign reversed, so -1 shows as "+1" and the later -5 is
    // stored as 5.
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = -1; });
    settings().updateLocalZone([&](LocalZone& v) { v.localDst = -1; });
    settings().updateWorldClock(0, [&](WorldClock& v) { v.caption = QStringLiteral("KEEP"); });
    ClockSettingsWindow* w = open("B", QStringLiteral("ignored"));
    expectShown(w, {"+1", "00", "+1"});
    // Opening the GMT clock sets the strip's usedBefore flag.
    EXPECT_TRUE(settings().strip().usedBefore);
    EXPECT_EQ(captionBox(w)->text(), QStringLiteral("GMT / UTC"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Settings for GMT / UTC Clock"));
    EXPECT_EQ(applyButton(w)->toolTip(), QStringLiteral("save settings for GMT/UTC clock"));
    EXPECT_EQ(placesList(w)->toolTip(),
              QStringLiteral("Examples only! Clicking has no effect when setting local zone."));
    EXPECT_TRUE(localZonePanel(w)->isVisible());
    EXPECT_EQ(mapHintLabel(w)->text(),
              QStringLiteral("USE THE SCROLL BAR TO FIND YOUR PRESENT "
                             "LOCATION ON THE MAP THEN CLICK ON THAT AREA."));

    // Applying unchanged values keeps the local zone and leaves slot 0's caption alone, though the
    // caption box shows "GMT / UTC".
    click(applyButton(w));
    EXPECT_EQ(settings().localZone().localToGmt, -1.0f);
    EXPECT_EQ(settings().localZone().localDst, -1);
    EXPECT_EQ(settings().worldClock(0).caption, QStringLiteral("KEEP"));

    // Now the local zone becomes GMT -5 without summer time; GMT follows it.
    click(dstHourDisplay(w));
    // Each left press lowers the hours by one, so six presses take +1 to -5; the DST press before
    // them turned +1 into 0.
    for (int i = 0; i < 6; ++i)
        click(hoursDisplay(w), Qt::LeftButton);
    expectShown(w, {"-5", "00", "0"});
    click(applyButton(w));
    EXPECT_EQ(settings().localZone().localToGmt, 5.0f);
    EXPECT_EQ(settings().localZone().localDst, 0);

    // The same window opened for a world clock drops the local zone's tool tip and panel.
    Requests().showClockSettings(QStringLiteral("D"), QStringLiteral("ROME"));
    EXPECT_EQ(placesList(w)->toolTip(),
              QStringLiteral("you can select a place from here for the clock caption."));
    EXPECT_FALSE(localZonePanel(w)->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Settings for Clock 4"));
}

TEST_F(ZonesTest, HourPressesWrapAndHalfHoursFollowTheOffsetsSign) {
    // 12 is the top of the hours range: a right press wraps it to -12, a left press wraps -12 back
    // to +12, and a middle press changes nothing.
    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 12; });
    ClockSettingsWindow* w = open("D");
    click(hoursDisplay(w), Qt::RightButton);
    expectShown(w, {"-12", "00", "0"});
    EXPECT_EQ(w->pendingSetting().offsetHours, -12.0f);
    click(hoursDisplay(w), Qt::LeftButton);
    expectShown(w, {"+12", "00", "0"});
    click(hoursDisplay(w), Qt::MiddleButton);
    expectShown(w, {"+12", "00", "0"});
    EXPECT_EQ(w->pendingSetting().offsetHours, 12.0f);

    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 0; });
    delete w;
    w = open("D");
    // Records are cleared after opening, so the sound check at the end counts only the clicks that
    // follow.
    clearRecords();
    click(minutesDisplay(w)); // "0" with "30" is half an hour east
    EXPECT_EQ(minutesDisplay(w)->text(), QStringLiteral("30"));
    EXPECT_EQ(w->pendingSetting().offsetHours, 0.5f);
    click(hoursDisplay(w), Qt::LeftButton); // -1 and 30: the half hour goes west too
    expectShown(w, {"-1", "30", "0"});
    EXPECT_EQ(w->pendingSetting().offsetHours, -1.5f);
    click(hoursDisplay(w), Qt::RightButton);
    expectShown(w, {"0", "30", "0"});
    EXPECT_EQ(w->pendingSetting().offsetHours, 0.5f);
    // From 0 with "30" a right press gives +1 with the half hour, 1.5.
    click(hoursDisplay(w), Qt::RightButton);
    EXPECT_EQ(w->pendingSetting().offsetHours, 1.5f);
    EXPECT_EQ(places(w), QStringList()); // no places at +1:30
    click(minutesDisplay(w));
    EXPECT_EQ(w->pendingSetting().offsetHours, 1.0f);
    // Back at a whole +1 the list fills again, 75 places starting with ALBANIA.
    EXPECT_EQ(places(w).size(), 75); // every click on the labels refreshes the list
    EXPECT_EQ(places(w).first(), QStringLiteral("ALBANIA"));
    const std::vector<QString> expected(5, sound("a.wav"));
    EXPECT_EQ(sounds(), expected); // two minute clicks, three hour clicks
}

// Unapplied hour and DST edits revert to the stored +2 and 0 when the window is reactivated, while
// typed caption text stays.
TEST_F(ZonesTest, ReactivationDiscardsUnappliedHoursButKeepsTheCaption) {
    settings().updateWorldClock(3, [&](WorldClock& v) { v.offsetHours = 2; });
    ClockSettingsWindow* w = open("F", QStringLiteral("CAIRO"));
    click(hoursDisplay(w), Qt::RightButton);
    click(hoursDisplay(w), Qt::RightButton);
    click(dstHourDisplay(w));
    captionBox(w)->setFocus();
    captionBox(w)->selectAll();
    QTest::keyClicks(captionBox(w), QStringLiteral("My place"));
    // Two right presses take +2 to +4, and one DST press turns 0 into +1.
    expectShown(w, {"+4", "00", "+1"});

    // Another window of the program (the help viewer) is active for a while.
    click(zoneHelpPicture(w));
    HelpWindow* help = LoadedWindow<HelpWindow>();
    ASSERT_TRUE(help && help->isVisible());
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    expectShown(w, {"+2", "00", "0"});
    EXPECT_EQ(w->pendingSetting().offsetHours, 2.0f);
    EXPECT_EQ(w->pendingSetting().dstHour, 0);
    EXPECT_EQ(captionBox(w)->text(), QStringLiteral("My place"));
    EXPECT_EQ(w->pendingSetting().caption, QStringLiteral("My place"));
}

TEST_F(ZonesTest, ApplyStoresOneClockSavesItAndRedrawsItOnTheStrip) {
    // A fixed time of 10:20 lets the strip's clock texts be checked exactly.
    setNow(2026, 12, 16, 10, 20, 0);
    Window<StripWindow>(); // the strip, as at start-up
    // Every slot gets offset 1, so the checks below can tell the edited slot 2 from the others.
    for (int i = 0; i < kWorldClockCount; ++i)
        settings().updateWorldClock(i, [](WorldClock& v) { v.offsetHours = 1; });
    settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = QStringLiteral("D"); });
    settings().updateWorldClock(2, [&](WorldClock& v) { v.caption = QStringLiteral("E"); });
    ClockSettingsWindow* w = open("E", QStringLiteral("E"));
    clearRecords();

    // The DST press turns 0 into 1, four right presses take +1 to +5, and the minutes press adds
    // the half hour, giving the 5.5 stored below.
    click(dstHourDisplay(w));
    for (int i = 0; i < 4; ++i)
        click(hoursDisplay(w), Qt::RightButton);
    click(minutesDisplay(w));
    captionBox(w)->setText(QStringLiteral("DELHI-ish"));
    click(applyButton(w));

    EXPECT_EQ(settings().worldClock(2).offsetHours, 5.5f);
    EXPECT_EQ(settings().worldClock(2).dstHour, 1);
    EXPECT_EQ(settings().worldClock(2).caption, QStringLiteral("DELHI-ish"));
    for (float o : {settings().worldClock(0).offsetHours, settings().worldClock(1).offsetHours,
                    settings().worldClock(3).offsetHours, settings().worldClock(4).offsetHours})
        EXPECT_EQ(o, 1.0f);
    EXPECT_EQ(settings().worldClock(1).caption, QStringLiteral("D"));
    // Apply asks the strip for a redraw tagged AppliedClock and plays b.wav, while label clicks
    // play a.wav.
    EXPECT_EQ(LoadedWindow<StripWindow>()->pendingFaceRedraw(), FaceRedraw::AppliedClock);
    EXPECT_EQ(sounds().back(), sound("b.wav"));
    EXPECT_EQ(applyButton(w)->toolTip(),
              QStringLiteral("settings saved - use the X button to close this window."));
    // Applied: from now on an edit is announced (one that changes nothing stored).
    click(dstHourDisplay(w));
    EXPECT_EQ(applyButton(w)->toolTip(), QStringLiteral("save new changes"));
    // A second DST press returns the display to +1, as the DST label alternates between 0 and +1
    // in these tests.
    click(dstHourDisplay(w));

    // The strip shows the caption at once and the new time at its next tick: GMT 10:20,
    // +5:30 and one summer hour make 16:50.
    StripWindow* strip = LoadedWindow<StripWindow>();
    EXPECT_EQ(test::Control<EventLabel>(strip, "ECap")->text(), QStringLiteral("DELHI-ish"));
    strip->tickClocks();
    EXPECT_EQ(test::Control<EventLabel>(strip, "ETime")->text(), QStringLiteral("16:50"));
    // Clock D, with offset 1 and left unedited, reads 11:20.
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
    // Each edit runs on a freshly opened and applied "G" window. The lambdas capture nothing, as
    // the plain function pointer act requires, so they reach the controls through the accessors
    // and QTest.
    const struct {
        const char* edit;
        void (*act)(ClockSettingsWindow*);
    } edits[] = {
        {"caption",
         [](ClockSettingsWindow* w) { QTest::keyClicks(captionBox(w), QStringLiteral("x")); }},
        {"hours",
         [](ClockSettingsWindow* w) { QTest::mouseClick(hoursDisplay(w), Qt::RightButton); }},
        {"minutes 00 to 30",
         [](ClockSettingsWindow* w) { QTest::mouseClick(minutesDisplay(w), Qt::LeftButton); }},
        {"DST hour",
         [](ClockSettingsWindow* w) { QTest::mouseClick(dstHourDisplay(w), Qt::LeftButton); }},
        {"place", [](ClockSettingsWindow* w) { placesList(w)->setCurrentRow(1); }},
    };
    for (const auto& e : edits) {
        ClockSettingsWindow* w = open("G");
        click(applyButton(w));
        ASSERT_EQ(applyButton(w)->toolTip(),
                  QStringLiteral("settings saved - use the X button to close this window."));
        e.act(w);
        EXPECT_EQ(applyButton(w)->toolTip(), QStringLiteral("save new changes")) << e.edit;
        delete w;
    }
}

TEST_F(ZonesTest, FailedSaveIsReportedNotClaimed) {
    // A folder where the settings file belongs cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    ClockSettingsWindow* w = open("C");
    click(hoursDisplay(w), Qt::RightButton);
    click(applyButton(w));
    // Apply reports the failed save with a single exclamation box.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].style, int(vbExclamation));
    EXPECT_EQ(settings().worldClock(0).offsetHours, 1.0f); // the clock does show the new zone
    EXPECT_NE(applyButton(w)->toolTip(),
              QStringLiteral("settings saved - use the X button to close this window."));
    // Nothing was applied: a further edit is not announced as new.
    click(hoursDisplay(w), Qt::RightButton);
    // The save failed, so the window never reached its applied state, and a new edit leaves the
    // first tool tip rather than "save new changes".
    EXPECT_EQ(applyButton(w)->toolTip(), QStringLiteral("Save changes to clock 3"));
}

TEST_F(ZonesTest, PlaceFromTheListBecomesTheCaption) {
    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 1; });
    ClockSettingsWindow* w = open("D", QStringLiteral("OLD"));
    const QList<QListWidgetItem*> cet =
        placesList(w)->findItems(QStringLiteral("CET / CEST"), Qt::MatchExactly);
    ASSERT_EQ(cet.size(), 1);
    placesList(w)->scrollToItem(cet[0]);
    // Scrolling the item into view and clicking the viewport at its centre sends a mouse click to
    // the CET / CEST row.
    QTest::mouseClick(placesList(w)->viewport(), Qt::LeftButton, {},
                      placesList(w)->visualItemRect(cet[0]).center());
    EXPECT_EQ(captionBox(w)->text(), QStringLiteral("CET / CEST"));
    EXPECT_EQ(sounds().back(), sound("a.wav"));
    click(applyButton(w));
    EXPECT_EQ(settings().worldClock(1).caption, QStringLiteral("CET / CEST"));

    // For the local zone the list is only an example: no sound, no stored caption.
    delete w;
    clearRecords();
    w = open("B");
    // Choosing a place on the local zone plays nothing, and Apply leaves slot 1's caption as set
    // above.
    placesList(w)->setCurrentRow(0);
    EXPECT_TRUE(sounds().empty());
    click(applyButton(w));
    EXPECT_EQ(settings().worldClock(1).caption, QStringLiteral("CET / CEST"));
}

TEST_F(ZonesTest, HelpPicturesAskForTheirTopics) {
    ClockSettingsWindow* w = open("C");
    HelpWindow* help = LoadedWindow<HelpWindow>();
    ASSERT_TRUE(help); // loading the window readied its topic without showing the viewer
    // The title box shows the topic readied at load, before any picture is clicked.
    EXPECT_EQ(test::Control<QLineEdit>(help, "HelpTitleTxt")->text(),
              QStringLiteral("DST Info File"));
    EXPECT_FALSE(help->isVisible());

    click(zoneHelpPicture(w));
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(test::Control<QLineEdit>(help, "HelpTitleTxt")->text(),
              QStringLiteral("Time Zone Settings"));
    click(dstHelpPicture(w));
    EXPECT_EQ(test::Control<QLineEdit>(help, "HelpTitleTxt")->text(),
              QStringLiteral("Daylight Saving Time (DST)"));
    // The viewer keeps the topic shown before the current one.
    EXPECT_EQ(help->previousTopic(), QStringLiteral("Time Zone Settings"));

    // With the window retargeted to the local zone, both pictures ask for the same topic.
    Requests().showClockSettings(QStringLiteral("B"), QString());
    for (EventLabel* picture : {zoneHelpPicture(w), dstHelpPicture(w)}) {
        click(picture);
        EXPECT_EQ(test::Control<QLineEdit>(help, "HelpTitleTxt")->text(),
                  QStringLiteral("Setting Your Own Time Zone"));
    }
}

} // namespace
} // namespace tiku
