#include "platform/system_zone_watch.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <sys/inotify.h>
#include <unistd.h>

namespace tiku {
namespace {

constexpr char kZoneLink[] = "/etc/localtime";
constexpr char kZoneDir[] = "/usr/share/zoneinfo";

// The link and the zone file themselves are watched, not their folders, so that the other files
// of /etc changing do not wake the program. A new zone is put in place by replacing the link, and
// new rules by renaming a new file over the old one: the old one loses its name (its link count
// changes) and goes; a file written in place is closed after writing.
constexpr uint32_t kSelfEvents =
    IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;
// While an entry is missing (removed, and not yet made again), its folder is watched for it.
constexpr uint32_t kArrivalEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

} // namespace

SystemZoneWatch::SystemZoneWatch(QObject* parent)
    : SystemZoneWatch(
          qgetenv("TZ"), kZoneLink,
          qEnvironmentVariableIsEmpty("TZDIR") ? QByteArray(kZoneDir) : qgetenv("TZDIR"), parent) {}

SystemZoneWatch::SystemZoneWatch(const QByteArray& tz, const QByteArray& zoneLink,
                                 const QByteArray& zoneDir, QObject* parent)
    : QObject(parent), tz_(tz), zoneLink_(zoneLink), zoneDir_(zoneDir) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { onReadable(); });
    watchFiles();
}

SystemZoneWatch::~SystemZoneWatch() {
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
}

void SystemZoneWatch::watchFiles() {
    for (auto it = folderOfWatch_.cbegin(); it != folderOfWatch_.cend(); ++it)
        ::inotify_rm_watch(fd_, it.key());
    for (const int wd : entryWatches_)
        ::inotify_rm_watch(fd_, wd);
    folderOfWatch_.clear();
    namesInFolder_.clear();
    entryWatches_.clear();
    // TZ as the C library reads it: a leading colon is dropped, a relative name is a zone file
    // of the zone folder, and a value that names no file (a rule such as "EST5EDT" written
    // out) has nothing to watch. Unset, the zone link is the system's zone.
    QByteArray zone = tz_.startsWith(':') ? tz_.mid(1) : tz_;
    if (tz_.isNull()) zone = zoneLink_;
    if (zone.isEmpty()) return;
    if (!zone.startsWith('/')) zone = zoneDir_ + '/' + zone;
    watchEntry(zone);
    // A link names the zone's own file, whose rules may be renewed in turn.
    const QString target = QFileInfo(QString::fromLocal8Bit(zone)).symLinkTarget();
    if (!target.isEmpty()) watchEntry(QFile::encodeName(target));
}

bool SystemZoneWatch::watchSelf(const QByteArray& path) {
    const int wd = ::inotify_add_watch(fd_, path.constData(), kSelfEvents);
    if (wd < 0) return false;
    entryWatches_.insert(wd);
    return true;
}

void SystemZoneWatch::watchEntry(const QByteArray& path) {
    if (watchSelf(path)) return;
    const int slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray("/");
    const QByteArray name = path.mid(slash + 1);
    QList<QByteArray>& names = namesInFolder_[folder];
    if (names.isEmpty()) {
        const int wd = ::inotify_add_watch(fd_, folder.constData(), kArrivalEvents);
        if (wd >= 0) folderOfWatch_.insert(wd, folder);
    }
    if (!names.contains(name)) names.append(name);
    // Made again while the folder's watch was being set up: watched from here on.
    watchSelf(path);
}

void SystemZoneWatch::onReadable() {
    alignas(inotify_event) char buffer[4096];
    bool relevant = false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (entryWatches_.contains(event->wd)) {
                relevant = true; // written, renamed, replaced or removed
                continue;
            }
            const auto folder = folderOfWatch_.constFind(event->wd);
            if (folder == folderOfWatch_.cend()) continue;
            if (event->mask & IN_IGNORED) {
                relevant = true; // the folder itself went: watch afresh
                continue;
            }
            if (event->len && namesInFolder_.value(*folder).contains(QByteArray(event->name)))
                relevant = true;
        }
    }
    if (!relevant) return;
    // The link may name another zone now: the files to watch follow it.
    watchFiles();
    emit changed();
}

} // namespace tiku
