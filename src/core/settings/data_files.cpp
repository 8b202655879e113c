/*
 * Writes go to the user's data folder, which is created first. Reads take that folder's copy when
 * it is a file, and otherwise the program folder's.
 */
#include "core/settings/data_files.h"
#include "platform/dirs.h"

#include <QFileInfo>

namespace tiku {

QString DataFileForWriting(const QString& name) {
    const QString dir = UserDataDirPath();
    MakePrivatePath(dir);
    return dir + name;
}

QString DataFileForReading(const QString& name) {
    const QString own = UserDataDirPath() + name;
    if (QFileInfo(own).isFile()) return own;
    return ProgramDirPath() + name;
}

} // namespace tiku
