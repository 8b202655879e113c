#include "platform/dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>

namespace tiku {
namespace {
QString& programDirOverride() {
    static QString p;
    return p;
}
QString& userDataDirOverride() {
    static QString p;
    return p;
}

// The installed layout: <prefix>/bin/tikupage beside <prefix>/share/tikupage.
constexpr const char* kInstalledShare = "../share/tikupage";
} // namespace

QString WithTrailingSeparator(const QString& path) {
    QString p = path.trimmed();
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

bool MakePrivatePath(const QString& path, unsigned mode) {
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty()) return false;
    if (QFileInfo(clean).isDir()) return true;
    const QString parent = QFileInfo(clean).path();
    // The parents get the same bits: a missing ~/.config's parent is the new home itself.
    if (parent != clean && !MakePrivatePath(parent, mode)) return false;
    const QByteArray native = QFile::encodeName(clean);
    if (::mkdir(native.constData(), mode) != 0 && errno != EEXIST) return false;
    return QFileInfo(clean).isDir();
}

QString ConfigDirPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // A folder that cannot be made shows up later as a failed save, which says why.
    MakePrivatePath(dir);
    return WithTrailingSeparator(dir);
}

QString ProgramDirPath() {
    if (!programDirOverride().isEmpty()) return WithTrailingSeparator(programDirOverride());
    const QDir exeDir(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(exeDir.filePath(QLatin1String(kInstalledShare)));
    if (QFileInfo(installed).isDir()) return WithTrailingSeparator(installed);
    return WithTrailingSeparator(exeDir.path());
}

QString UserDataDirPath() {
    if (!userDataDirOverride().isEmpty()) return WithTrailingSeparator(userDataDirOverride());
    // cleanPath: XDG_DATA_HOME may be given with a trailing slash.
    return WithTrailingSeparator(
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                        QStringLiteral("/tikupage")));
}

QString ProgramBaseName() {
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return base.isEmpty() ? QStringLiteral("tikupage") : base;
}

void OverrideProgramDir(const QString& path) {
    programDirOverride() = path;
}

void OverrideUserDataDir(const QString& path) {
    userDataDirOverride() = path;
}

} // namespace tiku
