/*
 * Converts local minutes of the day to GMT and to each zone, splits the results into hour, minute
 * and day offset, formats them, and places the analogue hands. Corrections are summed in float and
 * rounded half to even before they are added to 16-bit minutes.
 */
#include "core/clocks/clock_math.h"

#include <cfenv>
#include <cmath>

namespace tiku {
namespace {
constexpr double kPi = 3.1416;

// Sine for x and cosine for y put angle 0 at twelve o'clock and turn clockwise in the y-up grid.
// For example, angle pi/2 gives (length, 0).
QPoint handEnd(double angle, int length) {
    return QPoint(RoundHalfEven(std::sin(angle) * length), RoundHalfEven(std::cos(angle) * length));
}
} // namespace

qint16 RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is round-half-even unless changed.
    const int saved = std::fegetround();
    // The mode is forced to nearest and then restored, so a mode changed by a caller neither
    // alters the result nor stays changed. For example, 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return qint16(r);
}

qint16 GmtMinutes(qint16 localMinutes, float localToGmt, qint16 localDst) {
    // For example, a local DST of 1 with localToGmt -2 gives a correction of -60, so local 600
    // becomes GMT 540.
    const float correction = (float(localDst) + localToGmt) * 60.0f;
    return qint16(localMinutes + RoundHalfEven(correction));
}

qint16 ZoneMinutes(qint16 gmtMinutes, float offset, qint16 dst) {
    const float correction = (float(dst) + offset) * 60.0f;
    return qint16(gmtMinutes + RoundHalfEven(correction));
}

ClockTime SplitMinutes(qint16 minutes) {
    ClockTime t;
    // Both truncation and % go toward zero. For example, -90 gives hour -1 and minute -30; the
    // minute is then lifted to 30 and the hour to -2, and the loop below makes it hour 22 with
    // dayOffset -1.
    t.hour = qint16(std::trunc(float(minutes) / 60.0f));
    t.minute = qint16(minutes % 60);
    if (t.minute < 0) {
        t.minute += 60;
        t.hour -= 1;
    }
    // Loops rather than stepping once, because zone corrections can put the sum more than a day
    // away.
    while (t.hour < 0) {
        t.hour += 24;
        --t.dayOffset;
    }
    while (t.hour > 23) {
        t.hour -= 24;
        ++t.dayOffset;
    }
    return t;
}

QString TimeLabel(const ClockTime& t) {
    // Five characters set directly: seven clocks read each minute need no formatting machinery.
    if (t.hour >= 0 && t.hour <= 99 && t.minute >= 0 && t.minute <= 99) {
        const auto digit = [](int n) { return QChar(u'0' + n); };
        const QChar text[] = {digit(t.hour / 10), digit(t.hour % 10), QChar(u':'),
                              digit(t.minute / 10), digit(t.minute % 10)};
        return QString(text, 5);
    }
    return QStringLiteral("%1:%2")
        .arg(t.hour, 2, 10, QLatin1Char('0'))
        .arg(t.minute, 2, 10, QLatin1Char('0'));
}

QPoint HourHandEnd(int hour, int minute) {
    // A twelfth of a turn per hour, plus the hour's elapsed fraction, so at 3:30 the angle is 3.5
    // * kPi / 6.
    return handEnd((hour + minute / 60.0) * kPi / 6, kHourHandLength);
}

QPoint MinuteHandEnd(int minute) {
    // A sixtieth of a turn per minute.
    return handEnd(minute * kPi / 30, kMinuteHandLength);
}

QPoint SecondHandEnd(int second) {
    return handEnd(second * kPi / 30, kSecondHandLength);
}

} // namespace tiku
