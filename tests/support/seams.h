// Every seam a test may install (fake clock, message box responder, clock setter, sound,
// package opener, printer, folders, time sources, release key, system zone) and the default locale,
// put back when this object ends, so that one test's fakes cannot reach the next.
#pragma once
#include <QByteArray>
#include <QLocale>

namespace tiku::test {

class TestSeams {
public:
    TestSeams();
    ~TestSeams();
    TestSeams(const TestSeams&) = delete;
    TestSeams& operator=(const TestSeams&) = delete;

    // The program's own seams again and the locale as it was when this object was made.
    // The guard of the real clock setter that main arms is not a seam and stays.
    void restore();

private:
    QLocale locale_;
    QByteArray configHome_;
    bool hadConfigHome_;
    QByteArray downloads_;
    bool hadDownloads_;
};

} // namespace tiku::test
