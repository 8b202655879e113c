/*
 * Parses and limits the FTP port and time-out boxes, tests server and folder texts, names the
 * temporary upload file, reads a file's mode from a long listing, and formats the transfer's log
 * lines. Each function is a stateless rule that the upload and the control panel call.
 */
#include "core/webclocks/ftp_rules.h"

#include <QUrl>
#include <cmath>

namespace tiku {
namespace {

// A number as the boxes take one: blanks around it allowed, a fraction rounded.
std::optional<double> numberIn(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool allDigits(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The text stays as typed while it is a plain whole number; otherwise it shows the value.
QString shown(const QString& typed, int value) {
    // A typed "0080" stays as typed, while "80.4" is shown as "80".
    return allDigits(typed) ? typed : QString::number(value);
}

} // namespace

RepairedEntry RepairedPort(const QString& typed) {
    const std::optional<double> n = numberIn(typed);
    if (!n) return {kDefaultFtpPortText, 80};
    // Rounding comes before the limits: 0.4 rounds to 0 and becomes 1, and 65535.4 stays 65535.
    const double whole = std::round(*n);
    if (whole < 1) return {QStringLiteral("1"), 1};
    if (whole > 65535) return {QStringLiteral("65535"), 65535};
    const int port = int(whole);
    return {shown(typed, port), port};
}

RepairedEntry RepairedTimeout(const QString& typed) {
    const std::optional<double> n = numberIn(typed);
    if (!n) return {kDefaultFtpTimeoutText, kDefaultFtpTimeout};
    // Unlike the port, the time-out is limited before rounding: 55.3 gives 55 and 1.6 gives 2 by
    // the limits, while 54.6 rounds to 55.
    if (*n > kMaxFtpTimeout) return {QString::number(kMaxFtpTimeout), kMaxFtpTimeout};
    if (*n < kMinFtpTimeout) return {QString::number(kMinFtpTimeout), kMinFtpTimeout};
    const int seconds = int(std::round(*n));
    return {shown(typed, seconds), seconds};
}

bool IsPlausibleFtpServer(const QString& server) {
    const QString s = server.trimmed();
    // Blanks around the name are ignored; "a.b" is too short and "a.bc" passes.
    return s.contains(QLatin1Char('.')) && s.size() >= 4;
}

QString RemotePageFolder(const QString& ftpDir) {
    QString dir = ftpDir;
    if (dir.size() >= 2 && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    // A one-character folder such as "/" or "." ends up empty, meaning the login folder, while
    // "web" becomes "web/".
    if (dir.size() < 2) dir.clear();
    return dir;
}

QString PartialUploadName(const QString& remotePage, int generation) {
    // Generation 0 gives "index.html.part" and generation 2 gives "index.html.2.part".
    if (generation <= 0) return remotePage + QStringLiteral(".part");
    return remotePage + QLatin1Char('.') + QString::number(generation) + QStringLiteral(".part");
}

std::optional<int> ListedFileMode(const QByteArray& listing, const QString& name) {
    // The name must follow a blank at the end of the line, so "xindex.html" does not match
    // "index.html"; an empty name never matches.
    const QByteArray suffix = ' ' + name.toUtf8();
    for (const QByteArray& raw : listing.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (name.isEmpty() || !line.endsWith(suffix) || line.size() < 10 || line[0] != '-')
            continue;
        // rwx for owner, group and others; s, S, t and T stand where x does.
        int mode = 0;
        bool good = true;
        // Character i sets bit 8-i, so "rw-r--r--" gives 0644; an s or t in an execute place sets
        // that bit, while S or T leaves it clear.
        for (int i = 0; i < 9 && good; ++i) {
            const char c = line[1 + i];
            const char want = "rwx"[i % 3];
            const int bit = 1 << (8 - i);
            if (c == want || (i % 3 == 2 && (c == 's' || c == 't')))
                mode |= bit;
            else if (!(c == '-' || (i % 3 == 2 && (c == 'S' || c == 'T'))))
                good = false;
        }
        // After the nine mode characters only the end of the line, a blank, '+' or '.' is
        // accepted; a line that fails moves the search on to the next line.
        if (good && (line.size() == 10 || line[10] == ' ' || line[10] == '+' || line[10] == '.'))
            return mode;
    }
    return std::nullopt;
}

QString FtpDestinationText(const QString& server, const QString& ftpDir) {
    // A folder of one character or less, such as "/", shows as (root).
    return ftpDir.size() <= 1 ? server + QStringLiteral(" (root)")
                              : server + QStringLiteral(" (") + ftpDir + QStringLiteral(")");
}

std::optional<QString> FtpStateLogLine(int state, const QString& time, const QString& server,
                                       int responseCode, const QString& responseInfo) {
    switch (state) {
    case 0:
        // State 0 gives an empty line, which is still written, unlike the states that give none.
        return QString();
    case 1:
        return time + QStringLiteral("  Opening ") + server;
    case 3:
        return time + QStringLiteral("  Connecting...");
    case 4:
        return time + QStringLiteral("  Connected to ") + server;
    case 8:
        if (responseInfo.isEmpty()) return std::nullopt;
        // The server's text stands alone, with no time stamp; an empty response writes nothing.
        return responseInfo;
    case 9:
        return time + QStringLiteral("  Disconnecting");
    case 10:
        return time + QStringLiteral("  Disconnected from FTP link.");
    case 11:
        return time + QStringLiteral("  FTP ERROR ") + QString::number(responseCode) +
               QStringLiteral(": ") + responseInfo;
    default: // 2, 5, 6, 7 write nothing; 12 is the caller's
        return std::nullopt;
    }
}

QString FtpHostName(const QString& server) {
    const QString text = server.trimmed();
    const bool hasScheme = text.contains(QLatin1String("://"));
    return QUrl(hasScheme ? text : QStringLiteral("ftp://") + text, QUrl::TolerantMode).host();
}

QString FtpUpdatedLogLine(const QString& time) {
    return QStringLiteral("Web Page Clocks Updated at ") + time;
}

QString FtpClosedLogLine(const QString& time) {
    return time + QStringLiteral(" FTP Connection closed");
}

} // namespace tiku
