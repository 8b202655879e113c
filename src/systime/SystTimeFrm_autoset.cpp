// AutoSet: one attempt to set the computer's clock from an HTTP time source, the newsflash that
// follows it, the connection animation and the retry buttons.
#include "clockwin/strip_window.h"
#include "core/settings/settings.h"
#include "platform/inet.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/system_clock.h"
#include "platform/window_geometry.h"
#include "state/Module1.h"
#include "state/forms.h"
#include "systime/SystTimeFrm.h"
#include "systime/http_date.h"
#include "systime/server_clock.h"
#include "systime/time_reply.h"
#include "systime/time_sources.h"
#include "ui/window_context.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace tiku {
namespace {

// A time source answers with one line; anything longer is not a time source.
constexpr qint64 kMaxTimeReply = 64 * 1024;
constexpr qint64 kMaxNewsflash = 64 * 1024;
constexpr int kAutoSetTimeout = 30;
constexpr qint16 kTimeSet = 4, kFailed = 5;

SystTimeFrm::FetchHandler& fetchHandler() {
    static SystTimeFrm::FetchHandler handler;
    return handler;
}

SystTimeFrm::PreferencesOpener& preferencesOpener() {
    static SystTimeFrm::PreferencesOpener opener;
    return opener;
}

// The part of the failure path that outlives the window.
void failureGlobals() {
    TimeServerNo = qint16(TimeServerNo + 1);
    TimeSetResult = kFailed;
    UpdateServerNo = qint16(UpdateServerAfterFailure(UpdateServerNo));
}

bool isHttpStatus(int code) {
    return code >= 400 && code <= 599;
}

bool hasDateHeader(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "date") return true;
    }
    return false;
}

// The server's second as milliseconds of its day, as the reply's fields give it.
qint64 serverMsOfDay(const TimeReplyReading& r) {
    return (qint64(r.hour) * 3600 + r.minute * 60 + r.second) * 1000;
}

} // namespace

void SystTimeFrm::SetFetchHandler(FetchHandler handler) {
    fetchHandler() = std::move(handler);
}

void SystTimeFrm::SetPreferencesOpener(PreferencesOpener opener) {
    preferencesOpener() = std::move(opener);
}

QWidget* SystTimeFrm::showPreferences() {
    return preferencesOpener() ? preferencesOpener()() : nullptr;
}

void SystTimeFrm::SetMserver() {
    const UpdateServerChoice choice = ChooseUpdateServer(UpdateServerNo, AutoSetTries);
    UpdateServerNo = qint16(choice.serverNo);
    UpdateServerBase = choice.base;
}

void SystTimeFrm::AutoSetBtn_Click() {
    // One attempt at a time: a click while a reply is awaited must not start a second one.
    if (transferring_) return;

    AutoPanel->show();
    AutoSetTries = qint16(AutoSetTries + 1);
    SetMserver();
    Inet1->setRequestTimeout(kAutoSetTimeout);
    PictureClip1.setCols(6);
    Frame1->hide();
    Frame2->hide();

    TimeSourceIndex = qint16(ChooseTimeSourceIndex(AutoSetTries, TimeServerNo, TimeSourceIndex, [] {
        return RandomTimeSourceIndex(quint64(Now().toMSecsSinceEpoch()));
    }));

    Stat->clear();

    if (AutoSetTries > 7 && TimeSetResult == kFailed) {
        QWidget* prefs = showPreferences();
        MakeNotTopmost(this);
        if (prefs) MakeNotTopmost(prefs);
        MsgBox(tr("If you are consistently unable to connect with the current setting, you may "
                  "need to alter the 'Internet Connection' settings in 'Preferences'."),
               vbInformation, tr("For your information..."));
        AutoSetTries = 0;
        return;
    }

    if (Inet1->AccessType() == Inet::icNamedProxy &&
        (ProxyName == QLatin1String("www.proxy.") || ProxyName.size() < 3)) {
        showPreferences();
        MsgBox(tr("You are attempting to connect via a proxy server but you have not configured "
                  "the server path correctly. Alter the 'Internet Connection' settings in "
                  "'Preferences'."),
               vbInformation, tr("Proxy Error"));
        return;
    }

    AddStat(time_texts::SeekingConnection());
    AddStat(time_texts::TimeSource(TimeSourceIndex));
    LinkAniTimer->start();

    QPointer<SystTimeFrm> self(this);
    transferring_ = true;
    stopAsked_ = false;
    refusal_.clear();
    const TimeSourceAnswer answer = askTimeSource();
    if (!self) return failureGlobals(); // the window went while waiting
    if (!answer.answered) {
        transferring_ = false;
        failurePath();
        return finishAttempt();
    }

    QString message = time_texts::TimeSetComplete();
    TimeSetResult = kTimeSet;
    AutoSetTries = 0;
    TimeServerNo = TimeSourceIndex;

    const bool used = useTimeReply(answer, &message);
    if (!self) return failureGlobals();
    transferring_ = false;
    if (used) {
        LinkAniTimer->stop();
        if (TimeSetResult >= 0 && TimeSetResult <= 5) ShowLinkCell(TimeSetResult);
        AddStat(message);
    } else {
        failurePath();
    }
    finishAttempt();
}

// A refusal to set the clock is told once the attempt is over, and not from inside it, so that
// an unattended attempt (the auto scheduler's) is not held up by the question.
void SystTimeFrm::finishAttempt() {
    if (refusal_.isEmpty()) return;
    const QString text = std::exchange(refusal_, QString());
    QTimer::singleShot(0, qApp,
                       [text] { MsgBox(text, vbExclamation, tr("System Time Not Changed")); });
}

// Any web server is a time source: a body that is no date line still comes with the server's
// clock in its Date header, also on a redirect or an error page.
SystTimeFrm::TimeSourceAnswer SystTimeFrm::askTimeSource() {
    TimeSourceAnswer a;
    // A redirect's own Date is the one to time, not that of wherever it points.
    Inet1->setFollowRedirects(false);
    QPointer<SystTimeFrm> self(this);
    const QString body = Inet1->OpenURL(TimeSourceUrl(TimeSourceIndex), kMaxTimeReply);
    if (!self) return a;
    Inet1->setFollowRedirects(true);
    const int code = Inet1->ResponseCode();
    const QList<QByteArray> headers = Inet1->ResponseHeaders();
    if (code != 0 && !(isHttpStatus(code) && hasDateHeader(headers))) return a;
    a.answered = true;
    a.line = body;
    if (!IsPlausibleTimeReply(body))
        if (const auto fromHeader = DateLineFromHeaders(headers)) a.line = *fromHeader;
    a.sentMs = Inet1->RequestSentMs();
    a.receivedMs = Inet1->ReplyStartedMs();
    return a;
}

// Waits, with events running, until the real clock reaches epochMs; false when the transfer
// was stopped meanwhile.
bool SystTimeFrm::pauseUntil(qint64 epochMs) {
    const qint64 wait = epochMs - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(qMin<qint64>(wait, 2000)));
        QPointer<SystTimeFrm> self(this);
        pauseLoop_ = &loop;
        loop.exec();
        if (!self) return false;
        pauseLoop_ = nullptr;
    }
    return !stopAsked_;
}

// A few more replies, each timed so that the server reads its clock as its second changes,
// narrow its offset from a whole second to a few hundredths. Stops at the first reply that
// does not help; false when the user stopped the transfer.
bool SystTimeFrm::refineServerClock(ServerClockEstimate* estimate) {
    QPointer<SystTimeFrm> self(this);
    for (int i = 1; i < TimingRequests; ++i) {
        if (estimate->uncertaintyMs() <= kEnoughMs) break;
        if (!pauseUntil(estimate->nextSendMs(QDateTime::currentMSecsSinceEpoch()))) return false;
        const TimeSourceAnswer more = askTimeSource();
        if (!self || stopAsked_) return false;
        if (!more.answered || more.sentMs == 0) break;
        const TimeReplyReading r = ReadTimeReply(more.line, TimeSourceIndex);
        if (r.outcome != TimeReplyReading::Outcome::Read) break;
        if (!estimate->add(more.sentMs, more.receivedMs, serverMsOfDay(r))) break;
    }
    return true;
}

bool SystTimeFrm::useTimeReply(const TimeSourceAnswer& answer, QString* message) {
    const TimeReplyReading reading = ReadTimeReply(answer.line, TimeSourceIndex);
    if (reading.outcome == TimeReplyReading::Outcome::Implausible) {
        *message = time_texts::CouldNotGetTime();
        TimeServerNo = qint16(TimeServerNo + 1);
        TimeSetResult = kFailed;
        return true;
    }

    Stat->clear();
    if (reading.outcome == TimeReplyReading::Outcome::BadTime) {
        AddStat(time_texts::Result(reading.timeText));
        AddStat(time_texts::ResultMayBeUseful());
        *message = time_texts::BadTimeData();
        TimeSetResult = kFailed;
        return true;
    }
    AddStat(reading.bst ? time_texts::UtcAcquiredOk()
                        : time_texts::UtcAcquiredAt(reading.timeText));
    if (reading.outcome != TimeReplyReading::Outcome::Read) return false;

    // The best estimate of the source's clock at the moment of setting.
    ServerClockEstimate estimate;
    qint64 extraMs = 1000; // no timing known: the second's middle and a moment on the way
    if (answer.sentMs > 0 &&
        estimate.add(answer.sentMs, answer.receivedMs, serverMsOfDay(reading))) {
        QPointer<SystTimeFrm> alive(this);
        if (!refineServerClock(&estimate) || !alive) return false;
        extraMs = qMax<qint64>(
            0, DayWrappedMs(estimate.serverMsOfDayAt(QDateTime::currentMSecsSinceEpoch()) -
                            serverMsOfDay(reading)));
    }
    const LocalZone& local = WindowSettings().localZone();
    const LocalTimeSetting setting =
        ConvertTimeReply(reading, local.localToGmt, local.localDst, extraMs);
    if (!setting.ok) return false;
    AddStat(time_texts::SystemTimeWas(Now().toString(QStringLiteral("HH:mm:ss"))));
    QPointer<SystTimeFrm> self(this);
    if (SystemClock::KeptByTimeService()) {
        // Not ours to set: say how far the system's clock is from the source instead.
        const QDateTime present = Now();
        const qint64 aheadMs =
            TimeOfDayTarget(present, setting.time, SystemClock::DayChoice::Nearest)
                .msecsTo(present);
        AddStat(time_texts::ClockDifference(aheadMs));
        *message = SystemClock::KeptByTimeServiceText();
    } else {
        // The nearest date: a clock a little behind at midnight must not go back a whole day.
        // The time service may ask the user first; the answer comes with events running.
        const QString refusal =
            SystemClock::SetTimeOfDay(setting.time, SystemClock::DayChoice::Nearest);
        if (!self) return false;
        if (refusal.isEmpty()) {
            AddStat(time_texts::SystemTimeNowSetAt(setting.timeText));
            if (setting.date) {
                const QString dateRefusal = SystemClock::SetDate(*setting.date);
                if (!self) return false;
                if (dateRefusal.isEmpty()) {
                    AddStat(time_texts::DateConfirmed());
                } else {
                    AddStat(time_texts::DateNotSet());
                    refusal_ = dateRefusal;
                }
            }
        } else {
            AddStat(time_texts::TimeNotSet());
            *message = time_texts::CouldNotSetTime();
            TimeSetResult = kFailed;
            refusal_ = refusal;
        }
    }

    RefreshStripDate();
    Inet1->Cancel();

    // Once per opening: the label keeps its design text until a newsflash has been fetched.
    if (Label2->text().size() == 85 && !fetchNewsflash()) return false;

    if (OffersFetch(Label2->text())) {
        Command2->setText(QStringLiteral("FETCH"));
        Command2->setToolTip(QString());
    }
    return true;
}

bool SystTimeFrm::fetchNewsflash() {
    QPointer<SystTimeFrm> self(this);
    transferring_ = true;
    const QString received =
        Inet1->OpenURL(UpdateServerBase + QLatin1String(kNewsflashPath), kMaxNewsflash);
    if (!self) return false;
    transferring_ = false;
    // An error page from the server means no newsflash; a broken link is a failure.
    const int code = Inet1->ResponseCode();
    if (code != 0 && !isHttpStatus(code)) return false;
    Label2->setText(NewsflashText(code == 0 ? received : QString()));
    Label2->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    Inet1->Cancel();
    return true;
}

void SystTimeFrm::failurePath() {
    Inet1->setRequestTimeout(1);
    Inet1->Cancel();
    AddStat(time_texts::Retry());
    LinkAniTimer->stop();
    failureGlobals();
    if (isVisible()) ShowLinkCell(kFailed);
}

void SystTimeFrm::stopWaiting() {
    stopAsked_ = true;
    if (pauseLoop_) pauseLoop_->quit();
}

void SystTimeFrm::Command2_Click() {
    if (Command2->text() == QLatin1String("FETCH")) {
        if (fetchHandler())
            fetchHandler()(*this);
        else
            FetchNewProgram();
        return;
    }
    AutoSetBtn_Click();
}

void SystTimeFrm::Command2_MouseDown(int button) {
    if (button != 2 || transferring_) return;
    TimeSourceIndex = qint16(RandomTimeSourceIndex(quint64(Now().toMSecsSinceEpoch())));
    AutoSetBtn_Click();
}

void SystTimeFrm::LinkAniTimer_Timer() {
    if (LinkAnimFrame > 4) LinkAnimFrame = 0;
    LinkAnimFrame = qint16(LinkAnimFrame + 1);
    if (LinkAnimFrame == 4) LinkAnimFrame = 0;
    ShowLinkCell(LinkAnimFrame);
}

void SystTimeFrm::LinkAniImg_DblClick() {
    Inet1->setRequestTimeout(1);
    stopWaiting();
    Inet1->Cancel();
    LinkAniTimer->stop();
}

} // namespace tiku
