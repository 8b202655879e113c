// The one reminder alarm: whether it is armed, how (after a number of minutes, or at a time of
// day as the strip shows the local time), and when it rings. No window: the alarm window sets it
// and the reminder window answers its ring.
#pragma once
#include "core/clocks/clock_service.h"
#include "platform/second_source.h"

#include <QObject>
#include <QString>

namespace tiku {

enum class AlarmMode {
    Off,          // nothing armed
    AfterMinutes, // rings after a number of whole minutes, counted from the arming
    AtTime,       // rings when the local clock shows the time ("HH:MM")
};

class AlarmService : public QObject {
    Q_OBJECT
public:
    // The local time comes from `clocks`; the minute count from the second source.
    AlarmService(ClockService& clocks, SecondSource& source, QObject* parent = nullptr);

    AlarmMode mode() const { return mode_; }
    bool armed() const { return mode_ != AlarmMode::Off && !paused_; }
    qint16 minutes() const { return minutes_; } // AfterMinutes: the minutes asked for
    QString timeOfDay() const { return time_; } // AtTime: "HH:MM"

    // Arms the alarm afresh; the count of a timed alarm starts now.
    void armAfter(qint16 minutes);
    void armAt(const QString& timeOfDay);
    void cancel();
    // Held while a question about cancelling it is open, so that it cannot ring meanwhile;
    // resume() arms it again as it was (a timed alarm keeps the minutes it has counted; its next
    // minute is counted from the resume, as a restarted timer's is).
    void pause();
    void resume();

    // What the reminder says, and whether it sounds, as the alarm window sets them.
    QString message() const { return message_; }
    void setMessage(const QString& message) { message_ = message; }
    bool audible() const { return audible_; }
    void setAudible(bool audible) { audible_ = audible; }

signals:
    void rang();         // the alarm is due: it is off now
    void armedChanged(); // armed, cancelled, paused, resumed or rung

private:
    void onSecond(const ClockReadings& readings);
    void onMinuteTick();
    void ring();
    // A time of day armed: the clocks tick at the next second, where it may ring already.
    void compareSoon();

    AlarmMode mode_ = AlarmMode::Off;
    bool paused_ = false;
    qint16 minutes_ = 0;
    qint16 ticks_ = 0;
    QString time_;
    QString message_;
    bool audible_ = true;
    ClockService& clocks_;
    SecondTimer minuteTimer_;
};

} // namespace tiku
