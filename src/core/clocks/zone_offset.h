// Offsets as the clock settings window shows them: hours east of GMT in an hour label
// ("+5", "0", "-3") and a minute label ("00" or "30"), the pending zone those labels show, and
// the rules that turn it into an offset.
#pragma once
#include <QString>
#include <QtGlobal>

namespace tiku {

// The hours run from -12 to +12 and wrap around at both ends.
constexpr int kLowestHour = -12;
constexpr int kHighestHour = 12;

// Whole hours of an offset, truncated toward zero. A damaged settings file may hold any
// value, so the result is kept within the 16-bit range (not-a-number gives 0).
int WholeHours(float offset);

// The hour label's text: "+" before positive values, none before zero.
QString HourCaption(int hours);

// The number a label shows, read as the classic Val() reads text: leading blanks, an optional
// sign, then digits up to the first other character; no digits give 0.
int CaptionValue(const QString& caption);

// The half-hour test: offset x 10, rounded to the nearest integer (halves to the even
// neighbour), is not a multiple of 10.
bool HasHalfHour(float offset);

// The zone the clock settings window edits before Apply; its hour, minute and DST labels
// only show it.
struct PendingZone {
    int hours = 0;         // whole hours east of GMT, -12..+12 from the hour buttons
    bool halfHour = false; // the minute label's "30"
    qint16 dst = 0;        // the DST hour: 0 or 1 by the label's clicks, else as stored

    QString hourText() const { return HourCaption(hours); }
    QString minuteText() const { return halfHour ? QStringLiteral("30") : QStringLiteral("00"); }
    QString dstText() const { return dst == 1 ? QStringLiteral("+1") : QString::number(dst); }
};

// Recomputes the pending offset from the pending hours and half hour. Without the half hour
// the offset is truncated toward zero; with it the offset is the hours plus a half hour with
// the sign of the offset so far, so 0 and a half hour is +0.5 unless the offset was already
// negative.
float AnalyseTimeDiff(float pending, int hours, bool halfHour);

// The same read from the hour and minute labels. "00" truncates the offset
// toward zero; "30" gives the label's hours plus a half hour with the sign of the offset so
// far, so "0" with "30" is +0.5 unless the offset was already negative.
float AnalyseTimeDiff(float pending, const QString& hourCaption, const QString& minCaption);

// The hours after a press on the hour label: right button +1, left button -1, wrapping
// from +12 to -12 and back. Returns the caption to show (without a sign yet for positives).
QString HourAfterPress(int hours, bool rightButton);
int HoursAfterPress(int hours, bool rightButton);

} // namespace tiku
