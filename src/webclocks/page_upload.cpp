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
    // The page goes up under a name of its own and then replaces the old one on the server:
    // a visitor never gets half a page, and a failed upload leaves the old page in place.
    bool done = runSendStep(send, SendStep::Put, inet_->ExecutePut(local, partial));
    if (!self) return false;
    if (!done && interruptedSend_ != send) ++partialGeneration_;
    if (done && interruptedSend_ != send)
        done = runSendStep(send, SendStep::Rename, inet_->ExecuteRename(partial, remote));
    if (!self) return false;
    // A clearing write took over: FtpActive is its business now.
    if (interruptedSend_ == send) return false;
    FtpActive = ftpOn_ ? -1 : 0;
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
    if (sendStep_ == SendStep::Put) ++partialGeneration_;
    FtpActive = ftpOn_ ? -1 : 0;
}

void PageUpload::Cancel() {
    inet_->Cancel();
}

void PageUpload::StateChanged(int state) {
    const QString time = LogTime(Now());
    if (state == Inet::icResponseCompleted) {
        stepCompleted_ = true;
        // The upload is done once the page has replaced the old one.
        if (sendStep_ == SendStep::Rename) {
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

WebClocksUpload MakePageUpload(QObject* owner, std::function<void(const QString&)> log) {
    auto* upload = new PageUpload(owner);
    upload->log = std::move(log);
    upload->ApplySettings();
    return {[upload] { return upload->Send(); }, [upload] { upload->Interrupt(); }};
}

} // namespace tiku
