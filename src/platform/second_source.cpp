#include "platform/second_source.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <ctime>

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

qint64 floorSecond(qint64 ns) {
    qint64 s = ns / kSecondNs;
    if (ns % kSecondNs < 0) --s;
    return s * kSecondNs;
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
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return qint64(ts.tv_sec) * kSecondNs + ts.tv_nsec;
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
}

SecondSource::~SecondSource() {
    backend_->cancel();
    for (const QPointer<SecondTimer>& t : timers_)
        if (t) t->source_ = nullptr;
}

SecondSource* SecondSource::instance() {
    static QPointer<SecondSource> source;
    if (!source) source = new SecondSource({}, QCoreApplication::instance());
    return source;
}

void SecondSource::attach(SecondTimer* timer) {
    timers_.emplace_back(timer);
}

void SecondSource::detach(SecondTimer* timer) {
    std::erase_if(timers_, [timer](const QPointer<SecondTimer>& t) { return !t || t == timer; });
    if (armed_ && !anyActive()) {
        backend_->cancel();
        armed_ = false;
    }
}

bool SecondSource::anyActive() const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [](const QPointer<SecondTimer>& t) { return t && t->active_; });
}

void SecondSource::timerStarted() {
    if (!armed_) armForNextBoundary(backend_->wallNs());
}

void SecondSource::armForNextBoundary(qint64 now) {
    boundary_ = floorSecond(now) + kSecondNs;
    // Rounded up to whole milliseconds: the wake-up comes at the boundary or just after it.
    backend_->wakeIn(this, (boundary_ - now + kMsNs - 1) / kMsNs);
    armed_ = true;
}

void SecondSource::realign() {
    if (armed_) armForNextBoundary(backend_->wallNs());
}

void SecondSource::wake() {
    armed_ = false;
    const qint64 now = backend_->wallNs();
    if (now < boundary_ && boundary_ - now <= kEarlyToleranceNs) {
        backend_->wakeIn(this, (boundary_ - now + kMsNs - 1) / kMsNs);
        armed_ = true;
        return;
    }
    // Armed before the timers run: a timer whose work waits in a nested event loop (an upload)
    // must not hold back the following seconds.
    if (anyActive()) armForNextBoundary(now);
    const quint64 second = ++ticks_;
    // A copy: timers created, started or deleted by a timeout change the list meanwhile.
    const std::vector<QPointer<SecondTimer>> due = timers_;
    for (const QPointer<SecondTimer>& t : due)
        if (t) t->tick(second);
}

SecondTimer::SecondTimer(QObject* parent, SecondSource* source)
    : QObject(parent), source_(source ? source : SecondSource::instance()) {
    source_->attach(this);
}

SecondTimer::~SecondTimer() {
    if (source_) source_->detach(this);
}

void SecondTimer::setInterval(int ms) {
    intervalMs_ = std::max(1, (ms + 999) / 1000) * 1000;
    remaining_ = intervalMs_ / 1000;
}

void SecondTimer::start() {
    remaining_ = intervalMs_ / 1000;
    active_ = true;
    if (!source_) return;
    startedAt_ = source_->ticks_;
    source_->timerStarted();
}

void SecondTimer::start(int ms) {
    setInterval(ms);
    start();
}

void SecondTimer::stop() {
    active_ = false;
}

void SecondTimer::tick(quint64 second) {
    if (!active_ || second <= startedAt_) return;
    if (--remaining_ > 0) return;
    remaining_ = intervalMs_ / 1000;
    emit timeout();
}

} // namespace tiku
