/*
 * Adapts Inet to the time sync's transfer port and the platform's SystemClock to its clock port;
 * one Inet serves every get, so each get sets all of its options again.
 */
#include "core/timesync/time_sync_ports.h"

#include <utility>

namespace tiku {

void InetTransfers::setTrust(const InetTrust& trust) {
    inet_->setTrust(trust);
}

InetTransfers::InetTransfers() : inet_(std::make_unique<Inet>()) {
    // done_ is taken and cleared before it is called, so each get answers once and done may itself
    // start the next get.
    QObject::connect(inet_.get(), &Inet::Fetched, inet_.get(), [this](const InetReply& reply) {
        if (Done done = std::exchange(done_, Done())) done(reply);
    });
}

InetTransfers::~InetTransfers() = default;

void InetTransfers::get(const Request& request, Done done) {
    inet_->setAccessType(request.accessType);
    inet_->setProxy(request.proxy);
    inet_->setRequestTimeout(request.timeoutSeconds);
    inet_->setTotalDeadline(request.deadlineSeconds);
    inet_->setFollowRedirects(request.followRedirects);
    done_ = std::move(done);
    inet_->Fetch(request.url, request.maxBytes);
}

void InetTransfers::cancel() {
    // Clearing done_ before Cancel means a Fetched that still arrives reaches no one.
    done_ = Done();
    inet_->Cancel();
}

PlatformClock::PlatformClock() : context_(std::make_unique<QObject>()) {}

PlatformClock::~PlatformClock() = default;

void PlatformClock::setClock(const QTime& time, const std::optional<QDate>& date, Answer done) {
    if (date)
        return SystemClock::SetDateAndTime(QDateTime(*date, time), context_.get(), std::move(done));
    SystemClock::SetTimeOfDay(time, SystemClock::DayChoice::Nearest, context_.get(),
                              std::move(done));
}

bool PlatformClock::keptByTimeService() {
    return SystemClock::KeptByTimeService();
}

} // namespace tiku
