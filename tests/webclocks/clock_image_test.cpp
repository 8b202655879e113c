// The clock image series: the pictures' hands, the GIF encoding and the tikupage-images tool.
#include "core/clocks/clock_math.h"
#include "core/clocks/dial.h"
#include "core/webclocks/clock_image.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tiku {
namespace {

// A pixel counts as part of a hand only when it is nearly opaque (alpha above 200) and dark (grey
// below 80), so antialiased edges and the transparent surround never pass.
bool isDark(QRgb c) {
    return qAlpha(c) > 200 && qGray(c) < 80;
}

// Darkness along the segment from the centre towards a unit end point (fractions of its length).
bool handAlong(const QImage& img, QPoint unitEnd, double from = 0.3, double to = 0.9) {
    // Samples the hand's line in steps of 0.05 from `from` to `to` of the unit end point, in a
    // 32-unit square centred on the dial with y pointing up. One light sample fails the whole
    // hand.
    for (double f = from; f <= to; f += 0.05) {
        const double ux = unitEnd.x() * f, uy = unitEnd.y() * f;
        // Unit coordinates map to pixels by shifting the centre to 16 and scaling. For example,
        // end (12, 0) at f = 0.5 on a 61 x 59 image gives px = int(22 * 61 / 32) = 41 and py =
        // int(16 * 59 / 32) = 29.
        const int px = int((ux + 16) * img.width() / 32.0);
        const int py = int((16 - uy) * img.height() / 32.0);
        if (!isDark(img.pixel(px, py))) return false;
    }
    return true;
}

// Runs the images tool with `args` and waits up to a minute. A crash reports exit code -1.
// Standard error goes to `err`, and standard output is returned as its non-empty lines.
QStringList runTool(const QStringList& args, int* exitCode, QString* err) {
    QProcess p;
    p.start(QStringLiteral(IMAGES_TOOL), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(ClockImageTest, SeriesNames) {
    const QStringList names = ImageSeriesIndexes();
    // 708 equals 12 x 59, which fits hours 01 to 12 and minutes 01 to 59, as the first and last
    // names and the absent 0100 and 0160 show.
    ASSERT_EQ(names.size(), 708);
    EXPECT_EQ(names.first(), "0101");
    EXPECT_EQ(names.last(), "1259");
    // The set keeps the same size only if no index appears twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 708);
    EXPECT_FALSE(names.contains("0100"));
    EXPECT_FALSE(names.contains("0160"));
}

TEST(ClockImageTest, HandsPointAtTheIndexedTime) {
    // 0315 shows 3:15: minute hand to the right, hour hand just past 3, nothing pointing up.
    const QImage quarter = DrawClockImage(3, 15, 61);
    // A width of 61 gives a height of 59, not a square.
    ASSERT_EQ(quarter.size(), QSize(61, 59)); // the desktop face's size
    EXPECT_TRUE(handAlong(quarter, MinuteHandEnd(15)));
    EXPECT_TRUE(handAlong(quarter, HourHandEnd(3, 15)));
    // (0, 12) points straight up, where no hand lies at 3:15.
    EXPECT_FALSE(handAlong(quarter, QPoint(0, 12)));
    // 1230 shows 12:30: minute hand down, hour hand near the top.
    const QImage half = DrawClockImage(12, 30, 61);
    EXPECT_TRUE(handAlong(half, MinuteHandEnd(30)));
    // Twelve o'clock is passed to HourHandEnd as hour 0.
    EXPECT_TRUE(handAlong(half, HourHandEnd(0, 30)));
    // (12, 0) points to 3 o'clock, where neither hand lies at 12:30.
    EXPECT_FALSE(handAlong(half, QPoint(12, 0)));
    // Larger pictures keep the geometry.
    const QImage big = DrawClockImage(9, 45, 240);
    EXPECT_EQ(big.width(), 240);
    EXPECT_TRUE(handAlong(big, HourHandEnd(9, 45)));
    EXPECT_TRUE(handAlong(big, MinuteHandEnd(45)));
    EXPECT_FALSE(handAlong(big, QPoint(12, 0)));
    // Outside the rim stays transparent, for any page background.
    EXPECT_EQ(qAlpha(big.pixel(1, 1)), 0);
}

TEST(ClockImageTest, DialIsDrawnAtTheSizeAsked) {
    // At its design size the drawing is the artwork's dial, pixel for pixel.
    const QImage art =
        QImage(QStringLiteral(":/assets/dial.png")).convertToFormat(QImage::Format_ARGB32);
    // The design size is the artwork's own size, so the two can be compared pixel by pixel.
    ASSERT_EQ(art.size(), kDialSize);
    const QImage drawn = DrawDial(kDialSize);
    int differing = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            differing += drawn.pixel(x, y) != art.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Twice the size is a drawing, not an enlargement: the rim's smooth edge has aligned 2 x 2
    // blocks of more than one colour, and the three-unit quarter mark is six pixels wide.
    const QImage twice = DrawDial(kDialSize * 2);
    ASSERT_EQ(twice.size(), kDialSize * 2);
    // A nearest-neighbour enlargement would make every aligned 2 x 2 block one colour, leaving
    // this count at zero.
    int mixed = 0;
    for (int y = 0; y + 1 < twice.height(); y += 2)
        for (int x = 0; x + 1 < twice.width(); x += 2)
            mixed += twice.pixel(x + 1, y) != twice.pixel(x, y) ||
                     twice.pixel(x, y + 1) != twice.pixel(x, y) ||
                     twice.pixel(x + 1, y + 1) != twice.pixel(x, y);
    EXPECT_GT(mixed, 50);
    // Counts black pixels down the column at design x 53 doubled, 20 rows around row 59. A
    // three-unit mark drawn at twice the size is six pixels tall.
    int markWidth = 0; // the 3 o'clock mark, across its middle, clear of the 2 and 4
    for (int y = 59 - 10; y < 59 + 10; ++y)
        markWidth += twice.pixel(2 * 53, y) == qRgb(0, 0, 0);
    EXPECT_EQ(markWidth, 6);
}

TEST(ClockImageTest, GifKeepsTheFaceAndItsTransparency) {
    const QImage face = DrawClockImage(3, 15, 61);
    QString error;
    const QByteArray gif = EncodeGif(face, &error);
    ASSERT_FALSE(gif.isEmpty()) << error.toStdString();
    // GIF89a is the GIF version that carries transparency.
    EXPECT_TRUE(gif.startsWith("GIF89a"));

    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), face.size()) << reader.errorString().toStdString();
    int differing = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QRgb a = face.pixel(x, y), b = back.pixel(x, y);
            // A source pixel with alpha of 128 or more must come back fully opaque, and one below
            // 128 must not. Opaque pixels must also keep their RGB, with alpha masked off.
            if ((qAlpha(a) >= 128) != (qAlpha(b) == 255) ||
                (qAlpha(a) >= 128 && (a & 0xFFFFFF) != (b & 0xFFFFFF)))
                ++differing;
        }
    EXPECT_EQ(differing, 0); // few colours: every opaque pixel keeps its exact colour
}

TEST(ClockImageTest, GifOfAManyColouredPictureStaysClose) {
    // The gradient holds far more colours than one GIF palette, so the encoder must reduce them.
    // The test only bounds the worst channel error at 40.
    QImage img(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    QString error;
    QBuffer buffer;
    buffer.setData(EncodeGif(img, &error));
    const QImage back = QImageReader(&buffer, "gif").read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), img.size());
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = img.pixel(x, y), b = back.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 40);
}

TEST(ImagesToolTest, WritesTheWholeSeries) {
    QTemporaryDir dir;
    int code = 0;
    QString err;
    const QString target = dir.filePath("site/clocks");
    // The base, extension and size options shape each name, as base + index + ext, and each
    // picture's width.
    runTool({target, "--base", "WC", "--ext", "png", "--size", "90"}, &code, &err);
    ASSERT_EQ(code, 0) << err.toStdString();
    const QStringList files = QDir(target).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 708);
    EXPECT_EQ(files.first(), "WC0101.png");
    EXPECT_EQ(files.last(), "WC1259.png");
    const QImage one(QDir(target).filePath("WC0315.png"));
    EXPECT_EQ(one.width(), 90);
    EXPECT_TRUE(handAlong(one, MinuteHandEnd(15)));

    // The second run writes into the same folder beside the PNG files, so only one defaulted file
    // is checked.
    runTool({target}, &code, &err); // defaults: TKG3, .gif, 61 pixels
    ASSERT_EQ(code, 0) << err.toStdString();
    const QImage gif(QDir(target).filePath("TKG31201.gif"));
    EXPECT_EQ(gif.size(), QSize(61, 59));
}

TEST(ImagesToolTest, RefusesBadFoldersAndOptionsClearly) {
    QTemporaryDir dir;
    // An ordinary file blocks the paths built on it. Folder problems exit with 1, and option
    // problems with 2.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {{dir.filePath("file/clocks")}, 1, "cannot write the images into"},
        {{dir.filePath("file")}, 1, "is not a folder"},
        {{"/proc/tikupage-clocks"}, 1, "cannot be created"},
        {{dir.path(), "--ext", ".jpg"}, 2, "unsupported image type .jpg"},
        {{dir.path(), "--size", "8"}, 2, "size must be a number from 16 to 1024"},
        {{dir.path(), "--base", "a/b"}, 2, "base name"},
        {{}, 2, "one folder"},
    };
    for (const Case& c : cases) {
        int code = 0;
        QString err;
        runTool(c.args, &code, &err);
        EXPECT_EQ(code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.says))) << err.toStdString();
    }
    // After all the refused runs, the blocker is still the only file, so no refused run left
    // anything behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).contains("file"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
} // namespace tiku
