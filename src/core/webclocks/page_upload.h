// The upload of the written web page: put on the server under a name of its own, then renamed
// over the old page (stored directly where the server refuses renames), with the transfer's
// states as log lines. It runs on its own and reports its end by a signal: the clocks and the
// page writes go on meanwhile.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace tiku {

class PageTransfer;

class PageUpload : public QObject {
    Q_OBJECT
public:
    explicit PageUpload(PageTransfer& transfer, QObject* parent = nullptr);

    // An SSH server shows a host key that known_hosts does not hold yet: true trusts it (the
    // key is stored and the step repeated). Whoever answers no logs why; the refusal counts as
    // an FTP error. Unset, nobody can be asked: refused, with a line naming the fingerprint.
    std::function<bool(const QString& fingerprint)> trustNewHostKey;

    // Starts uploading local as remote. False when an upload is still under way (the page then
    // goes up with the next write).
    bool start(const QString& localPath, const QString& remotePath);
    bool busy() const { return active_; }
    // The upload under way gives way (to the emptied page); its temporary file is removed by a
    // later upload. No finished() follows for it.
    void interrupt();
    // Another server (named in the log lines as given): it may take renames, and the log says
    // afresh whether it is encrypted.
    void useServer(const QString& server);

    // FTP errors since the last completed upload.
    qint16 faultCount = 0;

Q_SIGNALS:
    void logLine(const QString& line);
    // The upload has ended; onServer when the page replaced the old one.
    void finished(bool onServer);
    // An error state counted; the count may have reached the limit that closes the link.
    void faultCounted(int count);
    // The server is not the one it claims to be (another host key, an untrusted certificate):
    // nothing was sent, and someone must look.
    void serverNotTrusted();

private:
    // Put: under the temporary name; Rename: over the page; Direct: under the page's own name
    // (the server refuses renames); Cleanup: temporary files of broken uploads removed.
    enum class Step { Put, Rename, Direct, Cleanup };
    void beginStep(Step step, bool started);
    void onState(int state);
    void stepEnded(bool ok);
    bool retriedWithTrust();
    void finish(bool onServer);

    PageTransfer& transfer_;
    QString server_;
    bool active_ = false;
    Step step_ = Step::Put;
    QString local_, remote_, partial_;
    QStringList renaming_;         // leftovers removed with this upload's rename
    bool askedHostKey_ = false;    // once per upload
    int partialGeneration_ = 0;    // see PartialUploadName
    QStringList leftoverPartials_; // temporary names broken uploads may have left on the server
    bool renameRefused_ = false;   // this server refuses renames: store under the page's name
    int encryptedSaid_ = -1;       // what the log last said about encryption (-1: nothing)
};

// The refusal of a new SSH host key where nobody can be asked: the line names the fingerprint
// and the known_hosts file the key must be added to.
QString UnconfirmedHostKeyLogLine(const QString& time, const QString& fingerprint,
                                  const QString& knownHostsFile);

} // namespace tiku
