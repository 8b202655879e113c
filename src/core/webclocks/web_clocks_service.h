// The web page clocks: one page's writer and upload. Run, stop and clear, a write for each
// minute from the clock readings its caller hands over, the page lock, the exit's clear, and the
// status everyone reads. The control panel and the headless writer both drive it.
#pragma once
#include "core/settings/page_setup.h"
#include "core/webclocks/page_upload.h"
#include "core/webclocks/page_writer.h"
#include "core/webclocks/region_inputs.h"
#include "core/webclocks/server_trust.h"
#include "core/webclocks/web_clock_status.h"
#include "platform/page_lock.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

namespace tiku {

class PageFiles;
class PageTransfer;
class WebClocksSink;

// How one write ended.
enum class WriteOutcome {
    Written, // the page holds the new region
    Skipped, // nothing to write: not running, or a page too short to hold the tags
    Refused, // not an HTML page, or a tag is missing: the clocks stop
    Failed,  // the page could not be read or written, or is missing: the previous one stays
};
struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Skipped;
    PageCheck check = PageCheck::TooShort; // why a page was refused
    QString why;                           // for a log; empty when written
    bool uploading = false;                // an upload of this write is under way
};

// The message a refused page gets, and its title; the panel shows it in a box.
QString PageRefusalText(PageCheck check);
QString PageRefusalTitle(PageCheck check);

class WebClocksService : public QObject {
    Q_OBJECT
public:
    // transfer may be null: a program without uploads. trust: the account's known_hosts and
    // known_certificates (the configuration folder's by default).
    WebClocksService(PageFiles& files, PageTransfer* transfer, WebClocksSink& sink,
                     QObject* parent = nullptr);
    WebClocksService(PageFiles& files, PageTransfer* transfer, WebClocksSink& sink,
                     const ServerTrust& trust, QObject* parent = nullptr);

    // ---- Setup, from the caller's settings -------------------------------------------------
    void setPageSetup(const PageSetup& setup) { page_ = setup; }
    const PageSetup& pageSetup() const { return page_; }
    void setUploadRoute(const UploadRoute& route);
    // A connection chosen meanwhile (Preferences): the next upload goes that way.
    void setConnection(const InternetConnection& connection);
    // Held in memory only.
    void setPassword(const QString& password);
    QString password() const { return password_; }
    // The am/pm and weekday row of the table.
    void setAmPm(bool on) { amPm_ = on; }

    // ---- Status ----------------------------------------------------------------------------
    WebClockStatusModel& status() { return status_; }
    const WebClockStatusModel& status() const { return status_; }
    // Why the last write or upload failed, until one succeeds (the red mark and its tool tip);
    // empty while all is well.
    QString fault() const { return fault_; }
    // True while a write empties the region instead (Clear, the exit).
    bool clearing() const { return clearing_; }
    // The next write while RUNNING fills the region again (a press on Run).
    void endClearing() { clearing_ = false; }

    // ---- Upload ----------------------------------------------------------------------------
    bool canUpload() const { return upload_ != nullptr; }
    // Uploads after each write while on. Switching on starts the error count afresh.
    bool ftpOn() const { return ftpOn_; }
    void setFtpOn(bool on);
    bool uploading() const { return upload_ && upload_->busy(); }
    // Calls `then` at once, or once the upload under way has ended (not after `context` is gone).
    void afterUpload(QObject* context, std::function<void()> then);
    // Someone answers trustQuestion(); without, an untrusted server is refused with a line.
    void setAsking(bool asking);
    // The answer to trustQuestion(): yes stores the key or certificate and the upload goes on.
    void answerTrust(bool trusted);
    // Stops a transfer under way.
    void cancelTransfer();
    PageUpload* upload() const { return upload_; }

    // ---- Page lock ---------------------------------------------------------------------------
    // Takes the page for this writer; false (with the reason) when another writer has it.
    bool takePage(QString* why);

    // ---- Writes ------------------------------------------------------------------------------
    // Run: the page taken, the status RUNNING and the first write at once. False (nothing
    // changed) when another writer has the page.
    bool run(const WorldClockLabels& labels, const QDate& today, QString* why,
             WriteResult* result = nullptr);
    // Run turned off: STOPPED.
    void stop();
    // The clocks of a new minute, written while RUNNING (emptied while clearing).
    WriteResult writeMinute(const WorldClockLabels& labels, const QDate& today);
    // One write now, whatever the status (the headless writer's runs).
    WriteResult writeNow(const WorldClockLabels& labels, const QDate& today);
    // The region emptied, whatever the status.
    WriteResult clearNow();
    // Clear Web Clocks: RUNNING for the clearing write and its upload, then CLEARED and FTP off.
    void clear();
    // The exit: the region emptied unless the clocks are idle or cleared already. True when a
    // clearing write was made.
    bool clearAtExit();

Q_SIGNALS:
    // A page was refused: the status is STOPPED if it was RUNNING.
    void pageRefused(PageCheck check);
    // A write failed or the page is missing.
    void writeFailed(const QString& why);
    // fault() changed.
    void faultChanged();
    // A line for the FTP log.
    void logLine(const QString& line);
    // The upload's lines that a quiet log keeps: its errors and its one-time notes.
    void logNote(const QString& line);
    // An upload met a server it does not trust yet: someone decides (answerTrust()).
    void trustQuestion(const tiku::TrustQuestion& question);
    // The first clock's empty caption was written as "WELCOME".
    void firstCaptionDefaulted(const QString& caption);
    // An upload ended.
    void uploadFinished(bool onServer);
    // Clear left the clocks on the page (the write failed): STOPPED, Clear still offered.
    void clearFailed();

private:
    WriteResult write(const WorldClockLabels* labels, const QDate& today);
    void startUpload(bool clearingWrite);
    void finishClear(WriteOutcome outcome);
    void onUploadFinished(bool onServer);
    void onFaultCounted(int count);
    void setFault(const QString& why);
    void failWrite(WriteResult& r);

    PageFiles& files_;
    WebClocksSink& sink_;
    ServerTrust ownTrust_;
    const ServerTrust& trust_;
    QString fault_;
    PageUpload* upload_ = nullptr;
    PageTransfer* transfer_ = nullptr;
    PageSetup page_;
    UploadSetup uploadSetup_;
    QString password_;
    bool amPm_ = true;
    WebClockStatusModel status_;
    bool clearing_ = false;
    bool ftpOn_ = false;
    // Clear waits for its upload before it says CLEARED.
    bool clearWaiting_ = false;
    WriteOutcome clearOutcome_ = WriteOutcome::Skipped;
    // Held from Run until the region is cleared or the clocks are left idle, so that no other
    // writer fights over the page meanwhile.
    PageLock lock_;
};

} // namespace tiku
