// Writing a file whole: into a temporary file beside it, renamed over the old one only when
// every byte is on disk. A failure (a full disk, a read-only folder, a killed process) leaves
// the previous file as it was.
#pragma once
#include "platform/file_result.h"

#include <QByteArray>
#include <QString>

namespace tiku {

// Keeps the old file's permissions. The error text names the file and the reason.
FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes);

// How WriteFileKeepingWhatItIs put the bytes on disk, and why.
enum class WriteWay {
    NewFile, // there was no file yet
    Replace, // a whole new file beside it, given the old one's owner, group, mode, ACLs and
             // extended attributes, renamed over it
    InPlace, // the same file rewritten, cut to length, read back and compared
};
struct WriteReport {
    WriteWay way = WriteWay::NewFile;
    QString reason; // for the log: why this way
};

// Replaces a file that others own or share (a web page served by a web server) so that it
// stays what it was: owner, group, mode, ACLs, extended attributes, and every hard link to it.
// The replace is taken where it can keep all of that; otherwise (the owner or group cannot be
// given to a new file, the folder is closed to us while the file is not, several links) the
// file is rewritten in place and checked, and a failure puts the previous bytes back. A new
// file gets newFileMode when it is not 0. A symbolic link is followed: its target is written.
FileResult WriteFileKeepingWhatItIs(const QString& path, const QByteArray& bytes,
                                    WriteReport* report = nullptr, unsigned newFileMode = 0);

} // namespace tiku
