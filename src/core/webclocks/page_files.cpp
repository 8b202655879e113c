/*
 * Binds the page file interface to the disk through ReadPageFile and WritePageFile, and sends the
 * service's warnings to Qt's warning log.
 */
#include "core/webclocks/page_files.h"
#include "core/webclocks/page_writer.h"

#include <QFileInfo>

namespace tiku {

bool DiskPageFiles::exists(const QString& path) const {
    return QFileInfo::exists(path);
}

FileResult DiskPageFiles::read(const QString& path, QByteArray* bytes) {
    return ReadPageFile(path, bytes);
}

FileResult DiskPageFiles::write(const QString& path, const QByteArray& bytes, WriteReport* report) {
    return WritePageFile(path, bytes, report);
}

void QtLogSink::warning(const QString& text) {
    // The text goes in as an argument to %s, so a percent sign in it is printed rather than read
    // as a format.
    qWarning("%s", qPrintable(text));
}

} // namespace tiku
