// The upload of the written web page: put on the server under a name of its own, then renamed
// over the old page (stored directly where the server refuses renames) and given the old
// page's mode, with the transfer's states as log lines. It runs on its own and reports its end
// by a signal: the clocks and the page writes go on meanwhile. A server it does not trust
// becomes a question, answered later, or a refusal when nobody is there to ask.
#pragma once
#include "core/webclocks/server_trust.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tiku {

class PageTransfer;

// The mode a page gets on the server when there was none before it (or none could be read):
// readable by the web server, whatever account it runs as.
constexpr int kNewRemotePageMode = 0644;

class PageUpload : public QObject {
    Q_OBJECT
public:
    PageUpload(PageTransfer& transfer, const ServerTrust& trust, QObject* parent = nullptr);

    // Whether someone answers trustQuestion(); without, an untrusted server is refused at once
    // with a line saying what to add where.
    void setAsking(bool asking) { asking_ = asking; }

    // Starts uploading local as remote. False when an upload is still under way (the page then
    // goes up with the next write).
    bool start(const QString& localPath, const QString& remotePath);
    bool busy() const { return active_; }
    // The upload under way gives way (to the emptied page); its temporary file is removed by a
    // later upload. No finished() follows for it, and a question it asked is answered in vain.
    void interrupt();
    // Another server (named in the log lines as given, port from the port box): it may take
    // renames, the log says afresh whether it is encrypted, and its page's mode is read anew.
    void useServer(const QString& server, int port);

    // The answer to the last trustQuestion(): yes stores the key or certificate and goes on.
    void answerTrust(bool trusted);

    // FTP errors since the last completed upload.
    qint16 faultCount = 0;
    // Why the last upload that failed did (its log line without the time); empty after one
    // that went through.
    QString failure() const { return failure_; }

Q_SIGNALS:
    // Every line for the FTP log: the transfer's states and replies, errors and notes.
    void logLine(const QString& line);
    // The lines among them that a quiet log keeps: errors and what a user must hear once.
    void notice(const QString& line);
    // The upload has ended; onServer when the page replaced the old one.
    void finished(bool onServer);
    // An error state counted; the count may have reached the limit that closes the link.
    void faultCounted(int count);
    // The server is not the one trusted (another host key, an untrusted certificate): nothing
    // was sent, and someone must look.
    void serverNotTrusted();
    // Someone decides whether to trust the server (answerTrust()); the upload waits.
    void trustQuestion(const tiku::TrustQuestion& question);

private:
    // Probe: the folder listed for the page's mode (SFTP, whose servers have no STAT); Put:
    // under the temporary name; Rename: over the page; Direct: under the page's own name (the
    // server refuses renames); Cleanup: temporary files of broken uploads removed.
    enum class Step { Probe, Put, Rename, Direct, Cleanup };
    void beginFirstStep();
    void beginPut();
    void beginStep(Step step, bool started);
    void runStep();
    void onState(int state);
    void stepEnded(bool ok);
    bool isTrustRefusal() const;
    void refusedServer();
    void countFault(const QString& line);
    void failStep();
    void finish(bool onServer);
    void note(const QString& line);
    void learnModeFromListing();

    PageTransfer& transfer_;
    const ServerTrust& trust_;
    QString server_;
    UploadServer endpoint_;
    bool asking_ = false;
    bool active_ = false;
    Step step_ = Step::Put;
    QString local_, remote_, partial_;
    QStringList renaming_;         // leftovers removed with this upload's rename
    bool askedThisUpload_ = false; // one question an upload
    bool waitingForAnswer_ = false;
    TrustQuestion pending_;
    QStringList declined_;         // changed keys and certificates the user kept out
    int partialGeneration_ = 0;    // see PartialUploadName
    QStringList leftoverPartials_; // temporary names broken uploads left on the server
    bool renameRefused_ = false;   // this server refuses renames: store under the page's name
    int encryptedSaid_ = -1;       // what the log last said about encryption (-1: nothing)
    int pageMode_ = -1;            // the page's mode on the server (-1: not known yet)
    bool modeRefusedSaid_ = false;
    QString failure_;
};

// The refusal of a new SSH host key where nobody can be asked: the line names the fingerprint
// and the known_hosts file the key must be added to.
QString UnconfirmedHostKeyLogLine(const QString& time, const QString& fingerprint,
                                  const QString& knownHostsFile);

} // namespace tiku
