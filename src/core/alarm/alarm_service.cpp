/*
 * Holds the single alarm and decides when it rings. A timed alarm is counted by a minute timer; an
 * alarm set to a time of day is compared with the local time text of each second reading from the
 * clock service. Arming, cancelling, pausing, resuming and ringing each emit armedChanged.
 */
#include "core/alarm/alarm_service.h"
#include "core/alarm/alarm_rules.h"

namespace tiku {

AlarmService::AlarmService(ClockService& clocks, SecondSource& source, QObject* parent)
    : QObject(parent), clocks_(clocks), minuteTimer_(source, this) {
    // Each timeout of this one-minute interval counts as one minute of a timed alarm.
    minuteTimer_.setInterval(60000);
    connect(&minuteTimer_, &SecondTimer::timeout, this, &AlarmService::onMinuteTick);
    connect(&clocks_, &ClockService::second, this, &AlarmService::onSecond);
}

void AlarmService::armAfter(qint16 minutes) {
    mode_ = AlarmMode::AfterMinutes;
    paused_ = false;
    minutes_ = minutes;
    // The count restarts with every arming, so re-arming does not carry over minutes already
    // counted.
    ticks_ = 0;
    minuteTimer_.start();
    emit armedChanged();
}

void AlarmService::armAt(const QString& timeOfDay) {
    mode_ = AlarmMode::AtTime;
    paused_ = false;
    time_ = timeOfDay;
    // A time-of-day alarm needs no minute count; stopping the timer ends the count of a timed
    // alarm armed before.
    minuteTimer_.stop();
    compareSoon();
    emit armedChanged();
}

void AlarmService::cancel() {
    if (mode_ == AlarmMode::Off) return;
    mode_ = AlarmMode::Off;
    paused_ = false;
    minuteTimer_.stop();
    emit armedChanged();
}

void AlarmService::pause() {
    // Does nothing when off or already paused, so no armedChanged is emitted for those cases.
    if (!armed()) return;
    paused_ = true;
    minuteTimer_.stop();
    emit armedChanged();
}

void AlarmService::resume() {
    if (mode_ == AlarmMode::Off || !paused_) return;
    paused_ = false;
    if (mode_ == AlarmMode::AfterMinutes) minuteTimer_.start();
    if (mode_ == AlarmMode::AtTime) compareSoon();
    emit armedChanged();
}

void AlarmService::compareSoon() {
    // The clocks may rest until the next minute: a time already showing must not wait for it.
    clocks_.tickSoon();
}

void AlarmService::onSecond(const ClockReadings& readings) {
    // A plain text comparison: time_ must be in the same "HH:MM" form as timeText. While paused,
    // armed() is false, so no match can ring.
    if (armed() && mode_ == AlarmMode::AtTime && readings.local.timeText == time_) ring();
}

void AlarmService::onMinuteTick() {
    if (armed() && mode_ == AlarmMode::AfterMinutes && TimedAlarmTick(&ticks_, minutes_)) ring();
}

void AlarmService::ring() {
    // The alarm is off before either signal goes out, so handlers of rang see it unarmed and can
    // arm it afresh without being overridden.
    mode_ = AlarmMode::Off;
    minuteTimer_.stop();
    emit armedChanged();
    emit rang();
}

} // namespace tiku
