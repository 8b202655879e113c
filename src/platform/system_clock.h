// Setting the computer's clock: the local time of day and the local date. A refusal comes back
// as text for the user. Tests install a fake; their main arms a guard so that the real setter
// fails loudly instead of moving the machine's clock.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>

class QObject;

namespace tiku {

class SystemClock {
public:
    // Which date goes with a new time of day.
    enum class DayChoice {
        Today,   // the present local date, whatever the time
        Nearest, // the date that puts the new time closest to the present one
    };

    // The answer: an empty text when the clock was set, else why not (for a message box).
    using Answer = std::function<void(const QString& refusal)>;
    // Each hands its answer to done: at once when it is known at once, else when the system's
    // time service answers (polkit may be asking the user meanwhile; nothing waits for it). No
    // answer comes once context is gone. A second request meanwhile is refused.
    static void SetTimeOfDay(const QTime& time, DayChoice day, QObject* context, Answer done);
    // Keeps the present time of day.
    static void SetDate(const QDate& date, QObject* context, Answer done);
    // Date and time of day together, in one request (one question from the time service).
    static void SetDateAndTime(const QDateTime& local, QObject* context, Answer done);

    // Whether the system keeps its clock by a time service (NTP): then it is not ours to set.
    static bool KeptByTimeService();
    // The reason given when the clock is not set because of that.
    static QString KeptByTimeServiceText();
};

// The local instant a new time of day stands for, seen from the present local time.
QDateTime TimeOfDayTarget(const QDateTime& presentLocal, const QTime& time,
                          SystemClock::DayChoice day);

// What a setter is asked to do, as the fake of the tests sees it.
struct SystemClockCall {
    enum class Kind { TimeOfDay, Date, DateAndTime };
    Kind kind = Kind::TimeOfDay;
    QDateTime target;  // the local date and time that would be set
    QDateTime trueUtc; // the machine's real clock at the moment of the call
};

// Tests: every request goes to fake (which returns a refusal text or empty); an empty function
// restores the real setter.
void InstallSystemClockForTests(std::function<QString(const SystemClockCall&)> fake);

// Tests: what KeptByTimeService answers while a fake setter is installed.
void SetFakeTimeServiceForTests(bool keepsClock);

// Tests: requests go to the time service (timedated) on the bus at this address (a private bus
// with a mock service) and never to clock_settime; KeptByTimeService asks that service alone.
// An empty address ends it.
void UseTimeServiceBusForTests(const QString& address);

// Tests' main: from now on the real setter reports each call to onCall and refuses it without
// touching the clock.
void GuardRealSystemClock(std::function<void(const QString& what)> onCall);
bool RealSystemClockGuarded();

} // namespace tiku
