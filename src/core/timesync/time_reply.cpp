/*
 * Reads a time source's one-line reply by fixed character positions, counted from 1, and turns its
 * time into the local time, and where safe the date, to set the clock to. ReadTimeReply first
 * gates the text with IsPlausibleTimeReply, then records the zone word and its corrections and
 * splits the time field. ConvertTimeReply takes that reading, the local zone and the milliseconds
 * passed since the reply's second. The time_texts functions and the newsflash helpers give the
 * translated lines shown along the way.
 */
#include "core/timesync/time_reply.h"
#include "core/timesync/date_time_text.h"

#include <QCoreApplication>
#include <cmath>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("TimeReply", text);
}

// Characters start..start+length-1, counted from 1; shorter or empty past the end.
QString mid1(const QString& s, qsizetype start, qsizetype length) {
    // A start past the end gives an empty string; otherwise QString::mid cuts the length short at
    // the end, so mid1("12:34", 4, 2) is "34" and mid1("12:3", 4, 2) is "3".
    if (start - 1 >= s.size()) return {};
    return s.mid(start - 1, length);
}

// Removes blanks only; tabs and line ends stay, as they are part of the positions.
QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

bool inRange(QChar c, char lo, char hi) {
    return c >= QLatin1Char(lo) && c <= QLatin1Char(hi);
}

// A whole number with optional blanks and sign, as a 16-bit integer takes it.
std::optional<int> integerOf(const QString& text) {
    const QString t = trimBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    if (i == t.size()) return std::nullopt;
    int value = 0;
    for (; i < t.size(); ++i) {
        if (!inRange(t[i], '0', '9')) return std::nullopt;
        value = value * 10 + (t[i].unicode() - '0');
        // Stops as soon as the magnitude passes 32768, so long digit runs cannot overflow int;
        // 32768 itself is let through for "-32768", while "+32768" fails the check after the sign.
        if (value > 32768) return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > 32767) return std::nullopt;
    return value;
}

} // namespace

bool IsPlausibleTimeReply(const QString& r) {
    if (r.isEmpty() || !inRange(r[0], 'F', 'W')) return false;
    // The triple may start at any position from the second on, so a reply needs at least four
    // characters; "Wed Dec 16 12:34:56 UTC 1998" passes, at the latest, on "UTC".
    for (qsizetype i = 1; i + 2 < r.size(); ++i)
        if (inRange(r[i], 'B', 'U') && inRange(r[i + 1], 'D', 'T') && inRange(r[i + 2], 'C', 'T'))
            return true;
    return false;
}

TimeReplyReading ReadTimeReply(const QString& r, int sourceIndex) {
    TimeReplyReading out;
    if (!IsPlausibleTimeReply(r)) return out;

    // In the example, characters 20..24 are " UTC ", so the zone word is "UTC"; every field here
    // relies on those fixed widths.
    const QString z = trimBlanks(mid1(r, 20, 5));
    out.zoneWord = z;
    out.utcZone = z == QLatin1String("GMT") || z == QLatin1String("UTC");
    if (sourceIndex != kUncorrectedSource) {
        out.bst = z.startsWith(QLatin1String("BS"));
        out.plus4 = z.startsWith(QLatin1String("ED"));
        out.plus5 = z.startsWith(QLatin1String("ES")) || z.startsWith(QLatin1String("CD"));
        out.plus6 = z.startsWith(QLatin1String("CS"));
    }
    if (out.utcZone && sourceIndex != kUncorrectedSource && !out.bst) {
        // The year is the end of the line; its line end is not part of it.
        out.dateText = trimBlanks(mid1(r, 5, 6)) + QLatin1Char(' ') + r.trimmed().right(5);
        out.dateKnown = true;
    }

    out.timeText = mid1(r, 12, 9);
    const QString t = trimBlanks(out.timeText);
    // A time field that ReadTimeOfDay refuses ends as BadTime before it is split.
    if (!ReadTimeOfDay(t)) {
        out.outcome = TimeReplyReading::Outcome::BadTime;
        return out;
    }
    // Hour, minute and second are characters 1..2, 4..5 and the last two of the trimmed field:
    // "12", "34", "56" in the example.
    const auto h = integerOf(t.left(2));
    const auto n = integerOf(mid1(t, 4, 2));
    const auto s = integerOf(t.right(2));
    if (!h || !n || !s) {
        out.outcome = TimeReplyReading::Outcome::Unreadable;
        return out;
    }
    out.hour = *h;
    out.minute = *n;
    out.second = *s;
    out.outcome = TimeReplyReading::Outcome::Read;
    return out;
}

LocalTimeSetting ConvertTimeReply(const TimeReplyReading& in, float localToGmt, qint16 localDst,
                                  qint64 extraMs) {
    LocalTimeSetting out;
    if (in.outcome != TimeReplyReading::Outcome::Read) return out;

    int h = in.hour, n = in.minute, s = in.second;
    // The corrections bring the hour to UTC: a word starting "BS" takes one off, "ED" adds 4, "ES"
    // or "CD" 5, "CS" 6; 22 with an "ED" word becomes 26, then 2.
    if (in.bst) h -= 1;
    if (in.plus4) h += 4;
    if (in.plus5) h += 5;
    if (in.plus6) h += 6;
    if (h >= 24) h -= 24;
    if (h < 0) h += 24;

    // The reply names a whole second; the time to set is later by what has passed since,
    // carried into the minutes (a minute of 60 or more is absorbed below).
    if (extraMs < 0 || extraMs > 12 * 3600 * 1000) return out;
    // Example: second 56 with extraMs 5000 gives 61000 ms, one minute carried, second 1, fraction
    // 0; with extraMs 1350 it gives second 57, fraction 350.
    qint64 ms = qint64(s) * 1000 + extraMs;
    n += int(ms / 60000);
    ms %= 60000;
    s = int(ms / 1000);
    const int fraction = int(ms % 1000);
    h += n / 60; // at most a few hours: whole hours go into the hour before the day wraps
    n %= 60;
    h %= 24;

    // u is UTC minutes of the day and k the hours with local + k = UTC; 12:34 UTC (754) with k 5
    // gives 454, so 07:34 local.
    const int u = h * 60 + n;
    const float k = float(localDst) + localToGmt;
    const float exact = float(u) - k * 60.0f;
    if (!std::isfinite(exact) || std::fabs(exact) > 32767.0f) return out; // overflow
    const int l = int(std::nearbyint(exact));                             // halves to even

    int h2 = l / 60, n2 = l % 60;
    // Division truncates toward zero, so a negative l is moved down an hour: 01:00 UTC with k 5.5
    // gives l -270, h2 -4, n2 -30, then 30 and -5, and the wrap makes 19:30.
    if (n2 < 0) n2 += 60, h2 -= 1;
    if (h2 > 23) h2 -= 24;
    if (h2 < 0) h2 += 24;
    // A shift of more than a day (l can reach 32767 minutes) leaves h2 outside 0..23 after the
    // single wrap, and no setting is given.
    if (h2 < 0 || h2 > 23 || n2 < 0 || n2 > 59 || s < 0 || s > 59) return out;

    out.ok = true;
    out.time = QTime(h2, n2, s, fraction);
    out.timeText = out.time.toString(QStringLiteral("HH:mm:ss")); // whole seconds
    // Only when the UTC hour lies strictly inside the local day is the UTC date the local one.
    if (!in.bst && in.dateKnown && k < float(24 - h2) && -k < float(h2))
        out.date = ReadDate(in.dateText);
    return out;
}

namespace time_texts {
QString SeekingConnection() {
    return tr("Seeking connection...");
}
QString TimeSource(int index) {
    return tr("Time source ATS") + QString::number(index);
}
QString TimeSetComplete() {
    return tr("TIME SET COMPLETE.");
}
QString CouldNotGetTime() {
    return tr("Could not get time from server.");
}
QString BadTimeData() {
    return tr("Bad time data: ");
}
QString Result(const QString& timeText) {
    return tr("Result: ") + timeText;
}
QString ResultMayBeUseful() {
    return tr("(the result may be useful)");
}
QString UtcAcquiredAt(const QString& timeText) {
    return tr("UTC acquired at ") + timeText + tr(" (GMT)");
}
QString UtcAcquiredOk() {
    return tr("UTC Time acquired ok.");
}
QString SystemTimeWas(const QString& hhmmss) {
    return tr("Your system time was ") + hhmmss + tr(" (local)");
}
QString SystemTimeNowSetAt(const QString& timeText) {
    return tr("System time now set at ") + timeText + tr(" (local)");
}
QString DateConfirmed() {
    return tr("Date confirmed");
}
QString Retry() {
    return tr("Retry");
}
QString NoNewsflash() {
    return tr("No newsflash available right now.");
}
QString TimeNotSet() {
    return tr("System time NOT changed.");
}
QString CouldNotSetTime() {
    return tr("Could not set the system time.");
}
QString ClockDifference(qint64 aheadMs) {
    // Rounded to a tenth before the sign is chosen, so under 50 ms either way reads as agreement;
    // -1234 gives "1.2" behind.
    const QString seconds = QString::number(double(qAbs(aheadMs)) / 1000.0, 'f', 1);
    if (seconds == QLatin1String("0.0")) return tr("Your clock agrees with the time source.");
    return (aheadMs > 0 ? tr("Your clock is %1 s ahead of the time source.")
                        : tr("Your clock is %1 s behind the time source."))
        .arg(seconds);
}
} // namespace time_texts

QString NewsflashText(const QString& received) {
    // An empty reply, or any text containing "404", shows the stock no-newsflash line instead.
    if (received.isEmpty() || received.contains(QLatin1String("404")))
        return time_texts::NoNewsflash();
    return received;
}

bool OffersFetch(const QString& newsflash) {
    return newsflash.contains(QLatin1String("FETCH button")) ||
           newsflash.contains(QLatin1String("fetch button"));
}

} // namespace tiku
