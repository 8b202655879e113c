#include "core/webclocks/page_upload.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/page_transfer.h"
#include "platform/inet.h"
#include "platform/now.h"

#include <QPointer>

namespace tiku {

namespace {

// libcurl: the server's certificate is not signed by a trusted authority or names another host.
constexpr int kCertificateRefused = 60;

} // namespace

PageUpload::PageUpload(PageTransfer& transfer, QObject* parent)
    : QObject(parent), transfer_(transfer) {
    connect(&transfer_, &PageTransfer::stateChanged, this, &PageUpload::onState);
}

void PageUpload::useServer(const QString& server) {
    server_ = server;
    renameRefused_ = false;
    encryptedSaid_ = -1;
}

bool PageUpload::start(const QString& localPath, const QString& remotePath) {
    if (active_ || transfer_.busy()) return false;
    local_ = localPath;
    remote_ = remotePath;
    partial_ = PartialUploadName(remote_, partialGeneration_);
    askedHostKey_ = false;
    active_ = true;
    // The page goes up under a name of its own and then replaces the old one on the server:
    // a visitor never gets half a page, and a failed upload leaves the old page.
    if (renameRefused_)
        beginStep(Step::Direct, transfer_.put(local_, remote_));
    else
        beginStep(Step::Put, transfer_.put(local_, partial_));
    return true;
}

void PageUpload::beginStep(Step step, bool started) {
    step_ = step;
    // Nothing was sent (the transfer refused the request): the log says why, and it counts.
    if (!started) onState(Inet::icError);
}

void PageUpload::onState(int state) {
    if (!active_) return;
    const QString time = LogTime(Now());
    const int code = transfer_.responseCode();
    // A host seen for the first time is a question (retriedWithTrust), not yet an error.
    const bool hostQuestion = state == Inet::icError && code == Inet::icUnknownHostKey;
    if (state == Inet::icResponseCompleted) {
        if ((step_ == Step::Put || step_ == Step::Direct) &&
            encryptedSaid_ != int(transfer_.encrypted())) {
            encryptedSaid_ = int(transfer_.encrypted());
            Q_EMIT logLine(time + (transfer_.encrypted()
                                       ? tr("  The session is encrypted")
                                       : tr("  The session is NOT encrypted: the server offers "
                                            "no TLS, the password went in clear")));
        }
        // The upload is done once the page has replaced the old one.
        if (step_ == Step::Rename || step_ == Step::Direct) {
            Q_EMIT logLine(FtpUpdatedLogLine(time));
            faultCount = 0;
        }
    } else if (hostQuestion) {
    } else if (const std::optional<QString> line =
                   FtpStateLogLine(state, time, server_, code, transfer_.responseInfo())) {
        Q_EMIT logLine(*line);
    }
    QPointer<PageUpload> self(this);
    if (state == Inet::icError && !hostQuestion) {
        faultCount = qint16(faultCount + 1);
        Q_EMIT faultCounted(faultCount);
        if (!self || !active_) return;
    }
    if ((state == Inet::icError || state == Inet::icResponseCompleted) && !transfer_.busy())
        stepEnded(state == Inet::icResponseCompleted);
}

bool PageUpload::retriedWithTrust() {
    const int code = transfer_.responseCode();
    if (code == Inet::icHostKeyChanged || code == kCertificateRefused) {
        // Not the server it claims to be: nothing was sent, and someone must look.
        Q_EMIT serverNotTrusted();
        return false;
    }
    if (code != Inet::icUnknownHostKey || askedHostKey_) return false;
    askedHostKey_ = true;
    // A host seen for the first time: someone compares the fingerprint, as with ssh.
    const QByteArray key = transfer_.pendingHostKey();
    const QString fingerprint = transfer_.pendingHostKeyFingerprint();
    // A copy: the question may run events, and whoever set the hook may go meanwhile.
    const std::function<bool(const QString&)> ask = trustNewHostKey;
    if (!ask)
        Q_EMIT logLine(
            UnconfirmedHostKeyLogLine(LogTime(Now()), fingerprint, transfer_.knownHostsFile()));
    QPointer<PageUpload> self(this);
    const bool trusted = ask && ask(fingerprint);
    if (!self || !active_) return true; // gone or taken over meanwhile: nothing more to do
    if (!trusted) {
        // Declined: an error like any refused login, and counted as one.
        faultCount = qint16(faultCount + 1);
        Q_EMIT faultCounted(faultCount);
        return false;
    }
    transfer_.acceptHostKey(key);
    const QString target = step_ == Step::Put ? partial_ : remote_;
    beginStep(step_, transfer_.put(local_, target));
    return true;
}

void PageUpload::stepEnded(bool ok) {
    switch (step_) {
    case Step::Put:
        if (ok) {
            // Temporary files of uploads that broke off go in the same visit.
            renaming_ = leftoverPartials_;
            beginStep(Step::Rename, transfer_.rename(partial_, remote_, renaming_));
            return;
        }
        if (retriedWithTrust()) return;
        if (!active_) return;
        if (!leftoverPartials_.contains(partial_)) leftoverPartials_ << partial_;
        ++partialGeneration_;
        finish(false);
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
            Q_EMIT logLine(LogTime(Now()) + tr("  The server refuses to rename files: the page "
                                               "is stored directly under its name"));
            if (!leftoverPartials_.contains(partial_)) leftoverPartials_ << partial_;
            beginStep(Step::Direct, transfer_.put(local_, remote_));
            return;
        }
        finish(false);
        return;
    case Step::Direct:
        if (!ok) {
            if (retriedWithTrust() || !active_) return;
            finish(false);
            return;
        }
        // Stored directly: temporary files of uploads that broke off go once it went through.
        if (!leftoverPartials_.isEmpty()) {
            beginStep(Step::Cleanup, transfer_.remove(leftoverPartials_));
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
    Q_EMIT finished(onServer);
}

void PageUpload::interrupt() {
    if (!active_) return;
    active_ = false;
    transfer_.cancel();
    if (step_ == Step::Put) {
        // The broken upload's file stays on the server until the next one gets through.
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
