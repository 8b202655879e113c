// Reading an HTTP time source's reply (a `date` line such as "Wed Dec 16 12:34:56 UTC 1998")
// by fixed character positions, and turning it into the local time and date to set. Any text
// at all may arrive here: every shape ends in one of the outcomes below.
#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace tiku {

// The time source whose replies get no zone-word corrections and never set the date.
inline constexpr int kUncorrectedSource = 4;

// First character F..W (a weekday's initial), later three capitals B..U, D..T, C..T (a zone
// abbreviation such as UTC, GMT, BST, EST); case matters.
bool IsPlausibleTimeReply(const QString& reply);

struct TimeReplyReading {
    enum class Outcome {
        Implausible, // fails the pattern: "Could not get time from server."
        BadTime,     // the time field is no time: "Bad time data: "
        Unreadable,  // hour, minute or second is not a number: the failure path
        Read,
    };
    Outcome outcome = Outcome::Implausible;
    QString zoneWord; // characters 20..24, blanks trimmed
    bool utcZone = false, bst = false, plus4 = false, plus5 = false, plus6 = false;
    QString dateText; // month and day, then the year
    bool dateKnown = false;
    QString timeText; // characters 12..20 as received
    int hour = 0, minute = 0, second = 0;
};

TimeReplyReading ReadTimeReply(const QString& reply, int sourceIndex);

struct LocalTimeSetting {
    bool ok = false; // false: the numbers do not give a time of day (the failure path)
    QTime time;
    QString timeText;          // "HH:MM:SS"
    std::optional<QDate> date; // only when it is safe to set the date too
};

// Zone corrections to UTC, the time passed since the reply's second (extraMs, 0 to 12 hours:
// half a second for the second's unknown part, the way back, the wait until the clock is set),
// UTC to local time with the local zone (localToGmt, localDst) and the date rule. The time to
// set keeps its milliseconds; its text shows whole seconds.
LocalTimeSetting ConvertTimeReply(const TimeReplyReading& reading, float localToGmt,
                                  qint16 localDst, qint64 extraMs);

// The lines and messages of an attempt, as the status list shows them.
namespace time_texts {
QString SeekingConnection();
QString TimeSource(int index);
QString TimeSetComplete();
QString CouldNotGetTime();
QString BadTimeData();
QString Result(const QString& timeText);
QString ResultMayBeUseful();
QString UtcAcquiredAt(const QString& timeText);
QString UtcAcquiredOk();
QString SystemTimeWas(const QString& hhmmss);
QString SystemTimeNowSetAt(const QString& timeText);
QString DateConfirmed();
QString Retry();
QString NoNewsflash();
QString TimeNotSet();
QString CouldNotSetTime();
// How far the computer's clock is from the time source (positive: ahead), to a tenth of a
// second.
QString ClockDifference(qint64 aheadMs);
} // namespace time_texts

// The newsflash text to show for what the update server sent.
QString NewsflashText(const QString& received);
// Whether the newsflash offers a program download ("FETCH button", "fetch button").
bool OffersFetch(const QString& newsflash);

} // namespace tiku
