#include "webclocks/page_upload.h"
#include "platform/inet.h"
#include "platform/now.h"
#include "state/Module1.h"
#include "webclocks/control_panel.h"
#include "webclocks/ftp_rules.h"
#include "webclocks/web_clocks_runner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

namespace tiku {

namespace {

// libcurl: the server's certificate is not signed by a trusted authority or names another host.
constexpr int kCertificateRefused = 60;

} // namespace

PageUpload::PageUpload(QObject* parent) : QObject(parent), inet_(new Inet(this)) {
    inet_->setRequestTimeout(kDefaultFtpTimeout); // not saved: each new upload starts here
    connect(inet_, &Inet::StateChanged, this, &PageUpload::StateChanged);
}

void PageUpload::addLogLine(const QString& line) {
    if (log) log(line);
}

void PageUpload::ApplySettings() {
    inet_->setAccessType(NetAccess);
    // The named proxy goes with its option, as for the time server requests.
    inet_->setProxy(NetAccess == Inet::icNamedProxy ? ProxyName : QString());
    inet_->setProtocol(Inet::icFTP);
    inet_->setRemotePort(FtpPortFromStored(FtpPort));
    // One separator between server and folder, so a folder never lengthens the host name.
    QString url = FtpServer;
    if (!FtpDir.isEmpty() && !FtpDir.startsWith(QLatin1Char('/')) &&
        !FtpDir.startsWith(QLatin1Char('\\')))
        url += QLatin1Char('/');
    inet_->setURL(url + FtpDir);
    inet_->setUserName(FtpUser);
    inet_->setPassword(FtpPassword);
    // Another server may well take renames.
    renameRefused_ = false;
    encryptedSaid_ = -1;
}

void PageUpload::SwitchOff() {
    FtpActive = 0;
    ftpOn_ = false; // an upload waiting now leaves FTP off when it ends
}

bool PageUpload::Send() {
    // A page written while an upload waits goes up with the next write.
    if (inet_->StillExecuting()) return false;
    const QString local = (HtmlDir + HtmlFile).trimmed();
    const QString remote = RemotePageFolder(FtpDir) + HtmlFile.trimmed();
    const QString partial = PartialUploadName(remote, partialGeneration_);
    const quint64 send = ++sendSerial_;
    ftpOn_ = true;

    QPointer<PageUpload> self(this);
    const auto goneOrTakenOver = [&] { return !self || interruptedSend_ == send; };
    bool done = false;
    if (renameRefused_) {
        done = putTrustingHost(send, local, remote, SendStep::Direct);
    } else {
        // The page goes up under a name of its own and then replaces the old one on the
        // server: a visitor never gets half a page, and a failed upload leaves the old page.
        done = putTrustingHost(send, local, partial, SendStep::Put);
        if (!self) return false;
        if (!done && interruptedSend_ != send) {
            if (!leftoverPartials_.contains(partial)) leftoverPartials_ << partial;
            ++partialGeneration_;
        }
        if (done && interruptedSend_ != send) {
            // Temporary files of uploads that broke off go in the same visit.
            const QStringList leftovers = leftoverPartials_;
            done = runSendStep(send, SendStep::Rename,
                               inet_->ExecuteRename(partial, remote, leftovers));
            if (!self) return false;
            if (done)
                for (const QString& name : leftovers)
                    leftoverPartials_.removeAll(name);
            const int code = inet_->ResponseCode();
            if (!done && interruptedSend_ != send && code >= 500 && code < 600) {
                // The server will not rename: the page goes up under its own name, which
                // visitors may then catch half written. Said once; the temporary file goes.
                renameRefused_ = true;
                addLogLine(LogTime(Now()) +
                           tr("  The server refuses to rename files: the page is stored "
                              "directly under its name"));
                if (!leftoverPartials_.contains(partial)) leftoverPartials_ << partial;
                done = runSendStep(send, SendStep::Direct, inet_->ExecutePut(local, remote));
            }
        }
    }
    // A clearing write took over: FtpActive is its business now.
    if (goneOrTakenOver()) return false;
    // Stored directly: temporary files of uploads that broke off go once it has gone through.
    if (done && renameRefused_ && !leftoverPartials_.isEmpty()) {
        if (runSendStep(send, SendStep::Cleanup, inet_->ExecuteDelete(leftoverPartials_))) {
            if (!self) return false;
            leftoverPartials_.clear();
        }
        if (goneOrTakenOver()) return false;
    }
    FtpActive = ftpOn_ ? -1 : 0;
    return done;
}

bool PageUpload::putTrustingHost(quint64 send, const QString& local, const QString& remote,
                                 SendStep step) {
    QPointer<PageUpload> self(this);
    bool done = runSendStep(send, step, inet_->ExecutePut(local, remote));
    if (!self || done || interruptedSend_ == send) return done;
    const int code = inet_->ResponseCode();
    if (code == Inet::icUnknownHostKey) {
        // A host seen for the first time: someone compares the fingerprint, as with ssh.
        const QByteArray key = inet_->PendingHostKey();
        const QString fingerprint = inet_->PendingHostKeyFingerprint();
        // A copy: the question runs events, and whoever set the hook may go meanwhile.
        const std::function<bool(const QString&)> ask = trustNewHostKey;
        if (!ask)
            addLogLine(
                UnconfirmedHostKeyLogLine(LogTime(Now()), fingerprint, inet_->KnownHostsFile()));
        const bool trusted = ask && ask(fingerprint);
        if (!self) return false;
        if (!trusted) {
            // Declined: an error like any refused login, and counted as one.
            FTPFaultCount = qint16(FTPFaultCount + 1);
            return false;
        }
        inet_->AcceptHostKey(key);
        done = runSendStep(send, step, inet_->ExecutePut(local, remote));
        if (!self) return false;
    } else if (code == Inet::icHostKeyChanged || code == kCertificateRefused) {
        // Not the server it claims to be: nothing was sent, and someone must look.
        if (const std::function<void()> alarm = serverNotTrusted) alarm();
    }
    return done;
}

bool PageUpload::runSendStep(quint64 send, SendStep step, bool started) {
    sendStep_ = step;
    stepCompleted_ = false;
    if (!started) {
        // Nothing was sent (the control refused the request): the log says why, and it counts.
        StateChanged(Inet::icError);
        return false;
    }
    QPointer<PageUpload> self(this);
    waitingSend_ = send;
    while (inet_->StillExecuting() && interruptedSend_ != send) {
        // FTP switched on again meanwhile (the frame's OK) is remembered for the end.
        if (FtpActive == -1) ftpOn_ = true;
        FtpActive = 0; // a page written meanwhile starts no second upload
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self) return false;
    }
    if (waitingSend_ == send) waitingSend_ = 0;
    return stepCompleted_ && interruptedSend_ != send;
}

void PageUpload::Interrupt() {
    if (!waitingSend_) return;
    interruptedSend_ = waitingSend_;
    waitingSend_ = 0;
    inet_->Cancel();
    if (sendStep_ == SendStep::Put) {
        // The broken upload's file stays on the server until the next one gets through.
        const QString partial =
            PartialUploadName(RemotePageFolder(FtpDir) + HtmlFile.trimmed(), partialGeneration_);
        if (!leftoverPartials_.contains(partial)) leftoverPartials_ << partial;
        ++partialGeneration_;
    }
    FtpActive = ftpOn_ ? -1 : 0;
}

void PageUpload::Cancel() {
    inet_->Cancel();
}

void PageUpload::StateChanged(int state) {
    const QString time = LogTime(Now());
    // A host seen for the first time is a question (putTrustingHost), not yet an error.
    if (state == Inet::icError && inet_->ResponseCode() == Inet::icUnknownHostKey) return;
    if (state == Inet::icResponseCompleted) {
        stepCompleted_ = true;
        if ((sendStep_ == SendStep::Put || sendStep_ == SendStep::Direct) &&
            encryptedSaid_ != int(inet_->Encrypted())) {
            encryptedSaid_ = int(inet_->Encrypted());
            addLogLine(time + (inet_->Encrypted()
                                   ? tr("  The session is encrypted")
                                   : tr("  The session is NOT encrypted: the server offers no "
                                        "TLS, the password went in clear")));
        }
        // The upload is done once the page has replaced the old one.
        if (sendStep_ == SendStep::Rename || sendStep_ == SendStep::Direct) {
            addLogLine(FtpUpdatedLogLine(time));
            FTPFaultCount = 0;
        }
    } else if (const std::optional<QString> line = FtpStateLogLine(
                   state, time, FtpServer, inet_->ResponseCode(), inet_->ResponseInfo())) {
        addLogLine(*line);
    }
    if (state == Inet::icError) FTPFaultCount = qint16(FTPFaultCount + 1);
    if (FTPFaultCount >= kFtpFaultLimit && (FtpActive == -1 || ftpOn_)) {
        addLogLine(FtpClosedLogLine(time));
        SwitchOff();
        inet_->Cancel();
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

WebClocksUpload MakePageUpload(QObject* owner, std::function<void(const QString&)> log) {
    auto* upload = new PageUpload(owner);
    upload->log = std::move(log);
    // trustNewHostKey stays unset: nobody can be asked, so a new SSH host key is refused with
    // a line naming its fingerprint, and the administrator adds the key to known_hosts.
    upload->ApplySettings();
    return {[upload] { return upload->Send(); }, [upload] { upload->Interrupt(); }};
}

} // namespace tiku
