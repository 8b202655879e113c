// Writing a file whole: into a temporary file beside it, renamed over the old one only when
// every byte is on disk. A failure (a full disk, a read-only folder, a killed process) leaves
// the previous file as it was.
#pragma once
#include "state/file_result.h"

#include <QByteArray>
#include <QString>

namespace tiku {

// Keeps the old file's permissions. The error text names the file and the reason.
FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace tiku
