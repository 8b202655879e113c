#include "core/webclocks/page_upload.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/page_transfer.h"
#include "platform/inet.h"
#include "platform/now.h"

#include <QPointer>

namespace tiku {

namespace {

QString fileNameOf(const QString& remotePath) {
    return remotePath.section(QLatin1Char('/'), -1);
}

QString folderOf(const QString& remotePath) {
    const qsizetype slash = remotePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : remotePath.left(slash + 1);
}

// Where the stored key or pin stands, for a line or a question.
QString whereStored(const TrustQuestion& q) {
    if (q.file.isEmpty()) return PageUpload::tr("the command line (--trust-cert)");
    return PageUpload::tr("%1, line %2").arg(q.file).arg(q.line);
}

// The line for a server refused without a question (or before one, when it changed).
QString refusalLine(const QString& time, const TrustQuestion& q) {
    switch (q.kind) {
    case TrustQuestion::Kind::NewHostKey:
        return UnconfirmedHostKeyLogLine(time, q.fingerprint, q.file);
    case TrustQuestion::Kind::ChangedHostKey:
        return time + PageUpload::tr("  FTP ERROR %1: The host key of this server has changed: "
                                     "%2 holds %3, the server now shows %4. It may not be the "
                                     "server you know; nothing was sent.")
                          .arg(Inet::icHostKeyChanged)
                          .arg(whereStored(q), q.knownFingerprints.join(QLatin1String(", ")),
                               q.fingerprint);
    case TrustQuestion::Kind::NewCertificate:
        return time + PageUpload::tr("  FTP ERROR %1: the server's certificate (%2, %3) is signed "
                                     "by no authority this program trusts, and nobody is here "
                                     "to confirm it; add its fingerprint to %4 or give it with "
                                     "--trust-cert to trust the server")
                          .arg(Inet::icCertificateRefused)
                          .arg(q.certificate.subject, q.fingerprint, q.file);
    case TrustQuestion::Kind::ChangedCertificate:
        return time + PageUpload::tr("  FTP ERROR %1: The certificate of this server has changed: "
                                     "%2 holds %3, the server now shows %4. It may not be the "
                                     "server you know; nothing was sent.")
                          .arg(Inet::icCertificateChanged)
                          .arg(whereStored(q), q.knownFingerprints.join(QLatin1String(", ")),
                               q.fingerprint);
    }
    return QString();
}

// The line for a question answered no.
QString declinedLine(const QString& time, const TrustQuestion& q) {
    switch (q.kind) {
    case TrustQuestion::Kind::NewHostKey:
        return time + PageUpload::tr("  FTP ERROR %1: the user does not trust the server's host "
                                     "key (%2)")
                          .arg(Inet::icUnknownHostKey)
                          .arg(q.fingerprint);
    case TrustQuestion::Kind::NewCertificate:
        return time + PageUpload::tr("  FTP ERROR %1: the user does not trust the server's "
                                     "certificate (%2)")
                          .arg(Inet::icCertificateRefused)
                          .arg(q.fingerprint);
    case TrustQuestion::Kind::ChangedHostKey:
    case TrustQuestion::Kind::ChangedCertificate:
        return time + PageUpload::tr("  FTP ERROR %1: the user keeps what is stored; the server's "
                                     "new one (%2) stays refused")
                          .arg(q.kind == TrustQuestion::Kind::ChangedHostKey
                                   ? Inet::icHostKeyChanged
                                   : Inet::icCertificateChanged)
                          .arg(q.fingerprint);
    }
    return QString();
}

} // namespace

PageUpload::PageUpload(PageTransfer& transfer, const ServerTrust& trust, QObject* parent)
    : QObject(parent), transfer_(transfer), trust_(trust) {
    connect(&transfer_, &PageTransfer::stateChanged, this, &PageUpload::onState);
}

void PageUpload::useServer(const QString& server, int port) {
    server_ = server;
    endpoint_ = UploadServerOf(server, port);
    renameRefused_ = false;
    encryptedSaid_ = -1;
    pageMode_ = -1;
    modeRefusedSaid_ = false;
}

bool PageUpload::start(const QString& localPath, const QString& remotePath) {
    if (active_ || transfer_.busy()) return false;
    local_ = localPath;
    remote_ = remotePath;
    partial_ = PartialUploadName(remote_, partialGeneration_);
    askedThisUpload_ = false;
    waitingForAnswer_ = false;
    active_ = true;
    beginFirstStep();
    return true;
}

void PageUpload::beginFirstStep() {
    // SFTP servers tell a file's mode only in a listing: read once, then the mode this
    // program gave the page is the one it replaces.
    if (endpoint_.ssh && pageMode_ < 0) {
        step_ = Step::Probe;
        runStep();
        return;
    }
    beginPut();
}

void PageUpload::beginPut() {
    // The page goes up under a name of its own and then replaces the old one on the server:
    // a visitor never gets half a page, and a failed upload leaves the old page.
    step_ = renameRefused_ ? Step::Direct : Step::Put;
    runStep();
}

// Starts the current step (again, after a yes to the trust question).
void PageUpload::runStep() {
    transfer_.setTrust(trust_.anchorsFor(endpoint_));
    const int mode = pageMode_ >= 0 ? pageMode_ : kNewRemotePageMode;
    InetPutOptions options;
    // FTP servers tell the old page's mode in the upload's own session.
    if (!endpoint_.ssh) options.statName = remote_;
    switch (step_) {
    case Step::Probe:
        beginStep(step_, transfer_.list(folderOf(remote_)));
        return;
    case Step::Put:
        if (endpoint_.ssh) options.mode = mode;
        beginStep(step_, transfer_.put(local_, partial_, options));
        return;
    case Step::Direct:
        options.mode = mode;
        options.setMode = true;
        beginStep(step_, transfer_.put(local_, remote_, options));
        return;
    case Step::Rename:
        beginStep(step_, transfer_.rename(partial_, remote_, renaming_, mode));
        return;
    case Step::Cleanup:
        beginStep(step_, transfer_.remove(leftoverPartials_));
        return;
    }
}

void PageUpload::beginStep(Step step, bool started) {
    step_ = step;
    // Nothing was sent (the transfer refused the request): the log says why, and it counts.
    if (!started) onState(Inet::icError);
}

bool PageUpload::isTrustRefusal() const {
    const int code = transfer_.responseCode();
    return code == Inet::icUnknownHostKey ||
           (code == Inet::icCertificateRefused && !transfer_.refusedCertificate().isNull());
}

void PageUpload::onState(int state) {
    if (!active_ || waitingForAnswer_) return;
    const QString time = LogTime(Now());
    // A server refused for trust is told by refusedServer(), once, not by the state line.
    const bool refusal = state == Inet::icError && isTrustRefusal();
    // A folder that cannot be listed only leaves the page's mode unknown.
    const bool probeFailed = state == Inet::icError && step_ == Step::Probe && !refusal;
    if (state == Inet::icResponseCompleted) {
        if ((step_ == Step::Put || step_ == Step::Direct) &&
            encryptedSaid_ != int(transfer_.encrypted())) {
            encryptedSaid_ = int(transfer_.encrypted());
            if (transfer_.encrypted())
                Q_EMIT logLine(time + tr("  The session is encrypted"));
            else
                note(time + tr("  The session is NOT encrypted: the server offers no TLS, the "
                               "password went in clear"));
        }
        // The upload is done once the page has replaced the old one.
        if (step_ == Step::Rename || step_ == Step::Direct) {
            Q_EMIT logLine(FtpUpdatedLogLine(time));
            faultCount = 0;
        }
    } else if (refusal || probeFailed) {
    } else if (const std::optional<QString> line = FtpStateLogLine(
                   state, time, server_, transfer_.responseCode(), transfer_.responseInfo())) {
        if (state == Inet::icError) {
            QPointer<PageUpload> self(this);
            countFault(*line);
            if (!self || !active_) return;
        } else {
            Q_EMIT logLine(*line);
        }
    }
    if ((state == Inet::icError || state == Inet::icResponseCompleted) && !transfer_.busy())
        stepEnded(state == Inet::icResponseCompleted);
}

void PageUpload::countFault(const QString& line) {
    failure_ = line.section(QLatin1String("  "), 1, -1).trimmed();
    if (failure_.isEmpty()) failure_ = line.trimmed();
    note(line);
    faultCount = qint16(faultCount + 1);
    Q_EMIT faultCounted(faultCount);
}

void PageUpload::note(const QString& line) {
    Q_EMIT logLine(line);
    Q_EMIT notice(line);
}

void PageUpload::refusedServer() {
    const int code = transfer_.responseCode();
    const TrustQuestion q =
        code == Inet::icUnknownHostKey
            ? trust_.hostKeyQuestion(endpoint_, transfer_.refusedHostKey())
            : trust_.certificateQuestion(endpoint_, transfer_.refusedCertificate());
    const QString time = LogTime(Now());
    // A change is refused whatever is asked next: the log keeps both fingerprints.
    if (q.changed()) note(refusalLine(time, q));
    const bool mayAsk = asking_ && !askedThisUpload_ && !declined_.contains(q.fingerprint);
    if (mayAsk) {
        askedThisUpload_ = true;
        waitingForAnswer_ = true;
        pending_ = q;
        Q_EMIT trustQuestion(q);
        return;
    }
    QPointer<PageUpload> self(this);
    const QString line = q.changed() ? QString() : refusalLine(time, q);
    if (!line.isEmpty()) note(line);
    failure_ = (line.isEmpty() ? refusalLine(time, q) : line).section(QLatin1String("  "), 1, -1);
    faultCount = qint16(faultCount + 1);
    Q_EMIT faultCounted(faultCount);
    if (!self || !active_) return;
    Q_EMIT serverNotTrusted();
    if (!self || !active_) return;
    failStep();
}

void PageUpload::answerTrust(bool trusted) {
    if (!waitingForAnswer_) return;
    waitingForAnswer_ = false;
    if (!active_) return; // the upload gave way meanwhile
    const QString time = LogTime(Now());
    QPointer<PageUpload> self(this);
    if (trusted) {
        if (const FileResult stored = trust_.accept(pending_); !stored) {
            countFault(time + QStringLiteral("  FTP ERROR %1: ").arg(Inet::icBadRequest) +
                       stored.error);
            if (self && active_) failStep();
            return;
        }
        runStep();
        return;
    }
    if (pending_.changed()) declined_ << pending_.fingerprint;
    countFault(declinedLine(time, pending_));
    if (!self || !active_) return;
    Q_EMIT serverNotTrusted();
    if (!self || !active_) return;
    failStep();
}

// The upload ends on a failed step; a temporary file it may have made is removed later.
void PageUpload::failStep() {
    if (step_ == Step::Put && transfer_.remoteFileTouched()) {
        if (!leftoverPartials_.contains(partial_)) leftoverPartials_ << partial_;
        ++partialGeneration_;
    }
    finish(false);
}

void PageUpload::learnModeFromListing() {
    const std::optional<int> listed = ListedFileMode(transfer_.listing(), fileNameOf(remote_));
    pageMode_ = listed ? *listed : kNewRemotePageMode;
}

void PageUpload::stepEnded(bool ok) {
    if (!ok && isTrustRefusal()) {
        refusedServer();
        return;
    }
    switch (step_) {
    case Step::Probe:
        if (ok)
            learnModeFromListing();
        else
            pageMode_ = kNewRemotePageMode; // nothing to learn it from
        beginPut();
        return;
    case Step::Put:
        if (ok) {
            if (!endpoint_.ssh) learnModeFromListing();
            // Temporary files of uploads that broke off go in the same visit.
            renaming_ = leftoverPartials_;
            step_ = Step::Rename;
            runStep();
            return;
        }
        failStep();
        return;
    case Step::Rename:
        if (ok) {
            for (const QString& name : renaming_)
                leftoverPartials_.removeAll(name);
            finish(true);
            return;
        }
        if (const int code = transfer_.responseCode(); code >= 500 && code < 600) {
            // The server will not rename: the page goes up under its own name, which visitors
            // may then catch half written. Said once; the temporary file goes later.
            renameRefused_ = true;
            note(LogTime(Now()) + tr("  The server refuses to rename files: the page is stored "
                                     "directly under its name"));
            if (!leftoverPartials_.contains(partial_)) leftoverPartials_ << partial_;
            step_ = Step::Direct;
            runStep();
            return;
        }
        finish(false);
        return;
    case Step::Direct:
        if (!ok) {
            finish(false);
            return;
        }
        if (!endpoint_.ssh) learnModeFromListing();
        // Stored directly: temporary files of uploads that broke off go once it went through.
        if (!leftoverPartials_.isEmpty()) {
            step_ = Step::Cleanup;
            runStep();
            return;
        }
        finish(true);
        return;
    case Step::Cleanup:
        if (ok) leftoverPartials_.clear();
        finish(true); // the page itself is on the server
        return;
    }
}

void PageUpload::finish(bool onServer) {
    active_ = false;
    if (onServer) {
        failure_.clear();
        if (transfer_.modeRefused() && !modeRefusedSaid_) {
            modeRefusedSaid_ = true;
            note(LogTime(Now()) + tr("  The server does not let the page's mode be set: the web "
                                     "server may not be able to read it"));
        }
    }
    Q_EMIT finished(onServer);
}

void PageUpload::interrupt() {
    if (!active_) return;
    active_ = false;
    waitingForAnswer_ = false;
    transfer_.cancel();
    // The broken upload's file stays on the server until the next one gets through.
    if (step_ == Step::Put && transfer_.remoteFileTouched()) {
        if (!leftoverPartials_.contains(partial_)) leftoverPartials_ << partial_;
        ++partialGeneration_;
    }
}

QString UnconfirmedHostKeyLogLine(const QString& time, const QString& fingerprint,
                                  const QString& knownHostsFile) {
    return time + PageUpload::tr("  FTP ERROR %1: the server's host key (%2) is not known and "
                                 "nobody is here to confirm it; add the key to %3 to trust "
                                 "the server")
                      .arg(Inet::icUnknownHostKey)
                      .arg(fingerprint, knownHostsFile);
}

} // namespace tiku
