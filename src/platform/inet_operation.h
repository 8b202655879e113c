// The FTP operation texts that Inet::Execute accepts: "PUT local remote", "RENAME from to",
// "DIR [path]", "LS [path]", "CD path", "CDUP". Names with blanks are written in double quotes;
// no shell is involved.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace tiku {

struct FtpOperation {
    QString verb; // upper case; SEND is taken as PUT
    QStringList args;
    QString error; // empty when the text was understood
};

// isLocalFile (default: an existing regular file) settles an unquoted "PUT" whose names contain
// blanks: the one split into local and remote name whose local part is a file is taken.
FtpOperation ParseFtpOperation(const QString& text,
                               const std::function<bool(const QString&)>& isLocalFile = {});

// A name that can go into an FTP command: not empty, no line break, no NUL.
bool IsUsableFtpName(const QString& name);

} // namespace tiku
