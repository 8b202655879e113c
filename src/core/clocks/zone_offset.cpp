/*
 * Converts between the clock settings window's offset labels and the numbers behind them. It
 * clamps stored offsets to whole hours, formats and parses hour captions, tests for a half hour,
 * rebuilds the pending offset from the labels, and steps the hour buttons round the -12..+12 ring.
 * The functions hold no state; the text overloads only read their labels and call the integer
 * forms.
 */
#include "core/clocks/zone_offset.h"

#include <algorithm>
#include <cmath>

namespace tiku {

int WholeHours(float offset) {
    if (std::isnan(offset)) return 0;
    const float whole = std::trunc(offset);
    // trunc leaves a float, so the range checks come before the cast to int; casting a float
    // beyond int's range would be undefined.
    if (whole > 32767.0f) return 32767;
    if (whole < -32768.0f) return -32768;
    return static_cast<int>(whole);
}

QString HourCaption(int hours) {
    return hours > 0 ? QLatin1Char('+') + QString::number(hours) : QString::number(hours);
}

int CaptionValue(const QString& caption) {
    int i = 0;
    while (i < caption.size() && caption[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < caption.size() && (caption[i] == QLatin1Char('+') || caption[i] == QLatin1Char('-'))) {
        negative = caption[i] == QLatin1Char('-');
        ++i;
    }
    long value = 0;
    for (; i < caption.size() && caption[i].isDigit() && caption[i].unicode() < 128; ++i)
        value = std::min(value * 10 + (caption[i].unicode() - '0'), 100000L);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp(value, -32768L, 32767L));
}

bool HasHalfHour(float offset) {
    const float tenths = offset * 10.0f; // single precision, as the stored value is
    if (!std::isfinite(tenths)) return false;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double t = std::nearbyint(static_cast<double>(tenths));
    // Example: 5.5 gives 55, and 55 mod 10 is 5, so it has a half hour. 5.0 gives 50, with
    // remainder 0. -3.5 gives -35, and fmod keeps the sign, giving -5, which is still nonzero.
    return std::fmod(t, 10.0) != 0.0;
}

float AnalyseTimeDiff(float pending, int hours, bool halfHour) {
    if (!halfHour) return std::trunc(pending);
    if (pending >= 0) pending = static_cast<float>(hours) + 0.5f;
    // This test reads pending after the line above may have rewritten it, so a start of 0 with
    // hours 0 becomes +0.5 and never reaches this branch.
    if (pending < 0) pending = static_cast<float>(hours) - 0.5f;
    return pending;
}

float AnalyseTimeDiff(float pending, const QString& hourCaption, const QString& minCaption) {
    if (minCaption == QLatin1String("00")) return AnalyseTimeDiff(pending, 0, false);
    if (CaptionValue(minCaption) == 30)
        return AnalyseTimeDiff(pending, CaptionValue(hourCaption), true);
    return pending;
}

int HoursAfterPress(int hours, bool rightButton) {
    const int value = rightButton ? hours + 1 : hours - 1;
    if (value < kLowestHour) return kHighestHour;
    if (value > kHighestHour) return kLowestHour;
    return value;
}

QString HourAfterPress(int hours, bool rightButton) {
    return QString::number(HoursAfterPress(hours, rightButton));
}

} // namespace tiku
