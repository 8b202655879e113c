/*
 * Runs the time window's operations one at a time over the transfer and clock ports: setting the
 * clock from a time source, retrieving update files, and downloading the program package. An
 * auto-set asks a source, reads its line, may time further replies to narrow the server's offset,
 * converts to local time, sets the clock or reports the difference, then fetches the newsflash
 * once per window opening. Every update-site file follows readManifest, whose accepted manifest_
 * fetchSiteFile checks against. The pending continuation sits in awaiting_ or afterPause_, so
 * stop() can end whichever step runs; finish clears operation_.
 */
#include "core/timesync/time_sync_service.h"
#include "core/settings/data_files.h"
#include "core/timesync/http_date.h"
#include "core/timesync/server_clock.h"
#include "core/timesync/time_reply.h"
#include "core/timesync/time_sources.h"
#include "core/timesync/update_package.h"
#include "core/timesync/updates.h"
#include "platform/atomic_file.h"
#include "platform/now.h"

#include <QCoreApplication>
#include <QDateTime>
#include <utility>

namespace tiku {
namespace {

// A time source answers with one line; anything longer is not a time source.
constexpr qint64 kMaxTimeReply = 64 * 1024;
constexpr qint64 kMaxNewsflash = 64 * 1024;
// Per-request timeout for auto-set gets, set again at every start because stop and the failure
// paths lower requestTimeout_ to one second.
constexpr int kAutoSetTimeout = 30;
// Replies closer than this do not need more timing.
constexpr qint64 kEnoughMs = 40;
// stop() hands this code to a pending continuation; askTimeSource then sees a nonzero code that is
// no HTTP error status and treats the source as not answering.
constexpr int kCancelled = 42; // as Inet reports a cancelled transfer

// Such a status still counts as an answer only together with a Date header.
bool isHttpStatus(int code) {
    return code >= 400 && code <= 599;
}

// The name before the first colon is compared trimmed and in lower case, so "DATE : ..." counts; a
// line starting with a colon does not.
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

// Kept on the heap in reading_ so the clock's asynchronous answer can read the setting back.
struct TimeSyncService::Reading {
    TimeReplyReading reply;
    LocalTimeSetting setting;
};

TimeSyncService::TimeSyncService(TimeSyncTransfers& transfers, TimeSyncClock& clock,
                                 QObject* parent)
    : QObject(parent), transfers_(transfers), clock_(clock) {
    // Single-shot and precise because the pause times the next request to the server's second
    // change; on timeout the continuation is taken out before it runs and is told it was not
    // stopped.
    pause_.setSingleShot(true);
    pause_.setTimerType(Qt::PreciseTimer);
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (auto then = std::exchange(afterPause_, {})) then(false);
    });
}

// With InetTransfers, cancelling clears the pending callback, so a late reply does not reach a
// destroyed service.
TimeSyncService::~TimeSyncService() {
    transfers_.cancel();
}

// Per-window state: the first attempt's source comes from the rotation again, updates must be
// armed again, and the newsflash is fetched once more.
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

// animating_ lets stop() end the animation when no continuation is pending.
void TimeSyncService::setTransferShown(bool shown) {
    animating_ = shown;
    step(shown ? TimeSyncProgress::Step::TransferStarted : TimeSyncProgress::Step::TransferEnded);
}

void TimeSyncService::changedSetup() {
    Q_EMIT setupChanged(setup_);
}

// operation_ is cleared before the signal, so a slot reacting to finished already sees no
// operation running.
void TimeSyncService::finish(TimeSyncResult result) {
    operation_ = Operation::None;
    Q_EMIT finished(result);
}

void TimeSyncService::chooseUpdateServer() {
    const UpdateServerChoice choice = ChooseUpdateServer(setup_.updateServerNo, autoSetTries_);
    // setupChanged goes out only when the rotation moved to another server; the base may still be
    // empty when none is set up, which callers check.
    if (choice.serverNo != setup_.updateServerNo) {
        setup_.updateServerNo = qint16(choice.serverNo);
        changedSetup();
    }
    updateServerBase_ = choice.base;
}

void TimeSyncService::get(const QString& url, qint64 maxBytes, bool followRedirects,
                          std::function<void(const InetReply&)> then, int deadlineSeconds) {
    TimeSyncTransfers::Request r;
    r.url = url;
    r.maxBytes = maxBytes;
    r.followRedirects = followRedirects;
    r.timeoutSeconds = requestTimeout_;
    r.deadlineSeconds = deadlineSeconds;
    r.accessType = int(connection_.knownAccess());
    r.proxy = connection_.proxyName;
    // One continuation waits at a time and is taken out before it runs, so it may start the next
    // get, while clearing awaiting_ (stop, failure paths) drops a late reply.
    awaiting_ = std::move(then);
    transfers_.get(r, [this](const InetReply& reply) {
        if (auto then = std::exchange(awaiting_, {})) then(reply);
    });
}

void TimeSyncService::stop() {
    // Lowered so any request made while the operation winds down gives up after a second; stopped_
    // is read by refine's reply callback.
    requestTimeout_ = 1;
    stopped_ = true;
    // A pending pause has no transfer behind it: its continuation runs at once, told it was
    // stopped, and ends the attempt.
    if (auto then = std::exchange(afterPause_, {})) {
        pause_.stop();
        then(true);
        return;
    }
    transfers_.cancel();
    // Otherwise the waiting continuation gets a made-up cancelled reply, so the running operation
    // ends through its own failure path.
    if (auto then = std::exchange(awaiting_, {})) {
        InetReply cancelled;
        cancelled.code = kCancelled;
        cancelled.info = QCoreApplication::translate("tiku::Inet", "Transfer cancelled");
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
    // The try count rises before the choices, so the first attempt is try 1, which
    // ChooseTimeSourceIndex answers with the saved source.
    ++autoSetTries_;
    chooseUpdateServer();
    requestTimeout_ = kAutoSetTimeout;
    // Example: on try 1 with timeServerNo 7 the index becomes 6, then 7; later tries advance the
    // index, 45 wrapping to 1; an index below 0 asks randomIndex.
    timeSourceIndex_ =
        ChooseTimeSourceIndex(autoSetTries_, setup_.timeServerNo, timeSourceIndex_, [] {
            return RandomTimeSourceIndex(quint64(Now().toMSecsSinceEpoch()));
        });
    clearLines();

    // A try past the seventh, with the last attempt failed, restarts the count and gives the
    // connection hint instead of another request.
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
    // Reset per attempt, since a stop during timing requests leaves it set.
    stopped_ = false;
    // On an answer the source becomes timeServerNo, so the next window's first try asks it again;
    // message_ and outcome_ assume success, and useAnswer or setClock may still turn them to
    // failure.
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
            // Code 0 is a completed transfer; any other counts only as an HTTP error status with a
            // Date header.
            Answer a;
            const int code = reply.code;
            if (code != 0 && !(isHttpStatus(code) && hasDateHeader(reply.headers))) return then(a);
            a.answered = true;
            // The body is kept only for a successful reply; when it is no date line, a line built
            // from the headers stands in, else the text ends the attempt as implausible in
            // useAnswer.
            a.line = reply.ok() ? reply.text() : QString();
            if (!IsPlausibleTimeReply(a.line))
                if (const auto fromHeader = DateLineFromHeaders(reply.headers))
                    a.line = *fromHeader;
            // Our send and reply-start times; a send time of 0 means the reply is not timed and
            // adds nothing to an estimate.
            a.sentMs = reply.requestSentMs;
            a.receivedMs = reply.replyStartedMs;
            then(a);
        });
}

void TimeSyncService::useAnswer(const Answer& answer) {
    reading_ = std::make_unique<Reading>();
    reading_->reply = ReadTimeReply(answer.line, timeSourceIndex_);
    const TimeReplyReading& reading = reading_->reply;
    // timeServerNo was just set to this source, so adding one skips it next time; ending without
    // the failure path leaves the update server unrotated.
    if (reading.outcome == TimeReplyReading::Outcome::Implausible) {
        setup_.timeServerNo += 1;
        changedSetup();
        outcome_ = TimeSyncOutcome::Failed;
        return endAttempt(time_texts::CouldNotGetTime(), TimeSyncResult::NoUsableTime);
    }
    // The result lines replace the connection lines.
    clearLines();
    if (reading.outcome == TimeReplyReading::Outcome::BadTime) {
        line(time_texts::Result(reading.timeText));
        line(time_texts::ResultMayBeUseful());
        outcome_ = TimeSyncOutcome::Failed;
        return endAttempt(time_texts::BadTimeData(), TimeSyncResult::NoUsableTime);
    }
    // A reply with a "BS" zone word shows only that UTC was acquired; others show the received
    // time field.
    line(reading.bst ? time_texts::UtcAcquiredOk() : time_texts::UtcAcquiredAt(reading.timeText));
    // Unreadable numbers end in the failure path after that line.
    if (reading.outcome != TimeReplyReading::Outcome::Read) return failurePath();

    // The best estimate of the source's clock at the moment of setting.
    replyMsOfDay_ = serverMsOfDay(reading);
    estimate_ = std::make_unique<ServerClockEstimate>();
    // Timing is used only for a reply that carries a send time and that the estimate accepts;
    // otherwise the clock is set with the fixed allowance.
    if (answer.sentMs > 0 && estimate_->add(answer.sentMs, answer.receivedMs, replyMsOfDay_))
        return refine(1);
    estimate_.reset();
    setClock();
}

// A few more replies, each timed so that the server reads its clock as its second changes,
// narrow its offset from a whole second to a few hundredths. Stops at the first reply that
// does not help; the user stopping the transfer ends the attempt in the failure path.
void TimeSyncService::refine(int asked) {
    // Stops after timingRequests_ replies in all, or once the offset range is 40 ms wide or
    // narrower.
    if (asked >= timingRequests_ || estimate_->uncertaintyMs() <= kEnoughMs) return setClock();
    const qint64 wait = estimate_->nextSendMs(QDateTime::currentMSecsSinceEpoch()) -
                        QDateTime::currentMSecsSinceEpoch();
    // Run by the pause timer with false, or by stop() with true.
    afterPause_ = [this, asked](bool stopped) {
        if (stopped) return failurePath();
        askTimeSource([this, asked](const Answer& more) {
            // Checked first: a stop during this request delivers a cancelled reply, which would
            // otherwise count as no answer and set the clock from what is known.
            if (stopped_) return failurePath();
            // A missing, untimed, unreadable or contradicting reply ends refining, and the clock
            // is set from the replies so far.
            if (!more.answered || more.sentMs == 0) return setClock();
            const TimeReplyReading r = ReadTimeReply(more.line, timeSourceIndex_);
            if (r.outcome != TimeReplyReading::Outcome::Read) return setClock();
            if (!estimate_->add(more.sentMs, more.receivedMs, serverMsOfDay(r))) return setClock();
            refine(asked + 1);
        });
    };
    // The wait until the next send time is held to 0..2000 ms.
    pause_.start(int(qBound(qint64(0), wait, qint64(2000))));
}

void TimeSyncService::setClock() {
    // Without timing: the second's middle and a moment on the way.
    qint64 extraMs = 1000;
    // Example: reply 23:59:59 (86399000) and estimated server time now 00:00:00.200 (200) differ
    // by -86398800, wrapped to 1200; a negative difference is taken as 0.
    if (estimate_)
        extraMs = qMax<qint64>(
            0, DayWrappedMs(estimate_->serverMsOfDayAt(QDateTime::currentMSecsSinceEpoch()) -
                            replyMsOfDay_));
    reading_->setting =
        ConvertTimeReply(reading_->reply, zone_.localToGmt, zone_.localDst, extraMs);
    const LocalTimeSetting& setting = reading_->setting;
    // Numbers that give no time of day take the failure path.
    if (!setting.ok) return failurePath();
    line(time_texts::SystemTimeWas(Now().toString(QStringLiteral("HH:mm:ss"))));
    if (clock_.keptByTimeService()) {
        // Not ours to set: say how far the system's clock is from the source instead.
        const QDateTime present = Now();
        // msecsTo(present) is positive when the system clock reads later than the source's time on
        // the nearest day, shown as ahead; outcome_ keeps the Done set in startAutoSet.
        const qint64 aheadMs =
            TimeOfDayTarget(present, setting.time, SystemClock::DayChoice::Nearest)
                .msecsTo(present);
        line(time_texts::ClockDifference(aheadMs));
        message_ = SystemClock::KeptByTimeServiceText();
        return afterClock();
    }
    // Date and time in one request, so that a time service that asks the user asks once. Without
    // a date, the nearest one: a clock a little behind at midnight must not go back a whole day.
    clock_.setClock(setting.time, setting.date, [this](const QString& refusal) {
        // Read back from reading_, which stays until the next answer replaces it.
        const LocalTimeSetting& setting = reading_->setting;
        // A refusal still goes on to the newsflash; the attempt ends as NoUsableTime through
        // outcome_.
        if (!refusal.isEmpty()) {
            line(time_texts::TimeNotSet());
            message_ = time_texts::CouldNotSetTime();
            outcome_ = TimeSyncOutcome::Failed;
            refusal_ = refusal;
            return afterClock();
        }
        line(time_texts::SystemTimeNowSetAt(setting.timeText));
        if (setting.date) line(time_texts::DateConfirmed());
        afterClock();
    });
}

void TimeSyncService::afterClock() {
    step(TimeSyncProgress::Step::ClockSet);
    // Once per opening of the window, and only where there is an update server to ask.
    if (!newsflashFetched_ && !updateServerBase_.isEmpty()) return fetchNewsflash();
    endAttemptAfterNewsflash();
}

// The newsflash is an extra: whatever becomes of it, the attempt's result is the clock's.
void TimeSyncService::fetchNewsflash() {
    // A missing manifest or newsflash shows its reason and the stock text; showNewsflash marks the
    // newsflash fetched either way, so it is not tried again this opening.
    const auto missing = [this](const SiteFile& f) {
        line(update_texts::NoNewsflashBecause(f.why));
        showNewsflash(time_texts::NoNewsflash());
    };
    readManifest([this, missing](const SiteFile& m) {
        if (m.problem != SiteFile::Problem::None) return missing(m);
        fetchSiteFile(QLatin1String(kNewsflashPath), kMaxNewsflash,
                      [this, missing](const SiteFile& f) {
                          if (f.problem != SiteFile::Problem::None) return missing(f);
                          showNewsflash(NewsflashText(f.reply.text()));
                      });
    });
}

void TimeSyncService::showNewsflash(const QString& text) {
    newsflash_ = text;
    newsflashFetched_ = true;
    step(TimeSyncProgress::Step::NewsflashArrived, newsflash_);
    endAttemptAfterNewsflash();
}

void TimeSyncService::endAttemptAfterNewsflash() {
    // When no fetch was made now, newsflash_ still holds this window's earlier text, so its offer
    // is repeated.
    if (OffersFetch(newsflash_)) {
        fetchOffered_ = true;
        step(TimeSyncProgress::Step::FetchOffered);
    }
    // The result follows outcome_, so a clock left unset ends as NoUsableTime even after a
    // newsflash.
    endAttempt(message_, outcome_ == TimeSyncOutcome::Done ? TimeSyncResult::TimeSet
                                                           : TimeSyncResult::NoUsableTime);
}

void TimeSyncService::endAttempt(const QString& message, TimeSyncResult result) {
    setTransferShown(false);
    line(message);
    finish(result);
}

void TimeSyncService::failurePath() {
    // Cancels and forgets the pending request so nothing of the attempt continues, then rotates:
    // the next time source, and update server 1 to 2, any other to 1.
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

// ---------------------------------------------------------------------------- update site

// The manifest first: signed with the release key and no older than the newest one accepted.
void TimeSyncService::readManifest(SiteFileDone then) {
    // Reset first: if this read fails, fetchSiteFile finds no manifest and refuses every file.
    manifest_.reset();
    get(updateServerBase_ + QLatin1String(kManifestPath), kMaxManifestReply, true,
        [this, then = std::move(then)](const InetReply& reply) {
            SiteFile m;
            if (!reply.ok()) {
                m.problem = SiteFile::Problem::Transfer;
                m.why = reply.info;
                return then(m);
            }
            // Verified against the release key; the age check runs only on a manifest that
            // verified.
            ManifestReading reading = ReadUpdateManifest(reply.body, ReleasePublicKey());
            const std::optional<QDateTime> newest = NewestAcceptedManifest();
            if (reading.manifest && reading.refusal.isEmpty())
                reading.refusal = ManifestAgeRefusal(reading.manifest->published, newest);
            if (!reading.refusal.isEmpty()) {
                m.problem = SiteFile::Problem::Refused;
                m.why = reading.refusal;
                return then(m);
            }
            // A list that cannot be remembered still verified; the next one is checked against
            // the newest that could be.
            if (!newest || reading.manifest->published > *newest)
                RememberAcceptedManifest(reading.manifest->published);
            // manifest_ is set only for an accepted manifest.
            manifest_ = std::move(reading.manifest);
            then(m);
        });
}

// A file listed in the manifest, fetched and checked against it; an unlisted one is not fetched.
void TimeSyncService::fetchSiteFile(const QString& path, qint64 maxBytes, SiteFileDone then,
                                    int deadlineSeconds) {
    SiteFile f;
    // A file the manifest does not list, or any file without a manifest, is refused before a
    // request is made.
    f.why = manifest_ ? UnlistedFileRefusal(*manifest_, path) : QString();
    if (!manifest_ || !f.why.isEmpty()) {
        f.problem = SiteFile::Problem::Refused;
        return then(f);
    }
    get(
        updateServerBase_ + path, maxBytes, true,
        [this, path, then = std::move(then)](const InetReply& reply) {
            SiteFile f;
            if (!reply.ok()) {
                f.problem = SiteFile::Problem::Transfer;
                f.why = reply.info;
                return then(f);
            }
            // The received body is checked against the manifest on arrival; a refusal keeps its
            // reason to show.
            f.why = SiteFileRefusal(*manifest_, path, reply.body);
            if (!f.why.isEmpty()) {
                f.problem = SiteFile::Problem::Refused;
                return then(f);
            }
            f.reply = reply;
            then(f);
        },
        deadlineSeconds);
}

// The program's package, checked and saved into the downloads folder (never executable).
void TimeSyncService::fetchPackage(SiteFileDone then) {
    // Cleared first, so a failed download leaves no path to a package.
    downloadedPath_.clear();
    readManifest([this, then = std::move(then)](const SiteFile& m) {
        if (m.problem != SiteFile::Problem::None) return then(m);
        // A manifest naming no package refuses with a reason instead of fetching.
        if (manifest_->programPath.isEmpty()) {
            SiteFile none;
            none.problem = SiteFile::Problem::Refused;
            none.why = update_texts::NoPackageOffered();
            return then(none);
        }
        const QString sitePath = manifest_->programPath;
        fetchSiteFile(
            sitePath, kMaxProgramReply,
            [this, sitePath, then](const SiteFile& f) {
                if (f.problem != SiteFile::Problem::None) return then(f);
                const QString path = DownloadDirPath() + PackageFileName(sitePath);
                // A failed save is reported as Refused so its error text is shown instead of the
                // broken-link line.
                if (const FileResult saved = SavePackage(path, f.reply.body); !saved.ok) {
                    SiteFile failed;
                    failed.problem = SiteFile::Problem::Refused;
                    failed.why = saved.error;
                    return then(failed);
                }
                downloadedPath_ = path;
                then(f);
            },
            kPackageDeadlineSeconds);
    });
}

// ------------------------------------------------------------------------- update retrieval

void TimeSyncService::requestUpdates(UpdateRequest which) {
    const UpdateTriggerValues values = UpdateTriggerValuesOf(
        which == UpdateRequest::Scheduler ? UpdateTrigger::Scheduler : UpdateTrigger::Logo);
    // The trigger's caption goes out even when the request is then turned away.
    step(TimeSyncProgress::Step::UpdatesTriggered, values.caption);
    chooseUpdateServer();
    // A running operation is left alone: finished is emitted directly, without finish, so
    // operation_ keeps its value.
    if (busy()) {
        clearLines();
        line(values.busyLine);
        return Q_EMIT finished(TimeSyncResult::Busy);
    }
    requestTimeout_ = values.timeout;
    if (updateServerBase_.isEmpty()) {
        clearLines();
        line(update_texts::NoUpdateServer());
        return Q_EMIT finished(TimeSyncResult::NoUpdateServer);
    }
    // The first trigger in a window only arms the retrieval; the next one retrieves.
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
    readManifest([this](const SiteFile& m) {
        if (m.problem != SiteFile::Problem::None) return retrievalFailed(m);
        fetchUpdateFile(0);
    });
}

// The four files in turn, each checked as it arrives: the DST text, the headline, the
// newsletter, the picture.
void TimeSyncService::fetchUpdateFile(int file) {
    // Fetched in this order, each only after the one before passed its check; the texts and
    // picture wait in members until saveUpdates, so a failure part-way writes none of them.
    static const struct {
        const char* path;
        qint64 maxBytes;
    } kFiles[] = {{kDstPath, kMaxDstReply},
                  {kHeadlinePath, kMaxNewsReply},
                  {kNewsPath, kMaxNewsReply},
                  {kPicturePath, kMaxPictureReply}};
    fetchSiteFile(QLatin1String(kFiles[file].path), kFiles[file].maxBytes,
                  [this, file](const SiteFile& f) {
                      if (f.problem != SiteFile::Problem::None) return retrievalFailed(f);
                      switch (file) {
                      case 0:
                          dst_ = f.reply.text();
                          break;
                      case 1:
                          head_ = f.reply.text();
                          break;
                      case 2:
                          news_ = f.reply.text();
                          break;
                      default:
                          picture_ = f.reply.body;
                          return saveUpdates();
                      }
                      fetchUpdateFile(file + 1);
                  });
}

void TimeSyncService::saveUpdates() {
    SiteFile failed;
    failed.problem = SiteFile::Problem::Transfer; // a file write, told as the Part tells it
    const auto trigger =
        updateRequest_ == UpdateRequest::Scheduler ? UpdateTrigger::Scheduler : UpdateTrigger::Logo;
    // The DST text is written only when SavesDstText allows it for this trigger, and only as the
    // record DstRecord makes of it.
    if (SavesDstText(trigger, dst_)) {
        const std::optional<QByteArray> record = DstRecord(dst_);
        if (!record || !WriteFileAtomically(DataFileForWriting(QLatin1String(kDstFile)), *record))
            return retrievalFailed(failed);
    }
    const QString picturePath = DataFileForWriting(QLatin1String(kPictureFile));
    // The picture is written on every retrieval that reaches this point.
    if (!WriteFileAtomically(picturePath, picture_)) return retrievalFailed(failed);
    line(update_texts::RetrievedDstAt(Now().time()));
    const bool newsletter = IsNewsletter(news_);
    if (!newsletter) line(update_texts::NoTimesToday());
    line(update_texts::RetrievalComplete());
    setTransferShown(false);
    if (newsletter) {
        newsletter_ = Newsletter{head_, news_, picturePath, OffersDownload(news_)};
        // The window closes for the newsletter: the next trigger arms first.
        updatesArmed_ = false;
    }
    finish(TimeSyncResult::UpdatesRetrieved);
}

// A broken link is "bad link", as ever; a file the signed list refuses says why. Nothing of the
// retrieval is kept either way.
void TimeSyncService::retrievalFailed(const SiteFile& why) {
    outcome_ = TimeSyncOutcome::Failed;
    requestTimeout_ = 1;
    transfers_.cancel();
    awaiting_ = {};
    // Refused files show their reason; transfer failures, including the write failures of
    // saveUpdates, show the broken-link line.
    line(why.problem == SiteFile::Problem::Refused ? why.why : update_texts::BadLink());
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
    // The base is the one last chosen and is not chosen again here; with none, downloadFailed
    // still offers FETCH.
    if (updateServerBase_.isEmpty()) {
        SiteFile none;
        none.problem = SiteFile::Problem::Refused;
        none.why = update_texts::NoUpdateServer();
        return downloadFailed(none);
    }
    fetchPackage([this](const SiteFile& f) {
        if (f.problem != SiteFile::Problem::None) return downloadFailed(f);
        requestTimeout_ = 1;
        step(TimeSyncProgress::Step::DownloadEnded);
        setTransferShown(false);
        outcome_ = TimeSyncOutcome::Done;
        clearLines();
        line(update_texts::DownloadComplete());
        finish(TimeSyncResult::ProgramArrived);
    });
}

// A failed download says why and leaves nothing running, and nothing saved; FETCH stays offered
// for another try.
void TimeSyncService::downloadFailed(const SiteFile& why) {
    requestTimeout_ = 1;
    transfers_.cancel();
    awaiting_ = {};
    step(TimeSyncProgress::Step::DownloadEnded);
    setTransferShown(false);
    outcome_ = TimeSyncOutcome::Failed;
    clearLines();
    line(why.problem == SiteFile::Problem::Refused ? why.why : update_texts::BadLink());
    fetchOffered_ = true;
    step(TimeSyncProgress::Step::FetchOffered);
    finish(TimeSyncResult::ProgramFailed);
}

void TimeSyncService::downloadInstaller() {
    // A second request while one runs is ignored.
    if (operation_ == Operation::Installer) return;
    if (busy()) stop(); // one transfer at a time: the newsletter's download comes first
    operation_ = Operation::Installer;
    downloadError_.clear();
    // An update server is chosen only when none has been yet.
    if (updateServerBase_.isEmpty()) chooseUpdateServer();
    if (updateServerBase_.isEmpty()) {
        downloadError_ = update_texts::NoUpdateServer();
        return finish(TimeSyncResult::InstallerFailed);
    }
    fetchPackage([this](const SiteFile& f) {
        requestTimeout_ = 1;
        if (f.problem != SiteFile::Problem::None) {
            // The reason is kept in downloadError_ for the listener; this download adds no lines.
            downloadError_ = f.why;
            return finish(TimeSyncResult::InstallerFailed);
        }
        finish(TimeSyncResult::InstallerArrived);
    });
}

} // namespace tiku
