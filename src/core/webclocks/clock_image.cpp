/*
 * Draws clock-face pictures for each hour-and-minute index and writes the series as GIF or PNG
 * files. WriteImageSeries walks ImageSeriesIndexes and calls DrawClockImage for each one, which
 * paints hands over a dial taken from a mutex-guarded cache of the last size drawn. For GIF
 * output, EncodeGif builds a palette with transparent index 0, streams giflib's output into a
 * QByteArray, and each file is then written whole.
 */
#include "core/webclocks/clock_image.h"
#include "core/clocks/clock_math.h"
#include "core/clocks/dial.h"
#include "core/webclocks/page_writer.h"
#include "platform/atomic_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <gif_lib.h>
#include <vector>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ClockImages", text);
}

// The desktop face's mapping of the 32 x 32 unit grid (centre 0,0, y upwards) onto pixels.
QPointF toPixel(QPoint unit, const QSize& size) {
    // Unit (0,0) on a 32 x 32 picture maps to pixel (16,16), and unit (0,16) maps to (16,0), the
    // top centre.
    return QPointF((unit.x() + 16) * size.width() / 32.0, (16 - unit.y()) * size.height() / 32.0);
}

// giflib's output callback appends to the QByteArray given to EGifOpen as UserData. Returning
// length reports every byte as written.
int gifWrite(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QString gifError(int code) {
    const char* text = GifErrorString(code);
    // Falls back to a numbered message when giflib gives no text for the code.
    return text ? QString::fromLatin1(text) : tr("GIF error %1").arg(code);
}

struct Palette {
    std::vector<QRgb> colours; // index 0 is the transparent colour
    QHash<QRgb, int> index;    // opaque colour -> palette index
};

// Exact colours when there are few enough (the faces are greys); otherwise the most used
// 15-bit colour cells, each pixel taking its nearest entry.
Palette buildPalette(const QImage& img) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) >= 128) ++counts[line[x] | 0xFF000000u];
    }
    Palette p;
    // Index 0 is kept for transparency, with white as its placeholder colour.
    p.colours.push_back(qRgb(255, 255, 255));
    // Up to 255 opaque colours plus index 0 fill at most the 256 entries a GIF palette allows.
    if (counts.size() <= 255) {
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            p.index.insert(it.key(), int(p.colours.size()));
            p.colours.push_back(it.key());
        }
        return p;
    }
    // Keeps 5 bits per channel, so qRgb(200,100,50) falls in cell 25<<10 | 12<<5 | 6 = 25990.
    auto cell = [](QRgb c) { return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3; };
    QHash<int, std::pair<int, QRgb>> cells; // cell -> (count, a colour of it)
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        auto& c = cells[cell(it.key())];
        // A colour becomes the cell's representative when its own count exceeds the cell's running
        // total so far. The first colour of a cell always does, because the total starts at 0.
        if (it.value() > c.first) c.second = it.key();
        c.first += it.value();
    }
    std::vector<std::pair<int, QRgb>> ranked(cells.cbegin(), cells.cend());
    std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // Only the 255 most-used cells are kept; the order among equal counts is not fixed.
    ranked.resize(std::min<size_t>(ranked.size(), 255));
    for (auto& r : ranked)
        p.colours.push_back(r.second);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Each opaque colour maps to the entry nearest in squared RGB distance. The search starts
        // at 1, so an opaque pixel never becomes transparent.
        int best = 1, bestDist = INT_MAX;
        for (int i = 1; i < int(p.colours.size()); ++i) {
            const QRgb c = p.colours[size_t(i)], k = it.key();
            const int dr = qRed(c) - qRed(k), dg = qGreen(c) - qGreen(k), db = qBlue(c) - qBlue(k);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        p.index.insert(it.key(), best);
    }
    return p;
}

// The series draws one dial size many times over: the last one drawn is kept.
QImage dialOfSize(QSize size) {
    // The cache is shared across threads under the mutex. A copy is returned so painting hands
    // never alters the cached dial.
    static QMutex mutex;
    static QImage last;
    const QMutexLocker lock(&mutex);
    if (last.size() != size) last = DrawDial(size);
    return last.copy();
}

FileResult writeWhole(const QString& path, const QByteArray& bytes) {
    return WriteFileAtomically(path, bytes);
}

} // namespace

// Produces 12 x 59 = 708 names from "0101" to "1259"; no minute 00 is produced.
QStringList ImageSeriesIndexes() {
    QStringList names;
    names.reserve(kImageSeriesCount);
    for (int h = 1; h <= 12; ++h)
        for (int m = 1; m <= 59; ++m)
            names << QStringLiteral("%1%2")
                         .arg(h, 2, 10, QLatin1Char('0'))
                         .arg(m, 2, 10, QLatin1Char('0'));
    return names;
}

QImage DrawClockImage(int indexHour, int indexMinute, int width) {
    // The height keeps the dial's aspect ratio and is never less than one pixel.
    const QSize size(width,
                     qMax(1, qRound(double(width) * kDialSize.height() / kDialSize.width())));
    QImage img = dialOfSize(size);
    const bool scaled = size != kDialSize;
    QPainter p(&img);
    // At the dial's own size the hands are drawn exactly as on the desktop; larger pictures
    // get proportionally wider, smoothed hands.
    p.setRenderHint(QPainter::Antialiasing, scaled);
    // At three times the dial's width the pen is 6 pixels wide. No scaled picture gets a pen
    // narrower than 2.
    const double pen = scaled ? qMax(2.0, 2.0 * width / kDialSize.width()) : 2.0;
    p.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::RoundCap));
    const DialTime t = ImageDialTime(indexHour, indexMinute);
    const QPointF centre = toPixel(QPoint(0, 0), size);
    p.drawLine(centre, toPixel(HourHandEnd(t.hour, t.minute), size));
    p.drawLine(centre, toPixel(MinuteHandEnd(t.minute), size));
    p.end();
    return img;
}

QByteArray EncodeGif(const QImage& image, QString* error) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const Palette palette = buildPalette(img);
    // Finds the smallest power of two that holds the palette: 3 colours give 2 bits (4 entries),
    // and 1 colour still gives 1 bit. Unused entries stay black.
    int bits = 1;
    while ((1 << bits) < int(palette.colours.size()))
        ++bits;
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.colours.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(palette.colours[i])),
                                  GifByteType(qGreen(palette.colours[i])),
                                  GifByteType(qBlue(palette.colours[i]))};

    QByteArray out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &code);
    if (!gif) {
        *error = gifError(code);
        return {};
    }
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    // Selects GIF89a, which the transparency extension below requires.
    EGifSetGifVersion(gif, true);
    bool ok = map && EGifPutScreenDesc(gif, img.width(), img.height(), bits, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (ok) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        // Index 0 is declared transparent, matching the palette built above.
        gcb.TransparentColor = 0;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) == GIF_OK;
    }
    std::vector<GifPixelType> line(size_t(img.width()));
    for (int y = 0; ok && y < img.height(); ++y) {
        const QRgb* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[size_t(x)] = qAlpha(px[x]) >= 128
                                  ? GifPixelType(palette.index.value(px[x] | 0xFF000000u))
                                  : GifPixelType(0);
        ok = EGifPutLine(gif, line.data(), img.width()) == GIF_OK;
    }
    // The first failure's code is kept. The file is always closed to free gif, and the close code
    // is used only when nothing failed earlier.
    if (!ok) code = gif->Error;
    int closeCode = 0;
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        *error = gifError(code);
        return {};
    }
    return out;
}

FileResult WriteImageSeries(const QString& folder, const QString& base, const QString& ext,
                            int width, const std::function<void(const QString&)>& progress) {
    const QFileInfo dirInfo(folder);
    // An existing path that is not a folder is refused before mkpath is tried.
    if (dirInfo.exists() && !dirInfo.isDir())
        return FileResult::failure(tr("%1 is not a folder.").arg(folder));
    if (!QDir().mkpath(folder))
        return FileResult::failure(tr("The folder %1 cannot be created.").arg(folder));
    // Any extension other than ".gif" gets PNG bytes.
    const bool gif = ext == QLatin1String(".gif");
    const QDir dir(folder);
    const QStringList indexes = ImageSeriesIndexes();
    for (const QString& index : indexes) {
        // Index "0130" gives hour 1, minute 30.
        const QImage face = DrawClockImage(index.left(2).toInt(), index.right(2).toInt(), width);
        QByteArray bytes;
        if (gif) {
            QString error;
            bytes = EncodeGif(face, &error);
            // EncodeGif returns empty bytes on failure and fills error with the reason.
            if (bytes.isEmpty()) return FileResult::failure(error);
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!face.save(&buffer, "PNG"))
                return FileResult::failure(tr("The picture %1 cannot be encoded.").arg(index));
        }
        const QString name = base + index + ext;
        // The first failure ends the series; the files already written stay in place.
        if (FileResult r = writeWhole(dir.filePath(name), bytes); !r) return r;
        if (progress) progress(name);
    }
    return FileResult::success();
}

} // namespace tiku
