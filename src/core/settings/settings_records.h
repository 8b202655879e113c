// The settings file's layout: 57 records of 17 bytes, little-endian, Windows-1252 text, and the
// one table that maps each record to the value it holds.
#pragma once
#include "core/settings/settings_values.h"
#include "platform/file_result.h"

#include <QByteArray>
#include <QString>

namespace tiku {

constexpr int kSettingsRecordLength = 17;
constexpr int kSettingsRecordCount = 57;
constexpr int kSettingsFileSize = kSettingsRecordLength * kSettingsRecordCount; // 969

// Reads every record into `values`. Bytes beyond the end of a short file read as zero or empty;
// nothing fails.
void DecodeSettingsRecords(const QByteArray& file, SettingsValues* values);
// Writes every record; fails with the reason for the user when a value does not fit its record.
FileResult EncodeSettingsRecords(const SettingsValues& values, QByteArray* file);

// The two halves a long value is stored in, and the first half's leading spaces removed.
QString SplitFirstPart(const QString& value);
QString SplitSecondPart(const QString& value);

} // namespace tiku
