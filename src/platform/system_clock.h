// Setting the computer's clock: the local time of day and the local date. A refusal comes back
// as text for the user. Tests install a fake; their main arms a guard so that the real setter
// fails loudly instead of moving the machine's clock.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>

namespace tiku {

class SystemClock {
public:
    // Which date goes with a new time of day.
    enum class DayChoice {
        Today,   // the present local date, whatever the time
        Nearest, // the date that puts the new time closest to the present one
    };

    // Each returns an empty text when the clock was set, else why not (for a message box).
    static QString SetTimeOfDay(const QTime& time, DayChoice day = DayChoice::Today);
    // Keeps the present time of day.
    static QString SetDate(const QDate& date);
};

// The local instant a new time of day stands for, seen from the present local time.
QDateTime TimeOfDayTarget(const QDateTime& presentLocal, const QTime& time,
                          SystemClock::DayChoice day);

// What a setter is asked to do, as the fake of the tests sees it.
struct SystemClockCall {
    enum class Kind { TimeOfDay, Date };
    Kind kind = Kind::TimeOfDay;
    QDateTime target;  // the local date and time that would be set
    QDateTime trueUtc; // the machine's real clock at the moment of the call
};

// Tests: every request goes to fake (which returns a refusal text or empty); an empty function
// restores the real setter.
void InstallSystemClockForTests(std::function<QString(const SystemClockCall&)> fake);

// Tests' main: from now on the real setter reports each call to onCall and refuses it without
// touching the clock.
void GuardRealSystemClock(std::function<void(const QString& what)> onCall);
bool RealSystemClockGuarded();

} // namespace tiku
