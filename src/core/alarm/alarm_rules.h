// The alarm's rules: the repairs of its four entry boxes, the alarm values Set derives from
// them, and the due tests of its timer.
#pragma once
#include <QString>
#include <QtGlobal>

namespace tiku {

// What an entry box shows after a change. `defaulted` is true when the text was not a number
// (or below 0) and a fixed replacement took its place.
struct EntryRepair {
    QString text;
    bool defaulted = false;
};

// Hours from now: "01" for not-a-number or below 0, "99" above 99, then the whole number.
EntryRepair RepairHoursFromNow(const QString& text);
// Minutes from now: "00" / "59", then the whole number.
EntryRepair RepairMinutesFromNow(const QString& text);
// Hour of day: "0" for not-a-number or below 0, "23" above 23; the text is kept otherwise.
EntryRepair RepairAtHour(const QString& text);
// Minute of day: "0" for not-a-number or below 0, and "0" above 59 as well.
EntryRepair RepairAtMinute(const QString& text);

// Leaving a time-of-day box: the whole number in two digits ("7" -> "07").
QString TwoDigits(const QString& text);

// A number as the entry boxes accept it: optional sign, digits with at most one decimal point,
// surrounding spaces allowed.
bool IsNumeric(const QString& text);
// The number of such a text; 0 when it is not one.
double NumericValue(const QString& text);

// A timed alarm: hours x 60 + minutes, rounded to a whole number.
qint16 TimedAlarmMinutes(const QString& hours, const QString& minutes);
// An actual-time alarm: "HH:MM", both parts in two digits, as the clock strip shows the time.
QString ActualAlarmTime(const QString& hour, const QString& minute);

// One minute tick of a timed alarm: counts it and tells whether the alarm is due now. The count
// starts at 1, so an alarm of 0 minutes is never due.
bool TimedAlarmTick(qint16* ticks, qint16 alarmMinutes);

} // namespace tiku
