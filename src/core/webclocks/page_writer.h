// The web page clock writer's rules: checking the page and splitting it at its two tags, the
// five-clock table with its image names, and replacing the page file whole.
#pragma once
#include "platform/atomic_file.h"
#include "platform/file_result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <array>

namespace tiku {

inline constexpr char kBeginTag[] = "<!-BEGIN TIKUPAGE->";
inline constexpr char kEndTag[] = "<!-END TIKUPAGE->";

// The fixed HTML pieces of the table.
inline constexpr char TablePlan[] = R"(<TABLE CELLSPACING=2 CELLPADDING=0 COLS=5 WIDTH="60%">)";
inline constexpr char ImgCellL[] = R"(<TD><CENTER><IMG SRC=")";
inline constexpr char ImgCellR[] = R"(" BORDER=0></CENTER></TD>)";

// Named in the page stamp and the caution comment of an emptied region.
inline constexpr char kProductAddress[] = "www.tikupagelume.example";
inline constexpr char kProductPage[] = "www.tikupagelume.example/webclocks";

// Pages shorter than this are left alone without a word.
inline constexpr int kShortestPage = 30;

// The four digits naming a clock image: dial hour 01..12 (0 and 12 give 12), then minute + 1
// capped at 59, so a page refers to 708 names (0101..1259) and never to a minute part 00 or 60.
QString ImageIndex(int hour, int minute);

// The dial position an image index shows: hour part (12 as 0) and minute part as they are.
// The page is written in the clock strip's first pass of a new minute, from clock labels that
// still show the minute before, so "minute + 1" is the minute now; only the first minute of
// an hour shows as the 59th of the hour before.
struct DialTime {
    int hour = 0; // 0..11
    int minute = 0;
};
DialTime ImageDialTime(int indexHour, int indexMinute);

// "am " or "pm " (12:00..12:59 is still am) followed by the weekday in lower case.
QString AmPmText(int hour, const QString& weekday);

// The leading number of a text, as an old-style numeric conversion reads it ("07" -> 7).
int LeadingNumber(const QString& text);

// What the table is built from: the clock window's labels of clocks C..G and the settings.
struct PageClock {
    QString time; // "HH:MM"
    QString day;  // "Mon"
    QString caption;
};
struct RegionInputs {
    std::array<PageClock, 5> clocks;
    QString gmtDay;
    QString imagePath, imageBase, imageExt;
    bool amPm = true;
    QDate today;
};

// The clock region from the begin tag through the end tag: the table and the page stamp.
QString ClockRegion(const RegionInputs& in);
// The emptied region: both tags around a caution comment.
QString ClearedRegion();

// The page file split at its tags. Bytes outside the region are kept exactly as read.
enum class PageCheck { TooShort, NotHtml, NoBeginTag, NoEndTag, Ok };
struct PageParts {
    QByteArray whole;        // the page with spaces at both ends removed
    qsizetype preEnd = 0;    // the before-part is whole[0, preEnd)
    qsizetype postStart = 0; // the after-part is whole[postStart, end)
    bool utf8 = true;        // the page is valid UTF-8; otherwise it is read as Windows-1252
    QByteArrayView pre() const { return QByteArrayView(whole).first(preEnd); }
    QByteArrayView post() const { return QByteArrayView(whole).sliced(postStart); }
};
PageCheck SplitPage(const QByteArray& file, PageParts* parts);

// Region text in the page's own encoding. Characters Windows-1252 lacks become numeric
// character references, which every browser shows as the character.
QByteArray EncodeForPage(const QString& text, bool utf8);

// pre + region + post.
QByteArray ComposePage(const PageParts& parts, const QString& region);

// A missing page reads as empty (and so counts as too short); any other failure is reported.
FileResult ReadPageFile(const QString& path, QByteArray* bytes);

// Replaces the file whole so that it stays what it is for the web server: a new file beside it
// with the page's owner, group, mode, ACLs and extended attributes, renamed over it; or, where
// that cannot keep the page as it is, the page rewritten in place and checked. On failure the
// previous page is left (or put back) as it was. *report says which way was taken and why.
FileResult WritePageFile(const QString& path, const QByteArray& bytes,
                         WriteReport* report = nullptr);

// The log line naming the way a page is written and why, the first time and whenever it
// changes for that page; empty otherwise.
QString WriteWayLogLine(const QString& path, const WriteReport& report);

// One whole update of the page: read, check, split, build and write. A null inputs pointer
// writes the emptied region. The first write of a page (and a change of way) is logged.
struct PageUpdate {
    PageCheck check = PageCheck::TooShort;
    FileResult result;    // a read or write failure; check is Ok or TooShort then
    bool written = false; // the new page is on disk
    bool missing = false; // no page at the path (check is TooShort then)
    PageParts parts;
    QByteArray page; // what was written
    WriteReport how; // the way it was written (or tried)
};
PageUpdate UpdatePage(const QString& path, const RegionInputs* inputs);

} // namespace tiku
