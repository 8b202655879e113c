// The clock is set with clock_settime when this process holds the right to (CAP_SYS_TIME);
// otherwise systemd-timedated does it over D-Bus, where polkit may ask the user.
#include "platform/system_clock.h"
#include "platform/now.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/timex.h>

namespace tiku {
namespace {

constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kPath = "/org/freedesktop/timedate1";
constexpr const char* kInterface = "org.freedesktop.timedate1";
constexpr int kPolkitWaitMs = 120000; // the user may be typing a password meanwhile
// Property reads block the caller, so they give up after two seconds; a read that times out counts
// as false.
constexpr int kPropertyWaitMs = 2000;
// Connection name of the private test bus. Qt hands back the existing connection for a registered
// name, so UseTimeServiceBusForTests disconnects it before the address changes.
constexpr const char* kTestBusName = "tiku-time-service-bus";

bool& fakeTimeService() {
    static bool keeps = false;
    return keeps;
}

QString& testBusAddress() {
    static QString address;
    return address;
}

// Set from the moment perform hands a request to setReal until answer runs; across a D-Bus request
// it stays set for the whole asynchronous wait.
bool& setterBusy() {
    static bool busy = false;
    return busy;
}

// The system bus, unless a test address is set; then a named private connection to that address,
// reused by later calls while it stays registered.
QDBusConnection timeServiceBus() {
    if (testBusAddress().isEmpty()) return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(testBusAddress(), QLatin1String(kTestBusName));
}

std::function<QString(const SystemClockCall&)>& fakeSetter() {
    static std::function<QString(const SystemClockCall&)> fake;
    return fake;
}

std::function<void(const QString&)>& guardHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

QString tr(const char* text) {
    return QCoreApplication::translate("SystemClock", text);
}

// Reads one boolean property with a blocking Properties.Get. An error reply, a timeout or an empty
// reply yields false, so a service that cannot be reached never counts as keeping the clock.
bool timeServiceProperty(QDBusConnection& bus, const char* name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QLatin1String(kService), QLatin1String(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QLatin1String(kInterface) << QLatin1String(name);
    const QDBusMessage reply = bus.call(get, QDBus::Block, kPropertyWaitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}

// Automatic time synchronisation switched on (timedated refuses SetTime then) or in effect.
bool ntpIsOn(QDBusConnection& bus) {
    // At most two round trips: NTPSynchronized is asked only when NTP reads false.
    return timeServiceProperty(bus, "NTP") || timeServiceProperty(bus, "NTPSynchronized");
}

// The kernel's clock discipline says a time daemon keeps the clock synchronised.
bool kernelClockSynchronised() {
    timex tx{};
    // adjtimex with zeroed modes only reads the kernel's state. A result of -1 or TIME_ERROR, or
    // STA_UNSYNC in the status, each count as not synchronised.
    const int state = adjtimex(&tx);
    return state != -1 && state != TIME_ERROR && !(tx.status & STA_UNSYNC);
}

QString keptRefusal() {
    return SystemClock::KeptByTimeServiceText() +
           tr(". To set it by hand, turn automatic time off in the system's date and time "
              "settings.");
}

// The two known error names get a fixed explanation; any other error shows the service's message,
// or its error name when the message is empty.
QString timedatedRefusal(const QDBusMessage& reply) {
    const QString why = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    if (reply.errorName() == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
        return keptRefusal();
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
        return tr("TIKU Pagelume may not set the computer's clock, and the system's time "
                  "service is not available. Set the time in the system's own date and time "
                  "settings.");
    return tr("The system did not let TIKU Pagelume set the clock: %1").arg(why);
}

// Ends a request: the setter is free again, and the asker hears the answer if it is still there.
void answer(const QPointer<QObject>& context, bool hadContext, const SystemClock::Answer& done,
            const QString& refusal) {
    // Cleared before done runs, so done may start a new request without being refused as busy.
    setterBusy() = false;
    // hadContext tells a request made without a context, which is always answered, from one whose
    // context has since been destroyed, which the QPointer then reads as null and which gets no
    // answer.
    if (done && (!hadContext || context)) done(refusal);
}

void setThroughTimedated(qint64 usecUtc, const QPointer<QObject>& context, bool hadContext,
                         const SystemClock::Answer& done) {
    QDBusConnection bus = timeServiceBus();
    if (!bus.isConnected())
        return answer(context, hadContext, done,
                      tr("TIKU Pagelume may not set the computer's clock, and the system's time "
                         "service cannot be reached. Set the time in the system's own date and "
                         "time settings."));
    // Checked before SetTime, because timedated refuses SetTime while NTP is on; answering at once
    // spares the user a polkit prompt.
    if (ntpIsOn(bus)) return answer(context, hadContext, done, keptRefusal());
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                       QLatin1String(kInterface), QStringLiteral("SetTime"));
    call << qlonglong(usecUtc) << false << true; // absolute time, may ask the user
    call.setInteractiveAuthorizationAllowed(true);
    // polkit may keep the question open for a long time; the answer comes by signal.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kPolkitWaitMs));
    // The watcher is both sender and context. The lambda holds its own copy of done, so the answer
    // can still be given after perform's caller has returned.
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, context, hadContext, done] {
            // deleteLater defers the deletion, so reply() can still be read in the lines below.
            watcher->deleteLater();
            const QDBusMessage reply = watcher->reply();
            answer(context, hadContext, done,
                   reply.type() == QDBusMessage::ReplyMessage ? QString()
                                                              : timedatedRefusal(reply));
        });
}

// Picks the route. A test bus sends every request to timedated. An armed guard reports the call
// and refuses it. Otherwise clock_settime is tried, falling back to timedated when the process
// lacks the right.
void setReal(const SystemClockCall& call, const QPointer<QObject>& context, bool hadContext,
             const SystemClock::Answer& done) {
    if (!testBusAddress().isEmpty())
        return setThroughTimedated(call.target.toMSecsSinceEpoch() * 1000, context, hadContext,
                                   done);
    if (auto& hook = guardHook()) {
        hook(QStringLiteral("the real clock setter was called for %1")
                 .arg(call.target.toString(Qt::ISODateWithMs)));
        return answer(context, hadContext, done,
                      tr("Setting the computer's clock is blocked here."));
    }
    const qint64 ms = call.target.toMSecsSinceEpoch();
    timespec ts{};
    // Split into seconds and nanoseconds: ms = 5123 gives tv_sec 5 and tv_nsec 123000000. A
    // negative ms would give a negative remainder, so it is never passed to clock_settime and
    // reports EINVAL instead.
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    if (ms >= 0 && clock_settime(CLOCK_REALTIME, &ts) == 0)
        return answer(context, hadContext, done, QString());
    // errno is read straight after the failed call, before anything else can overwrite it.
    const int error = ms >= 0 ? errno : EINVAL;
    // EPERM means no CAP_SYS_TIME here; timedated may still get permission through polkit, and
    // setterBusy stays set until it answers.
    if (error == EPERM) return setThroughTimedated(ms * 1000, context, hadContext, done);
    answer(context, hadContext, done,
           tr("The computer's clock could not be set: %1")
               .arg(QString::fromLocal8Bit(std::strerror(error))));
}

void perform(SystemClockCall call, QObject* context, const SystemClock::Answer& done) {
    // call is taken by value, so stamping the real clock here leaves the caller's copy alone; a
    // fake can compare trueUtc with target.
    call.trueUtc = QDateTime::currentDateTimeUtc();
    // A fake answers synchronously and never touches the busy flag.
    if (auto& fake = fakeSetter()) {
        const QString refusal = fake(call);
        if (done) done(refusal);
        return;
    }
    // One request at a time: another one while the time service still asks the user is told
    // to wait rather than stacked behind it.
    if (setterBusy()) {
        if (done) done(tr("The clock is being set already; wait for that to finish."));
        return;
    }
    setterBusy() = true;
    // A null context is recorded as such, so answer still calls done for requests made without
    // one.
    setReal(call, QPointer<QObject>(context), context != nullptr, done);
}

} // namespace

QDateTime TimeOfDayTarget(const QDateTime& presentLocal, const QTime& time,
                          SystemClock::DayChoice day) {
    // Candidates are the time on yesterday, today and tomorrow. Only a strictly smaller gap
    // replaces today, so today wins a tie. At 23:50, a time of 00:10 is 23h40m away today but 20
    // minutes away tomorrow, so tomorrow's date is chosen.
    const QDate today = presentLocal.date();
    QDateTime best(today, time);
    if (day == SystemClock::DayChoice::Today) return best;
    qint64 bestGap = qAbs(presentLocal.msecsTo(best));
    for (int shift : {-1, 1}) {
        const QDateTime other(today.addDays(shift), time);
        const qint64 gap = qAbs(presentLocal.msecsTo(other));
        if (gap < bestGap) best = other, bestGap = gap;
    }
    return best;
}

void SystemClock::SetTimeOfDay(const QTime& time, DayChoice day, QObject* context, Answer done) {
    if (!time.isValid()) {
        if (done) done(tr("That is not a time of day."));
        return;
    }
    SystemClockCall call;
    call.kind = SystemClockCall::Kind::TimeOfDay;
    // Measured from the local time Now() reports, the same clock the target is compared with.
    call.target = TimeOfDayTarget(Now(), time, day);
    perform(call, context, done);
}

void SystemClock::SetDate(const QDate& date, QObject* context, Answer done) {
    if (!date.isValid()) {
        if (done) done(tr("That is not a date."));
        return;
    }
    SystemClockCall call;
    call.kind = SystemClockCall::Kind::Date;
    call.target = QDateTime(date, Now().time());
    perform(call, context, done);
}

void SystemClock::SetDateAndTime(const QDateTime& local, QObject* context, Answer done) {
    if (!local.isValid()) {
        if (done) done(tr("That is not a date and time."));
        return;
    }
    SystemClockCall call;
    call.kind = SystemClockCall::Kind::DateAndTime;
    call.target = local;
    perform(call, context, done);
}

bool SystemClock::KeptByTimeService() {
    // Precedence: the fake's flag, then the test bus, then the guard, and only then the machine.
    // The kernel's sync state answers without D-Bus, and the system bus is asked only when the
    // kernel reports no sync.
    if (fakeSetter()) return fakeTimeService();
    if (!testBusAddress().isEmpty()) {
        QDBusConnection bus = timeServiceBus();
        return bus.isConnected() && ntpIsOn(bus);
    }
    if (guardHook()) return false; // the tests never ask the machine's own service
    if (kernelClockSynchronised()) return true;
    QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() && ntpIsOn(bus);
}

QString SystemClock::KeptByTimeServiceText() {
    return tr("Your clock is kept by the system time service");
}

void SetFakeTimeServiceForTests(bool keepsClock) {
    fakeTimeService() = keepsClock;
}

void UseTimeServiceBusForTests(const QString& address) {
    // Drops the named connection first, so the next timeServiceBus() connects to the new address
    // instead of reusing the old one.
    QDBusConnection::disconnectFromBus(QLatin1String(kTestBusName));
    testBusAddress() = address;
}

void InstallSystemClockForTests(std::function<QString(const SystemClockCall&)> fake) {
    fakeSetter() = std::move(fake);
}

void GuardRealSystemClock(std::function<void(const QString&)> onCall) {
    guardHook() = std::move(onCall);
}

bool RealSystemClockGuarded() {
    return bool(guardHook());
}

} // namespace tiku
