/*
 * Turns starting at login on or off by writing or deleting one desktop entry under the
 * configuration folder. The program path goes into the Exec line through DesktopExecArgument,
 * which doubles each percent sign and quotes the path only when it holds a reserved character.
 * SetAutostart makes the autostart folder when needed and writes the entry in one go.
 */
#include "platform/autostart.h"
#include "platform/atomic_file.h"
#include "platform/dirs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace tiku {

QString AutostartEntryPath() {
    return ConfigDirPath() + QStringLiteral("autostart/tikupage.desktop");
}

bool AutostartEnabled() {
    return QFileInfo(AutostartEntryPath()).isFile();
}

QString DesktopExecArgument(const QString& path) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Any reserved character quotes the whole path, so /opt/my app ends up inside double quotes,
    // while /usr/bin/tikupage passes unchanged.
    bool quote = false;
    for (QChar c : path)
        quote = quote || reserved.contains(c);
    QString arg;
    for (QChar c : path) {
        if (c == QLatin1Char('%')) {
            arg += QStringLiteral("%%"); // a field code otherwise
        } else if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') ||
                             c == QLatin1Char('$') || c == QLatin1Char('\\'))) {
            // Quoting's backslash, itself escaped once more for the key's string value.
            arg += QStringLiteral("\\\\");
            // A backslash becomes four backslashes in all: two for the quoting's escape, then
            // itself doubled for the string value. A dollar sign becomes two backslashes and the
            // sign.
            arg += c == QLatin1Char('\\') ? QStringLiteral("\\\\") : QString(c);
        } else {
            arg += c;
        }
    }
    return quote ? QLatin1Char('"') + arg + QLatin1Char('"') : arg;
}

QString AutostartEntryText(const QString& program) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=TIKU Pagelume\n"
                          "Comment=World clocks on the desktop and on your web page\n"
                          "Exec=%1\n"
                          "Icon=tikupage\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(DesktopExecArgument(program));
}

FileResult SetAutostart(bool on, const QString& program) {
    const QString path = AutostartEntryPath();
    if (on) {
        MakePrivatePath(QFileInfo(path).path());
        return WriteFileAtomically(path, AutostartEntryText(program).toUtf8());
    }
    QFile entry(path);
    // An entry that is already gone counts as success, so switching off twice does not fail.
    if (!entry.exists() || entry.remove()) return FileResult::success();
    return FileResult::failure(QCoreApplication::translate("Files", "%1 could not be removed: %2")
                                   .arg(path, entry.errorString()));
}

} // namespace tiku
