// Polls a condition of something outside the test's event loop (another process, a port, a
// file) until it holds or the time is up.
#pragma once
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace tiku::test {

inline bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace tiku::test
