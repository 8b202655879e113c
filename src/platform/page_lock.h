// One writer per web page: whoever writes a page's clock region (the strip's Run, a headless
// writer) holds an advisory lock on a small lock file while it runs. The lock files live in the
// runtime folder, never beside the page, where the web server would serve them. The lock goes
// with the process, so a writer that dies leaves no stale lock behind.
#pragma once
#include <QString>

namespace tiku {

// Where the lock files live: $XDG_RUNTIME_DIR/tikupage (the session's, which a user service
// shares), else a service's own $RUNTIME_DIRECTORY, else a folder of this user's own in the
// temporary folder. Made (0700) when missing; empty with the reason when it cannot be used.
QString PageLockFolder(QString* why = nullptr);
// The lock file of a page, keyed by its full path: "<page name>-<digest of the path>.lock".
QString PageLockPath(const QString& pagePath);

class PageLock {
public:
    PageLock() = default;
    PageLock(const PageLock&) = delete;
    PageLock& operator=(const PageLock&) = delete;
    ~PageLock() { Release(); }

    // Takes the lock of the page, giving up one held for another page. False, with the reason
    // for the user in *why, when another writer holds it or the lock file cannot be made.
    // While the page does not exist it succeeds without holding anything (there is nothing to
    // write into); call it again before each write.
    bool Take(const QString& pagePath, QString* why);
    void Release();
    // True while this holds the lock of that page.
    bool HoldsFor(const QString& pagePath) const;

private:
    int fd_ = -1;
    QString page_;
};

} // namespace tiku
