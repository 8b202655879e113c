#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Files", text);
}

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileResult failed(const QString& path, const QString& reason) {
    return FileResult::failure(tr("%1 could not be written: %2").arg(path, reason));
}

bool writeAll(int fd, const QByteArray& bytes, off_t at = 0) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), at + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

bool readAll(int fd, QByteArray* out) {
    out->clear();
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out->append(buffer, n);
        at += n;
    }
}

// The extended attributes (ACLs among them: system.posix_acl_*) a file carries. Names that
// cannot be read by this user (trusted.*) are not listed to it and so stay out of the way.
bool listAttributes(int fd, QList<QByteArray>* names) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    QByteArray list(size, '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), size_t(list.size()));
    if (got < 0) return false;
    list.truncate(got);
    for (const QByteArray& name : list.split('\0'))
        if (!name.isEmpty()) names->append(name);
    return true;
}

// Copies every extended attribute from one file to the other; the name of the first that
// could not be copied goes into *failedName.
bool copyAttributes(int from, int to, QByteArray* failedName) {
    QList<QByteArray> names;
    if (!listAttributes(from, &names)) {
        *failedName = "(list)";
        return false;
    }
    for (const QByteArray& name : std::as_const(names)) {
        const ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
        QByteArray value(qMax<ssize_t>(size, 0), '\0');
        const ssize_t got =
            size < 0 ? -1 : ::fgetxattr(from, name.constData(), value.data(), size_t(size));
        if (got < 0 || ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0) != 0) {
            *failedName = name;
            return false;
        }
    }
    return true;
}

// Why the file cannot be replaced without changing what it is, or empty when it can be tried.
QString inPlaceReason(const QString& folder, const struct stat& st) {
    if (st.st_nlink > 1)
        return tr("it has %1 hard links, which a replacement would leave behind")
            .arg(qulonglong(st.st_nlink));
    // Checked with the effective (file system) ids: what we may do, not who started us.
    const QByteArray dir = QFile::encodeName(folder);
    if (::faccessat(AT_FDCWD, dir.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return tr("its folder is not writable for this user, the file is");
    return QString();
}

// The replacement: a temporary file beside the page that takes on everything the page is.
// Returns false with *inPlace set when it cannot keep the page as it is (nothing is changed
// then), or with *result set on a write failure.
bool replaceKeeping(const QString& real, int pageFd, const struct stat& st, const QByteArray& bytes,
                    bool* inPlace, QString* why, FileResult* result) {
    const QFileInfo info(real);
    QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        *result = failed(real, errnoText(errno));
        return false;
    }
    const auto giveUp = [&] {
        ::close(fd);
        ::unlink(pattern.constData());
    };
    // Owner and group first: a change of owner clears the set-id bits of the mode.
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        giveUp();
        *inPlace = true;
        *why = tr("this user may not give a new file its owner and group");
        return false;
    }
    QByteArray attribute;
    if (!copyAttributes(pageFd, fd, &attribute)) {
        giveUp();
        *inPlace = true;
        *why = tr("its extended attribute %1 cannot be copied to a new file")
                   .arg(QString::fromLatin1(attribute));
        return false;
    }
    // After the ACL, which carries the group bits as its mask; both come from the same file.
    if (::fchmod(fd, st.st_mode & 07777) != 0) {
        giveUp();
        *inPlace = true;
        *why = tr("its mode cannot be given to a new file");
        return false;
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        giveUp();
        *result = failed(real, errnoText(error));
        return false;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        *result = failed(real, errnoText(error));
        return false;
    }
    if (::rename(pattern.constData(), QFile::encodeName(real).constData()) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        *result = failed(real, errnoText(error));
        return false;
    }
    // The rename itself on disk.
    const int dirFd = ::open(QFile::encodeName(info.absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    *result = FileResult::success();
    return true;
}

// Rewrites the open file: the new bytes, flushed, cut to length, read back and compared. Any
// failure puts the previous bytes back.
FileResult rewriteInPlace(const QString& real, int fd, const QByteArray& bytes) {
    QByteArray previous;
    if (!readAll(fd, &previous)) return failed(real, errnoText(errno));
    QString problem;
    // Cut right after the write and flush both at once: a reader that comes between the two
    // sees the new page followed by the old one's tail, so that moment is kept short.
    if (!writeAll(fd, bytes) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0) {
        problem = errnoText(errno);
    } else {
        QByteArray check;
        if (!readAll(fd, &check))
            problem = errnoText(errno);
        else if (check != bytes)
            problem = tr("the file read back differs from what was written");
    }
    if (problem.isEmpty()) return FileResult::success();

    const bool restored =
        writeAll(fd, previous) && ::ftruncate(fd, off_t(previous.size())) == 0 && ::fsync(fd) == 0;
    return failed(real, restored ? tr("%1; the previous content was put back").arg(problem)
                                 : tr("%1; the previous content could not be put back: %2")
                                       .arg(problem, errnoText(errno)));
}

} // namespace

FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    const auto oldPermissions = QFile::permissions(path);
    // Unbuffered, so a write that fails for want of room fails here: a buffered write that only
    // fails while closing would let the empty temporary file replace the old one.
    if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (oldPermissions) out.setPermissions(oldPermissions);
        if (out.write(bytes) == bytes.size() && out.commit()) return FileResult::success();
    }
    const QString reason = out.errorString();
    out.cancelWriting();
    return FileResult::failure(tr("%1 could not be written: %2").arg(path, reason));
}

FileResult WriteFileKeepingWhatItIs(const QString& path, const QByteArray& bytes,
                                    WriteReport* report, unsigned newFileMode) {
    WriteReport local;
    WriteReport& r = report ? *report : local;
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty()) { // no file (or a link to none): a new one
        r = {WriteWay::NewFile, tr("there was no file yet")};
        const FileResult written = WriteFileAtomically(path, bytes);
        if (written && newFileMode) ::chmod(QFile::encodeName(path).constData(), newFileMode);
        return written;
    }
    const QByteArray name = QFile::encodeName(real);
    // Opened for reading and writing when we may: the in-place way needs it; the replace only
    // reads the attributes through it.
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    const bool writable = fd >= 0;
    if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return failed(path, errnoText(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        ::close(fd);
        return failed(path, S_ISREG(st.st_mode) ? errnoText(error) : tr("not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    QString why = inPlaceReason(QFileInfo(real).absolutePath(), st);
    FileResult result = FileResult::success();
    bool inPlace = !why.isEmpty();
    if (!inPlace) {
        if (replaceKeeping(real, fd, st, bytes, &inPlace, &why, &result)) {
            ::close(fd);
            r = {WriteWay::Replace,
                 tr("a new file with the same owner, group, mode, ACLs and extended attributes "
                    "replaces it")};
            return result;
        }
        if (!inPlace) {
            ::close(fd);
            r = {WriteWay::Replace, QString()};
            return result;
        }
    }
    r = {WriteWay::InPlace, why};
    if (!writable) {
        const int error = EACCES;
        ::close(fd);
        return failed(path, errnoText(error));
    }
    result = rewriteInPlace(real, fd, bytes);
    ::close(fd);
    return result;
}

} // namespace tiku
