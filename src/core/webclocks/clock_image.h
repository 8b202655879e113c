// The clock image series a web page refers to: one picture per dial position, drawn with the
// desktop faces' dial and hand geometry, written as GIF or PNG.
#pragma once
#include "platform/file_result.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace tiku {

constexpr int kImageSeriesCount = 708; // 12 dial hours x minute parts 01..59
constexpr int kSmallestImage = 16;
constexpr int kLargestImage = 1024;

// The four-digit indexes of the series in order, 0101 .. 1259.
QStringList ImageSeriesIndexes();

// The face for one image index, width pixels wide (the dial's height follows its proportions),
// with the dial drawn at that size. At the dial's own width the picture matches a desktop face
// pixel for pixel.
QImage DrawClockImage(int indexHour, int indexMinute, int width);

// A GIF89a with at most 255 colours; pixels less than half opaque become transparent.
QByteArray EncodeGif(const QImage& image, QString* error);

// Writes the whole series into folder (created when missing) as base + index + ext, where
// ext is ".gif" or ".png". progress is told each file name written.
FileResult WriteImageSeries(const QString& folder, const QString& base, const QString& ext,
                            int width, const std::function<void(const QString&)>& progress = {});

} // namespace tiku
