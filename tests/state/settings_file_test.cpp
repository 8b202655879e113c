// The settings file pinned byte for byte, and what bad files and failed saves do.
#include "core/settings/settings_file.h"
#include "core/settings/settings_records.h"
#include "support/fixtures.h"

#include <QFile>

namespace tiku::test {
namespace {

// Records are numbered from 1, so record 1 starts at byte 0 and record n starts n-1 record lengths
// in; every byte check and every poke below goes through this offset.
constexpr int rec(int n) {
    return kSettingsRecordLength * (n - 1);
}

// QByteArray::mid returns fewer bytes when the file is shorter, so a file that is too short fails
// the comparison rather than reading past its end.
QByteArray bytesAt(const QByteArray& file, int record, int count) {
    return file.mid(rec(record), count);
}

class SettingsFile : public TikuTest {
protected:
    // EXPECT rather than ASSERT: a failed save is reported, but the test still goes on comparing
    // whatever file is on disk.
    QByteArray saveAndRead() {
        const FileResult r = SaveSettings(settings());
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return readFile(settingsPath());
    }
};

// The three values set before the load must all come back zero or empty: loading a missing file
// creates it with no bytes and decodes nothing but zeroes.
TEST_F(SettingsFile, NewFileIsCreatedEmptyAndReadsAsZeroes) {
    settings().updateStrip([&](StripSetup& v) { v.height = 1234; });
    settings().updateWorldClock(0, [&](WorldClock& v) { v.caption = QStringLiteral("x"); });
    settings().updateTimeSync([](TimeSyncSetup& t) { t.autoTime = QStringLiteral("05:45"); });
    LoadSettings(settings());
    EXPECT_TRUE(QFile::exists(settingsPath()));
    EXPECT_EQ(readFile(settingsPath()).size(), 0);
    EXPECT_EQ(settings().strip().height, 0);
    EXPECT_TRUE(settings().worldClock(0).caption.isEmpty());
    EXPECT_FALSE(settings().timeSync().autoTime.has_value());
}

// A fresh load followed by a save writes the complete file: the banner, reserved records left as
// zeroes, and empty values.
TEST_F(SettingsFile, FirstSaveWritesBannerReservedRecordsAndZeroes) {
    LoadSettings(settings());
    const QByteArray f = saveAndRead();
    // This is the same size the faults test pins for a saved file.
    ASSERT_EQ(f.size(), 969);
    // A string record starts with a 16-bit little-endian length, here 15, followed by that many
    // characters: 2 + 15 = 17 bytes.
    EXPECT_EQ(bytesAt(f, 1, 2), QByteArray("\x0f\x00", 2));
    EXPECT_EQ(bytesAt(f, 1, 17).mid(2), QByteArray("TIKU Pagelume 1"));
    EXPECT_EQ(bytesAt(f, 11, 4), QByteArray(4, '\0'));
    // An empty Variant is a zero kind with nothing after it.
    EXPECT_EQ(bytesAt(f, 39, 2), QByteArray(2, '\0')); // empty Variant
    EXPECT_EQ(bytesAt(f, 43, 2), QByteArray(2, '\0'));
    EXPECT_EQ(bytesAt(f, 30, 2), QByteArray(2, '\0')); // AutoTime empty
}

// Each value below is checked against the raw bytes of its record, and all numbers are stored
// little-endian.
TEST_F(SettingsFile, ValuesHaveTheirExactEncoding) {
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = -5.5f; });
    settings().updateTimeSync([](TimeSyncSetup& t) { t.autoTime = QStringLiteral("07:30"); });
    settings().updateStrip([&](StripSetup& v) { v.top = -300; });
    settings().updateStrip([&](StripSetup& v) { v.height = 2290; });
    settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = QStringLiteral("Zürich"); });
    settings().updateDaylightMap([&](DaylightMapSetup& v) { v.backColour = 0x00C0FFEE; });
    const QByteArray f = saveAndRead();
    // -5.5f as an IEEE single is 0xC0B00000, which is stored low byte first as 00 00 B0 C0.
    EXPECT_EQ(bytesAt(f, 4, 4), QByteArray("\x00\x00\xB0\xC0", 4));
    // A string Variant: the kind 8, then the length 5, then the five characters.
    EXPECT_EQ(bytesAt(f, 30, 9), QByteArray("\x08\x00\x05\x00"
                                            "07:30",
                                            9));
    // -300 as a 32-bit two's complement is 0xFFFFFED4, which is stored as D4 FE FF FF.
    EXPECT_EQ(bytesAt(f, 17, 4), QByteArray("\xD4\xFE\xFF\xFF", 4));
    // 2290 is 0x08F2, a 16-bit record stored as F2 08.
    EXPECT_EQ(bytesAt(f, 2, 2), QByteArray("\xF2\x08", 2));
    // Six characters, with ü written as the single Windows-1252 byte 0xFC rather than two UTF-8
    // bytes.
    EXPECT_EQ(bytesAt(f, 7, 8), QByteArray("\x06\x00Z\xFCrich", 8)); // Windows-1252 ü
    EXPECT_EQ(bytesAt(f, 42, 4), QByteArray("\xEE\xFF\xC0\x00", 4));
}

// Every section is set to values other than its start, saved, cleared in memory, loaded again and
// compared, and the reloaded state must save to identical bytes.
TEST_F(SettingsFile, EveryPersistedValueSurvivesSaveAndLoad) {
    Settings& s = settings();
    s.updateStrip([](StripSetup& v) {
        v.height = 2275, v.width = 7625, v.top = 4500, v.left = -15;
        v.captionColour = 1, v.analogHidden = true, v.secondHandsShown = true;
        v.calendarShown = true, v.usedBefore = true, v.redBackground = true;
    });
    s.setLocalZone({-5.5f, -1, QStringLiteral("HOME")});
    const WorldClock clocks[] = {{QStringLiteral("WELCOME"), 5.75f, 1},
                                 {QStringLiteral("Tokyo"), 9, 0},
                                 {QStringLiteral("E"), -3.5f, 1},
                                 {QStringLiteral("F"), 12, 1},
                                 {QStringLiteral("G"), -12, 1}};
    for (int i = 0; i < kWorldClockCount; ++i)
        s.setWorldClock(i, clocks[i]);
    s.setDaylightMap({100, 200, 0xFF});
    s.updatePage([](PageSetup& p) {
        p.drive = QStringLiteral("/"), p.folder = QStringLiteral("/srv/www/htdocs/");
        p.fileName = QStringLiteral("index.html"), p.imagePath = QStringLiteral("/clocks/");
        p.imageBase = QStringLiteral("TKG3"), p.imageExt = QStringLiteral(".gif");
    });
    s.updateUpload([](UploadSetup& u) {
        u.server = QStringLiteral("ftp.example.org"), u.user = QStringLiteral("me");
        u.folder = QStringLiteral("www/"), u.port = 21;
    });
    s.updateTimeSync([](TimeSyncSetup& t) {
        t.updateServerNo = 2, t.timeServerNo = 44, t.autoTime = QStringLiteral("23:59");
        t.autoEnabled = true, t.autoGetNews = true;
    });
    s.setConnection(
        {InternetConnection::Access::NamedProxy, QStringLiteral("www.proxy.example.org:8080")});
    ASSERT_TRUE(SaveSettings(settings()).ok);
    const QByteArray before = readFile(settingsPath());
    const StripSetup strip = s.strip();
    const PageSetup page = s.page();
    const UploadSetup upload = s.upload();
    const TimeSyncSetup timeSync = s.timeSync();
    const InternetConnection connection = s.connection();
    // The assertion after the reset proves the memory was really cleared, so the equalities below
    // can only come from the file.
    resetState();
    ASSERT_EQ(s.page(), PageSetup());
    LoadSettings(s);
    EXPECT_EQ(s.strip(), strip);
    EXPECT_EQ(s.localZone(), (LocalZone{-5.5f, -1, QStringLiteral("HOME")}));
    for (int i = 0; i < kWorldClockCount; ++i)
        EXPECT_EQ(s.worldClock(i), clocks[i]) << i;
    EXPECT_EQ(s.daylightMap(), (DaylightMapSetup{100, 200, 0xFF}));
    EXPECT_EQ(s.page(), page);
    EXPECT_EQ(s.upload(), upload);
    EXPECT_EQ(s.timeSync(), timeSync);
    EXPECT_EQ(s.connection(), connection);
    EXPECT_TRUE(s.timeSync().autoEnabled.isOn());
    // The switches and the access are written as the program numbers them.
    EXPECT_EQ(bytesAt(before, 31, 2), QByteArray("\xFF\xFF", 2));
    // Record 33 holds NamedProxy as the number 2.
    EXPECT_EQ(bytesAt(before, 33, 2), QByteArray("\x02\x00", 2));
    // And what is read back writes the very same bytes.
    EXPECT_EQ(saveAndRead(), before);
}

// Each flag is tried with four values in its low byte, both when read and when written back.
TEST_F(SettingsFile, FlagsReadZeroAsFalseAnyOtherValueAsTrueAndWriteTrueAsMinusOne) {
    // Records 19 (analogue faces hidden), 28 (second hands), 37, 38 and 48.
    const struct {
        int record;
        bool StripSetup::*flag;
    } flags[] = {{19, &StripSetup::analogHidden},
                 {28, &StripSetup::secondHandsShown},
                 {37, &StripSetup::calendarShown},
                 {38, &StripSetup::usedBefore},
                 {48, &StripSetup::redBackground}};
    for (const auto& f : flags) {
        for (const quint8 low : {0x00, 0x01, 0xFF, 0x7F}) {
            QByteArray file(kSettingsFileSize, '\0');
            // Only the low byte is set and the high byte stays zero, so 0x01 is the 16-bit value 1
            // and 0xFF is 255, not -1; both must still read as true.
            file[rec(f.record)] = char(low);
            settings().decode(file);
            EXPECT_EQ(settings().strip().*f.flag, low != 0) << f.record << " " << int(low);
            QByteArray written;
            ASSERT_TRUE(settings().encode(&written).ok);
            EXPECT_EQ(bytesAt(written, f.record, 2),
                      low ? QByteArray("\xFF\xFF", 2) : QByteArray(2, '\0'))
                << f.record;
        }
    }
}

// Every 16-bit pattern in these records must survive a decode and an encode unchanged, even where
// the program would read it as off or as unknown.
TEST_F(SettingsFile, IntegerRecordsKeepEveryNumberTheyHold) {
    // The scheduler's switches are on at -1 only, the connection knows three choices, and a port
    // above 32767 keeps its bit pattern; whatever number a file holds is written back as read.
    const int records[] = {21, 31, 32, 33, 36, 57};
    for (const int record : records) {
        for (const quint16 number : {0x0000, 0x0001, 0xFFFF, 0x0002, 0x0007, 0x7FFF, 0x8000}) {
            QByteArray file(kSettingsFileSize, '\0');
            // The number is stored low byte first: 0x8000 leaves a zero low byte and 0x80 in the
            // high byte.
            file[rec(record)] = char(number & 0xFF);
            file[rec(record) + 1] = char(number >> 8);
            settings().decode(file);
            QByteArray written;
            ASSERT_TRUE(settings().encode(&written).ok);
            EXPECT_EQ(bytesAt(written, record, 2), bytesAt(file, record, 2))
                << record << " " << number;
        }
    }
    QByteArray file(kSettingsFileSize, '\0');
    // Only -1 counts as on, so 1 must read as off even though it is kept when written back.
    file[rec(31)] = 1;                              // AutoEnabled 1: not the -1 of "on"
    file[rec(32)] = file[rec(32) + 1] = char(0xFF); // AutoGetNews -1
    file[rec(33)] = 7;                              // NetAccess beyond the three
    // Only the high byte is set, giving 0x8000, which must read as port 32768 rather than as a
    // negative number.
    file[rec(57) + 1] = char(0x80);                 // FtpPort 32768
    settings().decode(file);
    EXPECT_FALSE(settings().timeSync().autoEnabled.isOn());
    EXPECT_TRUE(settings().timeSync().autoGetNews.isOn());
    // An access number outside the known choices reads as SystemDefault through knownAccess, while
    // the raw 7 was kept by the loop above.
    EXPECT_EQ(settings().connection().knownAccess(), InternetConnection::Access::SystemDefault);
    EXPECT_EQ(settings().upload().port, 32768);
    // Every valid port survives its 16-bit record.
    for (const int port : {1, 21, 32767, 32768, 65535}) {
        settings().updateUpload([port](UploadSetup& u) { u.port = quint16(port); });
        QByteArray saved;
        ASSERT_TRUE(settings().encode(&saved).ok);
        // The reset between encode and decode makes sure the port that is checked came out of the
        // saved bytes.
        settings().reset();
        settings().decode(saved);
        EXPECT_EQ(settings().upload().port, port);
    }
    // Switched by the program, a switch is written as -1 or 0 again.
    settings().updateTimeSync([](TimeSyncSetup& t) { t.autoEnabled = true; });
    QByteArray written;
    ASSERT_TRUE(settings().encode(&written).ok);
    EXPECT_EQ(bytesAt(written, 31, 2), QByteArray("\xFF\xFF", 2));
    settings().updateTimeSync([](TimeSyncSetup& t) { t.autoEnabled = false; });
    ASSERT_TRUE(settings().encode(&written).ok);
    EXPECT_EQ(bytesAt(written, 31, 2), QByteArray(2, '\0'));
}

// Only kind 8 is read as a string. Another kind (here 3) reads as no string and is written back as
// an empty Variant, and a zero-length string keeps its kind 8.
TEST_F(SettingsFile, AutoTimeKeepsItsVariantKind) {
    // Read as: no string, no string, a string of no characters, a string.
    const struct {
        QByteArray record, written;
        std::optional<QString> read;
    } cases[] = {
        {QByteArray(4, '\0'), QByteArray(4, '\0'), std::nullopt},
        {QByteArray("\x03\x00\x05\x00", 4), QByteArray(4, '\0'), std::nullopt}, // no string kind
        {QByteArray("\x08\x00\x00\x00", 4), QByteArray("\x08\x00\x00\x00", 4), QString()},
        {QByteArray("\x08\x00\x05\x00"
                    "05:45",
                    9),
         QByteArray("\x08\x00\x05\x00"
                    "05:45",
                    9),
         QStringLiteral("05:45")},
    };
    for (const auto& c : cases) {
        QByteArray file(kSettingsFileSize, '\0');
        // replace overwrites only the first bytes of record 30, so the file keeps its full size.
        file.replace(rec(30), c.record.size(), c.record);
        settings().decode(file);
        EXPECT_EQ(settings().timeSync().autoTime, c.read) << c.record.toHex().toStdString();
        QByteArray written;
        ASSERT_TRUE(settings().encode(&written).ok);
        // Only as many bytes as the expected record are compared, so for kind 3 this checks that
        // the four header bytes were zeroed.
        EXPECT_EQ(bytesAt(written, 30, int(c.written.size())), c.written)
            << c.record.toHex().toStdString();
    }
}

// Each update announces its section only when the value really changes, and does so once per call.
TEST_F(SettingsFile, ChangesAreAnnouncedOnceBySectionAndOnlyWhenTheyDiffer) {
    QList<SettingsSection> seen;
    QObject::connect(&settings(), &Settings::changed,
                     [&](SettingsSection section) { seen.append(section); });
    settings().updateStrip([](StripSetup& s) { s.width = 5495; });
    // The width is already 5495 here, so this call must emit nothing.
    settings().updateStrip([](StripSetup& s) { s.width = 5495; }); // the same again: silent
    settings().updateWorldClock(3, [](WorldClock& c) { c.dstHour = 1; });
    settings().updateZoneFollowing([](ZoneFollowing& f) { f.follow = false; });
    settings().updatePage([](PageSetup& p) { p.fileName = QStringLiteral("index.html"); });
    settings().updateUpload([](UploadSetup& u) { u.port = 21; });
    settings().updateTimeSync([](TimeSyncSetup& t) { t.timeServerNo = 7; });
    settings().updateConnection(
        [](InternetConnection& c) { c.access = InternetConnection::Access::Direct; });
    settings().updateConnection(
        [](InternetConnection& c) { c.access = InternetConnection::Access::Direct; });
    EXPECT_EQ(seen, (QList<SettingsSection>{SettingsSection::Strip, SettingsSection::WorldClocks,
                                            SettingsSection::ZoneFollowing, SettingsSection::Page,
                                            SettingsSection::Upload, SettingsSection::TimeSync,
                                            SettingsSection::Connection}));
    // A file read announces what it changed; the zone following is not in the file.
    seen.clear();
    QByteArray file(kSettingsFileSize, '\0');
    file[rec(41)] = 7; // the daylight map's top
    // The zeroed file differs from every section changed above, and also from the map's top, which
    // is 7. Zone following is not stored, so it is not announced and keeps its false.
    settings().decode(file);
    EXPECT_EQ(seen, (QList<SettingsSection>{SettingsSection::WorldClocks, SettingsSection::Strip,
                                            SettingsSection::DaylightMap, SettingsSection::Page,
                                            SettingsSection::Upload, SettingsSection::TimeSync,
                                            SettingsSection::Connection}));
    EXPECT_FALSE(settings().zoneFollowing().follow);
    // A reset brings back the zone following's start value too.
    seen.clear();
    // After the decode, only the map's top of 7 and the false zone following differ from the start
    // values, so only those two sections are announced.
    settings().reset();
    EXPECT_EQ(seen, (QList<SettingsSection>{SettingsSection::DaylightMap,
                                            SettingsSection::ZoneFollowing}));
    EXPECT_TRUE(settings().zoneFollowing().follow);
}

// The folder is split over two records of 15 characters each, 30 in all; what goes beyond that is
// dropped, and the joined value loses leading and trailing spaces when read.
TEST_F(SettingsFile, SplitStringsKeepThirtyCharactersAndTrimTheirEnds) {
    struct Case {
        QString value, expected;
    } cases[] = {
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"), // 30 characters: kept whole
         QStringLiteral("abcdefghijklmnopqrstuvwxyz0123")},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz01234"), // the 31st is dropped
         QStringLiteral("abcdefghijklmnopqrstuvwxyz0123")},
        {QStringLiteral("   /srv/www/"), QStringLiteral("/srv/www/")}, // leading spaces go
        {QStringLiteral("abcdefghijklmnopqr   "), QStringLiteral("abcdefghijklmnopqr")},
        {QStringLiteral("abcdefghijklmn xyz"),
         QStringLiteral("abcdefghijklmn xyz")}, // 15th is a space
    };
    auto setFolder = [this](const QString& folder) {
        settings().updatePage([&](PageSetup& p) { p.folder = folder; });
    };
    for (const Case& c : cases) {
        setFolder(c.value);
        ASSERT_TRUE(SaveSettings(settings()).ok);
        // The folder is cleared in memory before the load, so the value checked must come from the
        // file.
        setFolder(QString());
        LoadSettings(settings());
        EXPECT_EQ(settings().page().folder, c.expected) << c.value.toStdString();
    }
    setFolder(QStringLiteral("abcdefghijklmn xyz"));
    const QByteArray f = saveAndRead();
    // The first half keeps its trailing space as the 15th character: trimming applies to the
    // joined value, not to each half, so the inner space survives.
    EXPECT_EQ(bytesAt(f, 50, 17), QByteArray("\x0f\x00"
                                             "abcdefghijklmn ",
                                             17));
    // The second record carries only the remaining three characters, with a length of 3.
    EXPECT_EQ(bytesAt(f, 51, 5), QByteArray("\x03\x00xyz", 5));
}

// A value that does not fit its record fails the whole save, names the record in the error and
// leaves the file on disk as it was.
TEST_F(SettingsFile, ValueTooLongForItsRecordFailsAndKeepsThePreviousFile) {
    auto setFileName = [this](const QString& name) {
        settings().updatePage([&](PageSetup& p) { p.fileName = name; });
    };
    auto setAutoTime = [this](const QString& time) {
        settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoTime = time; });
    };
    setFileName(QStringLiteral("index.html"));
    const QByteArray before = saveAndRead();
    // Sixteen characters against a 15-character record, so the save fails.
    setFileName(QStringLiteral("sixteen-chars.ht")); // 16 characters
    const FileResult r = SaveSettings(settings());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("HtmlFile"))) << r.error.toStdString();
    EXPECT_EQ(readFile(settingsPath()), before);

    setFileName(QStringLiteral("ok.htm"));
    // Fourteen characters against the 13 a string Variant can hold, so the save fails, while 13
    // characters below succeed.
    setAutoTime(QStringLiteral("12345678901234")); // a string Variant holds 13
    EXPECT_FALSE(SaveSettings(settings()).ok);
    setAutoTime(QStringLiteral("1234567890123"));
    EXPECT_TRUE(SaveSettings(settings()).ok);

    // ó has a Windows-1252 byte but the CJK character has none, so the save fails.
    settings().updateWorldClock(2, [&](WorldClock& v) {
        v.caption = QStringLiteral("Kraków \u4E2D");
    }); // no Windows-1252 byte for it
    EXPECT_FALSE(SaveSettings(settings()).ok);
}

// Claimed lengths beyond what a record holds, a file that stops mid-record, and garbage of any
// size must all load without a fault.
TEST_F(SettingsFile, DamagedFilesNeverStopTheLoad) {
    // A string whose length claims more than its record holds is clamped to the record.
    QByteArray f(kSettingsFileSize, '\0');
    // Low byte FF and high byte 7F make a claimed length of 0x7FFF, but only the 15 characters the
    // record holds are read.
    f[rec(5)] = char(0xFF);
    f[rec(5) + 1] = char(0x7F);
    for (int i = 0; i < 15; ++i)
        f[rec(5) + 2 + i] = char('A' + i);
    // Kind 8 with a length byte of 200; the check below expects it clamped to the 13 characters a
    // string Variant holds.
    f[rec(30)] = 8; // a string Variant claiming 200 characters
    f[rec(30) + 2] = char(200);
    writeFile(settingsPath(), f);
    LoadSettings(settings());
    EXPECT_EQ(settings().worldClock(0).caption, QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(settings().timeSync().autoTime.value_or(QString()).size(), 13);

    // A file cut off in the middle of a record: what is missing reads as zero.
    QByteArray cut(rec(2) + 1, '\0');
    cut[rec(2)] = char(0x34);
    writeFile(settingsPath(), cut);
    LoadSettings(settings());
    EXPECT_EQ(settings().strip().height, 0x34);
    EXPECT_EQ(settings().strip().width, 0);

    // Garbage of every length decodes without a fault.
    for (int size : {1, 16, 17, 500, 968, 969, 5000}) {
        QByteArray junk(size, '\0');
        // The pattern is fixed, so a failure can be repeated exactly.
        for (int i = 0; i < size; ++i)
            junk[i] = char((i * 131 + 7) & 0xFF);
        settings().decode(junk);
    }
}

} // namespace
} // namespace tiku::test
