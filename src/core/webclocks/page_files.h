// What the web page writer needs of the disk: the page read whole, and replaced whole so that it
// stays what it is for the web server. Tests give the service a fake disk.
#pragma once
#include "platform/atomic_file.h"
#include "platform/file_result.h"

#include <QByteArray>
#include <QString>

namespace tiku {

class PageFiles {
public:
    virtual ~PageFiles() = default;
    virtual bool exists(const QString& path) const = 0;
    // A missing page reads as empty; any other failure is reported.
    virtual FileResult read(const QString& path, QByteArray* bytes) = 0;
    virtual FileResult write(const QString& path, const QByteArray& bytes, WriteReport* report) = 0;
};

// The real disk (ReadPageFile, WritePageFile).
class DiskPageFiles : public PageFiles {
public:
    bool exists(const QString& path) const override;
    FileResult read(const QString& path, QByteArray* bytes) override;
    FileResult write(const QString& path, const QByteArray& bytes, WriteReport* report) override;
};

// Where the service's own remarks go (a page gone missing, a write that failed): the program's
// log for the clock strip; the headless writer logs the results itself.
class WebClocksSink {
public:
    virtual ~WebClocksSink() = default;
    virtual void warning(const QString& text) = 0;
};

class QtLogSink : public WebClocksSink {
public:
    void warning(const QString& text) override;
};

class SilentSink : public WebClocksSink {
public:
    void warning(const QString&) override {}
};

} // namespace tiku
