// The outside world as the time sync sees it: HTTP gets and the system clock's setter. The
// service is given them at construction; the program passes the real ones below, tests may pass
// fakes.
#pragma once
#include "platform/inet.h"
#include "platform/inet_trust.h"
#include "platform/system_clock.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>

namespace tiku {

// HTTP gets, one at a time; each ends with done, except after cancel.
class TimeSyncTransfers {
public:
    struct Request {
        QString url;
        qint64 maxBytes = Inet::kDefaultMaxReply;
        bool followRedirects = true;
        int timeoutSeconds = 30;             // without any reply
        int deadlineSeconds = 0;             // for the whole get; 0: timeoutSeconds
        int accessType = Inet::icUseDefault; // Inet::AccessTypes
        QString proxy;
    };
    using Done = std::function<void(const InetReply& reply)>;
    virtual ~TimeSyncTransfers() = default;
    virtual void get(const Request& request, Done done) = 0;
    virtual void cancel() = 0;
};

// Sets the computer's clock; each answer is empty when it was set, else the reason why not.
class TimeSyncClock {
public:
    using Answer = SystemClock::Answer;
    virtual ~TimeSyncClock() = default;
    // The time of day, on the given date or else on the nearest one, in one request.
    virtual void setClock(const QTime& time, const std::optional<QDate>& date, Answer done) = 0;
    virtual bool keptByTimeService() = 0;
};

// The real ones: libcurl through Inet, and the platform's clock setter.
class InetTransfers : public TimeSyncTransfers {
public:
    InetTransfers();
    ~InetTransfers() override;
    void get(const Request& request, Done done) override;
    void cancel() override;
    // Authorities trusted for HTTPS besides the system's (a site with its own CA).
    void setTrust(const InetTrust& trust);

private:
    std::unique_ptr<Inet> inet_;
    Done done_;
};

class PlatformClock : public TimeSyncClock {
public:
    PlatformClock();
    ~PlatformClock() override;
    void setClock(const QTime& time, const std::optional<QDate>& date, Answer done) override;
    bool keptByTimeService() override;

private:
    std::unique_ptr<QObject> context_; // no answer reaches a clock that is gone
};

} // namespace tiku
