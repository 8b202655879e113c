// What Inet asks of a transfer and what it gets back; the transfers themselves run in the
// transfer module (inet_transfer.h), which Inet loads on its first request.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace tiku::inet_detail {

// libcurl's CURLE_ABORTED_BY_CALLBACK, the code a cancelled transfer reports (libcurl's header
// stays in the transfer module; inet_transfer.cpp checks that the two agree).
inline constexpr int kCurlAbortedByCallback = 42;

// Error codes of our own, outside the ranges of libcurl (below 100) and servers (100 to 599).
enum OwnCode : int {
    codeBusy = 1001,               // a request is still running
    codeBadRequest = 1002,         // the URL or the operation cannot be used
    codeUnknownHostKey = 1003,     // SSH: a host seen for the first time; nothing was sent
    codeHostKeyChanged = 1004,     // SSH: the host's key is not the one known; nothing was sent
    codeNoTransferModule = 1005,   // libtikupage-transfer.so is missing or cannot be loaded
    codeCertificateChanged = 1006, // TLS: not the certificate pinned for the server
};

// libcurl's codes for a certificate no trusted authority vouches for, and for TLS that the
// server does not offer when it is required (checked against libcurl's header in the module).
inline constexpr int kCurlCertificateRefused = 60;
inline constexpr int kCurlTlsRefused = 64;

// How an FTP session asks for TLS.
enum class Tls { None, Try, Required };

struct TransferRequest {
    enum class Kind { Get, FtpPut, FtpQuote, FtpList, FtpCwd };
    Kind kind = Kind::Get;
    QByteArray url; // complete and percent-encoded
    QByteArray user;
    QByteArray password;
    int accessType = 0; // 0 environment settings, 1 direct, 2 named proxy
    QByteArray proxy;
    int timeoutSeconds = 0;  // without any reply; 0: no limit
    int deadlineSeconds = 0; // for the whole transfer, however busy; 0: no limit
    qint64 maxBytes = 0;
    bool namesOnly = false;               // FtpList: names only, no details
    QString localPath;                    // FtpPut
    QList<QByteArray> quote;              // FtpQuote; FtpPut: run before the upload
    QList<QByteArray> quoteAfterRefusal;  // FtpQuote: run when the server refused the last command
    QList<QByteArray> postQuote;          // FtpPut: run after the upload
    int newFileMode = 0;                  // FtpPut over SFTP: the new file's mode (0: libcurl's)
    Tls tls = Tls::None;                  // ftp:// only
    QByteArray caFile;                    // certificates to trust besides the system's
    QList<QByteArray> pinnedCertificates; // TLS: SHA-256 digests trusted whoever signed them
    bool sftp = false;
    QList<QByteArray> hostKeys;  // sftp: the host keys (raw) trusted; any other is refused
    QList<QByteArray> keyFiles;  // sftp without password: private keys to try
    bool followRedirects = true; // Get over HTTP: false keeps a redirect as the reply
};

struct TransferOutcome {
    bool ok = false;
    int code = 0;    // 0, a server reply code or a libcurl / own code
    QString info;    // the last server reply line, or why it failed
    QByteArray body; // Get and FtpList
    QByteArray contentType;
    bool disconnectReported = false; // state 9 was already reported (FTP QUIT)
    bool encrypted = false;          // the session (its commands and the password) ran in TLS/SSH
    QByteArray hostKey;              // sftp: the server's key (raw), on a host key refusal
    QString hostKeyFingerprint;      // "SHA256:..." as ssh shows it
    // TLS: the server's certificate, when the session ended on it.
    QByteArray certificate; // DER
    QString certificateSubject, certificateIssuer;
    QDateTime certificateValidFrom, certificateValidUntil;
    // FTP: the lines of the reply to STAT (quote commands), a listing of what it names.
    QList<QByteArray> statLines;
    bool modeRefused = false; // the server would not set a file's mode (SITE CHMOD, chmod)
    // The upload got as far as the server's file (STOR sent, SFTP file opened): a file of its
    // name may be there now.
    bool remoteFileTouched = false;
    // HTTP: the header lines of every response received (redirects and error pages too),
    // without line ends, and when the last request went out and its reply began (the real
    // clock, milliseconds since the epoch), for callers that time a server's clock.
    QList<QByteArray> headers;
    qint64 requestSentMs = 0;
    qint64 replyStartedMs = 0;
};

// "SHA256:" and the unpadded base64 of the key's SHA-256, as ssh prints a host key.
QString HostKeyFingerprint(const QByteArray& rawKey);

// A text reply's bytes as text: the charset its Content-Type names, else UTF-8 when the bytes are
// valid UTF-8, else Windows-1252.
QString DecodeReplyText(const QByteArray& bytes, const QByteArray& contentType);

// One transfer, made by the transfer module.
class TransferJob {
public:
    using StateSink = std::function<void(int state, const QString& info)>;
    virtual ~TransferJob() = default;
    // Runs the whole transfer; on the worker thread.
    virtual void run() = 0;
    // Makes run() end promptly; from any thread.
    virtual void cancel() = 0;
    // Valid once run() has returned.
    virtual const TransferOutcome& outcome() const = 0;
};

// The transfer module's entry point (nullptr when the module is missing).
std::unique_ptr<TransferJob> MakeTransfer(TransferRequest request, TransferJob::StateSink sink);

} // namespace tiku::inet_detail
