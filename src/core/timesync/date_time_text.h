// The general reader of typed or received times and dates: what the user may type as a new
// time ("14:05:30", "14:05", "2:05 pm") and the date of a time source's reply ("Dec 16 1998").
#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace tiku {

// A time of day: h:m, h:m:s (one or two digits each, hours 0..23), or either of them or a bare
// hour with am/pm (hours 1..12; "a", "p", "am", "pm", "a.m.", "p.m.", any case, or the system
// locale's own markers). Blanks around it are ignored. A text without a time (a date alone, a
// bare number) is not a time.
std::optional<QTime> ReadTimeOfDay(const QString& text);
// The same with the am/pm markers of locale in place of the system's.
std::optional<QTime> ReadTimeOfDay(const QString& text, const QLocale& locale);

// A date with the month by name: "Dec 16 1998", "December 16, 1998", "16 Dec 1998", or numeric
// "1998-12-16". Years have four digits, or two (1930..2029). The day must exist in its month.
std::optional<QDate> ReadDate(const QString& text);

// The system's time format for the running display, without any time zone part.
QString SystemTimeText(const QTime& time);
// The same in locale: its long time format less the zone, or "HH:mm:ss" where that would not
// read back as the same time.
QString TimeText(const QTime& time, const QLocale& locale);

} // namespace tiku
