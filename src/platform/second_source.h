// One wake-up at the start of a wall-clock second drives every once-a-second timer of the
// program, and it comes only when some timer is due: every second while something shown needs
// seconds, otherwise at the next minute or the next timer's second. The wake-up is armed afresh
// each time for a whole second, so the ticks cannot drift, and a change of the system clock or a
// resume re-aligns them.
#pragma once
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace tiku {

class SecondTimer;

class SecondSource : public QObject {
    Q_OBJECT
public:
    // Where the clocks are read and how the wake-up is asked for. The system backend reads the
    // real-time and monotonic clocks and uses a precise single-shot timer; tests drive a fake one.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual qint64 wallNs() const = 0; // nanoseconds since the epoch
        virtual qint64 monoNs() const = 0; // a steady clock that setting the time does not move
        // Calls SecondSource::wake() after `ms` milliseconds, replacing any earlier request.
        virtual void wakeIn(SecondSource* source, qint64 ms) = 0;
        virtual void cancel() = 0;
    };

    // Without a backend, the system clocks are used and clock changes are noticed by themselves.
    explicit SecondSource(std::unique_ptr<Backend> backend = {}, QObject* parent = nullptr);
    ~SecondSource() override;

    // The backend's wake-up: runs the timers due this second and arms the next wake-up.
    void wake();
    // The wall-clock second the armed wake-up aims at (when armed); for tests and the bench.
    qint64 nextBoundaryNs() const { return boundary_; }

public slots:
    // The system clock was set or the machine resumed: aim at the next second of the clock as
    // it now reads, where the timers on wall minutes catch up. Nothing fires early.
    void realign();

private:
    friend class SecondTimer;
    void attach(SecondTimer* timer);
    void detach(SecondTimer* timer);
    // A timer started, stopped or changed its pace: the next wake-up may move.
    void rearm();
    void armAt(qint64 boundary, qint64 now);
    // The count of the second the wall clock is in now, as the timers count seconds.
    quint64 currentCount(qint64 now) const;
    void countSecondsTo(qint64 now);
    // From here the count of the wall-clock second `now` is in is `count`.
    void rebase(qint64 now, qint64 mono, quint64 count);

    std::unique_ptr<Backend> backend_;
    std::vector<QPointer<SecondTimer>> timers_; // in creation order: the order they fire in
    qint64 boundary_ = 0;                       // the second the armed wake-up aims at
    bool armed_ = false;
    // Seconds are counted by the wall clock while it runs steadily (also across the seconds
    // the source sleeps through), and by the monotonic clock across a change of the wall clock.
    quint64 count_ = 0;      // the count of the second last dispatched (or rebased)
    qint64 countWall_ = 0;   // that second, in wall-clock seconds since the epoch
    qint64 countMonoNs_ = 0; // the monotonic clock at that second's start
};

// A timer that counts whole seconds of the shared source: the QTimer calls the windows use
// (interval, start, stop, isActive, timeout) with an interval of whole seconds. Timers that fire
// in the same second fire in the order they were created.
class SecondTimer : public QObject {
    Q_OBJECT
public:
    explicit SecondTimer(SecondSource& source, QObject* parent = nullptr);
    ~SecondTimer() override;

    void setInterval(int ms); // rounded up to whole seconds, at least one
    int interval() const { return intervalMs_; }
    bool isActive() const { return active_; }

    // On wall minutes, a running timer times out at the start of every wall-clock minute in
    // place of every interval, at the second after it starts, and at the second after the
    // source realigns (the clock was set: what it shows must catch up at once). Off again, it
    // times out at the next second and then counts its interval from there.
    void setOnWallMinutes(bool on);
    bool onWallMinutes() const { return onMinutes_; }
    // One timeout at the next second whatever the pace; the interval's count goes on as it was.
    void fireNextSecond();

public slots:
    void start(); // (re)starts the count: the first timeout comes after `interval` seconds
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    friend class SecondSource;
    // At a wake-up: whether this timer times out at `second` (of wall minute `minute`); fire()
    // then emits it, once the next wake-up is armed.
    void settle(quint64 second, qint64 minute);
    void fire();
    // The count of the second this timer must next wake the source for.
    quint64 nextDue(quint64 current, qint64 currentMinute, quint64 nextMinuteCount) const;

    QPointer<SecondSource> source_;
    int intervalMs_ = 1000;
    bool active_ = false;
    bool onMinutes_ = false;
    quint64 dueAt_ = 0;      // the count the interval next times out at
    quint64 catchUpAt_ = 0;  // a timeout due at this count whatever the pace (0: none)
    qint64 lastMinute_ = -1; // the wall minute of the last timeout
    bool firing_ = false;    // settled to time out at this wake-up
};

} // namespace tiku
