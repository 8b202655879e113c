#include "platform/inet_transfer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QUrl>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace tiku::inet_detail {

static_assert(kCurlAbortedByCallback == CURLE_ABORTED_BY_CALLBACK);
static_assert(kCurlCertificateRefused == CURLE_PEER_FAILED_VERIFICATION);
static_assert(kCurlTlsRefused == CURLE_USE_SSL_FAILED);
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tiku::Inet", text);
}

// The allowed protocols: never file:// or the other schemes libcurl knows.
constexpr const char* kProtocols = "http,https,ftp,ftps,sftp";
constexpr const char* kRedirectProtocols = "http,https";
constexpr long kMaxRedirects = 5;
// Enough for any real reply's headers; a server that sends more gets the rest ignored.
constexpr qsizetype kMaxHeaderLines = 200;
constexpr long kDefaultServerWaitSeconds = 60;

// A certificate name (subject or issuer) as one line: "CN=home,O=Example".
QString nameText(const X509_NAME* name) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio) return QString();
    X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QString text = size > 0 ? QString::fromUtf8(data, qsizetype(size)) : QString();
    BIO_free(bio);
    return text;
}

QDateTime timeOf(const ASN1_TIME* time) {
    struct tm t {};
    if (!time || ASN1_TIME_to_tm(time, &t) != 1) return QDateTime();
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                     QTime(t.tm_hour, t.tm_min, t.tm_sec), QTimeZone::utc());
}

bool isFinalFtpReplyLine(const QByteArray& line) {
    if (line.size() < 3) return false;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return line.size() == 3 || line[3] == ' ';
}

} // namespace

QString HostKeyFingerprint(const QByteArray& rawKey) {
    QByteArray hash = QCryptographicHash::hash(rawKey, QCryptographicHash::Sha256).toBase64();
    while (hash.endsWith('='))
        hash.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(hash);
}

Transfer::Transfer(TransferRequest request, StateSink sink)
    : request_(std::move(request)), sink_(std::move(sink)),
      host_(QUrl::fromEncoded(request_.url).host().toUtf8()) {}

Transfer::~Transfer() {
    request_.password.fill('\0');
    if (localFile_) std::fclose(localFile_);
}

void Transfer::cancel() {
    cancelled_ = true;
    std::lock_guard lock(multiMutex_);
    if (multi_) curl_multi_wakeup(multi_);
}

void Transfer::report(int state, const QString& info) {
    if (!cancelled_) sink_(state, info);
}

void Transfer::run() {
    touch();
    // One deadline for the whole run, the retry after a refused rename included.
    deadline_ = lastActivity_ + std::chrono::seconds(request_.deadlineSeconds);
    if (request_.kind == TransferRequest::Kind::FtpPut) {
        const QByteArray path = QFile::encodeName(request_.localPath);
        if (QFileInfo(request_.localPath).isFile()) localFile_ = std::fopen(path.constData(), "rb");
        if (!localFile_) {
            outcome_.code = CURLE_FILE_COULDNT_READ_FILE;
            outcome_.info = tr("Cannot read the local file %1").arg(request_.localPath);
            return;
        }
    }
    if (attempt(request_.quote) == Attempt::RetryAfterRefusal && !cancelled_) {
        outcome_ = TransferOutcome();
        attempt(request_.quoteAfterRefusal);
    }
}

Transfer::Attempt Transfer::attempt(const QList<QByteArray>& quote) {
    using Kind = TransferRequest::Kind;
    const bool ftp = request_.url.startsWith("ftp");
    socketOpened_ = connected_ = replyStarted_ = false;
    tooLarge_ = readFailed_ = stalled_ = overdue_ = renameFromAccepted_ = false;
    lastReplyCode_ = 0;
    lastReply_.clear();
    lastCommand_.clear();
    httpStatusLine_.clear();
    hostKeyRefusal_ = 0;
    certificateRefused_ = statReply_ = false;
    outcome_.encrypted = outcome_.modeRefused = false;
    outcome_.certificate.clear();
    outcome_.statLines.clear();

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* quoteList = nullptr;
    curl_slist* postQuoteList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        outcome_.code = CURLE_OUT_OF_MEMORY;
        outcome_.info = QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
        return Attempt::Done;
    }

    curl_easy_setopt(easy, CURLOPT_URL, request_.url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Cancelling during a slow name look-up must not wait for the resolver thread.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "TikuPagelume/1.0");
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L); // feeds the debug callback, which reports states
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &Transfer::debugCallback);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Transfer::openSocketCallback);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    // libcurl waits for a few FTP replies (QUIT) in a loop of its own; this lets Cancel end
    // that wait too.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::progressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // A finished connection is closed at once, so that the FTP QUIT happens inside the transfer.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    if (request_.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long(request_.timeoutSeconds));
    // Bounds libcurl's own waits for FTP replies (QUIT), which our loop does not see.
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     request_.timeoutSeconds > 0 ? long(request_.timeoutSeconds)
                                                 : kDefaultServerWaitSeconds);

    if (request_.accessType == 1)
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    else if (request_.accessType == 2 && !request_.proxy.isEmpty())
        curl_easy_setopt(easy, CURLOPT_PROXY, request_.proxy.constData());

    if (ftp) {
        if (!request_.user.isEmpty()) {
            curl_easy_setopt(easy, CURLOPT_USERNAME, request_.user.constData());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, request_.password.constData());
        }
        // Through a proxy, FTP needs a tunnel: uploads cannot pass a plain HTTP proxy.
        curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
        // Paths go to the server as given, relative to the login folder unless absolute.
        curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD,
                         request_.kind == Kind::FtpCwd ? long(CURLFTPMETHOD_MULTICWD)
                                                       : long(CURLFTPMETHOD_NOCWD));
        // TLS before the login, so that the password goes encrypted; the certificate is
        // checked (libcurl's default) against the system's trusted ones.
        if (request_.tls != Tls::None) {
            curl_easy_setopt(easy, CURLOPT_USE_SSL,
                             request_.tls == Tls::Required ? long(CURLUSESSL_ALL)
                                                           : long(CURLUSESSL_TRY));
            // The certificate is checked by us (certificateCallback): pinned ones pass whoever
            // signed them, and one that does not pass is kept for the question.
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Transfer::sslContextCallback);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
            // A pinned certificate need not name the host (a home server's seldom does); an
            // authority's certificate for a pinned server is checked for the name by us.
            if (!request_.pinnedCertificates.isEmpty())
                curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
        }
    }
    if (!request_.caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, request_.caFile.constData());
    QByteArray publicKey; // lives while the handle does
    if (request_.sftp) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, request_.user.constData());
        if (!request_.password.isEmpty()) {
            curl_easy_setopt(easy, CURLOPT_PASSWORD, request_.password.constData());
            curl_easy_setopt(easy, CURLOPT_SSH_AUTH_TYPES,
                             long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        } else {
            // No password: the user's own keys, as ssh would use them.
            curl_easy_setopt(easy, CURLOPT_SSH_AUTH_TYPES,
                             long(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_AGENT));
            if (!request_.keyFiles.isEmpty()) {
                curl_easy_setopt(easy, CURLOPT_SSH_PRIVATE_KEYFILE,
                                 request_.keyFiles.first().constData());
                publicKey = request_.keyFiles.first() + ".pub";
                if (QFileInfo::exists(QFile::decodeName(publicKey)))
                    curl_easy_setopt(easy, CURLOPT_SSH_PUBLIC_KEYFILE, publicKey.constData());
            }
        }
        // The host key is checked before any login is sent, against the keys the caller trusts.
        curl_easy_setopt(easy, CURLOPT_SSH_HOSTKEYFUNCTION, &Transfer::hostKeyCallback);
        curl_easy_setopt(easy, CURLOPT_SSH_HOSTKEYDATA, this);
    }

    switch (request_.kind) {
    case Kind::Get:
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        [[fallthrough]];
    case Kind::FtpList:
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::writeCallback);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        if (request_.maxBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request_.maxBytes));
        if (request_.kind == Kind::FtpList && request_.namesOnly)
            curl_easy_setopt(easy, CURLOPT_DIRLISTONLY, 1L);
        break;
    case Kind::FtpPut: {
        struct stat info {};
        std::rewind(localFile_);
        if (fstat(fileno(localFile_), &info) == 0)
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(info.st_size));
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::readCallback);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        for (const QByteArray& command : quote)
            quoteList = curl_slist_append(quoteList, command.constData());
        for (const QByteArray& command : request_.postQuote)
            postQuoteList = curl_slist_append(postQuoteList, command.constData());
        if (quoteList) curl_easy_setopt(easy, CURLOPT_QUOTE, quoteList);
        if (postQuoteList) curl_easy_setopt(easy, CURLOPT_POSTQUOTE, postQuoteList);
        if (request_.sftp && request_.newFileMode > 0)
            curl_easy_setopt(easy, CURLOPT_NEW_FILE_PERMS, long(request_.newFileMode));
        break;
    }
    case Kind::FtpQuote:
        for (const QByteArray& command : quote)
            quoteList = curl_slist_append(quoteList, command.constData());
        curl_easy_setopt(easy, CURLOPT_QUOTE, quoteList);
        [[fallthrough]];
    case Kind::FtpCwd:
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        break;
    }

    {
        std::lock_guard lock(multiMutex_);
        multi_ = multi;
    }
    curl_multi_add_handle(multi, easy);
    report(1);
    touch();

    CURLcode result = CURLE_OK;
    bool done = false;
    const char* multiError = nullptr;
    while (!cancelled_) {
        int running = 0;
        const CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc != CURLM_OK) {
            multiError = curl_multi_strerror(mc);
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                done = true;
            }
        }
        if (done || running == 0) break;
        int waitMs = 1000;
        // A server that drips a byte now and then is never silent long enough for the
        // time-out above; the deadline ends it all the same.
        if (request_.deadlineSeconds > 0) {
            const auto leftMs =
                std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            if (leftMs <= 0) {
                overdue_ = true;
                break;
            }
            waitMs = int(std::min<long long>(waitMs, leftMs));
        }
        if (request_.timeoutSeconds > 0) {
            const auto remaining =
                lastActivity_ + std::chrono::seconds(request_.timeoutSeconds) - Clock::now();
            const auto remainingMs =
                std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
            if (remainingMs <= 0) {
                stalled_ = true;
                break;
            }
            waitMs = int(std::min<long long>(waitMs, remainingMs));
        }
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }

    long httpStatus = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &httpStatus);
    char* contentType = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        outcome_.contentType = contentType;
    {
        std::lock_guard lock(multiMutex_);
        multi_ = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(quoteList);
    curl_slist_free_all(postQuoteList);

    if (cancelled_) {
        outcome_.code = CURLE_ABORTED_BY_CALLBACK;
        outcome_.info = tr("Transfer cancelled");
        return Attempt::Done;
    }
    if (overdue_) {
        outcome_.code = CURLE_OPERATION_TIMEDOUT;
        outcome_.info = tr("No complete reply within %1 seconds").arg(request_.deadlineSeconds);
        return Attempt::Done;
    }
    if (stalled_) {
        outcome_.code = CURLE_OPERATION_TIMEDOUT;
        outcome_.info = tr("No reply within %1 seconds").arg(request_.timeoutSeconds);
        return Attempt::Done;
    }
    if (multiError) {
        outcome_.code = CURLE_FAILED_INIT;
        outcome_.info = QString::fromUtf8(multiError);
        return Attempt::Done;
    }
    if (!done) {
        outcome_.code = CURLE_FAILED_INIT;
        outcome_.info = tr("The transfer ended without a result");
        return Attempt::Done;
    }

    if (hostKeyRefusal_) {
        outcome_.code = hostKeyRefusal_;
        outcome_.info = tr("The host key of this server (%1) is not among the trusted ones. "
                           "Nothing was sent.")
                            .arg(outcome_.hostKeyFingerprint);
        return Attempt::Done;
    }
    if (certificateRefused_ || result == CURLE_PEER_FAILED_VERIFICATION) {
        // Nothing went past the handshake; the certificate stays for the question.
        outcome_.code = CURLE_PEER_FAILED_VERIFICATION;
        outcome_.info = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        return Attempt::Done;
    }
    outcome_.certificate.clear();
    if (request_.sftp) outcome_.encrypted = true;
    // The file is in place; only setting its mode was refused (SFTP has no reply to tell it by,
    // only libcurl's text). Callers put chmod last, so nothing else was left undone.
    if (result == CURLE_QUOTE_ERROR && request_.sftp &&
        QByteArray(errorText).contains("set SFTP stats")) {
        outcome_.modeRefused = true;
        result = CURLE_OK;
    }
    if (result == CURLE_OK) {
        outcome_.ok = true;
        outcome_.code = 0;
        outcome_.info = ftp ? lastReply_ : httpStatusLine_;
        return Attempt::Done;
    }
    if (result == CURLE_USE_SSL_FAILED) {
        // ftps:// and a server without TLS: said so, rather than the refused login that
        // follows; no name or password went out.
        outcome_.code = CURLE_USE_SSL_FAILED;
        outcome_.info = lastReply_.isEmpty()
                            ? tr("The server offers no TLS: nothing was sent")
                            : tr("The server offers no TLS (it answered \"%1\" to AUTH): "
                                 "nothing was sent")
                                  .arg(lastReply_);
    } else if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        outcome_.code = CURLE_FILESIZE_EXCEEDED;
        outcome_.info = tr("The reply is larger than %1 bytes").arg(request_.maxBytes);
    } else if (readFailed_) {
        outcome_.code = CURLE_FILE_COULDNT_READ_FILE;
        outcome_.info = tr("Cannot read the local file %1").arg(request_.localPath);
    } else if (result == CURLE_HTTP_RETURNED_ERROR && httpStatus >= 400) {
        outcome_.code = int(httpStatus);
        QString line = httpStatusLine_;
        if (line.startsWith(QLatin1String("HTTP/"))) line = line.section(QLatin1Char(' '), 1);
        outcome_.info =
            line.isEmpty() ? tr("The server answered with status %1").arg(httpStatus) : line;
    } else if (ftp && lastReplyCode_ >= 400) {
        outcome_.code = lastReplyCode_;
        outcome_.info = lastReply_;
    } else {
        outcome_.code = int(result);
        outcome_.info = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
    }

    // Some servers refuse to rename onto an existing file: the caller's fallback commands
    // (remove the old file, then rename) run only when the source was accepted and the refusal
    // names an existing file, never for a refusal that removing the old file would not cure.
    if (result == CURLE_QUOTE_ERROR && !request_.quoteAfterRefusal.isEmpty() &&
        lastCommand_ == "RNTO" && renameFromAccepted_ && lastReplyCode_ >= 500 &&
        lastReply_.contains(QLatin1String("exist"), Qt::CaseInsensitive))
        return Attempt::RetryAfterRefusal;
    // An SFTP server (protocol version 3) renames onto no existing file, and says no more than
    // "failure" then; a missing source or a refused folder has a reply of its own and must
    // never cost the old file.
    if (result == CURLE_QUOTE_ERROR && request_.sftp && !request_.quoteAfterRefusal.isEmpty() &&
        QByteArray(errorText).contains("Operation failed"))
        return Attempt::RetryAfterRefusal;
    return Attempt::Done;
}

void Transfer::reachConnected() {
    if (connected_) return;
    if (!socketOpened_) {
        socketOpened_ = true;
        report(2);
        report(3);
    }
    connected_ = true;
    report(4);
}

void Transfer::onDebug(curl_infotype type, const char* data, size_t size) {
    const bool ftp = request_.url.startsWith("ftp");
    switch (type) {
    case CURLINFO_HEADER_OUT: {
        touch();
        reachConnected();
        if (!ftp) outcome_.requestSentMs = QDateTime::currentMSecsSinceEpoch();
        if (ftp) {
            // Keep the command's name only: the arguments of PASS are the password.
            QByteArray verb(data, qsizetype(size));
            const qsizetype end = verb.indexOf(' ');
            verb = (end >= 0 ? verb.left(end) : verb).trimmed().toUpper();
            lastCommand_ = verb;
            statReply_ = verb == "STAT";
            if (verb == "STOR") outcome_.remoteFileTouched = true;
            if (verb == "QUIT") {
                outcome_.disconnectReported = true;
                report(9);
                break;
            }
        }
        replyStarted_ = false;
        report(5);
        report(6);
        break;
    }
    case CURLINFO_HEADER_IN: {
        touch();
        reachConnected();
        const QByteArray chunk(data, qsizetype(size));
        const QList<QByteArray> lines = chunk.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i == lines.size() - 1 && lines[i].isEmpty())
                break; // what follows the last line end
            QByteArray line = lines[i];
            if (line.endsWith('\r')) line.chop(1);
            if (!replyStarted_) {
                replyStarted_ = true;
                if (!ftp) outcome_.replyStartedMs = QDateTime::currentMSecsSinceEpoch();
                report(7);
            }
            if (ftp) {
                if (statReply_ && outcome_.statLines.size() < kMaxHeaderLines)
                    outcome_.statLines.append(line);
                if (!isFinalFtpReplyLine(line)) continue;
                const QString reply = QString::fromUtf8(line).trimmed();
                replyStarted_ = false;
                report(8, reply);
                if (lastCommand_ == "QUIT")
                    continue; // the operation's own last reply stays the outcome
                lastReplyCode_ = line.left(3).toInt();
                lastReply_ = reply;
                if (lastCommand_ == "AUTH" && lastReplyCode_ == 234) outcome_.encrypted = true;
                if (lastCommand_ == "RNFR") renameFromAccepted_ = lastReplyCode_ == 350;
                if (lastCommand_ == "SITE" && lastReplyCode_ >= 400) outcome_.modeRefused = true;
            } else if (line.startsWith("HTTP/")) {
                httpStatusLine_ = QString::fromLatin1(line).trimmed();
                outcome_.headers.append(line);
            } else if (line.isEmpty()) {
                replyStarted_ = false;
                report(8, httpStatusLine_);
            } else if (outcome_.headers.size() < kMaxHeaderLines) {
                outcome_.headers.append(line);
            }
        }
        break;
    }
    case CURLINFO_DATA_IN:
    case CURLINFO_DATA_OUT:
        touch();
        break;
    default:
        break;
    }
}

size_t Transfer::onWrite(const char* data, size_t size) {
    touch();
    if (request_.maxBytes > 0 && qint64(outcome_.body.size()) + qint64(size) > request_.maxBytes) {
        tooLarge_ = true;
        return 0; // anything but size ends the transfer
    }
    outcome_.body.append(data, qsizetype(size));
    return size;
}

size_t Transfer::onRead(char* buffer, size_t size) {
    touch();
    outcome_.remoteFileTouched = true; // the server's file is open for writing
    const size_t n = std::fread(buffer, 1, size, localFile_);
    if (n == 0 && std::ferror(localFile_)) {
        readFailed_ = true;
        return CURL_READFUNC_ABORT;
    }
    return n;
}

int Transfer::debugCallback(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    static_cast<Transfer*>(self)->onDebug(type, data, size);
    return 0;
}

size_t Transfer::writeCallback(char* data, size_t size, size_t count, void* self) {
    return static_cast<Transfer*>(self)->onWrite(data, size * count);
}

size_t Transfer::readCallback(char* buffer, size_t size, size_t count, void* self) {
    return static_cast<Transfer*>(self)->onRead(buffer, size * count);
}

int Transfer::progressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(self)->cancelled_ ? 1 : 0;
}

int Transfer::hostKeyCallback(void* self, int, const char* key, size_t length) {
    return static_cast<Transfer*>(self)->onHostKey(QByteArray(key, qsizetype(length)));
}

int Transfer::onHostKey(const QByteArray& key) {
    if (request_.hostKeys.contains(key)) return CURLKHMATCH_OK;
    // Whoever asked decides whether it is new or changed, and whether to trust it.
    outcome_.hostKey = key;
    outcome_.hostKeyFingerprint = HostKeyFingerprint(key);
    hostKeyRefusal_ = codeUnknownHostKey;
    return CURLKHMATCH_MISMATCH;
}

CURLcode Transfer::sslContextCallback(CURL*, void* sslContext, void* self) {
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(sslContext),
                                     &Transfer::certificateCallback, self);
    return CURLE_OK;
}

int Transfer::certificateCallback(X509_STORE_CTX* store, void* self) {
    return static_cast<Transfer*>(self)->onCertificate(store);
}

int Transfer::onCertificate(X509_STORE_CTX* store) {
    X509* leaf = X509_STORE_CTX_get0_cert(store);
    unsigned char* der = nullptr;
    const int size = leaf ? i2d_X509(leaf, &der) : 0;
    if (size <= 0) return 0;
    outcome_.certificate = QByteArray(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    outcome_.certificateSubject = nameText(X509_get_subject_name(leaf));
    outcome_.certificateIssuer = nameText(X509_get_issuer_name(leaf));
    outcome_.certificateValidFrom = timeOf(X509_get0_notBefore(leaf));
    outcome_.certificateValidUntil = timeOf(X509_get0_notAfter(leaf));
    if (!request_.pinnedCertificates.isEmpty()) {
        const QByteArray digest =
            QCryptographicHash::hash(outcome_.certificate, QCryptographicHash::Sha256);
        if (request_.pinnedCertificates.contains(digest)) return 1;
        // A server that moved to a certificate an authority signed for its name is still the
        // server: what a server without a pin gets.
        const bool named =
            X509_check_host(leaf, host_.constData(), size_t(host_.size()), 0, nullptr) == 1 ||
            X509_check_ip_asc(leaf, host_.constData(), 0) == 1;
        if (named && X509_verify_cert(store) == 1) return 1;
        X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
        certificateRefused_ = true;
        return 0;
    }
    const int verified = X509_verify_cert(store);
    if (verified != 1) certificateRefused_ = true;
    return verified;
}

curl_socket_t Transfer::openSocketCallback(void* self, curlsocktype purpose,
                                           curl_sockaddr* address) {
    auto* transfer = static_cast<Transfer*>(self);
    if (purpose == CURLSOCKTYPE_IPCXN && !transfer->socketOpened_) {
        transfer->socketOpened_ = true;
        transfer->report(2);
        transfer->report(3);
    }
    int type = address->socktype;
#ifdef SOCK_CLOEXEC
    type |= SOCK_CLOEXEC; // no socket leaks into programs started while it is open
#endif
    return socket(address->family, type, address->protocol);
}

} // namespace tiku::inet_detail
