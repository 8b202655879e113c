#include "platform/dirs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace tiku {
namespace {
QString& programDirOverride() {
    static QString p;
    return p;
}
} // namespace

QString WithTrailingSeparator(const QString& path) {
    QString p = path.trimmed();
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

QString ConfigDirPath() {
    return WithTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString ProgramDirPath() {
    if (!programDirOverride().isEmpty()) return WithTrailingSeparator(programDirOverride());
    return WithTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString ProgramBaseName() {
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return base.isEmpty() ? QStringLiteral("tikupage") : base;
}

void OverrideProgramDir(const QString& path) {
    programDirOverride() = path;
}

} // namespace tiku
