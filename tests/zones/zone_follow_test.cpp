// Zones that keep themselves right: the generated places table, summer time across 2027's
// transitions for the local clock and a world clock, the first start, following stopped by
// hand or by the preference, the next change in the DST panel, and the web page at a change.
#include "core/clocks/place_zones.h"
#include "core/clocks/places.h"
#include "core/clocks/zone_follow.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_records.h"
#include "core/webclocks/control_panel.h"
#include "support/controls.h"
#include "ui/strip/preferences_window.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"
#include "zones_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>

namespace tiku {
namespace {

QDateTime utc(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}
// The wall clock of `zone` at an instant, as the local clock reads it.
QDateTime wall(const char* zone, const QDateTime& at) {
    return at.toTimeZone(QTimeZone(zone));
}

class ZoneFollowTest : public test::ZonesTest {
protected:
    void setSystem(const char* zone) { InstallSystemZone(QTimeZone(zone)); }
};

// ---- the places table ----

TEST_F(ZoneFollowTest, EveryPlaceZoneIsKnownAndCoverageIsAsGenerated) {
    QSet<QString> names;
    for (const PlaceEntry& e : PlacesTable())
        names.insert(QString::fromUtf16(e.name));
    EXPECT_EQ(names.size(), 486); // 490 entries, four names listed twice
    int following = 0;
    for (const QString& n : names)
        if (!ZoneIdForCaption(n).isEmpty()) ++following;
    EXPECT_EQ(following, 485);
    EXPECT_TRUE(ZoneIdForCaption("EET").isEmpty()); // listed at -5: no place to follow
    for (const PlaceZone& p : PlaceZones()) {
        EXPECT_TRUE(names.contains(QString::fromUtf16(p.name))) << p.zone;
        EXPECT_TRUE(QTimeZone(p.zone).isValid()) << p.zone;
    }
    for (const PlaceZone& p : CountryZones())
        EXPECT_TRUE(QTimeZone(p.zone).isValid()) << p.zone;
}

TEST_F(ZoneFollowTest, CaptionsNamePlacesCitiesAndCountries) {
    const struct {
        const char* caption;
        const char* zone;
    } cases[] = {
        {"TIRANA", "Europe/Tirane"},
        {"tirana ", "Europe/Tirane"},
        {"PST / PDT", "America/Los_Angeles"},
        {"HST", "Pacific/Honolulu"},
        {"LORD HOWE Is", "Australia/Lord_Howe"},
        {"Kathmandu", "Asia/Kathmandu"},
        {"buenos aires", "America/Argentina/Buenos_Aires"},
        {"Japan", "Asia/Tokyo"},
        {"WELCOME", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoneIdForCaption(QString::fromUtf8(c.caption)), QByteArray(c.zone)) << c.caption;
}

// A place whose zone's standard offset is not the one the places list gives it (the list is
// old, or the zone moved since) follows the zone. Which places those are depends on the tzdata
// installed, so the set is worked out here; only moves no tzdata will undo are named.
TEST_F(ZoneFollowTest, PlacesWhoseListedOffsetIsOldFollowTheirZone) {
    const QDateTime at = utc(2027, 1, 15, 12, 0);
    setSystem("Etc/UTC");
    QSet<QString> moved;
    for (const PlaceEntry& e : PlacesTable()) {
        const QString name = QString::fromUtf16(e.name);
        const QByteArray id = ZoneIdForCaption(name);
        if (id.isEmpty()) continue;
        const ZoneReading r = ReadZone(QTimeZone(id), at);
        SCOPED_TRACE(name.toStdString() + " " + id.toStdString());
        ASSERT_GE(r.offset, -12.0f);
        ASSERT_LE(r.offset, 14.0f);
        ASSERT_EQ(r.offset * 4, float(int(r.offset * 4))); // whole quarter hours
        if (r.offset == e.offset) continue;
        moved.insert(name);
        resetState();
        setNow(at);
        settings().updateWorldClock(0, [&](WorldClock& v) { v.caption = name; });
        settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = e.offset; });
        settings().updateWorldClock(0, [&](WorldClock& v) { v.dstHour = 0; });
        EXPECT_TRUE(FollowZones(settings()));
        EXPECT_EQ(settings().worldClock(0).offsetHours, r.offset);
        EXPECT_EQ(settings().worldClock(0).dstHour, r.dst);
    }
    for (const char* settled : {"INDIA", "SEYCHELLES", "RANGOON", "BURMA", "NEPAL (5:45)"})
        EXPECT_TRUE(moved.contains(QString::fromUtf8(settled))) << settled;
}

// ---- following across 2027's transitions ----

struct Transition {
    const char* zone;
    const char* caption; // a place of the list in that zone
    QDateTime at;
    ZoneReading before, after;
};

TEST_F(ZoneFollowTest, LocalAndWorldClocksFollow2027Transitions) {
    const Transition cases[] = {
        {"Europe/Berlin", "BERLIN", utc(2027, 3, 28, 1, 0), {1, 0}, {1, 1}},
        {"Europe/Berlin", "BERLIN", utc(2027, 10, 31, 1, 0), {1, 1}, {1, 0}},
        {"America/New_York", "NEW YORK", utc(2027, 3, 14, 7, 0), {-5, 0}, {-5, 1}},
        {"America/New_York", "NEW YORK", utc(2027, 11, 7, 6, 0), {-5, 1}, {-5, 0}},
        // Southern hemisphere: summer time ends in April and begins in October.
        {"Australia/Sydney", "SYDNEY", utc(2027, 4, 3, 16, 0), {10, 1}, {10, 0}},
        {"Australia/Sydney", "SYDNEY", utc(2027, 10, 2, 16, 0), {10, 0}, {10, 1}},
        // Half an hour of summer time: the offset carries it, the DST hour stays 0.
        {"Australia/Lord_Howe", "LORD HOWE Is", utc(2027, 4, 3, 15, 0), {11, 0}, {10.5f, 0}},
        {"Australia/Lord_Howe", "LORD HOWE Is", utc(2027, 10, 2, 15, 30), {10.5f, 0}, {11, 0}},
    };
    for (const Transition& t : cases) {
        SCOPED_TRACE(std::string(t.zone) + " " + t.at.toString(Qt::ISODate).toStdString());
        resetState();
        setSystem(t.zone);
        settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = 0.0f - t.before.offset; });
        settings().updateLocalZone([&](LocalZone& v) { v.localDst = qint16(-t.before.dst); });
        settings().updateWorldClock(
            2, [&](WorldClock& v) { v.caption = QString::fromUtf8(t.caption); });
        settings().updateWorldClock(2, [&](WorldClock& v) { v.offsetHours = t.before.offset; });
        settings().updateWorldClock(2, [&](WorldClock& v) { v.dstHour = t.before.dst; });
        setNow(wall(t.zone, t.at.addSecs(-60)));
        EXPECT_FALSE(FollowZones(settings())); // already right a minute before
        EXPECT_EQ(settings().worldClock(2).offsetHours, t.before.offset);
        EXPECT_EQ(settings().worldClock(2).dstHour, t.before.dst);
        EXPECT_EQ(FollowedZone(settings(), "B"), QByteArray(t.zone));
        EXPECT_EQ(FollowedZone(settings(), "E"), QByteArray(t.zone));

        setNow(wall(t.zone, t.at.addSecs(-1)));
        EXPECT_FALSE(FollowZones(settings()));
        setNow(wall(t.zone, t.at));
        EXPECT_TRUE(FollowZones(settings())); // at the transition's minute
        EXPECT_EQ(settings().worldClock(2).offsetHours, t.after.offset);
        EXPECT_EQ(settings().worldClock(2).dstHour, t.after.dst);
        EXPECT_EQ(settings().localZone().localToGmt, -t.after.offset);
        EXPECT_EQ(settings().localZone().localDst, -t.after.dst);
        EXPECT_FALSE(FollowZones(settings()));
    }
}

// The follower the clocks call at each minute rests between changes, and still follows at the
// change and after a clock set back across one.
TEST_F(ZoneFollowTest, FollowerRestsBetweenChangesAndFollowsEachOne) {
    setSystem("Europe/Berlin");
    settings().updateWorldClock(2, [](WorldClock& v) { v.caption = "SYDNEY"; });
    const QDateTime change = utc(2027, 4, 3, 16, 0); // Sydney's summer time ends
    ZoneFollower follower(settings());
    auto at = [&](const QDateTime& instant) {
        setNow(wall("Europe/Berlin", instant));
        return follower();
    };
    EXPECT_TRUE(at(change.addDays(-2))); // the first call sets the zones
    EXPECT_EQ(settings().worldClock(2).dstHour, 1);
    EXPECT_FALSE(at(change.addSecs(-60)));
    EXPECT_TRUE(at(change));
    EXPECT_EQ(settings().worldClock(2).dstHour, 0);
    EXPECT_FALSE(at(change.addDays(1)));
    EXPECT_TRUE(at(change.addSecs(-3600))) << "the clock set back across the change";
    EXPECT_EQ(settings().worldClock(2).dstHour, 1);
    EXPECT_TRUE(at(change.addSecs(60)));
    EXPECT_EQ(settings().worldClock(2).dstHour, 0);
}

TEST_F(ZoneFollowTest, ZonesWithoutSummerTimeStayPut) {
    const struct {
        const char* zone;
        const char* caption;
        float offset;
    } cases[] = {
        {"America/Sao_Paulo", "RIO de JANEIRO", -3}, // summer time ended in 2019
        {"Asia/Kolkata", "BOMBAY", 5.5f},
        {"Asia/Kathmandu", "NEPAL (5:45)", 5.75f}, // the list's 5:30 is made right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        resetState();
        setSystem(c.zone);
        settings().updateWorldClock(
            1, [&](WorldClock& v) { v.caption = QString::fromUtf8(c.caption); });
        settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = -c.offset; });
        settings().updateWorldClock(
            1, [&](WorldClock& v) { v.offsetHours = c.offset == 5.75f ? 5.5f : c.offset; });
        for (const QDateTime& at : {utc(2027, 1, 15, 12, 0), utc(2027, 7, 15, 12, 0)}) {
            setNow(wall(c.zone, at));
            FollowZones(settings());
            EXPECT_EQ(settings().worldClock(1).offsetHours, c.offset);
            EXPECT_EQ(settings().worldClock(1).dstHour, 0);
            EXPECT_EQ(settings().localZone().localToGmt, -c.offset);
            EXPECT_EQ(settings().localZone().localDst, 0);
        }
        EXPECT_FALSE(NextZoneChange(QTimeZone(c.zone), utc(2027, 1, 1, 0, 0)).valid);
        EXPECT_EQ(NextChangeText(c.zone, utc(2027, 1, 1, 0, 0)),
                  QString::fromUtf8(c.zone) + ": no change of the clocks is ahead.");
    }
}

TEST_F(ZoneFollowTest, NextChangeTellsWhenAndWhichWay) {
    EXPECT_EQ(NextChangeText("Europe/Berlin", utc(2027, 1, 10, 0, 0)),
              "Europe/Berlin: next change 2027-03-28 01:00 UTC, 2027-03-28 02:00 local time: the "
              "clocks go forward 1 hour, to 03:00.");
    EXPECT_EQ(NextChangeText("America/New_York", utc(2027, 6, 1, 0, 0)),
              "America/New_York: next change 2027-11-07 06:00 UTC, 2027-11-07 02:00 local time: "
              "the clocks go back 1 hour, to 01:00.");
    EXPECT_EQ(NextChangeText("Australia/Lord_Howe", utc(2027, 1, 10, 0, 0)),
              "Australia/Lord_Howe: next change 2027-04-03 15:00 UTC, 2027-04-04 02:00 local "
              "time: the clocks go back 30 minutes, to 01:30.");
}

// ---- the first start ----

TEST_F(ZoneFollowTest, FirstStartTakesTheSystemZoneAndAnExistingFileIsKept) {
    const struct {
        const char* zone;
        QDateTime at;
        float localToGmt;
        qint16 localDst;
    } cases[] = {
        {"Europe/Berlin", utc(2027, 1, 15, 12, 0), -1, 0},
        {"Europe/Berlin", utc(2027, 7, 15, 12, 0), -1, -1},
        {"America/New_York", utc(2027, 7, 15, 12, 0), 5, -1},
        {"Australia/Sydney", utc(2027, 1, 15, 12, 0), -10, -1},
        {"Asia/Kolkata", utc(2027, 7, 15, 12, 0), -5.5f, 0},
        {"UTC", utc(2027, 7, 15, 12, 0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        resetState();
        setSystem(c.zone);
        setNow(wall(c.zone, c.at));
        StartZoneFollowing(settings(), true);
        EXPECT_EQ(settings().localZone().localToGmt, c.localToGmt);
        EXPECT_EQ(settings().localZone().localDst, c.localDst);
    }
    // A settings file that exists keeps its zone, and a zone unlike the system's is the user's.
    resetState();
    QFile::remove(FollowFilePath(settings()));
    setSystem("Europe/Berlin");
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = 3; });
    StartZoneFollowing(settings(), false);
    EXPECT_EQ(settings().localZone().localToGmt, 3);
    EXPECT_TRUE(settings().zoneFollowing().localZoneByHand);
    EXPECT_FALSE(FollowZones(settings()));
    EXPECT_EQ(settings().localZone().localToGmt, 3);
}

// The real system zone, as the TZ variable names it: the program's own path, without the seam.
TEST_F(ZoneFollowTest, FirstStartUnderTzValues) {
    const QByteArray saved = qgetenv("TZ");
    InstallSystemZone(QTimeZone());
    const struct {
        const char* tz;
        float localToGmt;
        qint16 localDst;
    } cases[] = {
        {"Europe/Berlin", -1, -1},
        {"America/New_York", 5, -1},
        {"Australia/Sydney", -10, 0},
        {"Asia/Kolkata", -5.5f, 0},
        {"UTC", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        qputenv("TZ", c.tz);
        tzset();
        resetState();
        setNow(QDateTime(QDate(2027, 7, 15), QTime(12, 0))); // a local reading, as the clock gives
        StartZoneFollowing(settings(), true);
        EXPECT_EQ(settings().localZone().localToGmt, c.localToGmt);
        EXPECT_EQ(settings().localZone().localDst, c.localDst);
    }
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

// ---- the strip and the settings file ----

// Berlin 25 s before summer time began: afterwards the GMT/UTC clock and the world clocks
// still agree with the local clock, and the settings file holds the new DST hour.
TEST_F(ZoneFollowTest, StripFollowsSummerTimeAtItsMinuteAndSaves) {
    setSystem("Europe/Berlin");
    const QDateTime change = utc(2027, 3, 28, 1, 0);
    setNow(wall("Europe/Berlin", change.addSecs(-25)));
    StripWindow* strip =
        Window<StripWindow>(); // a first start: the local zone comes from the system
    EXPECT_EQ(settings().localZone().localToGmt, -1);
    EXPECT_EQ(settings().localZone().localDst, 0);
    settings().updateWorldClock(0, [&](WorldClock& v) { v.caption = "SYDNEY"; });
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 10; });
    settings().updateWorldClock(
        0, [&](WorldClock& v) { v.dstHour = 0; }); // wrong in March: the first tick puts it right
    strip->tickClocks();
    EXPECT_EQ(settings().worldClock(0).dstHour, 1);
    EXPECT_EQ(test::Control<EventLabel>(strip, "CTime")->text(), "11:59");
    for (int s = -24; s <= 0; ++s) {
        setNow(wall("Europe/Berlin", change.addSecs(s)));
        strip->tickClocks();
    }
    EXPECT_EQ(test::Control<EventLabel>(strip, "LocTime")->text(), "03:00");
    EXPECT_EQ(test::Control<EventLabel>(strip, "GMTtime")->text(), "01:00");
    EXPECT_EQ(test::Control<EventLabel>(strip, "CTime")->text(), "12:00");
    EXPECT_EQ(settings().localZone().localDst, -1);
    const QByteArray file = readFile(settingsPath());
    ASSERT_EQ(file.size(), kSettingsFileSize);
    EXPECT_EQ(quint8(file[17 * 14]), 0xFF); // record 15, localDst = -1
    EXPECT_EQ(quint8(file[17 * 14 + 1]), 0xFF);
}

// The page written in the change's own minute already shows the new zone (each write reads
// the labels of the minute before and names its pictures one minute on).
TEST_F(ZoneFollowTest, WebPageChangesAtTheTransitionMinute) {
    QLocale::setDefault(QLocale::c());
    setSystem("Europe/Berlin");
    const QDateTime change = utc(2027, 10, 31, 1, 0); // 03:00 summer time becomes 02:00
    setNow(wall("Europe/Berlin", change.addSecs(-70)));
    StripWindow* strip = Window<StripWindow>();
    ControlPanel* panel = Window<ControlPanel>();
    QTemporaryDir site;
    settings().updatePage([&](PageSetup& p) {
        p.folder = site.path() + "/";
        p.fileName = "index.html";
        p.imagePath = "/c/";
        p.imageBase = "T";
        p.imageExt = ".gif";
    });
    settings().updateWorldClock(0, [&](WorldClock& v) {
        v.caption = "NEW YORK";
    }); // its own summer time lasts a week longer
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = -5; });
    settings().updateWorldClock(0, [&](WorldClock& v) { v.dstHour = 1; });
    settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = "BERLIN"; });
    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 1; });
    settings().updateWorldClock(1, [&](WorldClock& v) { v.dstHour = 1; });
    const QString page = site.filePath("index.html");
    writeFile(page, "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n</BODY></HTML>");
    panel->showPagePath(page);
    strip->tickClocks();
    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);

    QByteArray lastSummerMinute, firstWinterMinute, nextMinute;
    for (int s = -69; s <= 60; ++s) {
        setNow(wall("Europe/Berlin", change.addSecs(s)));
        strip->tickClocks();
        if (s == -1) lastSummerMinute = readFile(page);
        if (s == 0) firstWinterMinute = readFile(page);
        if (s == 60) nextMinute = readFile(page);
    }
    EXPECT_TRUE(lastSummerMinute.contains("/c/T0259.gif")) << lastSummerMinute.constData();
    EXPECT_TRUE(lastSummerMinute.contains("/c/T0859.gif")); // New York 20:59
    // Berlin 01:59 (a minute's picture stops at 59), not 02:59 of the old summer time.
    EXPECT_TRUE(firstWinterMinute.contains("/c/T0159.gif")) << firstWinterMinute.constData();
    EXPECT_FALSE(firstWinterMinute.contains("/c/T0259.gif"));
    EXPECT_TRUE(nextMinute.contains("/c/T0201.gif"));
    EXPECT_TRUE(nextMinute.contains("/c/T0901.gif")); // New York 21:00, unchanged
    EXPECT_EQ(settings().worldClock(1).dstHour, 0);
    EXPECT_EQ(settings().worldClock(0).dstHour, 1);
}

// ---- following stopped ----

TEST_F(ZoneFollowTest, DstSetByHandStopsFollowingUntilTheCaptionChanges) {
    setNow(wall("Europe/Tirane", utc(2027, 1, 15, 12, 0)));
    settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = "TIRANA"; });
    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 1; });
    ClockSettingsWindow* w = open("D", "TIRANA");
    EXPECT_EQ(followLabel(w)->text(), "follows Europe/Tirane");
    click(dstHourDisplay(w)); // summer time by hand in January
    EXPECT_EQ(followLabel(w)->text(), "set by hand");
    click(applyButton(w));
    EXPECT_EQ(settings().worldClock(1).dstHour, 1);
    EXPECT_FALSE(FollowZones(settings()));
    EXPECT_EQ(settings().worldClock(1).dstHour, 1);
    EXPECT_TRUE(FollowedZone(settings(), "D").isEmpty());
    EXPECT_TRUE(readFile(FollowFilePath(settings())).contains("\nD=TIRANA\n"));
    EXPECT_EQ(readFile(settingsPath()).size(), kSettingsFileSize);

    // Kept across a restart of the program: the state beside the settings file.
    settings().setZoneFollowing({});
    ASSERT_TRUE(LoadFollowState(settings()));
    EXPECT_EQ(settings().zoneFollowing().byHandCaption[1], "TIRANA");

    // A new caption naming a place: following again, and the place's zone applies at once.
    captionBox(w)->setText("PARIS");
    EXPECT_EQ(followLabel(w)->text(), "follows Europe/Paris");
    click(applyButton(w));
    EXPECT_EQ(settings().worldClock(1).caption, "PARIS");
    EXPECT_EQ(settings().worldClock(1).dstHour, 0);
    EXPECT_EQ(dstHourDisplay(w)->text(), "0");
    EXPECT_EQ(FollowedZone(settings(), "D"), "Europe/Paris");
    EXPECT_FALSE(readFile(FollowFilePath(settings())).contains("D="));

    // A place whose standard offset moved: the zone's offset replaces the list's.
    captionBox(w)->setText("W.SAMOA");
    click(applyButton(w));
    EXPECT_EQ(settings().worldClock(1).offsetHours, 13);
    EXPECT_EQ(hoursDisplay(w)->text(), "+13");
}

TEST_F(ZoneFollowTest, LocalZoneSetByHandAndThePreference) {
    setSystem("Europe/Berlin");
    setNow(wall("Europe/Berlin", utc(2027, 7, 15, 12, 0)));
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = -1; });
    settings().updateLocalZone([&](LocalZone& v) { v.localDst = -1; });
    ClockSettingsWindow* w = open("B");
    EXPECT_EQ(followLabel(w)->text(), "follows Europe/Berlin");
    click(dstHourDisplay(w));
    click(applyButton(w));
    EXPECT_TRUE(settings().zoneFollowing().localZoneByHand);
    EXPECT_FALSE(FollowZones(settings()));
    EXPECT_EQ(settings().localZone().localDst, 0);
    click(dstHourDisplay(w)); // back to what the system says: following again
    click(applyButton(w));
    EXPECT_FALSE(settings().zoneFollowing().localZoneByHand);
    EXPECT_EQ(followLabel(w)->text(), "follows Europe/Berlin");
    w->close();

    // The preference turns all following off, and is kept beside the settings file.
    PreferencesWindow* p = Window<PreferencesWindow>();
    p->show();
    EXPECT_TRUE(test::Control<QCheckBox>(p, "ZoneFollowChk")->isChecked());
    click(test::Control<QCheckBox>(p, "ZoneFollowChk"));
    EXPECT_FALSE(settings().zoneFollowing().follow);
    EXPECT_TRUE(readFile(FollowFilePath(settings())).contains("following=off"));
    settings().updateLocalZone([&](LocalZone& v) { v.localDst = 0; });
    settings().updateWorldClock(0, [&](WorldClock& v) { v.caption = "SYDNEY"; });
    EXPECT_FALSE(FollowZones(settings()));
    EXPECT_EQ(settings().localZone().localDst, 0);
    EXPECT_EQ(FollowText(settings(), "C", "SYDNEY", false), "set by hand");
}

TEST_F(ZoneFollowTest, DstPanelShowsTheNextChangeOfAFollowingClock) {
    setNow(wall("Australia/Sydney", utc(2027, 5, 1, 0, 0)));
    settings().updateWorldClock(2, [&](WorldClock& v) { v.caption = "SYDNEY"; });
    settings().updateWorldClock(2, [&](WorldClock& v) { v.offsetHours = 10; });
    ClockSettingsWindow* w = open("E", "SYDNEY");
    click(dstInfoButton(w));
    EXPECT_EQ(nextChangeLabel(w)->text(),
              "Australia/Sydney: next change 2027-10-02 16:00 UTC, 2027-10-03 02:00 local time: "
              "the clocks go forward 1 hour, to 03:00.");
    w->close(); // back to the settings view
    captionBox(w)->setText("MY HOME");
    click(applyButton(w));
    click(dstInfoButton(w));
    EXPECT_EQ(nextChangeLabel(w)->text(), "");
}

} // namespace
} // namespace tiku
