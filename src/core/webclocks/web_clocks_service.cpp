#include "core/webclocks/web_clocks_service.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/page_files.h"
#include "core/webclocks/page_transfer.h"
#include "platform/now.h"

#include <QCoreApplication>
#include <QPointer>

namespace tiku {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WebClocksService", text);
}

} // namespace

QString PageRefusalText(PageCheck check) {
    switch (check) {
    case PageCheck::NotHtml:
        return tr("HTML file not valid!");
    case PageCheck::NoBeginTag:
        return tr("<!-BEGIN TIKUPAGE-> tag not present or not correct in this HTML file. "
                  "Automated updates of this file not possible until the problem is corrected.");
    case PageCheck::NoEndTag:
        return tr("<!-END TIKUPAGE-> tag not present or not correct in this HTML file. "
                  "Automated updates of this file not possible until the problem is corrected.");
    case PageCheck::TooShort:
    case PageCheck::Ok:
        break;
    }
    return QString();
}

QString PageRefusalTitle(PageCheck check) {
    return check == PageCheck::NotHtml ? tr("TIKU Pagelume") : tr("Missing or Faulty Tag");
}

WebClocksService::WebClocksService(PageFiles& files, PageTransfer* transfer, WebClocksSink& sink,
                                   QObject* parent)
    : WebClocksService(files, transfer, sink, ownTrust_, parent) {}

WebClocksService::WebClocksService(PageFiles& files, PageTransfer* transfer, WebClocksSink& sink,
                                   const ServerTrust& trust, QObject* parent)
    : QObject(parent), files_(files), sink_(sink), trust_(trust), transfer_(transfer) {
    if (transfer_) {
        upload_ = new PageUpload(*transfer_, trust_, this);
        connect(upload_, &PageUpload::logLine, this, &WebClocksService::logLine);
        connect(upload_, &PageUpload::notice, this, &WebClocksService::logNote);
        connect(upload_, &PageUpload::trustQuestion, this, &WebClocksService::trustQuestion);
        connect(upload_, &PageUpload::finished, this, &WebClocksService::onUploadFinished);
        connect(upload_, &PageUpload::faultCounted, this, &WebClocksService::onFaultCounted);
    }
    // Cleared or idle, these clocks write nothing more, not even at exit: the page is free.
    connect(&status_, &WebClockStatusModel::changed, this, [this] {
        if (status_.state() == WebClockStatus::Cleared || status_.state() == WebClockStatus::Idle)
            lock_.Release();
    });
}

// ---- Setup and upload --------------------------------------------------------------------

void WebClocksService::setUploadRoute(const UploadRoute& route) {
    uploadSetup_ = route.setup;
    if (!transfer_) return;
    transfer_->configure(route);
    transfer_->setPassword(password_);
    upload_->useServer(route.setup.server, route.setup.port);
}

void WebClocksService::setAsking(bool asking) {
    if (upload_) upload_->setAsking(asking);
}

void WebClocksService::answerTrust(bool trusted) {
    if (upload_) upload_->answerTrust(trusted);
}

void WebClocksService::setFault(const QString& why) {
    if (why == fault_) return;
    fault_ = why;
    Q_EMIT faultChanged();
}

// The previous page is still whole; the red mark, its reason and the log ask the user to look.
void WebClocksService::failWrite(WriteResult& r) {
    r.outcome = WriteOutcome::Failed;
    sink_.warning(r.why);
    Q_EMIT logLine(LogTime(Now()) + QStringLiteral("  ") + r.why);
    setFault(r.why);
    Q_EMIT writeFailed(r.why);
}

void WebClocksService::setConnection(const InternetConnection& connection) {
    if (transfer_) transfer_->configure({uploadSetup_, connection});
}

void WebClocksService::setPassword(const QString& password) {
    password_ = password;
    if (transfer_) transfer_->setPassword(password);
}

void WebClocksService::setFtpOn(bool on) {
    // A link closed after errors starts counting afresh when the user turns it on.
    if (on && upload_) upload_->faultCount = 0;
    ftpOn_ = on && upload_;
}

void WebClocksService::cancelTransfer() {
    if (transfer_) transfer_->cancel();
}

void WebClocksService::onFaultCounted(int count) {
    if (count < kFtpFaultLimit || !ftpOn_) return;
    const QString closed = FtpClosedLogLine(LogTime(Now()));
    Q_EMIT logLine(closed);
    Q_EMIT logNote(closed);
    ftpOn_ = false;
    transfer_->cancel();
}

void WebClocksService::startUpload(bool clearingWrite) {
    if (!upload_ || !ftpOn_) return;
    // An upload still under way gives way to the emptied page, so that it reaches the server
    // too; otherwise a page written meanwhile goes up with the next write.
    if (clearingWrite) upload_->interrupt();
    upload_->start(page_.pagePath(),
                   RemotePageFolder(uploadSetup_.folder) + page_.fileName.trimmed());
}

void WebClocksService::onUploadFinished(bool onServer) {
    if (onServer)
        setFault(QString());
    else if (!upload_->failure().isEmpty())
        setFault(upload_->failure());
    Q_EMIT uploadFinished(onServer);
    if (clearWaiting_ && !uploading()) {
        clearWaiting_ = false;
        finishClear(clearOutcome_);
    }
}

// ---- Page lock and writes ----------------------------------------------------------------

bool WebClocksService::takePage(QString* why) {
    return lock_.Take(page_.pagePath(), why);
}

WriteResult WebClocksService::write(const WorldClockLabels* labels, const QDate& today) {
    WriteResult r;
    const QString path = page_.pagePath();
    if (!lock_.Take(path, &r.why)) {
        // Another writer has the page (only the exit of clocks that never ran gets here).
        failWrite(r);
        return r;
    }

    RegionInputs in;
    if (labels) {
        WorldClockLabels named = *labels;
        if (named.caption[0].isEmpty()) {
            named.caption[0] = QStringLiteral("WELCOME");
            Q_EMIT firstCaptionDefaulted(named.caption[0]);
        }
        in = WebClockInputs(named, page_, amPm_, today);
    }

    QByteArray file;
    if (const FileResult read = files_.read(path, &file); !read) {
        r.why = read.error;
        failWrite(r);
        return r;
    }
    PageParts parts;
    r.check = SplitPage(file, &parts);
    switch (r.check) {
    case PageCheck::TooShort:
        // Nothing to write into; a page that has gone (moved, deleted, its folder unmounted)
        // is a fault the user must hear of, and it is written again once it is back.
        if (!files_.exists(path)) {
            r.why = tr("The web page %1 is missing").arg(path);
            failWrite(r);
            return r;
        }
        r.why = tr("The web page %1 is too short to hold the clock tags").arg(path);
        return r;
    case PageCheck::NotHtml:
    case PageCheck::NoBeginTag:
    case PageCheck::NoEndTag:
        r.outcome = WriteOutcome::Refused;
        r.why = path + QStringLiteral(": ") + PageRefusalText(r.check);
        if (status_.state() == WebClockStatus::Running) status_.setState(WebClockStatus::Stopped);
        Q_EMIT pageRefused(r.check);
        return r;
    case PageCheck::Ok:
        break;
    }
    WriteReport how;
    const QByteArray page = ComposePage(parts, labels ? ClockRegion(in) : ClearedRegion());
    if (const FileResult written = files_.write(path, page, &how); !written) {
        r.why = written.error;
        failWrite(r);
        return r;
    }
    if (const QString line = WriteWayLogLine(path, how); !line.isEmpty())
        qInfo("%s", qPrintable(line));
    r.outcome = WriteOutcome::Written;
    startUpload(!labels);
    r.uploading = uploading();
    // Written, and nothing going up that may still fail: all is well again.
    if (!(ftpOn_ && r.uploading)) setFault(QString());
    return r;
}

bool WebClocksService::run(const WorldClockLabels& labels, const QDate& today, QString* why,
                           WriteResult* result) {
    if (!takePage(why)) return false;
    // A normal write must never take the clearing form, however Run was turned on; a clear
    // still waiting for its upload is over.
    clearing_ = false;
    clearWaiting_ = false;
    status_.setState(WebClockStatus::Running);
    const WriteResult r = writeMinute(labels, today);
    if (result) *result = r;
    return true;
}

void WebClocksService::stop() {
    status_.setState(WebClockStatus::Stopped);
}

WriteResult WebClocksService::writeMinute(const WorldClockLabels& labels, const QDate& today) {
    if (status_.state() != WebClockStatus::Running) return {};
    return clearing_ ? write(nullptr, today) : write(&labels, today);
}

WriteResult WebClocksService::writeNow(const WorldClockLabels& labels, const QDate& today) {
    return write(&labels, today);
}

WriteResult WebClocksService::clearNow() {
    return write(nullptr, QDate());
}

void WebClocksService::clear() {
    status_.setState(WebClockStatus::Running);
    clearing_ = true;
    const WriteResult r = write(nullptr, QDate());
    if (r.outcome == WriteOutcome::Failed) {
        // The clocks are still on the page: say so, and leave Clear for another try. The
        // uploads stay on too, so that the emptied page reaches the server once a clear works.
        status_.setState(WebClockStatus::Stopped);
        Q_EMIT clearFailed();
        return;
    }
    if (r.uploading) {
        // CLEARED once the emptied page is on the server (or the upload has failed).
        clearWaiting_ = true;
        clearOutcome_ = r.outcome;
        return;
    }
    finishClear(r.outcome);
}

void WebClocksService::finishClear(WriteOutcome outcome) {
    if (outcome != WriteOutcome::Refused) status_.setState(WebClockStatus::Cleared);
    if (ftpOn_) {
        cancelTransfer();
        const QString stopped = LogTime(Now()) + QStringLiteral(" FTP TRANSFERS STOPPED");
        Q_EMIT logLine(stopped);
        Q_EMIT logNote(stopped);
        ftpOn_ = false;
        clearing_ = false;
        cancelTransfer();
    }
}

bool WebClocksService::clearAtExit() {
    const WebClockStatus s = status_.state();
    if (s == WebClockStatus::Cleared || s == WebClockStatus::Idle) return false;
    clearing_ = true;
    status_.setState(WebClockStatus::Running);
    write(nullptr, QDate());
    return true;
}

void WebClocksService::afterUpload(QObject* context, std::function<void()> then) {
    if (!uploading()) {
        then();
        return;
    }
    auto* once = new QObject(context);
    connect(this, &WebClocksService::uploadFinished, once, [once, then = std::move(then)](bool) {
        delete once;
        then();
    });
}

} // namespace tiku
