/*
 * Mounts a tmpfs of the given size on a fresh temporary folder, can remount it read-only, and
 * fills it with a ballast file. The destructor unmounts only when the constructor's mount
 * succeeded, and makeReadOnly fails when it did not.
 */
#include "support/fault_fs.h"

#include <QByteArray>
#include <QFile>
#include <sys/mount.h>

namespace tiku::test {

SmallFilesystem::SmallFilesystem(int kilobytes) {
    if (!dir_.isValid()) return;
    // For 16 kilobytes the options read "size=16k".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                       options.constData()) == 0;
}

SmallFilesystem::~SmallFilesystem() {
    // MNT_DETACH unmounts lazily, so files a test still holds open do not keep the mount from
    // going.
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool SmallFilesystem::makeReadOnly() {
    return mounted_ && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                               MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool SmallFilesystem::fill() {
    QFile ballast(path() + QStringLiteral("ballast"));
    if (!ballast.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // Halving blocks down to single bytes leaves no room at all, however the space is counted.
    for (qint64 block = 64 * 1024; block >= 1; block /= 2) {
        const QByteArray bytes(block, 'x');
        while (ballast.write(bytes) == block) {
        }
    }
    return true;
}

} // namespace tiku::test
