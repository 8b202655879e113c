/*
 * Repairs and reads the alarm's entry texts and counts the minutes of a timed alarm. Every repair
 * first tests the text with IsNumeric, replaces a non-number or a negative with a fixed text, and
 * then clamps a value above its top. The from-now repairs also cut the text to its whole number.
 * The time-of-day repairs keep it as typed until TwoDigits formats it on leaving the box.
 */
#include "core/alarm/alarm_rules.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace tiku {
namespace {

// Whole-number value, as the boxes show it ("01" -> "1", "1." -> "1").
QString wholeNumber(double value) {
    // Truncates toward zero, so 1.7 gives "1" and 99 stays "99".
    return QString::number(static_cast<long long>(std::trunc(value)));
}

} // namespace

bool IsNumeric(const QString& text) {
    // Static, so the pattern is compiled once. "1." and ".5" match it, but "." and "1e3" do not.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)"));
    return number.match(text).hasMatch();
}

double NumericValue(const QString& text) {
    if (!IsNumeric(text)) return 0;
    return text.trimmed().toDouble();
}

EntryRepair RepairHoursFromNow(const QString& text) {
    EntryRepair r{text, false};
    if (!IsNumeric(r.text) || NumericValue(r.text) < 0) {
        r.text = QStringLiteral("01");
        r.defaulted = true;
    }
    // Checked after the default, so "150" becomes "99" and "99.5" becomes "99", both then passing
    // wholeNumber unchanged.
    if (NumericValue(r.text) > 99) r.text = QStringLiteral("99");
    r.text = wholeNumber(NumericValue(r.text));
    return r;
}

EntryRepair RepairMinutesFromNow(const QString& text) {
    EntryRepair r{text, false};
    if (!IsNumeric(r.text) || NumericValue(r.text) < 0) {
        r.text = QStringLiteral("00");
        r.defaulted = true;
    }
    if (NumericValue(r.text) > 59) r.text = QStringLiteral("59");
    r.text = wholeNumber(NumericValue(r.text));
    return r;
}

EntryRepair RepairAtHour(const QString& text) {
    EntryRepair r{text, false};
    if (!IsNumeric(r.text) || NumericValue(r.text) < 0) {
        r.text = QStringLiteral("0");
        r.defaulted = true;
    }
    // No whole-number cut here: "7.5" stays as typed, while "23.5" is above 23 and becomes "23".
    if (NumericValue(r.text) > 23) r.text = QStringLiteral("23");
    return r;
}

EntryRepair RepairAtMinute(const QString& text) {
    EntryRepair r{text, false};
    if (!IsNumeric(r.text) || NumericValue(r.text) < 0) {
        r.text = QStringLiteral("0");
        r.defaulted = true;
    }
    // An out-of-range minute falls back to 0, not to 59.
    if (NumericValue(r.text) > 59) r.text = QStringLiteral("0");
    return r;
}

QString TwoDigits(const QString& text) {
    // "7" gives "07" and "12.9" gives "12"; a value already two digits long is not padded.
    return wholeNumber(NumericValue(text)).rightJustified(2, QLatin1Char('0'));
}

qint16 TimedAlarmMinutes(const QString& hours, const QString& minutes) {
    // For example, 1.5 hours and 10 minutes give 100. The largest repaired entries, 99 and 59,
    // give 5999, which fits in 16 bits.
    return static_cast<qint16>(std::lround(NumericValue(hours) * 60 + NumericValue(minutes)));
}

QString ActualAlarmTime(const QString& hour, const QString& minute) {
    return TwoDigits(hour) + QLatin1Char(':') + TwoDigits(minute);
}

bool TimedAlarmTick(qint16* ticks, qint16 alarmMinutes) {
    // Held at its top: an alarm left at 0 minutes for weeks must neither overflow nor wrap round
    // to ring.
    if (*ticks < std::numeric_limits<qint16>::max()) *ticks = static_cast<qint16>(*ticks + 1);
    // Equality, not at-least, so once the count has passed the asked minutes the alarm cannot ring
    // again from later ticks.
    return *ticks == alarmMinutes;
}

} // namespace tiku
