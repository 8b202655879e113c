// Readable test failure output for Qt strings. Every test file of this folder includes it, so
// that all of them print a QString the same way.
#pragma once
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
