// Zone arithmetic and hand geometry of the analogue clocks, in the integer and single
// precision widths the clocks have always used, so that every clock agrees to the minute.
#pragma once
#include <QPoint>
#include <QString>
#include <QtGlobal>

namespace tiku {

// Rounds to the nearest integer, halves to the even neighbour.
qint16 RoundHalfEven(double value);

// Minutes of the day of a local time.
constexpr qint16 LocalMinutes(int hour, int minute) {
    return qint16(60 * hour + minute);
}

// GMT minutes: local minutes plus the local zone's correction (sum and product in single
// precision).
qint16 GmtMinutes(qint16 localMinutes, float localToGmt, qint16 localDst);

// Minutes of a world clock from GMT minutes and the clock's own offset and DST hour.
qint16 ZoneMinutes(qint16 gmtMinutes, float offset, qint16 dst);

// A clock's time of day and how many days it lies from the local date.
struct ClockTime {
    qint16 hour = 0;   // 0..23
    qint16 minute = 0; // 0..59
    int dayOffset = 0; // -1 yesterday, +1 tomorrow, ...
};

// Splits minutes into hour and minute. Zones more than a day apart keep correcting until the
// hour lies in 0..23, so such a clock still shows its true time and weekday.
ClockTime SplitMinutes(qint16 minutes);

// "hh:mm", 24-hour.
QString TimeLabel(const ClockTime& t);

// Hand end points on the face's 32 x 32 unit grid, centre (0, 0), y upwards; pi is 3.1416.
constexpr int kHourHandLength = 8;
constexpr int kMinuteHandLength = 13;
constexpr int kSecondHandLength = 13;
QPoint HourHandEnd(int hour, int minute);
QPoint MinuteHandEnd(int minute);
QPoint SecondHandEnd(int second);

} // namespace tiku
