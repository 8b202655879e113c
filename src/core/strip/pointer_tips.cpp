/*
 * Builds the strip's tooltip texts with the default QLocale. The local time tip joins the locale's
 * short date with its long time form, minus the time zone. The date tips apply fixed patterns, so
 * the day and month names come from the locale while the order of the fields stays fixed.
 */
#include "core/strip/pointer_tips.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace tiku {
namespace {

// The locale's long time form without the time zone, as the general date form shows it.
QString generalTimeFormat(const QLocale& locale) {
    // Removes a run of 't' that stands as a whole word, with the spaces before it, so "HH:mm:ss t"
    // becomes "HH:mm:ss". Being static, the pattern is compiled only once.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

QString dated(const QDate& d, const char* format) {
    return QLocale().toString(d, QLatin1String(format));
}

} // namespace

QString LocalTimeTip(const QDateTime& now) {
    const QLocale locale;
    return QCoreApplication::translate("tikufrm", "Local Time ") +
           locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), generalTimeFormat(locale));
}

QString LongDateTip(const QDate& today) {
    // "dd" always gives two digits, so the 5th shows as 05.
    return dated(today, "dddd MMMM dd yyyy");
}
QString ShortDateTip(const QDate& today) {
    return QLocale().toString(today, QLocale::ShortFormat);
}
QString MonthYearTip(const QDate& today) {
    return dated(today, "MMMM yyyy");
}
QString WeekdayDayYearTip(const QDate& today) {
    return dated(today, "dddd dd yyyy");
}
QString WeekdayMonthDayTip(const QDate& today) {
    return dated(today, "dddd MMMM dd");
}

} // namespace tiku
