// The settings file pinned byte for byte, and what bad files and failed saves do.
#include "state/Module1.h"
#include "state/settings_file.h"
#include "support/fixtures.h"

#include <QFile>

namespace tiku::test {
namespace {

constexpr int rec(int n) {
    return kSettingsRecordLength * (n - 1);
}

QByteArray bytesAt(const QByteArray& file, int record, int count) {
    return file.mid(rec(record), count);
}

class SettingsFile : public TikuTest {
protected:
    QByteArray saveAndRead() {
        const FileResult r = SaveSettings();
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return readFile(settingsPath());
    }
};

TEST_F(SettingsFile, NewFileIsCreatedEmptyAndReadsAsZeroes) {
    WinHeight = 1234;
    CaptionC = QStringLiteral("x");
    AutoTime = QStringLiteral("05:45");
    LoadSettings();
    EXPECT_TRUE(QFile::exists(settingsPath()));
    EXPECT_EQ(readFile(settingsPath()).size(), 0);
    EXPECT_EQ(WinHeight, 0);
    EXPECT_TRUE(CaptionC.isEmpty());
    EXPECT_FALSE(AutoTime.isValid());
}

TEST_F(SettingsFile, FirstSaveWritesBannerReservedRecordsAndZeroes) {
    LoadSettings();
    const QByteArray f = saveAndRead();
    ASSERT_EQ(f.size(), 969);
    EXPECT_EQ(bytesAt(f, 1, 2), QByteArray("\x0f\x00", 2));
    EXPECT_EQ(bytesAt(f, 1, 17).mid(2), QByteArray("TIKU Pagelume 1"));
    EXPECT_EQ(bytesAt(f, 11, 4), QByteArray(4, '\0'));
    EXPECT_EQ(bytesAt(f, 39, 2), QByteArray(2, '\0')); // empty Variant
    EXPECT_EQ(bytesAt(f, 43, 2), QByteArray(2, '\0'));
    EXPECT_EQ(bytesAt(f, 30, 2), QByteArray(2, '\0')); // AutoTime empty
}

TEST_F(SettingsFile, ValuesHaveTheirExactEncoding) {
    LocalToGmt = -5.5f;
    AutoTime = QStringLiteral("07:30");
    WinTop = -300;
    WinHeight = 2290;
    CaptionD = QStringLiteral("Zürich");
    MapBackColour = 0x00C0FFEE;
    const QByteArray f = saveAndRead();
    EXPECT_EQ(bytesAt(f, 4, 4), QByteArray("\x00\x00\xB0\xC0", 4));
    EXPECT_EQ(bytesAt(f, 30, 9), QByteArray("\x08\x00\x05\x00"
                                            "07:30",
                                            9));
    EXPECT_EQ(bytesAt(f, 17, 4), QByteArray("\xD4\xFE\xFF\xFF", 4));
    EXPECT_EQ(bytesAt(f, 2, 2), QByteArray("\xF2\x08", 2));
    EXPECT_EQ(bytesAt(f, 7, 8), QByteArray("\x06\x00Z\xFCrich", 8)); // Windows-1252 ü
    EXPECT_EQ(bytesAt(f, 42, 4), QByteArray("\xEE\xFF\xC0\x00", 4));
}

TEST_F(SettingsFile, EveryPersistedGlobalSurvivesSaveAndLoad) {
    WinHeight = 2275, WinWidth = 7625, WinTop = 4500, WinLeft = -15;
    HtmlDrive = QStringLiteral("/"), LocalToGmt = -5.5f, LocalDst = -1;
    CaptionC = QStringLiteral("WELCOME"), CaptionD = QStringLiteral("Tokyo"),
    CaptionE = QStringLiteral("E"), CaptionF = QStringLiteral("F"), CaptionG = QStringLiteral("G");
    OffsetC = 5.75f, OffsetD = 9, OffsetE = -3.5f, OffsetF = 12, OffsetG = -12;
    DstC = 1, DstD = 0, DstE = 1, DstF = 1, DstG = 1;
    CaptionColour = 1, AnalogHidden = -1, LocalCaption = QStringLiteral("HOME");
    UpdateServerNo = 2, ShowSeconds = -1, AutoTime = QStringLiteral("23:59");
    AutoEnabled = -1, AutoGetNews = -1, NetAccess = 2, TimeServerNo = 44;
    ProxyName = QStringLiteral("www.proxy.example.org:8080");
    CalendarShown = -1, UsedBefore = -1, DaylightMapLeft = 100, DaylightMapTop = 200;
    MapBackColour = 0xFF, ImagePath = QStringLiteral("/clocks/"), FtpUser = QStringLiteral("me");
    ImageExt = QStringLiteral(".gif"), RedBackground = -1, FtpDir = QStringLiteral("www/");
    HtmlDir = QStringLiteral("/srv/www/htdocs/"), ImageBase = QStringLiteral("TKG3");
    HtmlFile = QStringLiteral("index.html"), FtpServer = QStringLiteral("ftp.example.org");
    FtpPort = 21;
    ASSERT_TRUE(SaveSettings().ok);
    const QByteArray before = readFile(settingsPath());
    ResetSharedState();
    LoadSettings();
    EXPECT_EQ(WinHeight, 2275);
    EXPECT_EQ(WinWidth, 7625);
    EXPECT_EQ(WinLeft, -15);
    EXPECT_FLOAT_EQ(OffsetC, 5.75f);
    EXPECT_FLOAT_EQ(OffsetE, -3.5f);
    EXPECT_EQ(DstE, 1);
    EXPECT_EQ(LocalDst, -1);
    EXPECT_EQ(AutoTime.toString(), QStringLiteral("23:59"));
    EXPECT_EQ(ProxyName, QStringLiteral("www.proxy.example.org:8080"));
    EXPECT_EQ(HtmlDir, QStringLiteral("/srv/www/htdocs/"));
    EXPECT_EQ(FtpPort, 21);
    EXPECT_EQ(TimeServerNo, 44);
    // And what is read back writes the very same bytes.
    EXPECT_EQ(saveAndRead(), before);
}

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
    for (const Case& c : cases) {
        HtmlDir = c.value;
        ASSERT_TRUE(SaveSettings().ok);
        HtmlDir.clear();
        LoadSettings();
        EXPECT_EQ(HtmlDir, c.expected) << c.value.toStdString();
    }
    HtmlDir = QStringLiteral("abcdefghijklmn xyz");
    const QByteArray f = saveAndRead();
    EXPECT_EQ(bytesAt(f, 50, 17), QByteArray("\x0f\x00"
                                             "abcdefghijklmn ",
                                             17));
    EXPECT_EQ(bytesAt(f, 51, 5), QByteArray("\x03\x00xyz", 5));
}

TEST_F(SettingsFile, ValueTooLongForItsRecordFailsAndKeepsThePreviousFile) {
    HtmlFile = QStringLiteral("index.html");
    const QByteArray before = saveAndRead();
    HtmlFile = QStringLiteral("sixteen-chars.ht"); // 16 characters
    const FileResult r = SaveSettings();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("HtmlFile"))) << r.error.toStdString();
    EXPECT_EQ(readFile(settingsPath()), before);

    HtmlFile = QStringLiteral("ok.htm");
    AutoTime = QStringLiteral("12345678901234"); // a string Variant holds 13
    EXPECT_FALSE(SaveSettings().ok);
    AutoTime = QStringLiteral("1234567890123");
    EXPECT_TRUE(SaveSettings().ok);

    CaptionE = QStringLiteral("Kraków \u4E2D"); // no Windows-1252 byte for it
    EXPECT_FALSE(SaveSettings().ok);
}

TEST_F(SettingsFile, DamagedFilesNeverStopTheLoad) {
    // A string whose length claims more than its record holds is clamped to the record.
    QByteArray f(kSettingsFileSize, '\0');
    f[rec(5)] = char(0xFF);
    f[rec(5) + 1] = char(0x7F);
    for (int i = 0; i < 15; ++i)
        f[rec(5) + 2 + i] = char('A' + i);
    f[rec(30)] = 8; // a string Variant claiming 200 characters
    f[rec(30) + 2] = char(200);
    writeFile(settingsPath(), f);
    LoadSettings();
    EXPECT_EQ(CaptionC, QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(AutoTime.toString().size(), 13);

    // A file cut off in the middle of a record: what is missing reads as zero.
    QByteArray cut(rec(2) + 1, '\0');
    cut[rec(2)] = char(0x34);
    writeFile(settingsPath(), cut);
    LoadSettings();
    EXPECT_EQ(WinHeight, 0x34);
    EXPECT_EQ(WinWidth, 0);

    // Garbage of every length decodes without a fault.
    for (int size : {1, 16, 17, 500, 968, 969, 5000}) {
        QByteArray junk(size, '\0');
        for (int i = 0; i < size; ++i)
            junk[i] = char((i * 131 + 7) & 0xFF);
        DecodeSettings(junk);
    }
}

} // namespace
} // namespace tiku::test
