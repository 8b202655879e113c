#include "platform/page_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("PageLock", text);
}

// The process id the holder wrote into the lock file, or 0.
long holderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    return std::strtol(buf, nullptr, 10);
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder this user alone owns and writes: made when missing, refused when it is a link or
// someone else's (a shared temporary folder must not hand our locks to another account).
bool ownPrivateFolder(const QString& path, QString* why) {
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) {
        if (why) *why = tr("%1 cannot be made: %2").arg(path, errorText(errno));
        return false;
    }
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH))) {
        if (why) *why = tr("%1 is not a folder of this user's own").arg(path);
        return false;
    }
    return true;
}

} // namespace

QString PageLockFolder(QString* why) {
    if (const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR"); !session.isEmpty()) {
        // The session's folder is the user's alone already.
        const QString folder = session + QStringLiteral("/tikupage");
        const QByteArray p = QFile::encodeName(folder);
        if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) {
            if (why) *why = tr("%1 cannot be made: %2").arg(folder, errorText(errno));
            return QString();
        }
        return folder;
    }
    if (const QString service = qEnvironmentVariable("RUNTIME_DIRECTORY"); !service.isEmpty())
        return service.section(QLatin1Char(':'), 0, 0); // the first, when several are named
    const QString folder =
        QDir::tempPath() + QStringLiteral("/tikupage-%1").arg(qulonglong(::geteuid()));
    return ownPrivateFolder(folder, why) ? folder : QString();
}

QString PageLockPath(const QString& pagePath) {
    const QFileInfo page(pagePath);
    // One page reached by several paths (a link to its folder) is one page.
    const QString full = page.exists() ? page.canonicalFilePath() : page.absoluteFilePath();
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(full), QCryptographicHash::Sha256).toHex();
    return PageLockFolder() + QLatin1Char('/') + page.fileName() + QLatin1Char('-') +
           QString::fromLatin1(digest.left(32)) + QStringLiteral(".lock");
}

bool PageLock::Take(const QString& pagePath, QString* why) {
    const QString page = QFileInfo(pagePath).absoluteFilePath();
    if (HoldsFor(page)) return true;
    Release();
    // No page, nothing to fight over: the writer reports the missing page itself, and the lock
    // is taken at a write once it is back.
    if (!QFileInfo::exists(page)) return true;
    QString folderWhy;
    if (PageLockFolder(&folderWhy).isEmpty()) {
        *why = tr("The web page %1 cannot be locked for writing: %2").arg(pagePath, folderWhy);
        return false;
    }
    const QByteArray lockPath = QFile::encodeName(PageLockPath(page));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *why = tr("The web page %1 cannot be locked for writing: %2 (%3)")
                   .arg(pagePath, errorText(errno), QFile::decodeName(lockPath));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const long holder = holderOf(fd);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            *why = holder > 0 ? tr("The web page %1 is already being updated by another TIKU "
                                   "Pagelume (process %2). Only one may write its clocks.")
                                    .arg(pagePath)
                                    .arg(holder)
                              : tr("The web page %1 is already being updated by another TIKU "
                                   "Pagelume. Only one may write its clocks.")
                                    .arg(pagePath);
        } else {
            *why = tr("The web page %1 cannot be locked for writing: %2")
                       .arg(pagePath, errorText(error));
        }
        return false;
    }
    // Who holds it, for the message the next writer gets.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const auto n = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    }
    fd_ = fd;
    page_ = page;
    return true;
}

void PageLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_); // the lock goes with the descriptor; the file stays for the next writer
    fd_ = -1;
    page_.clear();
}

bool PageLock::HoldsFor(const QString& pagePath) const {
    return fd_ >= 0 && page_ == QFileInfo(pagePath).absoluteFilePath();
}

} // namespace tiku
