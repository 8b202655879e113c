// One wake-up at the start of every wall-clock second drives every once-a-second timer of the
// program. The wake-up is armed afresh for the next whole second each time, so the ticks cannot
// drift, and a change of the system clock or a resume re-aligns them.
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
    // Where the wall clock is read and how the wake-up is asked for. The system backend reads
    // the real-time clock and uses a precise single-shot timer; tests drive a fake one.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual qint64 wallNs() const = 0; // nanoseconds since the epoch
        // Calls SecondSource::wake() after `ms` milliseconds, replacing any earlier request.
        virtual void wakeIn(SecondSource* source, qint64 ms) = 0;
        virtual void cancel() = 0;
    };

    // Without a backend, the system clock is used and clock changes are noticed by themselves.
    explicit SecondSource(std::unique_ptr<Backend> backend = {}, QObject* parent = nullptr);
    ~SecondSource() override;

    // The program's source, created on first use.
    static SecondSource* instance();

    // The backend's wake-up: runs the timers due this second and arms the next wake-up.
    void wake();
    // The wall clock that the next boundary was computed from; for tests and the bench.
    qint64 nextBoundaryNs() const { return boundary_; }

public slots:
    // The system clock was set or the machine resumed: aim at the next boundary of the clock
    // as it now reads. Nothing fires early; the next tick comes at the new clock's next second.
    void realign();

private:
    friend class SecondTimer;
    void attach(SecondTimer* timer);
    void detach(SecondTimer* timer);
    void timerStarted();
    void armForNextBoundary(qint64 now);
    bool anyActive() const;

    std::unique_ptr<Backend> backend_;
    std::vector<QPointer<SecondTimer>> timers_; // in creation order: the order they fire in
    qint64 boundary_ = 0;                       // the second the armed wake-up aims at
    quint64 ticks_ = 0;                         // seconds dispatched so far
    bool armed_ = false;
};

// A timer that counts whole seconds of the shared source: the QTimer calls the windows use
// (interval, start, stop, isActive, timeout) with an interval of whole seconds. Timers that fire
// in the same second fire in the order they were created.
class SecondTimer : public QObject {
    Q_OBJECT
public:
    explicit SecondTimer(QObject* parent = nullptr, SecondSource* source = nullptr);
    ~SecondTimer() override;

    void setInterval(int ms); // rounded up to whole seconds, at least one
    int interval() const { return intervalMs_; }
    bool isActive() const { return active_; }

public slots:
    void start(); // (re)starts the count: the first timeout comes after `interval` seconds
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    friend class SecondSource;
    void tick(quint64 second);

    QPointer<SecondSource> source_;
    int intervalMs_ = 1000;
    int remaining_ = 0;     // seconds to the next timeout
    quint64 startedAt_ = 0; // the source's count at start: that second does not count
    bool active_ = false;
};

} // namespace tiku
