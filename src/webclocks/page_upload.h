// The upload of the written web page: put on the server under a name of its own, then renamed
// over the old page, with the transfer's states as lines for a log. The file setup window owns
// one for the clock strip; the headless writer owns one of its own.
#pragma once
#include <QObject>
#include <QString>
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

    // Gives the control the FTP settings of the shared state (server, folder, port, login,
    // password, access type).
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
    enum class SendStep { Put, Rename };
    bool runSendStep(quint64 send, SendStep step, bool started);
    void addLogLine(const QString& line);

    Inet* inet_ = nullptr;
    // FTP on as the user left it, while FtpActive reads 0 during a wait.
    bool ftpOn_ = false;
    SendStep sendStep_ = SendStep::Put;
    bool stepCompleted_ = false;
    quint64 sendSerial_ = 0;      // one per Send
    quint64 waitingSend_ = 0;     // the Send waiting for its transfer
    quint64 interruptedSend_ = 0; // the Send whose transfer a clearing write took over
    int partialGeneration_ = 0;   // see PartialUploadName
};

// The headless writer's upload: a PageUpload owned by owner, with the FTP settings of the shared
// state, its lines going to log.
struct WebClocksUpload;
WebClocksUpload MakePageUpload(QObject* owner, std::function<void(const QString&)> log);

} // namespace tiku
