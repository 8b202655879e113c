// The page writer's rules: image names, the clock table, checking and splitting the page,
// encoding, and replacing the file whole even when writing fails.
#include "core/clocks/clock_math.h"
#include "core/webclocks/page_writer.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tiku {
namespace {

// Returns an empty array when the file cannot be opened, so a page that is gone reads the same as
// an empty one; the checks below compare against non-empty pages, so they still notice.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros here can only end this void helper, not the calling test, so a failed write
// lets the caller go on with whatever was written.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Five clocks that cover a write at 16:41, midnight on another day, half past noon, 13:59, 23:58
// on Sunday and an empty caption. With am/pm on, ClockRegionTest expects the image indexes 0442,
// 1201, 1231, 0159 and 1159 from them.
RegionInputs sampleInputs() {
    RegionInputs in;
    in.clocks = {{{"16:41", "Mon", "WELCOME"},
                  {"00:00", "Tue", "Tokyo"},
                  {"12:30", "Mon", ""},
                  {"13:59", "Mon", "Paris"},
                  {"23:58", "Sun", "Honolulu"}}};
    in.gmtDay = "Mon";
    in.imagePath = "/clocks/";
    in.imageBase = "TKG3";
    in.imageExt = ".gif";
    in.amPm = true;
    in.today = QDate(2026, 3, 9);
    return in;
}

// There is text between the tags, so the file tests can see it replaced while "Above" and "Below"
// stay byte for byte.
const QByteArray kPage = "<HTML><BODY>\r\nAbove\r\n<!-BEGIN TIKUPAGE->old clocks"
                         "<!-END TIKUPAGE->\r\nBelow\r\n</BODY></HTML>\r\n";

// The hour goes onto the 12-hour dial, with 0 shown as 12, and the minute is one more. For
// example, 16:41 gives 4 and 42, so "0442"; 0:00 gives "1201"; both 23:58 and 23:59 give "1159"
// because of the cap.
TEST(ImageIndexTest, DialHourAndMinutePlusOneCappedAt59) {
    struct Case {
        int h, m;
        const char* index;
    } cases[] = {{0, 0, "1201"},   {12, 30, "1231"}, {13, 59, "0159"}, {23, 58, "1159"},
                 {23, 59, "1159"}, {16, 41, "0442"}, {1, 0, "0101"},   {12, 0, "1201"},
                 {11, 59, "1159"}, {0, 58, "1259"}};
    for (const Case& c : cases)
        EXPECT_EQ(ImageIndex(c.h, c.m), QLatin1String(c.index)) << c.h << ":" << c.m;
}

// The strip writes the page in the first pass of a new minute, from labels that still show
// the minute before. The image named from those labels shows the time now, except in the
// first minute of an hour, which shows the 59th minute of the hour before.
TEST(ImageIndexTest, NamedImageShowsTheTimeOfTheWrite) {
    QSet<QString> names;
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m) {
            const QString index = ImageIndex(h, m); // from the labels of the minute before
            names.insert(index);
            // Reads the two-digit hour and minute back out of the image index and turns them into
            // the time the dial shows.
            const DialTime shown = ImageDialTime(index.left(2).toInt(), index.right(2).toInt());
            // For example, labels at 16:41 are written at 16:42, so the minute is 42; labels at
            // 16:59 stay at 59 because of the cap.
            const int nowM = m == 59 ? 59 : m + 1; // the hour's first minute shows as hh:59
            EXPECT_EQ(shown.minute, nowM) << h << ":" << m;
            // Compares where the hour hand points rather than the digits, so the 12 in a name made
            // at 0:xx must land where hour 0 does.
            EXPECT_EQ(HourHandEnd(shown.hour, shown.minute), HourHandEnd(h % 12, nowM))
                << h << ":" << m;
        }
    // The index has 12 dial hours and 59 minute values (1 to 59, since 58 and 59 both give 59), so
    // 12 × 59 = 708 names out of 1440 label times.
    EXPECT_EQ(names.size(), 708);
}

TEST(AmPmTest, ThirteenOnIsPmAndTheWeekdayIsLowerCase) {
    // The cutoff is at 13: hours 0 to 12 give "am" and 13 to 23 give "pm". The weekday comes out
    // in lower case whatever case it is given in.
    EXPECT_EQ(AmPmText(0, "Mon"), "am mon");
    EXPECT_EQ(AmPmText(12, "Tue"), "am tue"); // 12:xx stays am
    EXPECT_EQ(AmPmText(13, "Wed"), "pm wed");
    EXPECT_EQ(AmPmText(23, "SUN"), "pm sun");
}

TEST(ClockRegionTest, WholeTableWithAmPmRow) {
    // The region is the begin tag and CRLF, then a row of images, a row of am/pm and weekday, a
    // row of captions, and the fixed footer comment, with CRLF before the end tag. The empty
    // caption still gets its own empty cell.
    const QString expected =
        "<!-BEGIN TIKUPAGE->\r\n"
        "<TABLE CELLSPACING=2 CELLPADDING=0 COLS=5 WIDTH=\"60%\"><TR>"
        "<TD><CENTER><IMG SRC=\"/clocks/TKG30442.gif\" BORDER=0></CENTER></TD>"
        "<TD><CENTER><IMG SRC=\"/clocks/TKG31201.gif\" BORDER=0></CENTER></TD>"
        "<TD><CENTER><IMG SRC=\"/clocks/TKG31231.gif\" BORDER=0></CENTER></TD>"
        "<TD><CENTER><IMG SRC=\"/clocks/TKG30159.gif\" BORDER=0></CENTER></TD>"
        "<TD><CENTER><IMG SRC=\"/clocks/TKG31159.gif\" BORDER=0></CENTER></TD>"
        "</TR><TR>"
        "<TD><CENTER><FONT SIZE = -3>pm mon</FONT></CENTER></TD>"
        "<TD><CENTER><FONT SIZE = -3>am tue</FONT></CENTER></TD>"
        "<TD><CENTER><FONT SIZE = -3>am mon</FONT></CENTER></TD>"
        "<TD><CENTER><FONT SIZE = -3>pm mon</FONT></CENTER></TD>"
        "<TD><CENTER><FONT SIZE = -3>pm sun</FONT></CENTER></TD></TR><TR>"
        "<TD><CENTER><FONT SIZE = -2>WELCOME</FONT></CENTER></TD>"
        "<TD><CENTER><FONT SIZE = -2>Tokyo</FONT></CENTER></TD>"
        "<TD><CENTER><FONT SIZE = -2></FONT></CENTER></TD>"
        "<TD><CENTER><FONT SIZE = -2>Paris</FONT></CENTER></TD>"
        "<TD><CENTER><FONT SIZE = -2>Honolulu</FONT></CENTER></TD>"
        "</TR></TABLE>"
        "<!- TIKU Pagelume Web Clocks - www.tikupagelume.example - O1209031A ->\r\n"
        "<!-END TIKUPAGE->";
    EXPECT_EQ(ClockRegion(sampleInputs()), expected);
}

TEST(ClockRegionTest, WithoutAmPmOneSpaceStandsForTheRow) {
    RegionInputs in = sampleInputs();
    in.amPm = false;
    // When am/pm is off, a single space stands between the image row and the caption row, and no
    // SIZE = -3 cells are written.
    const QString region = ClockRegion(in);
    EXPECT_TRUE(region.contains("BORDER=0></CENTER></TD></TR><TR> <TD><CENTER><FONT SIZE = -2>"
                                "WELCOME"));
    EXPECT_FALSE(region.contains("SIZE = -3"));
}

TEST(ClockRegionTest, CaptionsAndPathsAreWrittenAsTheyAre) {
    // Captions are put in without HTML escaping. An empty image path leaves a bare base, index and
    // extension, here X, 0442 and .png.
    RegionInputs in = sampleInputs();
    in.clocks[1].caption = "A&B <i>";
    in.imagePath = "";
    in.imageBase = "X";
    in.imageExt = ".png";
    const QString region = ClockRegion(in);
    EXPECT_TRUE(region.contains(">A&B <i></FONT>"));
    EXPECT_TRUE(region.contains("SRC=\"X0442.png\""));
}

TEST(ClearedRegionTest, BothTagsAroundTheCaution) {
    // The cleared region keeps both tags, so a later write finds the region again and can fill it.
    EXPECT_EQ(ClearedRegion(), "<!-BEGIN TIKUPAGE->\r\n<!-Caution - TIKU Pagelume DHTML tags - "
                               "do not remove - www.tikupagelume.example/webclocks ->\r\n"
                               "<!-END TIKUPAGE->");
}

// Each case stops at the first check it fails, in this order: length, then the upper-case "<HTML>"
// near the start, then the begin tag, then an end tag after it. A page of 30 bytes passes the
// length check and fails on the tag. In the "under 20" case, 39 bytes trim to 19, so the page is
// not taken as HTML.
TEST(SplitPageTest, ChecksInOrder) {
    const QByteArray tags = "<!-BEGIN TIKUPAGE-><!-END TIKUPAGE->";
    struct Case {
        const char* what;
        QByteArray page;
        PageCheck check;
    } cases[] = {
        {"29 bytes", QByteArray(29, 'x'), PageCheck::TooShort},
        {"30 bytes, examined", "<HTML>" + QByteArray(24, 'x'), PageCheck::NoBeginTag},
        {"empty", "", PageCheck::TooShort},
        {"lower-case html", "<html>" + tags + "</html>", PageCheck::NotHtml},
        {"doctype in front", "<!DOCTYPE html><HTML>" + tags, PageCheck::NotHtml},
        {"HTML> beyond 10 chars", "<HEAD></HEAD><HTML>" + tags, PageCheck::NotHtml},
        {"leading spaces trimmed first", "      <HTML>" + tags, PageCheck::Ok},
        {"under 20 characters after trimming",
         "<HTML>" + QByteArray(10, ' ') + "abc" + QByteArray(20, ' '), PageCheck::NotHtml},
        {"no begin tag", "<HTML><!-END TIKUPAGE->" + QByteArray(10, 'x'), PageCheck::NoBeginTag},
        {"begin tag in lower case", "<HTML><!-begin tikupage-><!-END TIKUPAGE->",
         PageCheck::NoBeginTag},
        {"no end tag", "<HTML><BODY><!-BEGIN TIKUPAGE-></BODY>", PageCheck::NoEndTag},
        {"end tag before begin tag", "<HTML><!-END TIKUPAGE->x<!-BEGIN TIKUPAGE-></HTML>",
         PageCheck::NoEndTag},
        {"tags in order", "<HTML>" + tags + "</HTML>", PageCheck::Ok},
    };
    for (const Case& c : cases) {
        // A fresh PageParts for each case, so nothing from an earlier split carries over.
        PageParts parts;
        EXPECT_EQ(SplitPage(c.page, &parts), c.check) << c.what;
    }
}

TEST(SplitPageTest, KeepsBytesAroundTheTagsAndTrimsOnlySpacesAtTheEnds) {
    // Three leading spaces and two trailing spaces are trimmed. The tab and the CRLFs inside are
    // kept, and the second end tag lands in post because only the first one ends the region.
    const QByteArray page = "   <HTML>\r\n\tA\r\n<!-BEGIN TIKUPAGE->\r\nold\r\n<!-END TIKUPAGE->"
                            "\r\n<!-END TIKUPAGE->tail\r\n  ";
    PageParts parts;
    ASSERT_EQ(SplitPage(page, &parts), PageCheck::Ok);
    EXPECT_EQ(parts.pre().toByteArray(), "<HTML>\r\n\tA\r\n");
    // Only the first end tag counts; everything after it is kept.
    EXPECT_EQ(parts.post().toByteArray(), "\r\n<!-END TIKUPAGE->tail\r\n");
    // "whole" is the trimmed page: 3 bytes off the front and 5 in all, so the two trailing spaces
    // are gone too.
    EXPECT_EQ(parts.whole, page.mid(3, page.size() - 5));
}

TEST(EncodingTest, RegionTakesThePagesEncodingAndTheRestIsUntouched) {
    // A Windows-1252 page (0xE9 alone is not UTF-8) and a UTF-8 page with the same text.
    const QByteArray cpPage = "<HTML>caf\xE9 \x93quoted\x94<!-BEGIN TIKUPAGE->x<!-END TIKUPAGE->"
                              "\xFF</HTML>";
    const QByteArray utfPage = "<HTML>caf\xC3\xA9<!-BEGIN TIKUPAGE->x<!-END TIKUPAGE->"
                               "</HTML>";
    const QString region = QString::fromUtf8("<!-BEGIN TIKUPAGE->S\xC3\xA3o Paulo "
                                             "\xE2\x82\xAC \xE6\x9D\xB1<!-END TIKUPAGE->");

    PageParts cp;
    ASSERT_EQ(SplitPage(cpPage, &cp), PageCheck::Ok);
    EXPECT_FALSE(cp.utf8);
    EXPECT_EQ(ComposePage(cp, region),
              "<HTML>caf\xE9 \x93quoted\x94<!-BEGIN TIKUPAGE->S\xE3o Paulo \x80 &#26481;"
              "<!-END TIKUPAGE->\xFF</HTML>");

    PageParts utf;
    ASSERT_EQ(SplitPage(utfPage, &utf), PageCheck::Ok);
    EXPECT_TRUE(utf.utf8);
    // In the UTF-8 page the region is written as UTF-8, unchanged.
    EXPECT_EQ(ComposePage(utf, region), "<HTML>caf\xC3\xA9" + region.toUtf8() + "</HTML>");
}

// Decoding is strict: overlong forms, surrogates, sequences cut short, code points past U+10FFFF
// and lone continuation bytes all make the page count as Windows-1252.
TEST(EncodingTest, PagesThatAreNotStrictUtf8AreReadAsWindows1252) {
    const struct {
        const char* what;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"ascii", "plain", true},
        {"two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x95\x90", true},
        {"overlong", "\xC0\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"cut short at the end", "\xE2\x82", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lone continuation",
         "a\x80"
         "b",
         false},
    };
    for (const auto& c : cases) {
        PageParts parts;
        // The bytes under test sit after the end tag, so the encoding is judged on the whole file
        // and not only on the region.
        const QByteArray page = "<HTML><!-BEGIN TIKUPAGE-><!-END TIKUPAGE->" + c.bytes;
        ASSERT_EQ(SplitPage(page, &parts), PageCheck::Ok) << c.what;
        EXPECT_EQ(parts.utf8, c.utf8) << c.what;
    }
}

// Each test gets its own temporary folder, so folderContents can show any temporary file an update
// leaves behind.
class PageFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("index.html"); }
    // Nothing but the page itself may be left in the folder.
    QStringList folderContents() const { return QDir(dir.path()).entryList(QDir::Files); }
};

TEST_F(PageFileTest, UpdateWritesTheTableAndKeepsPermissions) {
    writeAll(path(), kPage);
    // The 0604 mode is set before the update, so an unchanged mode afterwards shows the writer
    // kept it rather than getting a default.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0604), 0);
    const RegionInputs in = sampleInputs();
    const PageUpdate u = UpdatePage(path(), &in);
    ASSERT_TRUE(u.written) << u.result.error.toStdString();
    // toLatin1 is exact here because the sample region is all ASCII.
    EXPECT_EQ(readAll(path()), "<HTML><BODY>\r\nAbove\r\n" + ClockRegion(in).toLatin1() +
                                   "\r\nBelow\r\n</BODY></HTML>\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(folderContents(), QStringList{"index.html"});
}

TEST_F(PageFileTest, ClearingKeepsBothTagsAndEverythingAround) {
    writeAll(path(), kPage);
    // Passing null inputs means clear: the region becomes ClearedRegion.
    const PageUpdate u = UpdatePage(path(), nullptr);
    ASSERT_TRUE(u.written);
    EXPECT_EQ(readAll(path()), "<HTML><BODY>\r\nAbove\r\n" + ClearedRegion().toLatin1() +
                                   "\r\nBelow\r\n</BODY></HTML>\r\n");
    // A later write fills the emptied region again.
    const RegionInputs in = sampleInputs();
    ASSERT_TRUE(UpdatePage(path(), &in).written);
    EXPECT_TRUE(readAll(path()).contains("TKG30442.gif"));
}

TEST_F(PageFileTest, RefusedAndShortPagesAreLeftAlone) {
    const RegionInputs in = sampleInputs();
    const QByteArray misordered = "<HTML><!-END TIKUPAGE->x<!-BEGIN TIKUPAGE-></HTML>";
    writeAll(path(), misordered);
    // A page that fails its check is left byte for byte, whatever check it failed.
    EXPECT_EQ(UpdatePage(path(), &in).check, PageCheck::NoEndTag);
    EXPECT_EQ(readAll(path()), misordered);

    writeAll(path(), QByteArray(29, 'x'));
    const PageUpdate shortPage = UpdatePage(path(), &in);
    EXPECT_EQ(shortPage.check, PageCheck::TooShort);
    // A short page is a refusal, not a failure: result.ok stays true and nothing is written.
    EXPECT_TRUE(shortPage.result.ok);
    EXPECT_FALSE(shortPage.missing);
    EXPECT_EQ(readAll(path()), QByteArray(29, 'x'));
}

TEST_F(PageFileTest, MissingPageIsTreatedLikeAShortOne) {
    const RegionInputs in = sampleInputs();
    // The page and its folder are both missing. This reports ok, missing and TooShort, and creates
    // neither the page nor the folder.
    const PageUpdate u = UpdatePage(dir.filePath("gone/index.html"), &in);
    EXPECT_TRUE(u.result.ok);
    EXPECT_TRUE(u.missing);
    EXPECT_EQ(u.check, PageCheck::TooShort);
    EXPECT_FALSE(u.written);
    EXPECT_FALSE(QFile::exists(dir.filePath("gone/index.html")));
}

TEST_F(PageFileTest, UnreadablePageIsAFailure) {
    const RegionInputs in = sampleInputs();
    // A folder where the page should be cannot be read, so this is a failure and not a missing
    // page.
    ASSERT_TRUE(QDir(dir.path()).mkdir("index.html")); // a folder where the page should be
    PageUpdate u = UpdatePage(path(), &in);
    EXPECT_FALSE(u.result.ok);
    EXPECT_FALSE(u.written);
    // A named pipe would block the reader until something writes into it.
    ASSERT_TRUE(QDir(dir.path()).rmdir("index.html"));
    // Updating a pipe must fail rather than wait; if the reader blocked, the test would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0644), 0);
    u = UpdatePage(path(), &in);
    EXPECT_FALSE(u.result.ok);
    EXPECT_FALSE(u.written);
}

// The disk fills up in the middle of the write: the old page stays whole and the failure is
// reported. A file-size limit makes the write fail the way a full disk does, even for root.
TEST_F(PageFileTest, FailedWriteLeavesThePreviousPageWhole) {
    QByteArray big = kPage;
    // The 20000 filler bytes go in after "<HTML>", at index 6, so the page stays valid and far
    // larger than the 4096-byte limit below.
    big.insert(6, QByteArray(20000, 'p'));
    writeAll(path(), big);
    const RegionInputs in = sampleInputs();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going past the limit makes the write fail with an error instead of
    // killing the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit is kept, so the setrlimit that puts the old
    // limit back can succeed.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const PageUpdate u = UpdatePage(path(), &in);
    // The limit and the handler are put back right after the one call and before any check, so the
    // tests that follow write normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(u.result.ok);
    EXPECT_FALSE(u.written);
    EXPECT_FALSE(u.result.error.isEmpty());
    EXPECT_EQ(readAll(path()), big);
    // Only the page is left in the folder: the failed write leaves no temporary file behind.
    EXPECT_EQ(folderContents(), QStringList{"index.html"});
}

} // namespace
} // namespace tiku
