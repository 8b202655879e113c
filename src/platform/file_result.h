// Outcome of a file operation that the caller must be able to report.
#pragma once
#include <QString>

namespace tiku {

struct FileResult {
    bool ok = true;
    QString error; // for the user; empty when ok

    static FileResult success() { return {}; }
    static FileResult failure(QString why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

} // namespace tiku
