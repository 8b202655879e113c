#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace tiku {

FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    const auto oldPermissions = QFile::permissions(path);
    // Unbuffered, so a write that fails for want of room fails here: a buffered write that only
    // fails while closing would let the empty temporary file replace the old one.
    if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (oldPermissions) out.setPermissions(oldPermissions);
        if (out.write(bytes) == bytes.size() && out.commit()) return FileResult::success();
    }
    const QString reason = out.errorString();
    out.cancelWriting();
    return FileResult::failure(
        QCoreApplication::translate("Files", "%1 could not be written: %2").arg(path, reason));
}

} // namespace tiku
