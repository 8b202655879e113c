#include "core/timesync/time_sync_service.h"
#include "core/settings/data_files.h"
#include "core/timesync/http_date.h"
#include "core/timesync/server_clock.h"
#include "core/timesync/time_reply.h"
#include "core/timesync/time_sources.h"
#include "core/timesync/updates.h"
#include "core/timesync/verified_download.h"
#include "platform/atomic_file.h"
#include "platform/now.h"

#include <QDateTime>
#include <utility>

namespace tiku {
namespace {

// A time source answers with one line; anything longer is not a time source.
constexpr qint64 kMaxTimeReply = 64 * 1024;
constexpr qint64 kMaxNewsflash = 64 * 1024;
constexpr int kAutoSetTimeout = 30;
// Replies closer than this do not need more timing.
constexpr qint64 kEnoughMs = 40;
constexpr int kCancelled = 42; // as Inet reports a cancelled transfer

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

struct TimeSyncService::Reading {
    TimeReplyReading reply;
    LocalTimeSetting setting;
};

TimeSyncService::TimeSyncService(TimeSyncTransfers& transfers, TimeSyncClock& clock,
                                 QObject* parent)
    : QObject(parent), transfers_(transfers), clock_(clock) {
    pause_.setSingleShot(true);
    pause_.setTimerType(Qt::PreciseTimer);
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (auto then = std::exchange(afterPause_, {})) then(false);
    });
}

TimeSyncService::~TimeSyncService() {
    transfers_.cancel();
}

void TimeSyncService::windowOpened() {
    timeSourceIndex_ = 0;
    updatesArmed_ = false;
    newsflashFetched_ = false;
    newsflash_.clear();
    fetchOffered_ = false;
}

void TimeSyncService::step(TimeSyncProgress::Step s, const QString& text) {
    Q_EMIT progress(TimeSyncProgress{s, text});
}

void TimeSyncService::line(const QString& text) {
    step(TimeSyncProgress::Step::LineAdded, text);
}

void TimeSyncService::clearLines() {
    step(TimeSyncProgress::Step::LinesCleared);
}

void TimeSyncService::setTransferShown(bool shown) {
    animating_ = shown;
    step(shown ? TimeSyncProgress::Step::TransferStarted : TimeSyncProgress::Step::TransferEnded);
}

void TimeSyncService::changedSetup() {
    Q_EMIT setupChanged(setup_);
}

void TimeSyncService::finish(TimeSyncResult result) {
    operation_ = Operation::None;
    Q_EMIT finished(result);
}

void TimeSyncService::chooseUpdateServer() {
    const UpdateServerChoice choice = ChooseUpdateServer(setup_.updateServerNo, autoSetTries_);
    if (choice.serverNo != setup_.updateServerNo) {
        setup_.updateServerNo = qint16(choice.serverNo);
        changedSetup();
    }
    updateServerBase_ = choice.base;
}

void TimeSyncService::get(const QString& url, qint64 maxBytes, bool followRedirects,
                          std::function<void(const InetReply&)> then) {
    TimeSyncTransfers::Request r;
    r.url = url;
    r.maxBytes = maxBytes;
    r.followRedirects = followRedirects;
    r.timeoutSeconds = requestTimeout_;
    r.accessType = int(connection_.knownAccess());
    r.proxy = connection_.proxyName;
    awaiting_ = std::move(then);
    transfers_.get(r, [this](const InetReply& reply) {
        if (auto then = std::exchange(awaiting_, {})) then(reply);
    });
}

void TimeSyncService::stop() {
    requestTimeout_ = 1;
    stopped_ = true;
    if (auto then = std::exchange(afterPause_, {})) {
        pause_.stop();
        then(true);
        return;
    }
    transfers_.cancel();
    if (auto then = std::exchange(awaiting_, {})) {
        InetReply cancelled;
        cancelled.code = kCancelled;
        then(cancelled);
        return;
    }
    if (animating_) setTransferShown(false);
}

// ---------------------------------------------------------------------------------- AutoSet

void TimeSyncService::autoSet() {
    if (busy()) return;
    startAutoSet();
}

void TimeSyncService::autoSetFromRandomSource() {
    if (busy()) return;
    timeSourceIndex_ = RandomTimeSourceIndex(quint64(Now().toMSecsSinceEpoch()));
    startAutoSet();
}

void TimeSyncService::startAutoSet() {
    operation_ = Operation::AutoSet;
    step(TimeSyncProgress::Step::AttemptStarted);
    ++autoSetTries_;
    chooseUpdateServer();
    requestTimeout_ = kAutoSetTimeout;
    timeSourceIndex_ =
        ChooseTimeSourceIndex(autoSetTries_, setup_.timeServerNo, timeSourceIndex_, [] {
            return RandomTimeSourceIndex(quint64(Now().toMSecsSinceEpoch()));
        });
    clearLines();

    if (autoSetTries_ > 7 && outcome_ == TimeSyncOutcome::Failed) {
        autoSetTries_ = 0;
        return finish(TimeSyncResult::ConnectionHint);
    }
    if (connection_.knownAccess() == InternetConnection::Access::NamedProxy &&
        (connection_.proxyName == QLatin1String("www.proxy.") || connection_.proxyName.size() < 3))
        return finish(TimeSyncResult::ProxyNotConfigured);

    line(time_texts::SeekingConnection());
    line(time_texts::TimeSource(timeSourceIndex_));
    setTransferShown(true);
    message_.clear();
    refusal_.clear();
    stopped_ = false;
    askTimeSource([this](const Answer& answer) {
        if (!answer.answered) return failurePath();
        message_ = time_texts::TimeSetComplete();
        outcome_ = TimeSyncOutcome::Done;
        autoSetTries_ = 0;
        setup_.timeServerNo = qint16(timeSourceIndex_);
        changedSetup();
        useAnswer(answer);
    });
}

// Any web server is a time source: a body that is no date line still comes with the server's
// clock in its Date header, also on a redirect or an error page. A redirect's own Date is the
// one to time, not that of wherever it points.
void TimeSyncService::askTimeSource(std::function<void(const Answer&)> then) {
    get(TimeSourceUrl(timeSourceIndex_), kMaxTimeReply, false,
        [then = std::move(then)](const InetReply& reply) {
            Answer a;
            const int code = reply.code;
            if (code != 0 && !(isHttpStatus(code) && hasDateHeader(reply.headers))) return then(a);
            a.answered = true;
            a.line = reply.ok() ? reply.text() : QString();
            if (!IsPlausibleTimeReply(a.line))
                if (const auto fromHeader = DateLineFromHeaders(reply.headers))
                    a.line = *fromHeader;
            a.sentMs = reply.requestSentMs;
            a.receivedMs = reply.replyStartedMs;
            then(a);
        });
}

void TimeSyncService::useAnswer(const Answer& answer) {
    reading_ = std::make_unique<Reading>();
    reading_->reply = ReadTimeReply(answer.line, timeSourceIndex_);
    const TimeReplyReading& reading = reading_->reply;
    if (reading.outcome == TimeReplyReading::Outcome::Implausible) {
        setup_.timeServerNo += 1;
        changedSetup();
        outcome_ = TimeSyncOutcome::Failed;
        return endAttempt(time_texts::CouldNotGetTime(), TimeSyncResult::NoUsableTime);
    }
    clearLines();
    if (reading.outcome == TimeReplyReading::Outcome::BadTime) {
        line(time_texts::Result(reading.timeText));
        line(time_texts::ResultMayBeUseful());
        outcome_ = TimeSyncOutcome::Failed;
        return endAttempt(time_texts::BadTimeData(), TimeSyncResult::NoUsableTime);
    }
    line(reading.bst ? time_texts::UtcAcquiredOk() : time_texts::UtcAcquiredAt(reading.timeText));
    if (reading.outcome != TimeReplyReading::Outcome::Read) return failurePath();

    // The best estimate of the source's clock at the moment of setting.
    replyMsOfDay_ = serverMsOfDay(reading);
    estimate_ = std::make_unique<ServerClockEstimate>();
    if (answer.sentMs > 0 && estimate_->add(answer.sentMs, answer.receivedMs, replyMsOfDay_))
        return refine(1);
    estimate_.reset();
    setClock();
}

// A few more replies, each timed so that the server reads its clock as its second changes,
// narrow its offset from a whole second to a few hundredths. Stops at the first reply that
// does not help; the user stopping the transfer ends the attempt in the failure path.
void TimeSyncService::refine(int asked) {
    if (asked >= timingRequests_ || estimate_->uncertaintyMs() <= kEnoughMs) return setClock();
    const qint64 wait = estimate_->nextSendMs(QDateTime::currentMSecsSinceEpoch()) -
                        QDateTime::currentMSecsSinceEpoch();
    afterPause_ = [this, asked](bool stopped) {
        if (stopped) return failurePath();
        askTimeSource([this, asked](const Answer& more) {
            if (stopped_) return failurePath();
            if (!more.answered || more.sentMs == 0) return setClock();
            const TimeReplyReading r = ReadTimeReply(more.line, timeSourceIndex_);
            if (r.outcome != TimeReplyReading::Outcome::Read) return setClock();
            if (!estimate_->add(more.sentMs, more.receivedMs, serverMsOfDay(r))) return setClock();
            refine(asked + 1);
        });
    };
    pause_.start(int(qBound(qint64(0), wait, qint64(2000))));
}

void TimeSyncService::setClock() {
    // Without timing: the second's middle and a moment on the way.
    qint64 extraMs = 1000;
    if (estimate_)
        extraMs = qMax<qint64>(
            0, DayWrappedMs(estimate_->serverMsOfDayAt(QDateTime::currentMSecsSinceEpoch()) -
                            replyMsOfDay_));
    reading_->setting =
        ConvertTimeReply(reading_->reply, zone_.localToGmt, zone_.localDst, extraMs);
    const LocalTimeSetting& setting = reading_->setting;
    if (!setting.ok) return failurePath();
    line(time_texts::SystemTimeWas(Now().toString(QStringLiteral("HH:mm:ss"))));
    if (clock_.keptByTimeService()) {
        // Not ours to set: say how far the system's clock is from the source instead.
        const QDateTime present = Now();
        const qint64 aheadMs =
            TimeOfDayTarget(present, setting.time, SystemClock::DayChoice::Nearest)
                .msecsTo(present);
        line(time_texts::ClockDifference(aheadMs));
        message_ = SystemClock::KeptByTimeServiceText();
        return afterClock();
    }
    // The nearest date: a clock a little behind at midnight must not go back a whole day.
    clock_.setTimeOfDay(setting.time, [this](const QString& refusal) {
        const LocalTimeSetting& setting = reading_->setting;
        if (!refusal.isEmpty()) {
            line(time_texts::TimeNotSet());
            message_ = time_texts::CouldNotSetTime();
            outcome_ = TimeSyncOutcome::Failed;
            refusal_ = refusal;
            return afterClock();
        }
        line(time_texts::SystemTimeNowSetAt(setting.timeText));
        if (!setting.date) return afterClock();
        clock_.setDate(*setting.date, [this](const QString& dateRefusal) {
            if (dateRefusal.isEmpty()) {
                line(time_texts::DateConfirmed());
            } else {
                line(time_texts::DateNotSet());
                refusal_ = dateRefusal;
            }
            afterClock();
        });
    });
}

void TimeSyncService::afterClock() {
    step(TimeSyncProgress::Step::ClockSet);
    // Once per opening of the window.
    if (!newsflashFetched_) return fetchNewsflash();
    if (OffersFetch(newsflash_)) {
        fetchOffered_ = true;
        step(TimeSyncProgress::Step::FetchOffered);
    }
    endAttempt(message_, outcome_ == TimeSyncOutcome::Done ? TimeSyncResult::TimeSet
                                                           : TimeSyncResult::NoUsableTime);
}

void TimeSyncService::fetchNewsflash() {
    get(updateServerBase_ + QLatin1String(kNewsflashPath), kMaxNewsflash, true,
        [this](const InetReply& reply) {
            // An error page from the server means no newsflash; a broken link is a failure.
            if (reply.code != 0 && !isHttpStatus(reply.code)) return failurePath();
            newsflash_ = NewsflashText(reply.ok() ? reply.text() : QString());
            newsflashFetched_ = true;
            step(TimeSyncProgress::Step::NewsflashArrived, newsflash_);
            afterClock();
        });
}

void TimeSyncService::endAttempt(const QString& message, TimeSyncResult result) {
    setTransferShown(false);
    line(message);
    finish(result);
}

void TimeSyncService::failurePath() {
    requestTimeout_ = 1;
    transfers_.cancel();
    awaiting_ = {};
    line(time_texts::Retry());
    setTransferShown(false);
    setup_.timeServerNo += 1;
    setup_.updateServerNo = qint16(UpdateServerAfterFailure(setup_.updateServerNo));
    changedSetup();
    outcome_ = TimeSyncOutcome::Failed;
    finish(TimeSyncResult::TransferFailed);
}

// ------------------------------------------------------------------------- update retrieval

void TimeSyncService::requestUpdates(UpdateRequest which) {
    const UpdateTriggerValues values = UpdateTriggerValuesOf(
        which == UpdateRequest::Scheduler ? UpdateTrigger::Scheduler : UpdateTrigger::Logo);
    step(TimeSyncProgress::Step::UpdatesTriggered, values.caption);
    chooseUpdateServer();
    if (busy()) {
        clearLines();
        line(values.busyLine);
        return Q_EMIT finished(TimeSyncResult::Busy);
    }
    requestTimeout_ = values.timeout;
    if (!updatesArmed_) {
        line(update_texts::ReadyToRetrieve());
        line(update_texts::DoubleClickAgain());
        updatesArmed_ = true;
        return Q_EMIT finished(TimeSyncResult::UpdatesArmed);
    }
    operation_ = Operation::Updates;
    updateRequest_ = which;
    newsletter_.reset();
    clearLines();
    line(update_texts::EstablishingConnection());
    line(update_texts::TikuServer(setup_.updateServerNo));
    outcome_ = TimeSyncOutcome::Done;
    line(update_texts::RetrievingUpdates());
    line(update_texts::PleaseWait());
    fetchUpdateFile(0);
}

// The four files in turn: the DST text, the headline, the newsletter, the picture.
void TimeSyncService::fetchUpdateFile(int file) {
    const QString base = updateServerBase_;
    switch (file) {
    case 0:
        return get(
            base + QLatin1String(kDstPath), kMaxDstReply, true, [this](const InetReply& reply) {
                if (!reply.ok()) return retrievalFailed();
                const QString dst = reply.text();
                const auto trigger = updateRequest_ == UpdateRequest::Scheduler
                                         ? UpdateTrigger::Scheduler
                                         : UpdateTrigger::Logo;
                if (SavesDstText(trigger, dst)) {
                    const std::optional<QByteArray> record = DstRecord(dst);
                    if (!record ||
                        !WriteFileAtomically(DataFileForWriting(QLatin1String(kDstFile)), *record))
                        return retrievalFailed();
                }
                fetchUpdateFile(1);
            });
    case 1:
        return get(base + QLatin1String(kHeadlinePath), kMaxNewsReply, true,
                   [this](const InetReply& reply) {
                       if (!reply.ok()) return retrievalFailed();
                       head_ = reply.text();
                       fetchUpdateFile(2);
                   });
    case 2:
        return get(base + QLatin1String(kNewsPath), kMaxNewsReply, true,
                   [this](const InetReply& reply) {
                       if (!reply.ok()) return retrievalFailed();
                       news_ = reply.text();
                       fetchUpdateFile(3);
                   });
    default:
        return get(
            base + QLatin1String(kPicturePath), kMaxPictureReply, true,
            [this](const InetReply& reply) {
                if (!reply.ok()) return retrievalFailed();
                picturePath_ = DataFileForWriting(QLatin1String(kPictureFile));
                if (!WriteFileAtomically(picturePath_, reply.body)) return retrievalFailed();
                line(update_texts::RetrievedDstAt(Now().time()));
                const bool newsletter = IsNewsletter(news_);
                if (!newsletter) line(update_texts::NoTimesToday());
                line(update_texts::RetrievalComplete());
                setTransferShown(false);
                if (newsletter) {
                    newsletter_ = Newsletter{head_, news_, picturePath_, OffersDownload(news_)};
                    // The window closes for the newsletter: the next trigger arms first.
                    updatesArmed_ = false;
                }
                finish(TimeSyncResult::UpdatesRetrieved);
            });
    }
}

void TimeSyncService::retrievalFailed() {
    outcome_ = TimeSyncOutcome::Failed;
    requestTimeout_ = 1;
    transfers_.cancel();
    awaiting_ = {};
    line(update_texts::BadLink());
    setTransferShown(false);
    finish(TimeSyncResult::UpdatesFailed);
}

// ------------------------------------------------------------------------- program downloads

void TimeSyncService::downloadProgram() {
    if (busy()) return;
    operation_ = Operation::Program;
    clearLines();
    step(TimeSyncProgress::Step::DownloadStarted);
    setTransferShown(true);
    line(update_texts::DownloadingPleaseWait());
    const QString url = updateServerBase_ + QLatin1String(kNewProgramPath);
    get(url, kMaxProgramReply, true, [this, url](const InetReply& reply) {
        downloadedPath_ = DataFileForWriting(QLatin1String(kNewProgramFile));
        if (!reply.ok() || !WriteFileAtomically(downloadedPath_, reply.body))
            return downloadFailed();
        // The signature travels beside the program; without one the program is kept, not started.
        get(url + QLatin1String(kSignatureSuffix), kMaxSignatureReply, true,
            [this](const InetReply& sig) {
                downloadedSignature_ = sig.ok() ? sig.body : QByteArray();
                requestTimeout_ = 1;
                step(TimeSyncProgress::Step::DownloadEnded);
                setTransferShown(false);
                outcome_ = TimeSyncOutcome::Done;
                clearLines();
                line(update_texts::DownloadComplete());
                finish(TimeSyncResult::ProgramArrived);
            });
    });
}

// A failed download says so and leaves nothing running; FETCH stays offered for another try.
void TimeSyncService::downloadFailed() {
    requestTimeout_ = 1;
    transfers_.cancel();
    awaiting_ = {};
    step(TimeSyncProgress::Step::DownloadEnded);
    setTransferShown(false);
    outcome_ = TimeSyncOutcome::Failed;
    clearLines();
    line(update_texts::BadLink());
    fetchOffered_ = true;
    step(TimeSyncProgress::Step::FetchOffered);
    finish(TimeSyncResult::ProgramFailed);
}

void TimeSyncService::downloadInstaller() {
    if (operation_ == Operation::Installer) return;
    if (busy()) stop(); // one transfer at a time: the newsletter's download comes first
    operation_ = Operation::Installer;
    downloadError_.clear();
    const QString url = updateServerBase_ + QLatin1String(kInstallerPath);
    get(url, kMaxProgramReply, true, [this, url](const InetReply& reply) {
        downloadedPath_ = DataFileForWriting(QLatin1String(kInstallerFile));
        if (!reply.ok()) {
            downloadError_ = reply.info;
            return finish(TimeSyncResult::InstallerFailed);
        }
        if (const FileResult written = WriteFileAtomically(downloadedPath_, reply.body);
            !written.ok) {
            downloadError_ = written.error;
            return finish(TimeSyncResult::InstallerFailed);
        }
        get(url + QLatin1String(kSignatureSuffix), kMaxSignatureReply, true,
            [this](const InetReply& sig) {
                downloadedSignature_ = sig.ok() ? sig.body : QByteArray();
                requestTimeout_ = 1;
                finish(TimeSyncResult::InstallerArrived);
            });
    });
}

} // namespace tiku
