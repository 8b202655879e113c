/*
 * Parses an HTTP Date header in three fixed forms with a small cursor, Reader. Each form function
 * walks its grammar field by field and hands the parts to instant, which builds the UTC date-time
 * and refuses a weekday that disagrees with the date. ReadHttpDate tries the forms in turn, and
 * DateLineOf writes an instant back as a date line. DateLineFromHeaders joins the two for the
 * first Date header.
 */
#include "core/timesync/http_date.h"

#include <QTimeZone>
#include <array>
#include <cctype>
#include <cstring>

namespace tiku {
namespace {

constexpr std::array<const char*, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<const char*, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A cursor over the value; every reader consumes exactly what it accepts or fails.
struct Reader {
    // A reference, so the byte array must outlive the Reader.
    const QByteArray& s;
    qsizetype i = 0;

    bool done() const { return i == s.size(); }
    bool literal(const char* text) {
        const qsizetype n = qsizetype(std::strlen(text));
        // mid clips at the end, so a literal running past the value compares unequal.
        if (s.mid(i, n) != QByteArray(text, n)) return false;
        i += n;
        return true;
    }
    // Exactly n digits.
    std::optional<int> digits(int n) {
        // Fails without moving when fewer than n bytes remain or any byte is not a digit: "7 "
        // with n = 2 fails.
        if (i + n > s.size()) return std::nullopt;
        int v = 0;
        for (int k = 0; k < n; ++k) {
            const char c = s[i + k];
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        i += n;
        return v;
    }
    // One of names, case-sensitive as the grammar has it; the index.
    template <size_t N> std::optional<int> name(const std::array<const char*, N>& names) {
        for (size_t k = 0; k < N; ++k) {
            const qsizetype n = qsizetype(std::strlen(names[k]));
            if (s.mid(i, n) == QByteArray(names[k], n)) {
                // A longer word must not pass as its prefix ("Mon" in "Monday").
                const qsizetype after = i + n;
                // "Monday" read against kDays skips "Mon"; with no other name fitting, the read
                // fails.
                if (after < s.size() && std::isalpha(static_cast<unsigned char>(s[after])))
                    continue;
                i += n;
                return int(k);
            }
        }
        return std::nullopt;
    }
    // hh:mm:ss
    std::optional<QTime> time() {
        const auto h = digits(2);
        if (!h || !literal(":")) return std::nullopt;
        const auto m = digits(2);
        if (!m || !literal(":")) return std::nullopt;
        const auto sec = digits(2);
        if (!sec) return std::nullopt;
        const QTime t(*h, *m, *sec); // a leap second (60) is no time to set a clock to
        if (!t.isValid()) return std::nullopt;
        return t;
    }
};

std::optional<QDateTime> instant(int year, int month, int day, int weekday, const QTime& time) {
    // month and weekday are 0-based indexes into kMonths and kDays (Monday first), so both take +1
    // to meet QDate's 1-based month and dayOfWeek.
    const QDate date(year, month + 1, day);
    // A weekday that does not belong to the date marks a broken server: trust neither.
    if (!date.isValid() || date.dayOfWeek() != weekday + 1) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// Sun, 06 Nov 1994 08:49:37 GMT
std::optional<QDateTime> imfFixdate(const QByteArray& v) {
    Reader r{v};
    const auto wd = r.name(kDays);
    if (!wd || !r.literal(", ")) return std::nullopt;
    const auto day = r.digits(2);
    if (!day || !r.literal(" ")) return std::nullopt;
    const auto month = r.name(kMonths);
    if (!month || !r.literal(" ")) return std::nullopt;
    const auto year = r.digits(4);
    if (!year || !r.literal(" ")) return std::nullopt;
    const auto t = r.time();
    if (!t || !r.literal(" GMT") || !r.done()) return std::nullopt;
    return instant(*year, *month, *day, *wd, *t);
}

// Sunday, 06-Nov-94 08:49:37 GMT
std::optional<QDateTime> rfc850(const QByteArray& v, int nowYear) {
    Reader r{v};
    const auto wd = r.name(kLongDays);
    if (!wd || !r.literal(", ")) return std::nullopt;
    const auto day = r.digits(2);
    if (!day || !r.literal("-")) return std::nullopt;
    const auto month = r.name(kMonths);
    if (!month || !r.literal("-")) return std::nullopt;
    const auto yy = r.digits(2);
    if (!yy || !r.literal(" ")) return std::nullopt;
    const auto t = r.time();
    if (!t || !r.literal(" GMT") || !r.done()) return std::nullopt;
    // A two-digit year more than 50 years ahead is in the past century.
    int year = nowYear / 100 * 100 + *yy;
    if (year > nowYear + 50) year -= 100;
    return instant(year, *month, *day, *wd, *t);
}

// Sun Nov  6 08:49:37 1994
std::optional<QDateTime> asctime(const QByteArray& v) {
    Reader r{v};
    const auto wd = r.name(kDays);
    if (!wd || !r.literal(" ")) return std::nullopt;
    const auto month = r.name(kMonths);
    if (!month || !r.literal(" ")) return std::nullopt;
    std::optional<int> day;
    // asctime pads a one-digit day with a second blank: "Nov  6" reads that blank, then one digit;
    // otherwise two digits, so "Nov 06" is accepted too.
    if (r.literal(" ")) {
        day = r.digits(1);
    } else {
        day = r.digits(2);
    }
    if (!day || !r.literal(" ")) return std::nullopt;
    const auto t = r.time();
    if (!t || !r.literal(" ")) return std::nullopt;
    const auto year = r.digits(4);
    if (!year || !r.done()) return std::nullopt;
    return instant(*year, *month, *day, *wd, *t);
}

} // namespace

std::optional<QDateTime> ReadHttpDate(const QByteArray& raw) {
    const QByteArray v = raw.trimmed();
    // Values over 64 bytes after trimming are refused before any parsing.
    if (v.size() > 64) return std::nullopt;
    // The forms are tried as IMF-fixdate, asctime, then RFC 850; each builds a fresh Reader, so a
    // failed try consumes nothing.
    if (auto t = imfFixdate(v)) return t;
    if (auto t = asctime(v)) return t;
    return rfc850(v, QDateTime::currentDateTimeUtc().date().year());
}

QString DateLineOf(const QDateTime& utc) {
    const QDateTime t = utc.toUTC();
    const QDate d = t.date();
    // The day is padded with a blank to width 2 and the year with zeros to width 4, so day 6
    // prints as " 6" and year 994 as "0994".
    return QStringLiteral("%1 %2 %3 %4 GMT %5")
        .arg(QLatin1String(kDays[size_t(d.dayOfWeek() - 1)]),
             QLatin1String(kMonths[size_t(d.month() - 1)]))
        .arg(d.day(), 2, 10, QLatin1Char(' '))
        .arg(t.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QString> DateLineFromHeaders(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // Header names match without case and with blanks trimmed; lines without a colon, such as
        // a status line, are skipped.
        if (colon < 0 || line.left(colon).trimmed().toLower() != "date") continue;
        const auto t = ReadHttpDate(line.mid(colon + 1));
        if (!t) return std::nullopt; // the first Date header is the one; a broken one fails
        return DateLineOf(*t);
    }
    return std::nullopt;
}

} // namespace tiku
