#include "core/webclocks/web_clocks_runner.h"
#include "core/clocks/clock_service.h"
#include "core/clocks/zone_follow.h"
#include "core/settings/settings_records.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/page_transfer.h"
#include "core/webclocks/region_inputs.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/dirs.h"
#include "platform/now.h"
#include "platform/termination.h"
#include "platform/wall_minute.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tiku {
namespace {

QString wtr(const char* text, int n = -1) {
    return QCoreApplication::translate("WebClocks", text, nullptr, n);
}

constexpr int kMaxPasswordFile = 4096;

void toStandardError(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// The local time label the strip compares to find a new minute.
QString minuteLabel(const QDateTime& t) {
    return t.toString(QStringLiteral("hh:mm"));
}

// The settings file the strip of this program name reads; the lean helper that runs the
// headless writer is named after the program with "-web-clocks" added.
QString defaultSettingsFile(const char* argv0) {
    QString base = argv0 ? QFileInfo(QString::fromLocal8Bit(argv0)).completeBaseName() : QString();
    if (base.endsWith(QLatin1String("-web-clocks"))) base.chop(int(qstrlen("-web-clocks")));
    if (base.isEmpty()) base = QStringLiteral("tikupage");
    return ConfigDirPath() + base + QStringLiteral(".cfg");
}

} // namespace

// ---- Options and password ------------------------------------------------------------------

bool ParseWebClocksOptions(const QStringList& args, WebClocksOptions* options, QString* why) {
    *options = {};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](const QString& name, QString* out) {
            if (a.startsWith(name + QLatin1Char('='))) {
                *out = a.mid(name.size() + 1);
            } else if (i + 1 < args.size()) {
                *out = args[++i];
            } else {
                out->clear();
            }
            if (out->isEmpty())
                *why = name == QLatin1String("--trust-cert")
                           ? wtr("%1 needs a fingerprint").arg(name)
                           : wtr("%1 needs a file name").arg(name);
            return !out->isEmpty();
        };
        const QString name = a.section(QLatin1Char('='), 0, 0);
        if (a == QLatin1String("--web-clocks")) {
        } else if (a == QLatin1String("--once")) {
            options->once = true;
        } else if (a == QLatin1String("--clear")) {
            options->clear = true;
        } else if (a == QLatin1String("--ftp")) {
            options->ftp = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            options->help = true;
        } else if (name == QLatin1String("--config")) {
            if (!value(name, &options->config)) return false;
        } else if (name == QLatin1String("--password-file")) {
            if (!value(name, &options->passwordFile)) return false;
        } else if (name == QLatin1String("--ca-file")) {
            if (!value(name, &options->caFile)) return false;
        } else if (name == QLatin1String("--trust-cert")) {
            QString given;
            if (!value(name, &given)) return false;
            const std::optional<QByteArray> digest = ParseCertificateFingerprint(given);
            if (!digest) {
                *why = wtr("--trust-cert \"%1\" is no SHA-256 fingerprint (SHA256:AB:CD:... as "
                           "openssl x509 -fingerprint -sha256 shows it)")
                           .arg(given);
                return false;
            }
            options->trustedCertificates << *digest;
        } else if (a.startsWith(QLatin1Char('-'))) {
            *why = wtr("unknown option \"%1\" (see --help)").arg(a);
            return false;
        } else {
            *why = wtr("unexpected argument \"%1\" (see --help)").arg(a);
            return false;
        }
    }
    if (options->clear && !options->once) {
        *why = wtr("--clear works only with --once");
        return false;
    }
    return true;
}

QString WebClocksUsage() {
    return wtr(
        "Usage: tikupage --web-clocks [--once [--clear]] [--config FILE] [--ftp]\n"
        "                             [--password-file FILE] [--trust-cert SHA256:...]\n"
        "                             [--ca-file FILE]\n"
        "Writes the web page clocks of the settings file into the page at the start of every\n"
        "minute, without a window. SIGTERM or SIGINT empties the clock region and ends it.\n"
        "  --once                write the clocks one time and exit (status 0 when written)\n"
        "  --clear               with --once: empty the clock region instead\n"
        "  --config FILE         another settings file than the clock strip's own\n"
        "  --ftp                 upload the page after each write (FTP settings of the file)\n"
        "  --password-file FILE  the FTP password, on the first line; only the file's owner\n"
        "                        may read it. Without it, $CREDENTIALS_DIRECTORY/ftp-password\n"
        "                        (systemd's LoadCredential=ftp-password:...) is read.\n"
        "  --trust-cert SHA256:...  trust the FTPS server's certificate of this fingerprint,\n"
        "                        whoever signed it (also: a line in known_certificates)\n"
        "  --ca-file FILE        trust the authorities in FILE for the FTPS server too\n"
        "The page must hold the tags <!-BEGIN TIKUPAGE-> and <!-END TIKUPAGE->; one shorter\n"
        "than 30 bytes is left alone. Status 2: the options, settings or password file cannot\n"
        "work; 1: the page cannot be written or another writer has it.\n");
}

bool ReadFtpPassword(const QString& passwordFile, QString* password, QString* why) {
    password->clear();
    QString path = passwordFile;
    const bool named = !path.isEmpty();
    if (!named) {
        // The service manager's credentials folder is private to the service already.
        const QString folder = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
        if (folder.isEmpty()) return true;
        path = folder + QStringLiteral("/ftp-password");
        if (!QFileInfo::exists(path)) return true;
    }
    // Checked on the opened file itself, so it cannot be swapped between check and read.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *why = wtr("The password file %1 cannot be read: %2")
                   .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    QString refusal;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refusal = wtr("The password file %1 is not a regular file").arg(path);
    } else if (named && (st.st_mode & (S_IRWXG | S_IRWXO))) {
        refusal = wtr("The password file %1 is open to other users (mode %2): it is refused; "
                      "allow its owner only, with chmod 600")
                      .arg(path)
                      .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    }
    QByteArray bytes;
    if (refusal.isEmpty()) {
        bytes.resize(kMaxPasswordFile);
        const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
        if (n < 0)
            refusal = wtr("The password file %1 cannot be read: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        bytes.resize(qMax<ssize_t>(n, 0));
    }
    ::close(fd);
    if (!refusal.isEmpty()) {
        *why = refusal;
        return false;
    }
    // The first line, without its line break.
    if (const qsizetype end = bytes.indexOf('\n'); end >= 0) bytes.truncate(end);
    if (bytes.endsWith('\r')) bytes.chop(1);
    *password = QString::fromUtf8(bytes);
    bytes.fill('\0');
    return true;
}

bool StandardErrorIsJournal() {
    // "device:inode" of the stream systemd connected; a redirected stderr is not it.
    const QByteArray stream = qgetenv("JOURNAL_STREAM");
    const qsizetype colon = stream.indexOf(':');
    struct stat st {};
    if (colon <= 0 || ::fstat(STDERR_FILENO, &st) != 0) return false;
    bool devOk = false, inoOk = false;
    const qulonglong dev = stream.left(colon).toULongLong(&devOk);
    const qulonglong ino = stream.mid(colon + 1).toULongLong(&inoOk);
    return devOk && inoOk && dev == qulonglong(st.st_dev) && ino == qulonglong(st.st_ino);
}

QString WithoutLogTime(const QString& line) {
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\s+"));
    return QString(line).remove(time);
}

QString StampedLine(const QString& text) {
    if (StandardErrorIsJournal()) return text;
    const QDateTime now = Now();
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate) + QLatin1Char(' ') + text;
}

// ---- The writer ----------------------------------------------------------------------------

WebClocksRunner::WebClocksRunner(PageTransferMaker makeTransfer, QObject* parent)
    : QObject(parent), makeTransfer_(std::move(makeTransfer)) {
    log = [](const QString& line) { toStandardError(StampedLine(line)); };
}

WebClocksRunner::~WebClocksRunner() {
    service_.reset(); // before the settings and files it uses
}

bool WebClocksRunner::Prepare(const WebClocksOptions& options, const QString& settingsFile,
                              QString* why) {
    // Whatever stops here is the configuration's: a restart would not mend it.
    prepareStatus_ = kExitConfiguration;
    QFile settings(settingsFile);
    if (!settings.open(QIODevice::ReadOnly)) {
        *why = wtr("The settings file %1 cannot be read: %2")
                   .arg(settingsFile, settings.errorString());
        return false;
    }
    settings_.decode(settings.read(kSettingsFileSize)); // every value the file keeps
    settings.close();

    // The rule the strip's Run applies to the page it is given.
    const PageSetup& pageSetup = settings_.page();
    if (!LooksLikePagePath(PagePathText(pageSetup.folder, pageSetup.fileName))) {
        *why = wtr("No web page is set in %1: choose one with Files in the control panel of the "
                   "clock strip")
                   .arg(settingsFile);
        return false;
    }
    page_ = pageSetup.pagePath();

    QString password;
    if (!ReadFtpPassword(options.passwordFile, &password, why)) return false;
    PageTransfer* transfer = nullptr;
    if (options.ftp) {
        if (!IsPlausibleFtpServer(settings_.upload().server)) {
            *why = wtr("No FTP server is set in %1").arg(settingsFile);
            return false;
        }
        if (!makeTransfer_) {
            *why = wtr("This program cannot upload; tikupage --web-clocks --ftp can");
            return false;
        }
        transfer = makeTransfer_(this);
    }
    for (const QByteArray& digest : options.trustedCertificates)
        trust_.addPinnedCertificate(digest);
    if (!options.caFile.isEmpty()) trust_.setCaFile(options.caFile);

    // A usable file: zones follow summer time as in the strip, a change saved into this same
    // file and the follow state kept beside it. The file was there, so this is no first start.
    settings_.setFilePath(settingsFile);
    StartZoneFollowing(settings_, false);

    service_ = std::make_unique<WebClocksService>(files_, transfer, sink_, trust_);
    service_->setPageSetup(settings_.page());
    // Nobody is here to ask about a server not trusted yet: it is refused with a line naming
    // what to add where. Of the upload's lines only errors and notes are kept.
    connect(service_.get(), &WebClocksService::logNote, this, [this](const QString& line) {
        if (log && !line.isEmpty()) log(WithoutLogTime(line));
    });
    // The clock window and later saves (summer time) see the caption the page shows.
    connect(service_.get(), &WebClocksService::firstCaptionDefaulted, this,
            [this](const QString& caption) {
                settings_.updateWorldClock(0, [&](WorldClock& c) { c.caption = caption; });
            });
    connect(service_.get(), &WebClocksService::uploadFinished, this, [this](bool onServer) {
        uploadedLast_ = onServer;
        noteUpload(onServer);
    });
    if (transfer) {
        service_->setUploadRoute(settings_.uploadRoute());
        service_->setPassword(password);
        service_->setFtpOn(true);
    }
    periodStart_ = Now();
    prepareStatus_ = kExitFailed; // another writer may let go of the page
    if (!service_->takePage(why)) return false;
    prepareStatus_ = 0;
    return true;
}

// ---- The quiet log ---------------------------------------------------------------------------

void WebClocksRunner::noteWrite(bool written) {
    ++hourWrites_;
    if (!written) ++hourWriteFailures_;
    if (written && lastWriteFailed_) log(wtr("The web page %1 is written again").arg(page_));
    lastWriteFailed_ = !written;
}

void WebClocksRunner::noteUpload(bool onServer) {
    ++hourUploads_;
    if (!onServer) ++hourUploadFailures_;
    // The first upload, and the first after a failure; the failures told their own lines.
    if (onServer && lastUpload_ != 1) log(WithoutLogTime(FtpUpdatedLogLine(LogTime(Now()))));
    lastUpload_ = onServer ? 1 : 0;
}

void WebClocksRunner::summarizeHour(const QDateTime& now) {
    if (hourWrites_ == 0 && hourUploads_ == 0) return;
    QString line = wtr("Since %1: %n page write(s)", hourWrites_)
                       .arg(periodStart_.toString(QStringLiteral("HH:mm")));
    if (hourWriteFailures_ > 0) line += wtr(", %n failed", hourWriteFailures_);
    if (hourUploads_ > 0) {
        line += wtr(", %n upload(s)", hourUploads_);
        if (hourUploadFailures_ > 0) line += wtr(", %n failed", hourUploadFailures_);
    }
    log(line);
    periodStart_ = now;
    hourWrites_ = hourWriteFailures_ = hourUploads_ = hourUploadFailures_ = 0;
}

bool WebClocksRunner::Uploading() const {
    return service_ && service_->uploading();
}

void WebClocksRunner::WhenUploaded(std::function<void()> then) {
    if (!Uploading()) {
        then();
        return;
    }
    auto* once = new QObject(this);
    connect(service_.get(), &WebClocksService::uploadFinished, once,
            [once, then = std::move(then)](bool) {
                delete once;
                then();
            });
}

bool WebClocksRunner::WriteNow(QString* why) {
    // The zones as they are now: summer time may have come while the writer was not running.
    FollowZonesAndSave(settings_);
    const QDateTime now = Now();
    // Whenever in the minute it runs, the page shows that minute, as the minute's own write
    // does.
    const WriteResult r = service_->writeNow(PageLabelsAt(now, settings_), now.date());
    *why = r.why;
    const bool written = r.outcome == WriteOutcome::Written;
    noteWrite(written);
    return written;
}

bool WebClocksRunner::ClearNow(QString* why) {
    const WriteResult r = service_->clearNow();
    *why = r.why;
    return r.outcome == WriteOutcome::Written;
}

bool WebClocksRunner::Start(QString* why) {
    minutes_ = new WallMinuteTimer([this] { MinuteStep(); }, this);
    if (!minutes_->ok()) {
        *why = wtr("The system offers no wall-clock timer: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    lastMinute_ = minuteLabel(Now());
    // The clocks run from here: each minute writes while the status is RUNNING.
    service_->status().setState(WebClockStatus::Running);
    if (!WriteNow(why)) return false;
    log(wtr("Writing the web page clocks into %1 at the start of every minute").arg(page_));
    return true;
}

void WebClocksRunner::MinuteStep() {
    if (stopping_) return;
    const QDateTime now = Now();
    const QString minute = minuteLabel(now);
    if (minute == lastMinute_) return; // the clock was set within the minute
    lastMinute_ = minute;

    // The hour's summary, at its turn.
    if (now.time().minute() == 0) summarizeHour(now);

    // Summer time comes and goes at the start of a minute: the zones are brought up to date
    // (and saved when they changed) before the clocks are worked out from them.
    FollowZonesAndSave(settings_);

    const WriteResult r = service_->writeMinute(PageLabelsAt(now, settings_), now.date());
    switch (r.outcome) {
    case WriteOutcome::Written:
        noteWrite(true);
        return;
    case WriteOutcome::Skipped: // a page cut short for the moment is left alone, as the strip does
        return;
    case WriteOutcome::Failed:
        // The strip's red mark: the previous page is still whole, the next minute tries again.
        ++failedWrites_;
        if (!lastWriteFailed_) log(r.why); // once until it mends
        noteWrite(false);
        return;
    case WriteOutcome::Refused:
        // The strip stops its Run here; without the tags there is nothing to empty either.
        log(r.why);
        stopping_ = true;
        finish(1);
        return;
    }
}

void WebClocksRunner::Stop() {
    if (stopping_) return;
    stopping_ = true;
    delete minutes_;
    minutes_ = nullptr;
    QString why;
    int status = 0;
    if (ClearNow(&why)) {
        log(wtr("Web page clocks cleared from %1").arg(page_));
    } else {
        log(why);
        status = 1;
    }
    if (failedWrites_ > 0) {
        log(wtr("%n page write(s) failed since the start", failedWrites_));
        status = 1;
    }
    // The emptied page still going up to the server is let finish (its time-out bounds it).
    WhenUploaded([this, status] {
        service_->status().setState(WebClockStatus::Idle); // the page is free
        finish(status);
    });
}

void WebClocksRunner::finish(int status) {
    finished_ = true;
    exitStatus_ = qMax(exitStatus_, status);
    QCoreApplication::quit();
}

// ---- The program ---------------------------------------------------------------------------

int RunWebClocks(int argc, char* argv[], const PageTransferMaker& makeTransfer) {
    // A log reader that went away must not end the writer before it has emptied the region.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tikupage"));

    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    WebClocksOptions options;
    QString why;
    if (!ParseWebClocksOptions(args, &options, &why)) {
        toStandardError(QStringLiteral("tikupage --web-clocks: ") + why);
        return kExitConfiguration;
    }
    if (options.help) {
        std::fputs(WebClocksUsage().toUtf8().constData(), stdout);
        return 0;
    }

    // The program's own log lines (which way the page is written, a save that failed) go out
    // stamped like the writer's; a one-off run (as from cron) keeps quiet unless something
    // is wrong.
    static bool quietInfo = false;
    quietInfo = options.once;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (quietInfo && (type == QtInfoMsg || type == QtDebugMsg)) return;
        toStandardError(StampedLine(text));
    });

    WebClocksRunner runner(makeTransfer);
    const QString settings = options.config.isEmpty()
                                 ? defaultSettingsFile(argc > 0 ? argv[0] : nullptr)
                                 : options.config;
    if (!runner.Prepare(options, settings, &why)) {
        runner.log(why);
        return runner.PrepareStatus();
    }

    if (options.once) {
        const bool written = options.clear ? runner.ClearNow(&why) : runner.WriteNow(&why);
        if (!written) runner.log(why);
        // The upload reports its end through the event loop.
        if (runner.Uploading()) {
            runner.WhenUploaded([] { QCoreApplication::quit(); });
            QCoreApplication::exec();
        }
        return written && (!options.ftp || runner.UploadedLast()) ? 0 : 1;
    }

    // Set up before the first write: a stop that comes during it still empties the region.
    OnTermination([&runner] { runner.Stop(); });
    if (!runner.Start(&why)) {
        runner.log(why);
        return 1;
    }
    if (!runner.Finished()) QCoreApplication::exec();
    return runner.ExitStatus();
}

} // namespace tiku
