#include "platform/wall_minute.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace tiku {

WallMinuteTimer::WallMinuteTimer(std::function<void()> tick, QObject* parent)
    : QObject(parent), tick_(std::move(tick)) {
    // An absolute real-time timer fires by the wall clock, also after a suspend; it is cancelled
    // (read fails with ECANCELED) when the clock is set, so it never waits for a stale moment.
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { onReadable(); });
    arm();
}

WallMinuteTimer::~WallMinuteTimer() {
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
}

void WallMinuteTimer::arm() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    itimerspec at{};
    at.it_value.tv_sec = (now.tv_sec / 60 + 1) * 60; // local minutes start on UTC minutes
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr);
}

void WallMinuteTimer::onReadable() {
    uint64_t expirations = 0;
    const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN) return;
    arm();
    if (tick_) tick_();
}

} // namespace tiku
