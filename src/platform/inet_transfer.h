// One libcurl transfer run on a worker thread for Inet: it reports the transfer states through a
// callback (called on the worker thread) and leaves its outcome for the owner to collect.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <functional>
#include <mutex>

namespace tiku::inet_detail {

// Error codes of our own, outside the ranges of libcurl (below 100) and servers (100 to 599).
enum OwnCode : int {
    codeBusy = 1001,           // a request is still running
    codeBadRequest = 1002,     // the URL or the operation cannot be used
    codeUnknownHostKey = 1003, // SSH: a host seen for the first time; nothing was sent
    codeHostKeyChanged = 1004, // SSH: the host's key is not the one known; nothing was sent
};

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
    int timeoutSeconds = 0; // 0: no limit
    qint64 maxBytes = 0;
    bool namesOnly = false;              // FtpList: names only, no details
    QString localPath;                   // FtpPut
    QList<QByteArray> quote;             // FtpQuote
    QList<QByteArray> quoteAfterRefusal; // FtpQuote: run when the server refused the last command
    Tls tls = Tls::None;                 // ftp:// only
    QByteArray caFile;                   // certificates to trust instead of the system's
    bool sftp = false;
    QByteArray knownHosts;       // sftp: the known_hosts file checked (and added to)
    QByteArray acceptHostKey;    // sftp: a new host key the user accepted (base64)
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
    QByteArray hostKey;              // sftp: the server's key (base64), on a host key refusal
    QString hostKeyFingerprint;      // "SHA256:..." as ssh shows it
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

class Transfer {
public:
    using StateSink = std::function<void(int state, const QString& info)>;

    Transfer(TransferRequest request, StateSink sink);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Runs the whole transfer; on the worker thread.
    void run();
    // Makes run() end promptly; from any thread.
    void cancel();
    // Valid once run() has returned.
    const TransferOutcome& outcome() const { return outcome_; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Attempt { Done, RetryAfterRefusal };

    Attempt attempt(const QList<QByteArray>& quote);
    void touch() { lastActivity_ = Clock::now(); }
    void report(int state, const QString& info = QString());
    void reachConnected();
    void onDebug(curl_infotype type, const char* data, size_t size);
    size_t onWrite(const char* data, size_t size);
    size_t onRead(char* buffer, size_t size);

    static int debugCallback(CURL* handle, curl_infotype type, char* data, size_t size, void* self);
    static size_t writeCallback(char* data, size_t size, size_t count, void* self);
    static size_t readCallback(char* buffer, size_t size, size_t count, void* self);
    static int progressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static curl_socket_t openSocketCallback(void* self, curlsocktype purpose,
                                            curl_sockaddr* address);
    static int hostKeyCallback(CURL*, const curl_khkey* known, const curl_khkey* found,
                               curl_khmatch match, void* self);
    int onHostKey(const curl_khkey* found, curl_khmatch match);

    TransferRequest request_;
    StateSink sink_;
    TransferOutcome outcome_;

    std::atomic<bool> cancelled_{false};
    std::mutex multiMutex_;
    CURLM* multi_ = nullptr; // reached by cancel() under multiMutex_

    // Worker-thread state.
    Clock::time_point lastActivity_;
    bool socketOpened_ = false;
    bool connected_ = false;
    bool replyStarted_ = false;
    bool tooLarge_ = false;
    bool readFailed_ = false;
    bool stalled_ = false;
    QByteArray lastCommand_; // verb only: the arguments may hold the password
    bool renameFromAccepted_ = false;
    int lastReplyCode_ = 0;
    QString lastReply_;
    QString httpStatusLine_;
    int hostKeyRefusal_ = 0;         // an OwnCode when the host key stopped the session
    std::FILE* localFile_ = nullptr; // the upload's source
};

} // namespace tiku::inet_detail
