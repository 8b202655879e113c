/*
 * Saves the program package from the update site into the user's downloads folder and hands it on
 * only when asked. DownloadDirPath and PackageFileName together give the target path. SavePackage
 * writes through a ".part" sibling and renames it into place, and AptInstallLine builds the
 * terminal command shown to the user. OpenPackage and CanOpenPackages share one process-wide
 * opener, which tests set through SetPackageOpener; when it is empty, both fall back to xdg-open.
 */
#include "core/timesync/update_package.h"
#include "platform/atomic_file.h"
#include "platform/dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tiku {
namespace {

// Created empty on first use. SetPackageOpener replaces it, and while it is empty the callers
// below use xdg-open.
PackageOpener& opener() {
    static PackageOpener o;
    return o;
}

// Looked up on PATH at every call; empty when it is not found.
QString xdgOpen() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

} // namespace

// Each fallback is taken only when the one before it gave an empty string. cleanPath drops any
// trailing separator, so WithTrailingSeparator leaves exactly one.
QString DownloadDirPath() {
    QString dir = qEnvironmentVariable("XDG_DOWNLOAD_DIR");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    return WithTrailingSeparator(QDir::cleanPath(dir));
}

// Takes the text after the last slash: "x__c51/tikupage_0.2_amd64.deb" gives
// "tikupage_0.2_amd64.deb", and a path without a slash is returned whole.
QString PackageFileName(const QString& sitePath) {
    return sitePath.section(QLatin1Char('/'), -1);
}

// Written whole under a name of its own, given its mode there, and renamed over any older file:
// the bytes never carry an older file's executable bits, and a failure leaves that file alone.
FileResult SavePackage(const QString& path, const QByteArray& bytes) {
    MakePrivatePath(QFileInfo(path).path(), 0755);
    const QString part = path + QStringLiteral(".part");
    // A part file left by an earlier failed attempt is cleared before writing.
    QFile::remove(part);
    const FileResult written = WriteFileAtomically(part, bytes);
    if (!written.ok) return written;
    // Sets mode 0644 on the new file itself, so no executable bit can come from an older file at
    // path.
    if (!QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        QFile::remove(part);
        return FileResult::failure(
            QCoreApplication::translate("UpdatePackage", "Cannot set the permissions of %1")
                .arg(part));
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) !=
        0) {
        // errno is read at once, because QFile::remove below may change it.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        return FileResult::failure(
            QCoreApplication::translate("UpdatePackage", "Cannot write %1: %2").arg(path, why));
    }
    return written;
}

QString AptInstallLine(const QString& path) {
    // Paths made only of these characters are shown unquoted. Any other path is put in single
    // quotes, with each ' written as '\'' (close, escaped quote, reopen), so /home/a/it's.deb
    // becomes '/home/a/it'\''s.deb'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+~:-]+$"));
    QString quoted = path;
    if (!plain.match(path).hasMatch())
        quoted = QLatin1Char('\'') +
                 QString(path).replace(QLatin1Char('\''), QLatin1String("'\\''")) +
                 QLatin1Char('\'');
    return QStringLiteral("sudo apt install ") + quoted;
}

bool CanOpenPackages() {
    return opener() || !xdgOpen().isEmpty();
}

// A test opener takes precedence. startDetached does not wait, so true means only that xdg-open
// was started, not that anything was installed.
bool OpenPackage(const QString& path) {
    if (opener()) return opener()(path);
    const QString program = xdgOpen();
    return !program.isEmpty() && QProcess::startDetached(program, {path});
}

void SetPackageOpener(PackageOpener o) {
    opener() = std::move(o);
}

} // namespace tiku
