// Runs the test's own event loop until a condition holds or the time is up: for work that reports
// its end by a signal (an upload).
#pragma once
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace tiku::test {

inline bool runEventsUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace tiku::test
