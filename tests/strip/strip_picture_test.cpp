// The strip as the screen shows it, rendered in a child process so that each picture gets its
// own font configuration and screen scale: the same pixels with or without the machine's fonts,
// and faces drawn at full resolution on a scaled screen.
#include "app/windows.h"
#include "core/settings/settings_file.h"
#include "platform/event_controls.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/strip_window.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace tiku::test {
namespace {

// Run by the tests below in a child process, never on its own: draws the strip with the
// calendar page at a fixed time and writes it to TIKU_STRIP_PICTURE, with the face LC's rectangle
// and the families the labels got on stdout.
TEST_F(TikuTest, DISABLED_StripPictureChild) {
    const QByteArray out = qgetenv("TIKU_STRIP_PICTURE");
    if (out.isEmpty()) GTEST_SKIP() << "started only by the strip picture tests";
    setNow(2026, 12, 16, 10, 20, 30); // a Wednesday: the calendar's longest weekday
    settings().updateStrip([&](StripSetup& v) { v.calendarShown = true; });
    settings().updateWorldClock(0,
                                [&](WorldClock& v) { v.caption = QStringLiteral("Wellington"); });
    ASSERT_TRUE(SaveSettings(settings()).ok);
    resetState();
    StripWindow* w = Window<StripWindow>();
    w->show();
    settings().updateStrip([&](StripSetup& v) { v.secondHandsShown = true; });
    w->tickClocks();
    const QPixmap picture = w->grab();
    ASSERT_TRUE(picture.toImage().save(QString::fromLocal8Bit(out), "PNG"));
    const QRect face(Control<ClockFace>(w, "LC")->mapTo(w, QPoint(0, 0)),
                     Control<ClockFace>(w, "LC")->size());
    std::printf("face %d %d %d %d\n", face.x(), face.y(), face.width(), face.height());
    for (EventLabel* l : {Control<EventLabel>(w, "DayLbl"), Control<EventLabel>(w, "DateLbl"),
                          Control<EventLabel>(w, "CCap"), Control<EventLabel>(w, "LocTime")})
        std::printf("family %s\n", qPrintable(QFontInfo(l->font()).family()));
    std::fflush(stdout);
}

struct StripPicture {
    QImage image;
    QRect face; // logical pixels
    QStringList families;
};

// Renders the strip in a child process with the given environment additions.
StripPicture renderStrip(const QTemporaryDir& dir, const QString& name,
                         const QStringList& environment) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    env.insert(QStringLiteral("TIKU_STRIP_PICTURE"), path);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=TikuTest.DISABLED_StripPictureChild")});
    StripPicture result;
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        ADD_FAILURE() << name.toStdString() << " child failed:\n"
                      << child.readAllStandardOutput().toStdString()
                      << child.readAllStandardError().toStdString();
        return result;
    }
    for (const QString& line : QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n')) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() == 5 && words[0] == QLatin1String("face"))
            result.face =
                QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
        else if (line.startsWith(QLatin1String("family ")))
            result.families << line.mid(7);
    }
    result.image = QImage(path).convertToFormat(QImage::Format_RGB32);
    return result;
}

// Distinct colours in a rectangle of the picture: text that was drawn is more than one colour.
int coloursIn(const QImage& image, QRect rect) {
    QSet<QRgb> seen;
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(StripPicture, SameWithAnEmptyFontConfigurationAsWithTheMachinesFonts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
            "<fontconfig><cachedir>" +
            dir.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir></fontconfig>\n");
    f.close();

    const StripPicture machine = renderStrip(dir, QStringLiteral("machine"), {});
    const StripPicture bare =
        renderStrip(dir, QStringLiteral("bare"), {QStringLiteral("FONTCONFIG_FILE=") + conf});
    ASSERT_FALSE(machine.image.isNull());
    ASSERT_FALSE(bare.image.isNull());
    EXPECT_EQ(bare.families, machine.families);
    for (const QString& family : bare.families)
        EXPECT_TRUE(family.startsWith(QLatin1String("Liberation"))) << family.toStdString();
    ASSERT_EQ(bare.image.size(), machine.image.size());
    int differing = 0;
    for (int y = 0; y < bare.image.height(); ++y)
        for (int x = 0; x < bare.image.width(); ++x)
            differing += bare.image.pixel(x, y) != machine.image.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The comparison means something only when the calendar's text was really drawn.
    EXPECT_GT(coloursIn(bare.image, QRect(bare.face.x(), bare.face.bottom() + 2, 400, 90)), 3);
}

TEST(StripPicture, FacesOnAScaledScreenHaveEdgesAtFullResolution) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StripPicture normal = renderStrip(dir, QStringLiteral("100"), {});
    const StripPicture doubled =
        renderStrip(dir, QStringLiteral("200"), {QStringLiteral("QT_SCALE_FACTOR=2")});
    ASSERT_FALSE(doubled.image.isNull());
    ASSERT_EQ(doubled.image.size(), normal.image.size() * 2);
    ASSERT_FALSE(doubled.face.isEmpty());
    // An enlargement of the 100 % face repeats each pixel as an aligned 2 x 2 block; a face drawn
    // on device pixels has blocks of two colours along every slanted edge of hand and rim.
    const QRect face(doubled.face.topLeft() * 2, doubled.face.size() * 2);
    int mixedBlocks = 0;
    for (int y = face.top(); y + 1 <= face.bottom(); y += 2)
        for (int x = face.left(); x + 1 <= face.right(); x += 2) {
            const QRgb c = doubled.image.pixel(x, y);
            mixedBlocks += doubled.image.pixel(x + 1, y) != c ||
                           doubled.image.pixel(x, y + 1) != c ||
                           doubled.image.pixel(x + 1, y + 1) != c;
        }
    EXPECT_GT(mixedBlocks, 100);
}

} // namespace
} // namespace tiku::test
