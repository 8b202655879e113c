// A small real file system for fault tests: a tmpfs of a few kilobytes that fills up, and can be
// turned read-only. Mounting needs root (CI and these machines run as root); elsewhere the
// tests that need it skip.
#pragma once
#include <QString>
#include <QTemporaryDir>

namespace tiku::test {

class SmallFilesystem {
public:
    explicit SmallFilesystem(int kilobytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path() + QLatin1Char('/'); }
    bool makeReadOnly();
    // Fills the remaining space with a ballast file, so the next write fails for want of room.
    bool fill();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace tiku::test
