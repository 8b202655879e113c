/*
 * Runs one network transfer at a time for an Inet object. Fetch and the Execute calls check their
 * input and build a TransferRequest. start() gets a TransferJob from the transfer module and runs
 * it on its own std::thread. The job's state reports and its end are queued back to this object's
 * thread, where onState and onFinished match them to running_ by id, so reports from a cancelled
 * run are dropped. A refusal only sets responseCode_ and responseInfo_ and returns false; Fetch's
 * refusals arrive later as a queued Fetched. Passwords are masked in every text kept.
 */
#include "platform/inet.h"

#include "platform/inet_operation.h"
#include "platform/inet_request.h"
#include "platform/modules.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <mutex>
#include <thread>

namespace tiku {

using inet_detail::TransferJob;
using inet_detail::TransferOutcome;
using inet_detail::TransferRequest;

// onFinished copies the outcome's code into responseCode_ as is, so each public code must equal
// the transfer layer's code it stands for.
static_assert(int(Inet::icBusy) == int(inet_detail::codeBusy));
static_assert(int(Inet::icBadRequest) == int(inet_detail::codeBadRequest));
static_assert(int(Inet::icUnknownHostKey) == int(inet_detail::codeUnknownHostKey));
static_assert(int(Inet::icHostKeyChanged) == int(inet_detail::codeHostKeyChanged));
static_assert(int(Inet::icCertificateChanged) == int(inet_detail::codeCertificateChanged));
static_assert(int(Inet::icCertificateRefused) == inet_detail::kCurlCertificateRefused);
static_assert(int(Inet::icTlsRefused) == inet_detail::kCurlTlsRefused);

namespace {

// A transfer's deadline when neither it nor its time-out gives one.
constexpr int kDefaultDeadlineSeconds = 60;

// The private keys ssh would try, in its order, that exist.
QList<QByteArray> userKeyFiles() {
    QList<QByteArray> found;
    const QString dir = QDir::homePath() + QStringLiteral("/.ssh/");
    // Only existing regular files are listed; with no ~/.ssh folder the list is empty.
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"})
        if (QFileInfo(dir + QLatin1String(name)).isFile())
            found << QFile::encodeName(dir + QLatin1String(name));
    return found;
}

// The path part of an FTP URL: libcurl takes "/%2F" as the server's root, "/" as the login folder.
QByteArray ftpUrlPath(const QString& path) {
    QByteArray out("/");
    QString rest = path;
    // A leading "/" becomes "/%2F", so "/pub/a b" gives "/%2Fpub/a%20b", while "in/x" gives
    // "/in/x" and an empty path gives "/".
    if (rest.startsWith(QLatin1Char('/'))) {
        out += "%2F";
        rest = rest.mid(1);
    }
    const QStringList segments = rest.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0) out += '/';
        // Each segment is percent-encoded on its own, so the "/" separators stay literal.
        out += QUrl::toPercentEncoding(segments[i]);
    }
    return out;
}

// SFTP paths in a URL are absolute; "/~/" is the login folder.
QByteArray sftpUrlPath(const QString& path) {
    // "/pub/x" goes through "/%2Fpub/x" and comes back as "/pub/x"; a relative "x" gives "/~/x".
    if (path.startsWith(QLatin1Char('/'))) return ftpUrlPath(path).replace("/%2F", "/");
    return "/~" + ftpUrlPath(path);
}

// A name in an SFTP quote command, quoted for libcurl's parser.
QByteArray sftpQuoted(const QByteArray& name) {
    QByteArray q = name;
    // Backslashes are doubled first so the escapes added before quotes are not doubled again: a"b
    // gives "a\"b".
    q.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + q + '"';
}

QByteArray ftpDirUrlPath(const QString& dir) {
    // An empty folder is the login folder; "sub" gives "/sub/", the trailing slash making the URL
    // name a folder.
    if (dir.isEmpty()) return "/";
    QByteArray out = ftpUrlPath(dir);
    if (!out.endsWith('/')) out += '/';
    return out;
}

} // namespace

// The one transfer in flight: its id for matching queued reports, the job and the thread that runs
// it, and what onFinished keeps from a successful end.
struct Inet::Running {
    enum class After { Nothing, SetRemoteDir, KeepListing, KeepStat };
    quint64 id = 0;
    std::unique_ptr<TransferJob> transfer;
    std::thread thread;
    After after = After::Nothing;
    QString newRemoteDir;
    QString passwordInUse; // scrubbed from texts even when the property changes meanwhile
    bool fetch = false;    // ends with Fetched
};

QString InetReply::text() const {
    // An empty body gives a null string without decoding.
    return body.isEmpty() ? QString() : inet_detail::DecodeReplyText(body, contentType);
}

Inet::Inet(QObject* parent) : QObject(parent) {}

Inet::~Inet() {
    stopRunning();
}

void Inet::setAccessType(int type) {
    // A value outside the known range is ignored and the previous type stays.
    if (type >= icUseDefault && type <= icNamedProxy) accessType_ = type;
}

void Inet::setRemotePort(int port) {
    if (port >= 0 && port <= 65535) remotePort_ = port;
}

// The raw text is kept as given; text without a scheme is parsed as FTP. An unknown scheme leaves
// the protocol unchanged, and host and port change only when the URL holds them.
void Inet::setURL(const QString& url) {
    url_ = url;
    const QString text = url.trimmed();
    const bool hasScheme = text.contains(QLatin1String("://"));
    const QUrl parsed(hasScheme ? text : QStringLiteral("ftp://") + text, QUrl::TolerantMode);
    if (hasScheme) {
        const QString scheme = parsed.scheme().toLower();
        if (scheme == QLatin1String("ftp"))
            protocol_ = icFTP;
        else if (scheme == QLatin1String("http"))
            protocol_ = icHTTP;
        else if (scheme == QLatin1String("https"))
            protocol_ = icHTTPS;
        else if (scheme == QLatin1String("ftps") || scheme == QLatin1String("sftp"))
            protocol_ = icFTP;
    }
    if (!parsed.host().isEmpty()) remoteHost_ = parsed.host();
    if (parsed.port() > 0) remotePort_ = parsed.port();
}

void Inet::Fetch(const QString& url, qint64 maxBytes) {
    // Refused through refuseFetch so the caller still gets a Fetched, just as for a finished
    // request.
    if (running_) return refuseFetch(icBusy, tr("Still executing the last request"));
    QString text = url.trimmed();
    // Text without a scheme is taken as http.
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("http://"));
    const QUrl parsed(text, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    const bool ftp = scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps");
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        !(ftp || scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return refuseFetch(icBadRequest, tr("Not a usable address: %1").arg(url));

    TransferRequest request;
    request.kind = TransferRequest::Kind::Get;
    request.url = parsed.toEncoded();
    // Zero or a negative limit falls back to kDefaultMaxReply.
    request.maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxReply;
    request.followRedirects = followRedirects_;
    request.caFile = QFile::encodeName(trust_.caFile);
    // The login is sent only to FTP servers.
    if (ftp) {
        request.user = userName_.toUtf8();
        request.password = password_.toUtf8();
    }
    auto run = std::make_unique<Running>();
    run->fetch = true;
    // start() refuses when busy or without the transfer module; its code and text are handed on as
    // a queued Fetched.
    if (!start(std::move(request), std::move(run))) refuseFetch(responseCode_, responseInfo_);
}

// A refusal is told like any other end, but never from inside the call that asked.
void Inet::refuseFetch(int code, const QString& info) {
    refuse(code, info);
    // The id comes from the same counter as runs; start and Cancel clear refusalId_, which makes
    // the queued call drop its Fetched.
    const quint64 id = nextId_++;
    refusalId_ = id;
    // Code and text are copied now, before later calls can change them.
    InetReply reply;
    reply.code = responseCode_;
    reply.info = responseInfo_;
    QMetaObject::invokeMethod(
        this,
        [this, id, reply] {
            if (refusalId_ != id) return; // cancelled meanwhile
            refusalId_ = 0;
            Q_EMIT Fetched(reply);
        },
        Qt::QueuedConnection);
}

bool Inet::Execute(const QString& url, const QString& operation) {
    const FtpOperation op = ParseFtpOperation(operation);
    if (!op.error.isEmpty()) return refuse(icBadRequest, op.error);
    return startFtp(url, op);
}

bool Inet::ExecutePut(const QString& localPath, const QString& remotePath,
                      const InetPutOptions& options) {
    FtpOperation op;
    op.verb = QStringLiteral("PUT");
    // Without a remote path, startFtp names the target after the local file.
    op.args = remotePath.isEmpty() ? QStringList{localPath} : QStringList{localPath, remotePath};
    // An empty URL makes startFtp use the URL property, or else the remote host.
    return startFtp(QString(), op, options);
}

bool Inet::ExecuteRename(const QString& from, const QString& to, const QStringList& alsoRemove,
                         int mode) {
    FtpOperation op;
    op.verb = QStringLiteral("RENAME");
    // From and to come first; any further names are deleted after the rename.
    op.args = QStringList{from, to} + alsoRemove;
    InetPutOptions options;
    options.mode = mode;
    // A negative mode means the mode is left alone.
    options.setMode = mode >= 0;
    return startFtp(QString(), op, options);
}

bool Inet::ExecuteDelete(const QStringList& names) {
    FtpOperation op;
    op.verb = QStringLiteral("DELETE");
    op.args = names;
    return startFtp(QString(), op);
}

bool Inet::startFtp(const QString& url, const FtpOperation& op, const InetPutOptions& options) {
    if (running_) return refuse(icBusy, tr("Still executing the last request"));
    // Every name is checked before any part of the request is built.
    for (const QString& name : op.args)
        if (!IsUsableFtpName(name))
            return refuse(icBadRequest, tr("A name is empty or holds a line break"));

    QString text = (url.isEmpty() ? url_ : url).trimmed();
    if (text.isEmpty()) text = remoteHost_;
    const bool hasScheme = text.contains(QLatin1String("://"));
    const QUrl parsed(hasScheme ? text : QStringLiteral("ftp://") + text, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    const bool sftp = scheme == QLatin1String("sftp");
    // Text without a scheme is refused when setURL or the property last chose HTTP or HTTPS.
    if ((hasScheme && scheme != QLatin1String("ftp") && scheme != QLatin1String("ftps") && !sftp) ||
        (!hasScheme && (protocol_ == icHTTP || protocol_ == icHTTPS)))
        return refuse(icBadRequest, tr("Execute works with FTP only"));
    if (parsed.host().isEmpty()) return refuse(icBadRequest, tr("No remote host is given"));

    QUrl base;
    // "ftps://" is explicit TLS on the FTP port: libcurl's ftps:// would be the old implicit
    // kind on port 990, which few servers still speak.
    base.setScheme(sftp ? scheme : QStringLiteral("ftp"));
    base.setHost(parsed.host());
    // A port in the URL wins over the property; 0 leaves the port out of the URL.
    const int port = parsed.port() > 0 ? parsed.port() : remotePort_;
    if (port > 0) base.setPort(port);
    const QByteArray baseUrl = base.toEncoded();

    // Remote names: backslashes as "/", relative ones below the CD folder.
    const auto remote = [this](QString name) {
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (name.startsWith(QLatin1Char('/')) || remoteDir_.isEmpty()) return name;
        return remoteDir_.endsWith(QLatin1Char('/')) ? remoteDir_ + name
                                                     : remoteDir_ + QLatin1Char('/') + name;
    };

    // Setting a file's mode: last in its session, so that a server that refuses it has done
    // everything else (the SFTP transfer tells the refusal only by its end).
    const auto setMode = [&](const QString& name) -> QByteArray {
        // The mode is written in octal: 420 gives "644". The "*" on SITE CHMOD keeps a refusal
        // from failing the transfer.
        const QByteArray mode = QByteArray::number(options.mode, 8);
        return sftp ? "chmod " + mode + ' ' + sftpQuoted(remote(name).toUtf8())
                    : "*SITE CHMOD " + mode + ' ' + remote(name).toUtf8();
    };

    TransferRequest request;
    auto run = std::make_unique<Running>();
    if (op.verb == QLatin1String("PUT")) {
        const QString local = op.args[0];
        const QString target =
            remote(op.args.size() > 1 ? op.args[1] : QFileInfo(local).fileName());
        request.kind = TransferRequest::Kind::FtpPut;
        request.localPath = local;
        request.url = baseUrl + (sftp ? sftpUrlPath(target) : ftpUrlPath(target));
        // The STAT reply lines are kept in replyData_ by onFinished.
        if (!sftp && !options.statName.isEmpty()) {
            if (!IsUsableFtpName(options.statName))
                return refuse(icBadRequest, tr("A name is empty or holds a line break"));
            request.quote = {"*STAT " + remote(options.statName).toUtf8()};
            run->after = Running::After::KeepStat;
        }
        // Over SFTP a positive mode is also given for the file as it is created.
        if (sftp && options.mode > 0) request.newFileMode = options.mode;
        if (options.setMode) request.postQuote = {setMode(target)};
    } else if (op.verb == QLatin1String("RENAME")) {
        const QByteArray from = remote(op.args[0]).toUtf8();
        const QByteArray to = remote(op.args[1]).toUtf8();
        request.kind = TransferRequest::Kind::FtpQuote;
        request.url = baseUrl + (sftp ? "/~/" : "/");
        if (sftp) {
            request.quote = {"rename " + sftpQuoted(from) + ' ' + sftpQuoted(to)};
            // The second list holds the same rename preceded by removing the target.
            request.quoteAfterRefusal = {"rm " + sftpQuoted(to), request.quote.first()};
        } else {
            request.quote = {"RNFR " + from, "RNTO " + to};
            request.quoteAfterRefusal = {"DELE " + to, "RNFR " + from, "RNTO " + to};
        }
        // "*": a name that is not there is no failure.
        for (const QString& name : op.args.mid(2)) {
            const QByteArray command = sftp ? "*rm " + sftpQuoted(remote(name).toUtf8())
                                            : "*DELE " + remote(name).toUtf8();
            request.quote << command;
            request.quoteAfterRefusal << command;
        }
        if (options.setMode) {
            request.quote << setMode(op.args[1]);
            request.quoteAfterRefusal << setMode(op.args[1]);
        }
    } else if (op.verb == QLatin1String("DELETE")) {
        // The URL points at the login folder; each name is resolved against the CD folder.
        request.kind = TransferRequest::Kind::FtpQuote;
        request.url = baseUrl + (sftp ? "/~/" : "/");
        // "*": a name that is not there is no failure.
        for (const QString& name : op.args)
            request.quote << (sftp ? "*rm " + sftpQuoted(remote(name).toUtf8())
                                   : "*DELE " + remote(name).toUtf8());
    } else if (op.verb == QLatin1String("DIR") || op.verb == QLatin1String("LS")) {
        // LS asks for names only and DIR for the full listing; either is capped at
        // kDefaultMaxReply and kept in replyData_.
        request.kind = TransferRequest::Kind::FtpList;
        request.namesOnly = op.verb == QLatin1String("LS");
        request.maxBytes = kDefaultMaxReply;
        const QString dir = op.args.isEmpty() ? remoteDir_ : remote(op.args[0]);
        if (sftp) {
            QByteArray path = sftpUrlPath(dir);
            if (!path.endsWith('/')) path += '/';
            request.url = baseUrl + path;
        } else {
            request.url = baseUrl + ftpDirUrlPath(dir);
        }
        run->after = Running::After::KeepListing;
    } else if (sftp) {
        // Over SFTP only PUT, RENAME, DELETE, DIR and LS are accepted.
        return refuse(icBadRequest, tr("Over SFTP the page is only uploaded"));
    } else { // CD, CDUP
        // No argument means "..": folder "pub/in" becomes "pub", and "pub" plus ".." cleans to "."
        // and so to the login folder.
        QString dir =
            QDir::cleanPath(remote(op.args.isEmpty() ? QStringLiteral("..") : op.args[0]));
        if (dir == QLatin1String(".")) dir.clear();
        request.kind = TransferRequest::Kind::FtpCwd;
        request.url = baseUrl + ftpDirUrlPath(dir);
        // The CD folder changes only when the transfer ends well.
        run->after = Running::After::SetRemoteDir;
        run->newRemoteDir = dir;
    }
    request.user = userName_.toUtf8();
    request.password = password_.toUtf8();
    request.caFile = QFile::encodeName(trust_.caFile);
    request.pinnedCertificates = trust_.certificateDigests;
    if (sftp) {
        request.sftp = true;
        request.hostKeys = trust_.hostKeys;
        // Key files are offered only when no password is set.
        if (request.password.isEmpty()) request.keyFiles = userKeyFiles();
    } else {
        // "ftps" requires TLS; plain "ftp" tries it.
        request.tls =
            scheme == QLatin1String("ftps") ? inet_detail::Tls::Required : inet_detail::Tls::Try;
    }
    return start(std::move(request), std::move(run));
}

namespace inet_detail {

// The factory comes from the transfer module; when it is missing the result is null. The request
// and sink are passed by pointer, and the returned job is owned by the unique_ptr.
std::unique_ptr<TransferJob> MakeTransfer(TransferRequest request, TransferJob::StateSink sink) {
    using Make = TransferJob*(TransferRequest*, TransferJob::StateSink*);
    Make* make = ModuleFunction<Make>(kTransferModule, "tiku_make_transfer");
    return std::unique_ptr<TransferJob>(make ? make(&request, &sink) : nullptr);
}

} // namespace inet_detail

bool Inet::start(TransferRequest request, std::unique_ptr<Running> run) {
    if (running_) return refuse(icBusy, tr("Still executing the last request"));
    request.accessType = accessType_;
    request.proxy = proxy_.toUtf8();
    request.timeoutSeconds = requestTimeout_;
    // E.g. no total deadline and a 20 s time-out give 20 s; with neither set it is 60 s.
    request.deadlineSeconds = totalDeadline_ > 0    ? totalDeadline_
                              : requestTimeout_ > 0 ? requestTimeout_
                                                    : kDefaultDeadlineSeconds;
    // Results of the last request are cleared, and a pending queued refusal is dropped.
    responseCode_ = 0;
    responseInfo_.clear();
    responseHeaders_.clear();
    refusalId_ = 0;

    const quint64 id = nextId_++;
    run->id = id;
    // Checked before anything runs, so the request fails like any other that cannot start.
    if (!ModuleEntry(kTransferModule, "tiku_make_transfer"))
        return refuse(inet_detail::codeNoTransferModule,
                      tr("The transfer module of this program is missing"));
    // Taken before the request is moved into the job.
    run->passwordInUse = QString::fromUtf8(request.password);
    run->transfer =
        inet_detail::MakeTransfer(std::move(request), [this, id](int state, const QString& info) {
            QMetaObject::invokeMethod(
                this, [this, id, state, info] { onState(id, state, info); }, Qt::QueuedConnection);
        });
    // The thread works on a raw pointer; onFinished and stopRunning both join the thread before
    // the job is destroyed.
    TransferJob* transfer = run->transfer.get();
    // running_ is set before the thread starts, and the queued onFinished runs on this thread, so
    // it always finds the run.
    running_ = std::move(run);
    running_->thread = std::thread([this, transfer, id] {
        transfer->run();
        QMetaObject::invokeMethod(
            this, [this, id] { onFinished(id); }, Qt::QueuedConnection);
    });
    return true;
}

// Always returns false so callers can return its result directly.
bool Inet::refuse(int code, const QString& info) {
    responseCode_ = code;
    responseInfo_ = scrub(info);
    return false;
}

void Inet::onState(quint64 id, int state, const QString& info) {
    if (!running_ || running_->id != id) return; // from a transfer that was cancelled
    // Only a response report that has text replaces the response info.
    if (state == icResponseReceived && !info.isEmpty()) responseInfo_ = scrub(info);
    Q_EMIT StateChanged(state);
}

void Inet::onFinished(quint64 id) {
    // A stale id means the run was cancelled, so its end is ignored.
    if (!running_ || running_->id != id) return;
    // Moved out first, so handlers see no transfer running.
    std::unique_ptr<Running> run = std::move(running_);
    // The job is done; the join waits for its thread to exit.
    run->thread.join();
    const TransferOutcome& outcome = run->transfer->outcome();
    const QString usedPassword = run->passwordInUse;
    responseCode_ = outcome.ok ? 0 : outcome.code;
    encrypted_ = outcome.encrypted;
    modeRefused_ = outcome.modeRefused;
    remoteFileTouched_ = outcome.remoteFileTouched;
    // The host key is kept only when it was unknown, so the caller can decide whether to trust it.
    refusedHostKey_ = outcome.code == icUnknownHostKey ? outcome.hostKey : QByteArray();
    refusedCertificate_ = InetCertificate();
    if (outcome.code == icCertificateRefused && !outcome.certificate.isEmpty())
        refusedCertificate_ = {outcome.certificate, outcome.certificateSubject,
                               outcome.certificateIssuer, outcome.certificateValidFrom,
                               outcome.certificateValidUntil};
    responseHeaders_ = outcome.headers;
    responseInfo_ = scrub(outcome.info);
    // The run is no longer in running_, so scrub cannot see its password; it is masked here.
    if (!usedPassword.isEmpty()) responseInfo_.replace(usedPassword, QStringLiteral("****"));
    if (outcome.ok) {
        // The follow-up steps happen only after a successful transfer.
        if (run->after == Running::After::SetRemoteDir)
            remoteDir_ = run->newRemoteDir;
        else if (run->after == Running::After::KeepListing)
            replyData_ = outcome.body;
        else if (run->after == Running::After::KeepStat)
            replyData_ = outcome.statLines.join('\n');
    }
    // Copied out because outcome belongs to the job that run.reset() destroys.
    const bool ok = outcome.ok;
    const bool disconnectReported = outcome.disconnectReported;
    const bool fetch = run->fetch;
    InetReply reply;
    if (fetch) {
        reply.code = responseCode_;
        reply.info = responseInfo_;
        if (ok) {
            reply.body = outcome.body;
            reply.contentType = outcome.contentType;
        }
        reply.headers = outcome.headers;
        reply.requestSentMs = outcome.requestSentMs;
        reply.replyStartedMs = outcome.replyStartedMs;
    }
    run.reset();

    // Every state is emitted with StillExecuting already false; a handler may delete us.
    QPointer<Inet> self(this);
    const auto emitState = [&](int state) {
        if (self) Q_EMIT StateChanged(state);
    };
    if (!ok) {
        emitState(icError);
    } else {
        // Disconnecting is emitted here only if the transfer did not report it already.
        if (!disconnectReported) emitState(icDisconnecting);
        emitState(icDisconnected);
        emitState(icResponseCompleted);
    }
    if (fetch && self) Q_EMIT Fetched(reply);
}

void Inet::Cancel() {
    // Cleared even with nothing running, so a queued Fetched refusal is dropped.
    refusalId_ = 0;
    if (!running_) return;
    // A cancelled run emits no states and no Fetched; its queued reports fail the id check.
    stopRunning();
    // The code is libcurl's "aborted by callback".
    responseCode_ = inet_detail::kCurlAbortedByCallback;
    responseInfo_ = tr("Transfer cancelled");
}

void Inet::stopRunning() {
    if (!running_) return;
    // Moved out first so late queued reports find no match; join blocks until the job's run
    // returns.
    std::unique_ptr<Running> run = std::move(running_);
    run->transfer->cancel();
    run->thread.join();
    // A cancelled upload may still have made its file.
    remoteFileTouched_ = run->transfer->outcome().remoteFileTouched;
}

QString Inet::scrub(QString text) const {
    // Both the current password and the one the run started with are masked, in case the property
    // changed meanwhile.
    if (!password_.isEmpty()) text.replace(password_, QStringLiteral("****"));
    if (running_ && !running_->passwordInUse.isEmpty())
        text.replace(running_->passwordInUse, QStringLiteral("****"));
    return text;
}

} // namespace tiku
