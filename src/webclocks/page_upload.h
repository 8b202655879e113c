// The upload of the written web page: put on the server under a name of its own, then renamed
// over the old page (stored directly where the server refuses renames), with the transfer's
// states as lines for a log. The file setup window owns one for the clock strip; the headless
// writer owns one of its own.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace tiku {

class Inet;

class PageUpload : public QObject {
    Q_OBJECT
public:
    explicit PageUpload(QObject* parent = nullptr);

    // The Internet Transfer control that carries the upload.
    Inet* Transfer() const { return inet_; }
    // Where the transfer's lines go (newest last); nothing is logged while it is empty.
    std::function<void(const QString&)> log;
    // An SSH server shows a host key that known_hosts does not hold yet: true trusts it (the
    // key is stored and the step repeated). Whoever answers no logs why; the refusal counts as
    // an FTP error. Unset, nobody can be asked: refused, with a line naming the fingerprint.
    std::function<bool(const QString& fingerprint)> trustNewHostKey;
    // The server is not the one it claims to be (another host key, an untrusted certificate):
    // nothing was sent, and someone must look.
    std::function<void()> serverNotTrusted;

    // Gives the control the FTP settings of the shared state (server, folder, port, login,
    // password, access type). Another server may take renames again, and the log says afresh
    // whether the session is encrypted.
    void ApplySettings();

    // Uploads the page once (while FtpActive is -1) and returns when the transfer has ended.
    // Events run meanwhile; FtpActive reads 0 until it returns. True when the page is on the
    // server.
    bool Send();
    // Stops a transfer under way.
    void Cancel();
    // True while Send waits for its transfer.
    bool Uploading() const { return waitingSend_ != 0; }
    // For a clearing write: an upload still waiting is stopped, so that the emptied page goes
    // up in its place, and FtpActive shows again whether FTP is on.
    void Interrupt();
    // FTP off, also for an upload that is still waiting.
    void SwitchOff();
    // A state of the transfer: its log line, the fault count, the link closed after errors.
    void StateChanged(int state);

    // FTP errors since the last completed upload.
    qint16 FTPFaultCount = 0;

private:
    // Put: under the temporary name; Rename: over the page; Direct: under the page's own name
    // (the server refuses renames); Cleanup: temporary files of broken uploads removed.
    enum class SendStep { Put, Rename, Direct, Cleanup };
    bool runSendStep(quint64 send, SendStep step, bool started);
    bool putTrustingHost(quint64 send, const QString& local, const QString& remote, SendStep step);
    void addLogLine(const QString& line);

    Inet* inet_ = nullptr;
    // FTP on as the user left it, while FtpActive reads 0 during a wait.
    bool ftpOn_ = false;
    SendStep sendStep_ = SendStep::Put;
    bool stepCompleted_ = false;
    quint64 sendSerial_ = 0;       // one per Send
    quint64 waitingSend_ = 0;      // the Send waiting for its transfer
    quint64 interruptedSend_ = 0;  // the Send whose transfer a clearing write took over
    int partialGeneration_ = 0;    // see PartialUploadName
    QStringList leftoverPartials_; // temporary names broken uploads may have left on the server
    bool renameRefused_ = false;   // this server refuses renames: store under the page's name
    int encryptedSaid_ = -1;       // what the log last said about encryption (-1: nothing)
};

// The refusal of a new SSH host key where nobody can be asked: the line names the fingerprint
// and the known_hosts file the key must be added to.
QString UnconfirmedHostKeyLogLine(const QString& time, const QString& fingerprint,
                                  const QString& knownHostsFile);

// The headless writer's upload: a PageUpload owned by owner, with the FTP settings of the shared
// state, its lines going to log. A new SSH host key is refused (nobody is there to ask).
struct WebClocksUpload;
WebClocksUpload MakePageUpload(QObject* owner, std::function<void(const QString&)> log);

} // namespace tiku
