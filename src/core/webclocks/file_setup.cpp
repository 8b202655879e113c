/*
 * Turns the file setup window's typed names and paths into the forms that are stored and checked,
 * builds the messages for paths that are too long, and copies the page to a backup. Except for the
 * backup copy, these are string rules that keep no state.
 */
#include "core/webclocks/file_setup.h"
#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <sys/stat.h>

namespace tiku {
namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("FileFrm", text);
}

bool endsInSeparator(const QString& s) {
    return s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\'));
}
} // namespace

QStringList PageNameFilters() {
    return {QStringLiteral("*.htm"), QStringLiteral("*.html")};
}

bool IsPageNameAsTyped(const QString& name) {
    // Only the .htm branch checks length, so ".htm" alone is refused while ".html" alone passes.
    return (name.endsWith(QLatin1String(".htm")) && name.size() > 4) ||
           name.endsWith(QLatin1String(".html"));
}

bool HasPageExtension(const QString& name) {
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm"));
}

QString BackupName(const QString& pageName) {
    QString stem = pageName;
    // The suffix is tested without its dot and html before htm, so index.html and index.htm both
    // leave "index." before "bkp" is added; a name with neither, such as page.txt, gives
    // page.txtbkp.
    if (stem.endsWith(QLatin1String("html"), Qt::CaseInsensitive))
        stem.chop(4);
    else if (stem.endsWith(QLatin1String("htm"), Qt::CaseInsensitive))
        stem.chop(3);
    return stem + QStringLiteral("bkp");
}

bool IsFloppyDrive(const QString& drive) {
    const QString d = drive.trimmed().toLower();
    return d.startsWith(QLatin1String("a:")) || d.startsWith(QLatin1String("b:"));
}

QString StoredImageExt(const QString& typed) {
    // A type of 3 or more characters is cut to 4 before the dot is added, so ".jpeg" is stored as
    // ".jpe" and " GIF" as ".gif".
    const QString type = typed.size() < 3 ? kDefaultImageExt : typed;
    QString ext = type.left(4).trimmed().toLower();
    if (!ext.startsWith(QLatin1Char('.'))) ext.prepend(QLatin1Char('.'));
    return ext;
}

QString StoredImagePath(const QString& typed) {
    QString path = typed.trimmed();
    // An empty path stays empty and a one-character path such as "/" is kept as it is.
    if (path.size() > 1 && !endsInSeparator(path)) path += QLatin1Char('/');
    return path;
}

QString StoredPageFolder(const QString& folder) {
    QString dir = folder;
    // An empty folder becomes "/".
    if (!endsInSeparator(dir)) dir += QLatin1Char('/');
    return dir.trimmed();
}

QString PageFolderTooLongText(int length) {
    return tr("The path for HTML file must not exceed 30 characters in total. You need to use a "
              "higher directory or shorten the a directory name by at least %1 characters.")
        .arg(length - kMaxStoredPath);
}

QString ImagePathTooLongText(int length) {
    return tr("The path for the clock graphic files must not exceed 30 characters in total. You "
              "need to use a higher directory or shorten the a directory name by at least %1 "
              "characters.")
        .arg(length - kMaxStoredPath);
}

FileResult CopyPageBackup(const QString& page, const QString& backup) {
    QFile in(page);
    if (!in.open(QIODevice::ReadOnly))
        return FileResult::failure(
            tr("The web page %1 cannot be read: %2").arg(page, in.errorString()));
    const QByteArray bytes = in.readAll();
    // A first backup is as private as the page; an older one keeps what it is.
    struct stat st {};
    // Only the permission bits are passed on; if fstat fails, the mode handed on is 0.
    const unsigned mode = ::fstat(in.handle(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0;
    return WriteFileKeepingWhatItIs(backup, bytes, nullptr, mode);
}

} // namespace tiku
