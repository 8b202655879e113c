// The program's own pictures as their windows draw them: on a screen at 200 % each comes from
// its twice-as-large drawing, never as 2 x 2 blocks of the 100 % one; at 100 % they are the
// pictures they always were. The 200 % screen needs its own process (the scale is read once).
#include "app/windows.h"
#include "platform/event_controls.h"
#include "platform/own_pictures.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "support/pixel_blocks.h"
#include "ui/alarm/alarm_window.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/popup_menu.h"
#include "ui/strip/preferences_window.h"
#include "ui/strip/strip_window.h"
#include "ui/zones/clock_settings_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace tiku::test {
namespace {

// Each picture with the label that shows it; the dial is judged by its grey word mark alone
// (design pixels 23..37 x 15..19), the rest of the face being the faces' own test's business.
struct ShownPicture {
    const char* name;
    const char* asset; // the 100 % picture, ":/assets/..."
    QRect judged;      // logical pixels of the grab; empty: all of it
};
const ShownPicture kPictures[] = {
    {"dial", nullptr, QRect(23, 15, 15, 5)},
    {"upgrey", ":/assets/upgrey.png", {}},
    {"upgreen", ":/assets/upgreen.png", {}},
    {"dngreen", ":/assets/dngreen.png", {}},
    {"upred", ":/assets/upred.png", {}},
    {"dnred", ":/assets/dnred.png", {}},
    {"menu_product", ":/assets/menu_product.png", {}},
    {"menu_edition", ":/assets/menu_edition.png", {}},
    {"help_bubble", ":/assets/help_bubble.png", {}},
    {"help_icon", ":/assets/help_icon.png", {}},
    {"zonemap", ":/assets/zonemap.png", {}},
};

// The labels of the windows that show the pictures, loaded and shown.
std::vector<std::pair<const char*, QLabel*>> labelsShowing() {
    StripWindow* strip = Window<StripWindow>();
    strip->show();
    strip->tickClocks();
    std::vector<std::pair<const char*, QLabel*>> labels = {
        {"dial", Control<ClockFace>(strip, "LC")},
        {"upgrey", Control<EventLabel>(strip, "upgrey")},
        {"upgreen", Control<EventLabel>(strip, "upgreen")},
        {"dngreen", Control<EventLabel>(strip, "dngreen")},
        {"upred", Control<EventLabel>(strip, "upred")},
        {"dnred", Control<EventLabel>(strip, "dnred")}};
    strip->openMenuAt(0);
    PopupMenu* menu = LoadedWindow<PopupMenu>();
    labels.emplace_back("menu_product", Control<EventLabel>(menu, "Image6"));
    labels.emplace_back("menu_edition", Control<EventLabel>(menu, "Image5"));
    auto* prefs = Window<PreferencesWindow>();
    prefs->show();
    labels.emplace_back("help_bubble", Control<EventLabel>(prefs, "HelpImg"));
    auto* alarm = Window<AlarmWindow>();
    alarm->show();
    labels.emplace_back("help_icon", Control<QLabel>(alarm, "HelpImg"));
    auto* clockSettings = Window<ClockSettingsWindow>();
    clockSettings->show();
    labels.emplace_back("zonemap", Control<QLabel>(clockSettings, "Image1"));
    for (auto& [name, label] : labels)
        label->show(); // the arrows the layout hides now are drawn all the same
    return labels;
}

// Run by the tests below in a child process, never on its own: writes each label as drawn into
// TIKU_PICTURES_DIR.
TEST_F(TikuTest, DISABLED_ScaledPicturesChild) {
    const QString dir = QString::fromLocal8Bit(qgetenv("TIKU_PICTURES_DIR"));
    if (dir.isEmpty()) GTEST_SKIP() << "started only by the scaled pictures test";
    setNow(2026, 12, 16, 4, 40, 30); // the hands keep clear of the word mark
    for (auto& [name, label] : labelsShowing())
        ASSERT_TRUE(label->grab().toImage().save(
            QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")), "PNG"))
            << name;
}

TEST(ScaledPictures, OnAScreenAt200PercentEachIsDrawnAtFullResolution) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TIKU_PICTURES_DIR"), dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=TikuTest.DISABLED_ScaledPicturesChild")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString()
                                   << child.readAllStandardError().toStdString();

    for (const ShownPicture& p : kPictures) {
        const QImage grab = QImage(dir.filePath(QLatin1String(p.name) + QStringLiteral(".png")))
                                .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(grab.isNull()) << p.name;
        const QRect area =
            p.judged.isEmpty() ? grab.rect() : QRect(p.judged.topLeft() * 2, p.judged.size() * 2);
        // The grab's top left pixel is the label's background.
        const auto [mixed, inked] = CountPixelBlocks(grab, area, grab.pixel(0, 0));
        EXPECT_GT(inked, 10) << p.name; // the picture was drawn at all
        EXPECT_GE(mixed * 10, inked) << p.name << ": " << mixed << " of " << inked;
    }
    // The map fills its label: it is its 200 % drawing pixel for pixel, not the 100 % one
    // smoothed up (which has no blocks either, only blur).
    const QImage map =
        QImage(dir.filePath(QStringLiteral("zonemap.png"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(map, OwnPicture(QStringLiteral(":/assets/zonemap@2x.png"))
                       .convertToFormat(QImage::Format_RGB32));
}

TEST_F(TikuTest, AtOneHundredPercentTheLabelsShowThePicturesTheyAlwaysHad) {
    for (auto& [name, label] : labelsShowing()) {
        const ShownPicture* p = nullptr;
        for (const ShownPicture& q : kPictures)
            if (QLatin1String(q.name) == QLatin1String(name)) p = &q;
        ASSERT_NE(p, nullptr) << name;
        if (!p->asset) continue; // the dial is drawn, and checked against dial.png elsewhere
        const QPixmap shown = label->pixmap();
        EXPECT_EQ(shown.devicePixelRatio(), 1.0) << name;
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  OwnPicture(QLatin1String(p->asset))
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << name;
    }
}

TEST(OwnPictures, TheTwiceAsLargeDrawingIsChosenAboveRatioOneWhereThereIsOne) {
    const struct {
        const char* path;
        qreal ratio;
        const char* chosen;
    } cases[] = {
        {":/assets/help_bubble.png", 1.0, ":/assets/help_bubble.png"},
        {":/assets/help_bubble.png", 1.5, ":/assets/help_bubble@2x.png"},
        {":/assets/help_bubble.png", 2.0, ":/assets/help_bubble@2x.png"},
        {":/assets/zonesearch.png", 2.0, ":/assets/zonesearch.png"}, // none drawn
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnPicturePathFor(QLatin1String(c.path), c.ratio), QLatin1String(c.chosen))
            << c.path << " at " << c.ratio;
    const QPixmap doubled = OwnPixmap(QStringLiteral(":/assets/upred.png"), 2.0);
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(7, 17));
}

} // namespace
} // namespace tiku::test
