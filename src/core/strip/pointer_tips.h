// The date tool tips the clock strip shows while the pointer moves over it, in the system's
// locale.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace tiku {

// The local face: "Local Time " and the date and time in the general form (short date, then
// the time with seconds).
QString LocalTimeTip(const QDateTime& now);
// The local time and weekday area: "dddd mmmm dd yyyy", e.g. "Wednesday December 16 2026".
QString LongDateTip(const QDate& today);
// The local weekday label: the short date form.
QString ShortDateTip(const QDate& today);
// The calendar: day number "mmmm yyyy", month "dddd dd yyyy", year "dddd mmmm dd".
QString MonthYearTip(const QDate& today);
QString WeekdayDayYearTip(const QDate& today);
QString WeekdayMonthDayTip(const QDate& today);

} // namespace tiku
