// Rules of the web page upload by FTP: the repairs of the port and time-out boxes, the server
// plausibility test, the remote names, and the lines the transfer writes into the log.
#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace tiku {

constexpr int kMaxFtpServer = 30;
constexpr int kMaxFtpUser = 15;
constexpr int kMaxFtpPassword = 15;
constexpr int kMaxFtpDir = 29;

inline const QString kDefaultFtpPortText = QStringLiteral("80");
inline const QString kDefaultFtpTimeoutText = QStringLiteral("40");
constexpr int kDefaultFtpTimeout = 40; // seconds; not saved
constexpr int kMinFtpTimeout = 2;
constexpr int kMaxFtpTimeout = 55;

// Errors in a row (without a completed upload between) that close the link.
constexpr int kFtpFaultLimit = 5;

// A box's text after its repair and the value it stands for.
struct RepairedEntry {
    QString text;
    int value = 0;
};
// Port: not a number gives "80"; a number is limited to 1..65535 (a whole one is taken).
RepairedEntry RepairedPort(const QString& typed);
// Time-out in seconds: not a number gives "40", above 55 "55", below 2 "2".
RepairedEntry RepairedTimeout(const QString& typed);

// The host a server text names, as the transfer control reads it; empty when it names none.
QString FtpHostName(const QString& server);

// At the very least a server name with a dot and four characters.
bool IsPlausibleFtpServer(const QString& server);

// The remote folder the page goes into: a "/" is added to a folder of two characters or more
// that ends in no separator; what is then shorter than two characters means the login folder.
QString RemotePageFolder(const QString& ftpDir);
// The name the page is uploaded under before it is renamed over the old one, so the page on
// the server is always whole. After an upload that broke off, the next one takes a new name
// (generation): the server may still be writing the broken one's data into the old name.
QString PartialUploadName(const QString& remotePage, int generation = 0);

// The mode a long listing ("-rw-r--r-- 1 user group 47 Mar  9 10:20 index.html", from LIST,
// STAT or an SFTP listing) gives the regular file `name`, or none when it lists no such file.
std::optional<int> ListedFileMode(const QByteArray& listing, const QString& name);

// "FTP Destination" in the control panel: server (folder), or server (root).
QString FtpDestinationText(const QString& server, const QString& ftpDir);

// The log line for a transfer state; none for the states that write none. State 12 (the whole
// upload done) and the closing line are separate.
std::optional<QString> FtpStateLogLine(int state, const QString& time, const QString& server,
                                       int responseCode, const QString& responseInfo);
QString FtpUpdatedLogLine(const QString& time);
QString FtpClosedLogLine(const QString& time);

} // namespace tiku
