// The settings file: 57 records of 17 bytes, little-endian, Windows-1252 text.
#pragma once
#include "state/file_result.h"

#include <QByteArray>
#include <QString>

namespace tiku {

constexpr int kSettingsRecordLength = 17;
constexpr int kSettingsRecordCount = 57;
constexpr int kSettingsFileSize = kSettingsRecordLength * kSettingsRecordCount; // 969

// WindowsDir + the program's base name + ".cfg" (calls GetWindowsDir), unless another file was
// named with UseSettingsFile.
QString SettingsFilePath();
// The web page clocks without a desktop are given their settings file by name (and run under
// another program name): the settings are then saved there and the follow state is kept beside
// it. An empty path goes back to the program's own file.
void UseSettingsFile(const QString& path);

// Reads the file into the persisted globals. A missing file is created empty; whatever lies
// beyond the end of a short file reads as zero or empty, and nothing in it can make this fail.
void LoadSettings();

// Writes every persisted global. Fails, leaving the previous file whole, when a value does not
// fit its record or the file cannot be written; the reason is for the user.
FileResult SaveSettings();

// The byte image behind the two calls above (tests and fuzzing use them directly).
void DecodeSettings(const QByteArray& file);
FileResult EncodeSettings(QByteArray* file);

// The two halves a long value is stored in, and the first half's leading spaces removed.
QString SplitFirstPart(const QString& value);
QString SplitSecondPart(const QString& value);

} // namespace tiku
