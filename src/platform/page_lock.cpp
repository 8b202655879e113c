#include "platform/page_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

} // namespace

QString PageLockPath(const QString& pagePath) {
    const QFileInfo page(pagePath);
    return page.absolutePath() + QStringLiteral("/.") + page.fileName() + QStringLiteral(".lock");
}

bool PageLock::Take(const QString& pagePath, QString* why) {
    const QString page = QFileInfo(pagePath).absoluteFilePath();
    if (HoldsFor(page)) return true;
    Release();
    // No page, nothing to fight over (and no lock file left where no page is): the writer
    // reports the missing page itself, and the lock is taken at a write once it is back.
    if (!QFileInfo::exists(page)) return true;
    const QByteArray lockPath = PageLockPath(page).toLocal8Bit();
    // Kept open for reading only (enough for the lock), so that it never holds up a read-only
    // remount of the page's disk; the file may belong to another account's writer.
    int fd = ::open(lockPath.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    const int openError = errno; // the folder may have gone meanwhile: as no page
    if (fd < 0 && openError == ENOENT) return true;
    // A folder closed to this user around a page it may write: the page is then rewritten in
    // place and keeps its file, so the page itself carries the lock.
    const bool onPage = fd < 0 && (openError == EACCES || openError == EPERM);
    if (onPage) fd = ::open(QFile::encodeName(page).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = tr("The web page %1 cannot be locked for writing: %2 (%3)")
                   .arg(pagePath, QString::fromLocal8Bit(std::strerror(openError)),
                        QString::fromLocal8Bit(lockPath));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const long holder = onPage ? 0 : holderOf(fd);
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
                       .arg(pagePath, QString::fromLocal8Bit(std::strerror(error)));
        }
        return false;
    }
    // Who holds it, for the message the next writer gets (when the file is ours to write).
    if (const int out =
            onPage ? -1 : ::open(lockPath.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
        out >= 0) {
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        [[maybe_unused]] const auto n = ::write(out, pid.constData(), size_t(pid.size()));
        ::close(out);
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
