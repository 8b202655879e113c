// `tikupage --web-clocks`: the web page clocks without a desktop. It reads the strip's settings
// file, writes the page's clock region at the start of every minute exactly as the strip's Run
// does (and uploads it when asked to), and empties the region when it is told to stop.
#pragma once
#include "core/settings/settings.h"
#include "core/webclocks/page_files.h"
#include "core/webclocks/server_trust.h"
#include "platform/page_lock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tiku {

class PageTransfer;
class WallMinuteTimer;
class WebClocksService;

// The transfer for the FTP upload after each write. The program that can upload gives the writer
// a maker for it; the lean helper carries no transfer library and has none.
using PageTransferMaker = std::function<PageTransfer*(QObject* owner)>;

struct WebClocksOptions {
    bool once = false;  // one write (or clear), then exit
    bool clear = false; // with once: empty the region
    bool ftp = false;   // upload the page after each write
    bool help = false;
    QString config;                        // another settings file
    QString passwordFile;                  // the FTP password; must be its owner's alone
    QList<QByteArray> trustedCertificates; // --trust-cert: SHA-256 digests
    QString caFile;                        // --ca-file: the server's authority
};

// The exit statuses: a configuration that cannot work (options, settings, password file) is
// 2, so that a service manager stops instead of starting it again and again; anything that
// may mend itself (a page gone for the moment, another writer, failed writes) is 1.
constexpr int kExitFailed = 1;
constexpr int kExitConfiguration = 2;

// The options after the program name (--web-clocks itself included). False, with a one-line
// reason, for an unknown option, a missing value or a fingerprint that is none.
bool ParseWebClocksOptions(const QStringList& args, WebClocksOptions* options, QString* why);
QString WebClocksUsage();

// The FTP password, never from the settings file or the command line: from passwordFile, which
// no one but its owner may read or write, else from the service manager's credential
// $CREDENTIALS_DIRECTORY/ftp-password. No source gives an empty password. False with the
// reason when the file cannot be used.
bool ReadFtpPassword(const QString& passwordFile, QString* password, QString* why);

// A line for standard error: the local time with its offset from UTC, then the text; as it
// is under systemd, whose journal stamps each line itself.
QString StampedLine(const QString& text);
// Whether standard error goes to systemd's journal ($JOURNAL_STREAM names it).
bool StandardErrorIsJournal();
// A line of the FTP log without the time in front ("10:20:00  FTP ERROR ..."): the headless
// writer's lines are stamped once.
QString WithoutLogTime(const QString& line);

// A QObject without signals of its own (see WallMinuteTimer): it owns the timer and the web
// clocks service that writes and uploads the page.
class WebClocksRunner : public QObject {
public:
    explicit WebClocksRunner(PageTransferMaker makeTransfer = {}, QObject* parent = nullptr);
    ~WebClocksRunner() override;

    // Where log lines go; standard error with a time stamp unless replaced. A steady run logs
    // a line for each failure and each recovery, and a summary each hour.
    std::function<void(const QString&)> log;

    // Reads the settings (settingsFile, where summer-time changes are saved too, with the
    // zone-following state beside it, written only once the file proved usable), checks that
    // a page and, with FTP, a server are set, reads the password and takes the page's lock.
    // False with a one-line reason and PrepareStatus() to exit with.
    bool Prepare(const WebClocksOptions& options, const QString& settingsFile, QString* why);
    int PrepareStatus() const { return prepareStatus_; }

    // The write the strip's Run makes at once: the clocks as they are now. True when written.
    // With FTP on, the upload of the page starts (Uploading(), then UploadedLast()).
    bool WriteNow(QString* why);
    // The emptied region, as at the strip's exit.
    bool ClearNow(QString* why);
    bool Uploading() const;
    // Whether the last upload that ended put the page on the server.
    bool UploadedLast() const { return uploadedLast_; }
    // Calls then once no upload is under way (at once when none is).
    void WhenUploaded(std::function<void()> then);

    // Runs until stopped: writes once now, then at the start of every minute. Returns false
    // (with the reason) when the first write fails; afterwards Finished() tells the end.
    bool Start(QString* why);
    // The start of a minute: the region as the strip writes it in the first pass of a minute.
    void MinuteStep();
    // The exit path: the region emptied (and uploaded), then the event loop ends.
    void Stop();

    // Page writes that failed since the start (a missing page, a write refused by the disk).
    int FailedWrites() const { return failedWrites_; }
    // The settings the writer read (and follows the zones in).
    const Settings& settings() const { return settings_; }
    // The status to exit with once the event loop has ended.
    int ExitStatus() const { return exitStatus_; }
    bool Stopping() const { return stopping_; }
    // The writer has ended (the event loop is told to end).
    bool Finished() const { return finished_; }
    QString PagePath() const { return page_; }

private:
    void finish(int status);
    void noteWrite(bool written);
    void noteUpload(bool onServer);
    void summarizeHour(const QDateTime& now);

    Settings settings_; // the writer's own, read from the settings file it is given
    ServerTrust trust_; // the account's, and what the command line adds
    QString page_;
    PageTransferMaker makeTransfer_;
    DiskPageFiles files_;
    SilentSink sink_; // the writer logs the results itself
    std::unique_ptr<WebClocksService> service_;
    bool uploadedLast_ = false;
    WallMinuteTimer* minutes_ = nullptr;
    QString lastMinute_; // "hh:mm" of the last minute written, as the strip's local time label
    int failedWrites_ = 0;
    int prepareStatus_ = 0;
    int exitStatus_ = 0;
    // The quiet log: whether the last write and upload failed, and the hour's counts.
    bool lastWriteFailed_ = false;
    int lastUpload_ = -1; // -1 none yet, 0 failed, 1 on the server
    QDateTime periodStart_;
    int hourWrites_ = 0, hourWriteFailures_ = 0, hourUploads_ = 0, hourUploadFailures_ = 0;
    bool stopping_ = false;
    bool finished_ = false;
};

// The whole program for `tikupage --web-clocks ...`: makes its own core application (no
// display, no window system), returns the exit status. Without an upload maker --ftp is
// refused.
int RunWebClocks(int argc, char* argv[], const PageTransferMaker& makeTransfer);

} // namespace tiku
