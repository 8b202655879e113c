// The Internet Transfer control: HTTP downloads and FTP operations over libcurl. Transfers run
// on a worker thread and report by signal: Fetch by Fetched, Execute through StateChanged.
#pragma once
#include "platform/inet_trust.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace tiku {

struct FtpOperation;
namespace inet_detail {
struct TransferRequest;
}

// What an FTP or SFTP upload does besides storing the file.
struct InetPutOptions {
    QString statName; // FTP: STATs this name first; the reply's lines are ReplyData()
    int mode = -1;    // SFTP: the new file's mode; with setMode, set afterwards (both protocols)
    bool setMode = false;
};

// What a Fetch brought back.
struct InetReply {
    int code = 0;    // 0 success, else as Inet::ResponseCode
    QString info;    // why it failed, or the server's last reply line
    QByteArray body; // empty after a failure
    QByteArray contentType;
    // The header lines of every HTTP response (redirects and error pages included; the status
    // lines among them), also after a failure.
    QList<QByteArray> headers;
    // When the request went out and its reply began, on the real clock (ms since the epoch; 0
    // when it did not get that far).
    qint64 requestSentMs = 0, replyStartedMs = 0;

    bool ok() const { return code == 0; }
    // The body decoded by the reply's charset, else as UTF-8 when valid, else Windows-1252.
    QString text() const;
};

class Inet : public QObject {
    Q_OBJECT
public:
    enum AccessTypes { icUseDefault = 0, icDirect = 1, icNamedProxy = 2 };
    enum Protocols { icUnknown = 0, icDefault = 1, icFTP = 2, icHTTP = 4, icHTTPS = 5 };
    enum States {
        icNone = 0,
        icResolvingHost = 1,
        icHostResolved = 2,
        icConnecting = 3,
        icConnected = 4,
        icRequesting = 5,
        icRequestSent = 6,
        icReceivingResponse = 7,
        icResponseReceived = 8,
        icDisconnecting = 9,
        icDisconnected = 10,
        icError = 11,
        icResponseCompleted = 12,
    };
    // ResponseCode after a failure: a server's reply code (400..599), a libcurl code (below 100:
    // 28 time-out, 42 cancelled, 63 reply too large, ...) or one of these.
    enum OwnCodes {
        icBusy = 1001,
        icBadRequest = 1002,
        icUnknownHostKey = 1003,     // SSH: a key Trust() does not hold; RefusedHostKey() is it
        icHostKeyChanged = 1004,     // SSH: another key than the one stored (the caller's finding)
        icCertificateChanged = 1006, // TLS: another certificate than the one pinned (likewise)
        icCertificateRefused = 60,   // TLS: RefusedCertificate() is not trusted; nothing sent
        icTlsRefused = 64,           // ftps://: the server offers no TLS; nothing was sent
    };

    static constexpr qint64 kDefaultMaxReply = 4 * 1024 * 1024;

    explicit Inet(QObject* parent = nullptr);
    ~Inet() override; // cancels a transfer under way and waits for its thread

    // 0 the environment's proxy settings, 1 direct, 2 the named Proxy (environment when empty).
    int AccessType() const { return accessType_; }
    void setAccessType(int type);
    // host[:port] of the proxy for AccessType 2.
    QString Proxy() const { return proxy_; }
    void setProxy(const QString& proxy) { proxy_ = proxy.trimmed(); }
    // Seconds without any reply before a request fails (connecting included); 0: no limit.
    int RequestTimeout() const { return requestTimeout_; }
    void setRequestTimeout(int seconds) { requestTimeout_ = qMax(0, seconds); }
    // Seconds a whole request may take, however steadily the server sends; 0: RequestTimeout,
    // or 60 when that is 0 too.
    int TotalDeadline() const { return totalDeadline_; }
    void setTotalDeadline(int seconds) { totalDeadline_ = qMax(0, seconds); }
    // HTTP: whether Fetch follows redirects (up to 5); when false a redirect is the reply.
    bool FollowRedirects() const { return followRedirects_; }
    void setFollowRedirects(bool follow) { followRedirects_ = follow; }
    // Setting the URL also sets RemoteHost, RemotePort when it names one, and Protocol when it
    // has a scheme; "server/folder" without a scheme is allowed.
    QString URL() const { return url_; }
    void setURL(const QString& url);
    int Protocol() const { return protocol_; }
    void setProtocol(int protocol) { protocol_ = protocol; }
    QString RemoteHost() const { return remoteHost_; }
    void setRemoteHost(const QString& host) { remoteHost_ = host.trimmed(); }
    // The FTP port when the URL names none; 0 means the protocol's own. Values outside 0..65535
    // are refused (the property keeps its value; read it back).
    int RemotePort() const { return remotePort_; }
    void setRemotePort(int port);
    QString UserName() const { return userName_; }
    void setUserName(const QString& name) { userName_ = name; }
    // Held in memory only; it never appears in ResponseInfo.
    QString Password() const { return password_; }
    void setPassword(const QString& password) { password_ = password; }

    // FTP hosts: "host" (TLS when the server offers it), "ftps://host" (explicit TLS, required)
    // and "sftp://host" (SSH; without a password the user's own keys: ~/.ssh, the agent).
    // Certificates are checked against the system's trusted authorities and what Trust() adds
    // (for HTTPS fetches its caFile); SSH host keys against Trust()'s keys alone (none: every
    // server is refused before the login, its key left in RefusedHostKey()).
    InetTrust Trust() const { return trust_; }
    void setTrust(const InetTrust& trust) { trust_ = trust; }
    // After icUnknownHostKey: the server's key (raw). After icCertificateRefused: the server's
    // certificate, when the handshake got as far as it.
    QByteArray RefusedHostKey() const { return refusedHostKey_; }
    InetCertificate RefusedCertificate() const { return refusedCertificate_; }
    // Whether the last FTP or SFTP session ran encrypted (TLS or SSH), password included.
    bool Encrypted() const { return encrypted_; }
    // After a PUT or RENAME with a mode: the server would not set it.
    bool ModeRefused() const { return modeRefused_; }
    // After a PUT: whether it got as far as the server's file (a file of the name may be there).
    bool RemoteFileTouched() const { return remoteFileTouched_; }

    // Starts fetching a document and returns at once; Fetched brings the reply, also for a
    // request refused at once (busy, not a usable address), then on the next pass of the event
    // loop. A reply above maxBytes fails, as do HTTP status 400 and above and more than 5
    // redirects. Cancel ends it without a Fetched.
    void Fetch(const QString& url, qint64 maxBytes = kDefaultMaxReply);

    // Starts an FTP operation on the host of url (URL when empty) and returns at once; false
    // when it could not start (busy, no host, an operation it does not know). Operations:
    // PUT local [remote], RENAME from to, DIR [path], LS [path], CD path, CDUP. Remote names
    // are relative to the login folder (or the CD folder) unless they begin with "/"; the URL's
    // own path is not used. Backslashes in remote names are taken as "/".
    bool Execute(const QString& url, const QString& operation);
    // The same without quoting, on the host of URL.
    bool ExecutePut(const QString& localPath, const QString& remotePath,
                    const InetPutOptions& options = {});
    // Renames on the server, replacing an existing file of the new name; then removes the
    // files alsoRemove names, where they exist, and sets the new name's mode (when not -1), in
    // the same session.
    bool ExecuteRename(const QString& from, const QString& to, const QStringList& alsoRemove = {},
                       int mode = -1);
    // Removes files on the server; names that do not exist are no failure.
    bool ExecuteDelete(const QStringList& names);
    // The listing of the last DIR / LS (SFTP too), or the STAT reply of the last PUT, available
    // after state 12.
    QByteArray ReplyData() const { return replyData_; }
    QString RemoteDir() const { return remoteDir_; }

    bool StillExecuting() const { return running_ != nullptr; }
    // 0 after success; see OwnCodes for the failures.
    int ResponseCode() const { return responseCode_; }
    // The server's last reply line (after state 8 and after success) or why the request failed.
    QString ResponseInfo() const { return responseInfo_; }
    // The header lines of every HTTP response of the last Fetch, kept after a failure too.
    QList<QByteArray> ResponseHeaders() const { return responseHeaders_; }
    // Stops a transfer under way at once (no state follows); ResponseCode becomes 42.
    void Cancel();

Q_SIGNALS:
    // On the object's thread, in order: 1, 2, 3, 4, then 5/6 for each request sent and 7/8 for
    // each reply (FTP: every server reply line), 9 when the link closes; a success ends with
    // 10 and 12, a failure with 11. The last one comes with StillExecuting already false.
    // Cancel emits nothing. A handler may delete the object.
    void StateChanged(int state);
    // The end of a Fetch, after its last StateChanged. A handler may delete the object.
    void Fetched(const tiku::InetReply& reply);

private:
    struct Running;

    bool startFtp(const QString& url, const FtpOperation& op, const InetPutOptions& options = {});
    void refuseFetch(int code, const QString& info);
    bool start(inet_detail::TransferRequest request, std::unique_ptr<Running> run);
    bool refuse(int code, const QString& info);
    void onState(quint64 id, int state, const QString& info);
    void onFinished(quint64 id);
    void stopRunning();
    QString scrub(QString text) const;

    int accessType_ = icUseDefault;
    QString proxy_;
    int requestTimeout_ = 60;
    int totalDeadline_ = 0;
    QString url_;
    int protocol_ = icDefault;
    QString remoteHost_;
    int remotePort_ = 0;
    QString userName_;
    QString password_;
    InetTrust trust_;
    QByteArray refusedHostKey_;
    InetCertificate refusedCertificate_;
    bool encrypted_ = false;
    bool modeRefused_ = false;
    bool remoteFileTouched_ = false;

    int responseCode_ = 0;
    QString responseInfo_;
    QByteArray replyData_;
    QString remoteDir_;
    bool followRedirects_ = true;
    QList<QByteArray> responseHeaders_;

    std::unique_ptr<Running> running_;
    quint64 nextId_ = 1;
    quint64 refusalId_ = 0; // a refused Fetch whose Fetched is still to come
};

} // namespace tiku
