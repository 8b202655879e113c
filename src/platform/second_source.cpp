#include "platform/second_source.h"

#include <QTimer>
#include <algorithm>
#include <ctime>
#include <limits>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace tiku {
namespace {

constexpr qint64 kSecondNs = 1'000'000'000;
constexpr qint64 kMsNs = 1'000'000;
// A wake-up this much before its boundary (by the wall clock) is a timer rounding or a slewing
// clock, and waits the rest; anything earlier is the clock having been put back.
constexpr qint64 kEarlyToleranceNs = 100 * kMsNs;
// The longest sleep asked for at once; the source simply wakes and sleeps on after it.
constexpr qint64 kLongestSleepSeconds = 3600;

qint64 floorDiv(qint64 n, qint64 d) {
    qint64 q = n / d;
    if (n % d < 0) --q;
    return q;
}

qint64 readClock(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * kSecondNs + ts.tv_nsec;
}

// The real-time clock, a precise single-shot timer for the wake-up, and on Linux a timerfd
// that the kernel cancels whenever the clock is set (also on resume from suspend).
class SystemBackend : public SecondSource::Backend {
public:
    explicit SystemBackend(SecondSource* source) {
        timer_.setSingleShot(true);
        // A coarse timer would be moved to a whole second of the monotonic clock, which is
        // anywhere within the wall clock's second.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, source, &SecondSource::wake);
#ifdef Q_OS_LINUX
        fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ >= 0 && armClockWatch()) {
            notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, source);
            QObject::connect(notifier_, &QSocketNotifier::activated, source, [this, source] {
                std::uint64_t expirations;
                // ECANCELED is the clock having been set; either way watch again and realign.
                (void)!::read(fd_, &expirations, sizeof expirations);
                armClockWatch();
                source->realign();
            });
        }
#endif
    }
    ~SystemBackend() override {
#ifdef Q_OS_LINUX
        delete notifier_;
        if (fd_ >= 0) ::close(fd_);
#endif
    }

    qint64 wallNs() const override {
        return readClock(CLOCK_REALTIME);
    }
    qint64 monoNs() const override {
        return readClock(CLOCK_MONOTONIC);
    }
    void wakeIn(SecondSource*, qint64 ms) override {
        timer_.start(int(ms));
    }
    void cancel() override {
        timer_.stop();
    }

private:
#ifdef Q_OS_LINUX
    bool armClockWatch() {
        // An absolute expiry far ahead that never comes; only a clock change wakes it.
        itimerspec expiry{};
        expiry.it_value.tv_sec = time_t(0x7FFFFFFF);
        return timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry,
                               nullptr) == 0;
    }
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
#endif
    QTimer timer_;
};

} // namespace

SecondSource::SecondSource(std::unique_ptr<Backend> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<SystemBackend>(this);
    rebase(backend_->wallNs(), backend_->monoNs(), 0);
}

SecondSource::~SecondSource() {
    backend_->cancel();
    for (const QPointer<SecondTimer>& t : timers_)
        if (t) t->source_ = nullptr;
}

void SecondSource::attach(SecondTimer* timer) {
    timers_.emplace_back(timer);
}

void SecondSource::detach(SecondTimer* timer) {
    std::erase_if(timers_, [timer](const QPointer<SecondTimer>& t) { return !t || t == timer; });
    rearm();
}

quint64 SecondSource::currentCount(qint64 now) const {
    const qint64 second = floorDiv(now, kSecondNs);
    return second > countWall_ ? count_ + quint64(second - countWall_) : count_;
}

void SecondSource::rebase(qint64 now, qint64 mono, quint64 count) {
    count_ = count;
    countWall_ = floorDiv(now, kSecondNs);
    countMonoNs_ = mono - (now - countWall_ * kSecondNs);
}

void SecondSource::countSecondsTo(qint64 now) {
    const qint64 mono = backend_->monoNs();
    const qint64 second = floorDiv(now, kSecondNs);
    const qint64 wallSeconds = second - countWall_;
    const qint64 monoNs = mono - countMonoNs_;
    // Steady, the wall clock's seconds are counted, those slept through too; a wall clock that
    // jumped without notice (set back, or a resume not reported) counts what really passed.
    const bool steady = wallSeconds >= 1 && std::abs(wallSeconds * kSecondNs - monoNs) < kSecondNs;
    rebase(now, mono,
           count_ + quint64(steady ? wallSeconds : std::max<qint64>(1, monoNs / kSecondNs)));
}

void SecondSource::rearm() {
    const qint64 now = backend_->wallNs();
    const qint64 second = floorDiv(now, kSecondNs);
    const quint64 current = currentCount(now);
    const quint64 nextMinute = current + quint64((floorDiv(second, 60) + 1) * 60 - second);
    quint64 due = std::numeric_limits<quint64>::max();
    for (const QPointer<SecondTimer>& t : timers_)
        if (t && t->active_)
            due = std::min(due, t->nextDue(current, floorDiv(second, 60), nextMinute));
    if (due == std::numeric_limits<quint64>::max()) {
        if (armed_) backend_->cancel();
        armed_ = false;
        return;
    }
    due = std::min(due, current + quint64(kLongestSleepSeconds));
    armAt((second + qint64(due - current)) * kSecondNs, now);
}

void SecondSource::armAt(qint64 boundary, qint64 now) {
    // Asked again only when it moves: a timer restarted within its second costs nothing.
    if (armed_ && boundary == boundary_) return;
    boundary_ = boundary;
    // Rounded up to whole milliseconds: the wake-up comes at the boundary or just after it.
    backend_->wakeIn(this, (boundary_ - now + kMsNs - 1) / kMsNs);
    armed_ = true;
}

void SecondSource::realign() {
    const qint64 now = backend_->wallNs();
    const qint64 mono = backend_->monoNs();
    // The count goes on by what really passed; from here it follows the clock as it now reads.
    rebase(now, mono, count_ + quint64(std::max<qint64>(0, (mono - countMonoNs_) / kSecondNs)));
    for (const QPointer<SecondTimer>& t : timers_)
        if (t && t->active_ && t->onMinutes_) t->catchUpAt_ = count_ + 1;
    armed_ = false; // the armed boundary was of the old clock
    backend_->cancel();
    rearm();
}

void SecondSource::wake() {
    armed_ = false;
    const qint64 now = backend_->wallNs();
    if (now < boundary_ && boundary_ - now <= kEarlyToleranceNs) {
        armAt(boundary_, now);
        return;
    }
    countSecondsTo(now);
    const qint64 minute = floorDiv(countWall_, 60);
    // A copy: timers created, started or deleted by a timeout change the list meanwhile.
    const std::vector<QPointer<SecondTimer>> timers = timers_;
    // Who times out this second is settled first, so that the next wake-up is armed for after
    // it, and armed before any timeout runs: a timer whose work waits in a nested event loop (a
    // message box) must not hold back the following seconds.
    for (const QPointer<SecondTimer>& t : timers)
        if (t) t->settle(count_, minute);
    rearm();
    for (const QPointer<SecondTimer>& t : timers)
        if (t) t->fire();
}

SecondTimer::SecondTimer(SecondSource& source, QObject* parent)
    : QObject(parent), source_(&source) {
    source.attach(this);
}

SecondTimer::~SecondTimer() {
    if (source_) source_->detach(this);
}

void SecondTimer::setInterval(int ms) {
    intervalMs_ = std::max(1, (ms + 999) / 1000) * 1000;
    if (active_ && source_) {
        dueAt_ = source_->currentCount(source_->backend_->wallNs()) + quint64(intervalMs_ / 1000);
        source_->rearm();
    }
}

void SecondTimer::start() {
    active_ = true;
    firing_ = false;
    if (!source_) return;
    const qint64 now = source_->backend_->wallNs();
    // Nothing counted while nothing ran: the count goes on from this second.
    if (!source_->armed_) source_->rebase(now, source_->backend_->monoNs(), source_->count_);
    const quint64 current = source_->currentCount(now);
    dueAt_ = current + quint64(intervalMs_ / 1000);
    catchUpAt_ = onMinutes_ ? current + 1 : 0;
    lastMinute_ = floorDiv(floorDiv(now, kSecondNs), 60);
    source_->rearm();
}

void SecondTimer::start(int ms) {
    setInterval(ms);
    start();
}

void SecondTimer::stop() {
    if (!active_) return;
    active_ = false;
    firing_ = false;
    catchUpAt_ = 0;
    if (source_) source_->rearm();
}

void SecondTimer::setOnWallMinutes(bool on) {
    if (on == onMinutes_) return;
    onMinutes_ = on;
    if (!active_ || !source_) return;
    if (!on) {
        // Back to its interval: the first timeout at once, at the next second.
        const quint64 current = source_->currentCount(source_->backend_->wallNs());
        dueAt_ = current + quint64(intervalMs_ / 1000);
        catchUpAt_ = current + 1;
    }
    source_->rearm();
}

void SecondTimer::fireNextSecond() {
    if (!active_ || !source_) return;
    const quint64 next = source_->currentCount(source_->backend_->wallNs()) + 1;
    if (catchUpAt_ == 0 || catchUpAt_ > next) catchUpAt_ = next;
    source_->rearm();
}

quint64 SecondTimer::nextDue(quint64 current, qint64 currentMinute, quint64 nextMinuteCount) const {
    // Whatever is overdue (a count that jumped past it) comes at the next second.
    quint64 due = std::numeric_limits<quint64>::max();
    if (catchUpAt_ != 0) due = std::max(catchUpAt_, current + 1);
    if (onMinutes_) {
        // A minute not yet announced (the wake-up for it came late) is announced at once.
        return std::min(due, lastMinute_ != currentMinute ? current + 1 : nextMinuteCount);
    }
    return std::min(due, std::max(dueAt_, current + 1));
}

void SecondTimer::settle(quint64 second, qint64 minute) {
    if (!active_) return;
    bool due = catchUpAt_ != 0 && second >= catchUpAt_;
    if (onMinutes_) {
        due = due || minute != lastMinute_;
    } else if (second >= dueAt_) {
        const quint64 k = quint64(intervalMs_ / 1000);
        dueAt_ += k * ((second - dueAt_) / k + 1); // a late second fires once and keeps the phase
        due = true;
    }
    if (!due) return;
    catchUpAt_ = 0;
    lastMinute_ = minute;
    firing_ = true;
}

void SecondTimer::fire() {
    // Stopped or started again by an earlier timeout of this second: that one does not come.
    if (!firing_) return;
    firing_ = false;
    emit timeout();
}

} // namespace tiku
