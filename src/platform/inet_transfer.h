// One libcurl transfer run on a worker thread for Inet: it reports the transfer states through a
// callback (called on the worker thread) and leaves its outcome for the owner to collect.
#pragma once
#include "platform/inet_request.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <functional>
#include <mutex>

struct x509_store_ctx_st; // OpenSSL's X509_STORE_CTX

namespace tiku::inet_detail {

class Transfer : public TransferJob {
public:
    Transfer(TransferRequest request, StateSink sink);
    ~Transfer() override;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void run() override;
    void cancel() override;
    const TransferOutcome& outcome() const override { return outcome_; }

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
    static int hostKeyCallback(void* self, int keytype, const char* key, size_t length);
    int onHostKey(const QByteArray& key);
    static CURLcode sslContextCallback(CURL*, void* sslContext, void* self);
    static int certificateCallback(x509_store_ctx_st* store, void* self);
    int onCertificate(x509_store_ctx_st* store);

    TransferRequest request_;
    StateSink sink_;
    TransferOutcome outcome_;

    std::atomic<bool> cancelled_{false};
    std::mutex multiMutex_;
    CURLM* multi_ = nullptr; // reached by cancel() under multiMutex_

    // Worker-thread state.
    Clock::time_point lastActivity_;
    Clock::time_point deadline_; // meaningful when the request gives one
    bool socketOpened_ = false;
    bool connected_ = false;
    bool replyStarted_ = false;
    bool tooLarge_ = false;
    bool readFailed_ = false;
    bool stalled_ = false;
    bool overdue_ = false;   // the whole transfer took longer than its deadline
    QByteArray lastCommand_; // verb only: the arguments may hold the password
    bool renameFromAccepted_ = false;
    int lastReplyCode_ = 0;
    QString lastReply_;
    QString httpStatusLine_;
    int hostKeyRefusal_ = 0;          // an OwnCode when the host key stopped the session
    bool certificateRefused_ = false; // our check of the server's certificate said no
    QByteArray host_;                 // the URL's host, for the certificate's name
    bool statReply_ = false;          // the reply lines of a STAT are kept
    std::FILE* localFile_ = nullptr;  // the upload's source
};

} // namespace tiku::inet_detail
