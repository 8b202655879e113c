/*
 * Reads times of day and dates from free text, and formats a time so that it reads back.
 * ReadTimeOfDay matches one pattern and resolves any am/pm marker through meridiem. ReadDate tries
 * the ISO form first, then three words whose month name, found by monthByName, comes first or
 * second. TimeText checks its own output with ReadTimeOfDay.
 */
#include "core/timesync/date_time_text.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace tiku {
namespace {

// Hours, minutes, seconds and an optional marker; nothing else.
const QRegularExpression& timePattern() {
    // Groups: 1 hour, 2 minutes, 3 seconds, 4 a marker starting with no digit, blank or colon;
    // "2:05 pm" gives 2, 05, none and "pm".
    static const QRegularExpression re(QStringLiteral(
        "^([0-9]{1,2})(?::([0-9]{1,2})(?::([0-9]{1,2}))?)?\\s*([^0-9\\s:][^0-9:]*)?$"));
    return re;
}

// 0 = am, 1 = pm, -1 = not a marker.
int meridiem(const QString& word, const QLocale& locale) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("a") || w == QLatin1String("am") || w == QLatin1String("a.m.")) return 0;
    if (w == QLatin1String("p") || w == QLatin1String("pm") || w == QLatin1String("p.m.")) return 1;
    // Locale markers count only when not empty, and are compared without case.
    if (!locale.amText().isEmpty() && w == locale.amText().toLower()) return 0;
    if (!locale.pmText().isEmpty() && w == locale.pmText().toLower()) return 1;
    return -1;
}

int monthByName(const QString& word) {
    static const char* const names[12] = {"january",   "february", "march",    "april",
                                          "may",       "june",     "july",     "august",
                                          "september", "october",  "november", "december"};
    QString w = word.toLower();
    if (w.endsWith(QLatin1Char('.'))) w.chop(1);
    // Fewer than three letters never match; otherwise the full name, its first three letters or
    // "sept" do, so "Sep." gives 9 and "Septe" gives 0.
    if (w.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        const QLatin1String name(names[m]);
        if (w == name || (w.size() <= name.size() && name.startsWith(w) &&
                          (w.size() == 3 || w == QLatin1String("sept"))))
            return m + 1;
    }
    return 0;
}

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

int yearOf(const QString& s) {
    if (!allDigits(s)) return 0;
    if (s.size() == 4) return s.toInt();
    if (s.size() == 2) {
        const int y = s.toInt();
        // The pivot is 30: "29" gives 2029 and "30" gives 1930; 0 means no year.
        return y < 30 ? 2000 + y : 1900 + y;
    }
    return 0;
}

} // namespace

std::optional<QTime> ReadTimeOfDay(const QString& text) {
    return ReadTimeOfDay(text, QLocale::system());
}

std::optional<QTime> ReadTimeOfDay(const QString& text, const QLocale& locale) {
    const QRegularExpressionMatch m = timePattern().match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    // A group that took no part has length 0, so minutes and seconds default to 0.
    const bool hasMinutes = m.capturedLength(2) > 0;
    const int minute = hasMinutes ? m.captured(2).toInt() : 0;
    const int second = m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    const QString marker = m.captured(4);
    if (!marker.isEmpty()) {
        const int half = meridiem(marker, locale);
        // With a marker the hour is at most 12; 12 becomes 0 before pm adds 12, so "12 am" is 0:00
        // and "12 pm" is 12:00.
        if (half < 0 || hour > 12) return std::nullopt;
        if (hour == 12) hour = 0;
        hour += 12 * half;
    } else if (!hasMinutes) {
        return std::nullopt; // a bare number is no time
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return QTime(hour, minute, second);
}

std::optional<QDate> ReadDate(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    // A matching ISO form decides alone: "1998-02-30" is refused, not retried as words.
    if (const auto m = iso.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid()) return d;
        return std::nullopt;
    }
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList words = t.split(separators, Qt::SkipEmptyParts);
    if (words.size() != 3) return std::nullopt;
    int month = monthByName(words[0]);
    QString day = words[1];
    // When the first word is no month name, the first two words swap, which accepts "16 Dec 1998".
    if (month == 0) {
        month = monthByName(words[1]);
        day = words[0];
    }
    const int year = yearOf(words[2]);
    // The day must be one or two digits; QDate then refuses days its month lacks.
    if (month == 0 || year == 0 || !allDigits(day) || day.size() > 2) return std::nullopt;
    const QDate d(year, month, day.toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString SystemTimeText(const QTime& time) {
    return TimeText(time, QLocale::system());
}

QString TimeText(const QTime& time, const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Zone names and offsets do not belong in a time of day.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    format = format.trimmed();
    const QString shown = locale.toString(time, format);
    // The display must read back as the same time ("&Keep This Setting" without typing).
    if (ReadTimeOfDay(shown, locale) != QTime(time.hour(), time.minute(), time.second()))
        return time.toString(QStringLiteral("HH:mm:ss"));
    return shown;
}

} // namespace tiku
