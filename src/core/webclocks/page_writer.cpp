/*
 * Rewrites the clock region of a local web page. UpdatePage reads the file, and SplitPage trims
 * spaces, picks UTF-8 or Windows-1252 by validating the bytes, and finds the two tags. ClockRegion
 * or ClearedRegion then builds the new region text, and ComposePage encodes it in the page's
 * encoding and puts it between the untouched bytes before and after. WritePageFile replaces the
 * file, and WriteWayLogLine keeps one process-wide table per path, so only the first way of
 * writing a page and each change of it reach the log.
 */
#include "core/webclocks/page_writer.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstring>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("PageWriter", text);
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Old-style Trim: spaces only, not tabs or line breaks.
QByteArray trimSpaces(const QByteArray& bytes) {
    // Example: "  <HTML>  " gives "<HTML>", but " <HTML>\n" keeps its trailing line break and so
    // loses only the leading space.
    qsizetype from = 0, to = bytes.size();
    while (from < to && bytes[from] == ' ')
        ++from;
    while (to > from && bytes[to - 1] == ' ')
        --to;
    return bytes.mid(from, to - from);
}

// A check without decoding: pages can be large, and this runs once a minute.
bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // A byte of 0x80 or above has its top bit set, so masking the eight top bits finds any
        // non-ASCII byte in the word. memcpy reads the word without needing alignment.
        while (end - p >= 8) { // plain ASCII, eight bytes at a time
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL) break;
            p += 8;
        }
        if (p >= end) break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        // Lead bytes 0x80..0xC1 and 0xF5..0xFF are refused outright. C0 and C1 could only start
        // overlong two-byte forms.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte plus its continuation bytes must fit before end. Example: E2 as the last
        // byte but one gives end - p == 2 == more, which is refused.
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // This refuses overlong three- and four-byte forms, values past U+10FFFF and surrogates.
        // Example: E0 80 80 decodes to 0, which is below 0x800.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

// Where the tag first occurs, or -1. The C library's search is several times faster than a
// plain byte-by-byte one on a large page.
template <size_t N> qsizetype find(const QByteArray& bytes, const char (&tag)[N]) {
    // N - 1 leaves the array's terminating zero out of the search.
    const void* at = ::memmem(bytes.constData(), size_t(bytes.size()), tag, N - 1);
    return at ? static_cast<const char*>(at) - bytes.constData() : -1;
}

// Characters (code points) in the first n bytes of the page.
qsizetype charCount(const QByteArray& bytes, qsizetype n, bool utf8) {
    // In Windows-1252 each byte is one character. In UTF-8 a character starts at every byte that
    // is not of the form 10xxxxxx.
    if (!utf8) return n;
    qsizetype count = 0;
    for (qsizetype i = 0; i < n; ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) ++count;
    return count;
}

// The first n characters of the page as text.
QString firstChars(const QByteArray& bytes, int n, bool utf8) {
    if (!utf8) return FromCp1252(bytes.left(n));
    // A UTF-8 character takes at most four bytes, so 4n bytes hold the first n characters. A
    // sequence cut at the end lies past character n and is dropped by left(n).
    return QString::fromUtf8(bytes.left(4 * n)).left(n);
}

// The time is read as "HH:MM": "07:45" gives ImageIndex(7, 45), which is "0746".
QString imageName(const RegionInputs& in, const PageClock& clock) {
    const int h = LeadingNumber(clock.time.left(2));
    const int m = LeadingNumber(clock.time.right(2));
    return in.imagePath + in.imageBase + ImageIndex(h, m) + in.imageExt;
}

} // namespace

QString ImageIndex(int hour, int minute) {
    // Example: hour 0 gives 12, 13 gives 01, and 12 stays 12. Minute 59 gives 59 rather than 60,
    // and minute 0 gives 01.
    const int dialHour = hour > 12 ? hour - 12 : (hour == 0 ? 12 : hour);
    const int dialMinute = qMin(minute + 1, 59);
    return twoDigits(dialHour) + twoDigits(dialMinute);
}

DialTime ImageDialTime(int indexHour, int indexMinute) {
    return {indexHour % 12, indexMinute};
}

QString AmPmText(int hour, const QString& weekday) {
    // Only hours 13 and above are pm, so 12 gives "am ".
    return (hour >= 13 ? QStringLiteral("pm ") : QStringLiteral("am ")) + weekday.toLower();
}

int LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    int value = 0;
    // Digits stop being added once the value reaches 100000, so the result is at most 999999 and
    // never overflows. " 07:30" gives 7, stopping at ':'.
    for (; i < text.size() && text.at(i).isDigit() && value < 100000; ++i)
        value = value * 10 + text.at(i).digitValue();
    return value;
}

QString ClockRegion(const RegionInputs& in) {
    QString r;
    r.reserve(1200);
    r += QLatin1String(kBeginTag) + QStringLiteral("\r\n") + QLatin1String(TablePlan) +
         QStringLiteral("<TR>");
    for (const PageClock& c : in.clocks)
        r += QLatin1String(ImgCellL) + imageName(in, c) + QLatin1String(ImgCellR);
    r += QStringLiteral("</TR><TR>");
    // The am/pm row is optional. Without it the captions row follows the image row directly, and
    // only a space stands in its place.
    if (in.amPm) {
        for (const PageClock& c : in.clocks)
            r += QStringLiteral("<TD><CENTER><FONT SIZE = -3>") +
                 AmPmText(LeadingNumber(c.time.left(2)), c.day) +
                 QStringLiteral("</FONT></CENTER></TD>");
        r += QStringLiteral("</TR><TR>");
    } else {
        r += QLatin1Char(' ');
    }
    for (const PageClock& c : in.clocks)
        r += QStringLiteral("<TD><CENTER><FONT SIZE = -2>") + c.caption +
             QStringLiteral("</FONT></CENTER></TD>");
    r += QStringLiteral("</TR></TABLE>");
    // The stamp takes the second character of gmtDay in upper case (nothing if gmtDay is shorter)
    // and today's date as day and month digits.
    r += QStringLiteral("<!- TIKU Pagelume Web Clocks - ") + QLatin1String(kProductAddress) +
         QStringLiteral(" - ") + in.gmtDay.mid(1, 1).toUpper() + QStringLiteral("12") +
         in.today.toString(QStringLiteral("ddMM")) + QStringLiteral("1A ->");
    r += QStringLiteral("\r\n") + QLatin1String(kEndTag);
    return r;
}

QString ClearedRegion() {
    return QLatin1String(kBeginTag) + QStringLiteral("\r\n") +
           QStringLiteral("<!-Caution - TIKU Pagelume DHTML tags - do not remove - ") +
           QLatin1String(kProductPage) + QStringLiteral(" ->") + QStringLiteral("\r\n") +
           QLatin1String(kEndTag);
}

PageCheck SplitPage(const QByteArray& file, PageParts* parts) {
    // The length test uses the file as read, before trimming.
    if (file.size() < kShortestPage) return PageCheck::TooShort;
    parts->whole = trimSpaces(file);
    const QByteArray& whole = parts->whole;
    parts->utf8 = isValidUtf8(whole);

    // 80 bytes hold at least 20 characters, so only short pages need counting.
    const bool longEnough = whole.size() >= 80 || charCount(whole, whole.size(), parts->utf8) >= 20;
    if (!longEnough || !firstChars(whole, 10, parts->utf8).contains(QLatin1String("HTML>")))
        return PageCheck::NotHtml;

    const qsizetype begin = find(whole, kBeginTag);
    // A begin tag with fewer than two characters before it is refused. Counting is needed only
    // when it lies within the first eight bytes.
    if (begin < 0 || (begin < 8 && charCount(whole, begin, parts->utf8) < 2))
        return PageCheck::NoBeginTag;
    // An end tag in front of the begin tag would make the region run backwards.
    const qsizetype end = find(whole, kEndTag);
    if (end < 0 || end < begin) return PageCheck::NoEndTag;

    parts->preEnd = begin;
    // The region being replaced runs through the end tag, and both tags are written again by the
    // new region text.
    parts->postStart = end + qsizetype(sizeof(kEndTag) - 1);
    return PageCheck::Ok;
}

QByteArray EncodeForPage(const QString& text, bool utf8) {
    if (utf8) return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP becomes one reference. Example:
    // U+2713, which Windows-1252 lacks, becomes "&#10003;".
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        QByteArray b;
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        if (ToCp1252(one, &b))
            out += b;
        else
            out += "&#" + QByteArray::number(cp) + ';';
    }
    return out;
}

QByteArray ComposePage(const PageParts& parts, const QString& region) {
    const QByteArray middle = EncodeForPage(region, parts.utf8);
    const QByteArrayView pre = parts.pre(), post = parts.post();
    QByteArray page;
    page.reserve(pre.size() + middle.size() + post.size());
    page.append(pre);
    page.append(middle);
    page.append(post);
    return page;
}

FileResult ReadPageFile(const QString& path, QByteArray* bytes) {
    bytes->clear();
    QFile f(path);
    // A missing page counts as a successful read of nothing, so SplitPage later reports TooShort.
    if (!QFileInfo::exists(path)) return FileResult::success();
    // Only a regular file is read: opening a named pipe would wait for a writer for ever.
    const QFileInfo info(path);
    if (!info.isFile())
        return FileResult::failure(
            tr("The web page %1 cannot be read: %2")
                .arg(path, info.isDir() ? tr("it is a folder") : tr("it is not a regular file")));
    if (!f.open(QIODevice::ReadOnly))
        return FileResult::failure(
            tr("The web page %1 cannot be read: %2").arg(path, f.errorString()));
    *bytes = f.readAll();
    // readAll alone does not report a read error, so the device's error state is checked
    // afterwards.
    if (f.error() != QFileDevice::NoError)
        return FileResult::failure(
            tr("The web page %1 cannot be read: %2").arg(path, f.errorString()));
    return FileResult::success();
}

FileResult WritePageFile(const QString& path, const QByteArray& bytes, WriteReport* report) {
    return WriteFileKeepingWhatItIs(path, bytes, report);
}

QString WriteWayLogLine(const QString& path, const WriteReport& report) {
    // Once a minute would drown the log: only the first time and a change are worth a line.
    static QHash<QString, std::pair<WriteWay, QString>> told;
    const std::pair<WriteWay, QString> now{report.way, report.reason};
    const auto it = told.constFind(path);
    if (report.reason.isEmpty() || (it != told.cend() && *it == now)) return QString();
    told.insert(path, now);
    switch (report.way) {
    case WriteWay::Replace:
        return tr("The web page %1 is written by replacing it: %2").arg(path, report.reason);
    case WriteWay::InPlace:
        return tr("The web page %1 is written in place: %2").arg(path, report.reason);
    case WriteWay::NewFile:
        break;
    }
    return QString();
}

PageUpdate UpdatePage(const QString& path, const RegionInputs* inputs) {
    PageUpdate u;
    QByteArray file;
    u.result = ReadPageFile(path, &file);
    if (!u.result) return u;
    // This is tested after the read, which treats a missing file as success with no bytes.
    u.missing = !QFileInfo::exists(path);
    u.check = SplitPage(file, &u.parts);
    if (u.check != PageCheck::Ok) return u;
    // A null inputs pointer writes the emptied region with its caution comment instead of the
    // clocks.
    u.page = ComposePage(u.parts, inputs ? ClockRegion(*inputs) : ClearedRegion());
    u.result = WritePageFile(path, u.page, &u.how);
    u.written = bool(u.result);
    if (const QString line = WriteWayLogLine(path, u.how); !line.isEmpty())
        qInfo("%s", qPrintable(line));
    return u;
}

} // namespace tiku
