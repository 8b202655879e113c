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

// The clocks at the local time `at`, in the zones of `settings`.
ClockReadings clocksAt(const Settings& settings, const QDateTime& at) {
    return ReadClocks(at, settings.localZone(), settings.worldClocks());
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
            if (out->isEmpty()) *why = wtr("%1 needs a file name").arg(name);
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
        "                             [--password-file FILE]\n"
        "Writes the web page clocks of the settings file into the page at the start of every\n"
        "minute, without a window. SIGTERM or SIGINT empties the clock region and ends it.\n"
        "  --once                write the clocks one time and exit (status 0 when written)\n"
        "  --clear               with --once: empty the clock region instead\n"
        "  --config FILE         another settings file than the clock strip's own\n"
        "  --ftp                 upload the page after each write (FTP settings of the file)\n"
        "  --password-file FILE  the FTP password, on the first line; only the file's owner\n"
        "                        may read it. Without it, $CREDENTIALS_DIRECTORY/ftp-password\n"
        "                        (systemd's LoadCredential=ftp-password:...) is read.\n");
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

QString StampedLine(const QString& text) {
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
    QFile settings(settingsFile);
    if (!settings.open(QIODevice::ReadOnly)) {
        *why = wtr("The settings file %1 cannot be read: %2")
                   .arg(settingsFile, settings.errorString());
        return false;
    }
    settings_.decode(settings.read(kSettingsFileSize)); // every value the file keeps
    settings.close();
    // Zones follow summer time as in the strip: a change is saved into this same file, and the
    // follow state is the one beside it. The file was there, so this is no first start.
    settings_.setFilePath(settingsFile);
    StartZoneFollowing(settings_, false);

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
    service_ = std::make_unique<WebClocksService>(files_, transfer, sink_);
    service_->setPageSetup(settings_.page());
    // A new SSH host key is refused (nobody is here to ask), with a line naming its
    // fingerprint, and the administrator adds the key to known_hosts.
    connect(service_.get(), &WebClocksService::logLine, this, [this](const QString& line) {
        if (log && !line.isEmpty()) log(line);
    });
    // The clock window and later saves (summer time) see the caption the page shows.
    connect(service_.get(), &WebClocksService::firstCaptionDefaulted, this,
            [this](const QString& caption) {
                settings_.updateWorldClock(0, [&](WorldClock& c) { c.caption = caption; });
            });
    connect(service_.get(), &WebClocksService::uploadFinished, this,
            [this](bool onServer) { uploadedLast_ = onServer; });
    if (transfer) {
        service_->setUploadRoute(settings_.uploadRoute());
        service_->setPassword(password);
        service_->setFtpOn(true);
    }
    return service_->takePage(why);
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
    // Run writes at once, from the clocks of the minute it is pressed in.
    const WriteResult r =
        service_->writeNow(PageClockLabels(clocksAt(settings_, now), settings_), now.date());
    *why = r.why;
    return r.outcome == WriteOutcome::Written;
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

    // Summer time comes and goes at the start of a minute: the zones are brought up to date
    // (and saved when they changed) before the clocks are worked out from them.
    FollowZonesAndSave(settings_);

    // The strip writes in the first pass of a new minute, from the clocks of the minute before
    // (the image names count on that).
    const WriteResult r = service_->writeMinute(
        PageClockLabels(clocksAt(settings_, now.addSecs(-60)), settings_), now.date());
    switch (r.outcome) {
    case WriteOutcome::Written:
    case WriteOutcome::Skipped: // a page cut short for the moment is left alone, as the strip does
        return;
    case WriteOutcome::Failed:
        // The strip's red mark: the previous page is still whole, the next minute tries again.
        ++failedWrites_;
        log(r.why);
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
        return 2;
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
        return 1;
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
