// Windows-1252 text, the byte form of settings records and the DST file.
#pragma once
#include <QByteArray>
#include <QString>

namespace tiku {

QString FromCp1252(const QByteArray& bytes);

// Returns false (and leaves out the character) for text that has no Windows-1252 byte.
bool ToCp1252(const QString& text, QByteArray* out);

bool IsCp1252(const QString& text);

} // namespace tiku
