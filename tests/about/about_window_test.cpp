// The about window: the top band, the turning globe, closing by itself or at a click, and the
// settings reload.
#include "app/service_parts.h"
#include "app/windows.h"
#include "core/settings/settings_file.h"
#include "core/timesync/time_sources.h"
#include "core/timesync/time_sync_service.h"
#include "platform/event_controls.h"
#include "platform/own_pictures.h"
#include "platform/picture_clip.h"
#include "platform/window_geometry.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/about/about_window.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace tiku::test {
namespace {

// Reads the stay-on-top hint from the native window once one exists and from the widget's own
// flags before that, so the answer is right whether or not the window has been shown.
bool topmost(const QWidget* w) {
    if (const QWindow* h = w->windowHandle()) return h->flags() & Qt::WindowStaysOnTopHint;
    return w->windowFlags() & Qt::WindowStaysOnTopHint;
}

// Every test starts with the strip shown, because the about window is checked against it: it takes
// the top band from the strip and shows it again on closing.
class AboutWindowTest : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        strip = Window<StripWindow>();
        strip->show();
    }

    // Objects closed with deleteLater are destroyed only when their DeferredDelete events run;
    // sending them here lets a QPointer go null and lets a loaded window be seen as gone.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows the window, so whatever it does on showing (the top band, the two timers) has already
    // happened when the test looks.
    AboutWindow* open() {
        AboutWindow* about = Window<AboutWindow>();
        about->show();
        return about;
    }

    // The picture on the "Animage" label as a QImage, so it can be compared pixel by pixel with
    // one cell of the globe strip.
    static QImage shownFrame(AboutWindow* about) {
        return Control<EventLabel>(about, "Animage")->pixmap().toImage();
    }
    // The globe's cell as the window's picture holds it.
    static QImage globeCell(int cell, QImage::Format format) {
        // Static, so the strip is loaded and cut into 12 columns of 1 row once per test run, not
        // at every comparison.
        static const PictureClip globe(OwnPicture(QStringLiteral(":/assets/globe.png")), 12, 1);
        // QImage equality also compares the pixel format, so the cell is converted to the shown
        // frame's format first; otherwise equal pixels would still compare unequal.
        return globe.GraphicCell(cell).convertToFormat(format);
    }
    static QLabel* label(AboutWindow* about, const char* name) {
        return Control<QLabel>(about, name);
    }

    StripWindow* strip = nullptr;
};

TEST_F(AboutWindowTest, ShowsItsTextsInTheirFonts) {
    AboutWindow* about = open();
    QLabel* name = label(about, "Label2(0)");
    EXPECT_EQ(name->text(), QStringLiteral("TIKU"));
    EXPECT_EQ(label(about, "Label2(1)")->y() - name->y(), 3); // the shadow, 45 twips lower
    EXPECT_TRUE(name->font().bold() && name->font().italic());
    EXPECT_DOUBLE_EQ(name->font().pointSizeF(), 27.75);
    EXPECT_EQ(label(about, "Label5(0)")->text(), QStringLiteral("PAGELUME"));
    EXPECT_EQ(label(about, "Label5(0)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label(about, "Label3")->text(), QStringLiteral("World Clocks for Web Pages"));
    EXPECT_EQ(label(about, "Label7")->text(), label(about, "Label3")->text());
    EXPECT_EQ(label(about, "Label1")->text(), QStringLiteral("v.1.00.1"));
    // The about window has no caption text.
    EXPECT_TRUE(about->windowTitle().isEmpty());
}

// Both the strip and the control panel are made topmost first, so the test shows the about window
// taking the band from each of them, then giving up its own band at the first pointer move.
TEST_F(AboutWindowTest, TakesTheTopBandFromTheStripUntilThePointerMoves) {
    MakeTopmost(strip);
    MakeTopmost(Window<ControlPanel>());
    AboutWindow* about = open();
    EXPECT_FALSE(topmost(strip));
    EXPECT_FALSE(topmost(Window<ControlPanel>()));
    EXPECT_TRUE(topmost(about));
    // Moving onto the Image2 label at (40, 40) is enough to drop the about window's stay-on-top
    // hint.
    QTest::mouseMove(Control<EventLabel>(about, "Image2"), QPoint(40, 40));
    EXPECT_FALSE(topmost(about));
}

TEST_F(AboutWindowTest, GlobeTurnsThroughAllTwelveFramesFromCellTen) {
    AboutWindow* about = open();
    const QTimer* globeTimer = Control<QTimer>(about, "animtime");
    EXPECT_EQ(globeTimer->interval(), 100);
    EXPECT_TRUE(globeTimer->isActive());
    // It opens on cell 10; comparing with cell 11 as well shows the check can tell neighbouring
    // frames apart.
    EXPECT_EQ(shownFrame(about), globeCell(10, shownFrame(about).format()));
    EXPECT_NE(shownFrame(about), globeCell(11, shownFrame(about).format()));
    // From cell 10, each turn moves one cell on and wraps from 11 to 0, so 14 turns pass through
    // every cell and cross the wrap twice.
    const int expected[] = {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0};
    for (int cell : expected) {
        // Called directly instead of waiting for the 100 ms timer, so each frame is checked after
        // exactly one turn.
        about->turnGlobe();
        EXPECT_EQ(shownFrame(about), globeCell(cell, shownFrame(about).format())) << cell;
    }
}

TEST_F(AboutWindowTest, ClosesAfterSixSecondsOrAtAClickAndBringsTheStripBack) {
    enum How { Timeout, GlobeClick, PanelClick };
    for (How how : {Timeout, GlobeClick, PanelClick}) {
        QPointer<AboutWindow> about = open();
        QTimer* closeTimer = Control<QTimer>(about, "Timer1");
        EXPECT_EQ(closeTimer->interval(), 6000);
        EXPECT_TRUE(closeTimer->isActive());
        // The strip is hidden before each close, so a visible strip afterwards can only come from
        // the about window closing.
        strip->hide();
        switch (how) {
        case Timeout:
            closeTimer->start(1); // the six seconds, shortened
            // Passes whether the window has already been deleted or is only hidden; the 5 s limit
            // only stops a hang.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !about || !about->isVisible(); }, 5000));
            break;
        case GlobeClick:
            QTest::mouseClick(Control<EventLabel>(about, "Animage"), Qt::LeftButton);
            break;
        case PanelClick:
            // A click at (10, 150) on the Image2 label closes the window, just as a click on the
            // globe does.
            QTest::mouseClick(Control<EventLabel>(about, "Image2"), Qt::LeftButton, {},
                              QPoint(10, 150));
            break;
        }
        // The QPointer goes null only after the deferred delete has run.
        flushDeletes();
        EXPECT_TRUE(about.isNull()) << how;
        EXPECT_TRUE(strip->isVisible()) << how;
    }
}

TEST_F(AboutWindowTest, WebAddressComesFromTheUpdateServerWhenKnown) {
    // The base the time sync has chosen: an update trigger chooses it (and only arms).
    const auto chooseBase = [](const QString& base) {
        // All three bases are the same, so whichever one the time sync chooses gives the same
        // result.
        OverrideUpdateServerBases({base, base, base});
        TimeSync().requestUpdates(UpdateRequest::Logo);
    };
    AboutWindow* about = open();
    // With no base chosen yet, the label's default text is recorded for the comparison after the
    // short base.
    const QString design = label(about, "Label6")->text();
    EXPECT_FALSE(design.isEmpty());
    about->close();
    flushDeletes();

    chooseBase(QStringLiteral("short.ex/")); // 10 characters or fewer: kept
    about = open();
    EXPECT_EQ(label(about, "Label6")->text(), design);
    about->close();
    flushDeletes();

    chooseBase(QStringLiteral("updates.example.org/x/"));
    about = open();
    // A base longer than 10 characters replaces the default text, with "tiku.htm" added to it.
    EXPECT_EQ(label(about, "Label6")->text(), QStringLiteral("updates.example.org/x/tiku.htm"));
    // Clears the override and restarts the time sync, so later tests start with its usual bases.
    OverrideUpdateServerBases({});
    restartTimeSync();
}

TEST_F(AboutWindowTest, ReloadingTheSettingsLosesNoUnsavedChoice) {
    // Saves first, so the two changes below exist only in memory and not in the file.
    ASSERT_TRUE(SaveSettings(settings()).ok);
    settings().updateDaylightMap([&](DaylightMapSetup& v) {
        v.backColour = 0x0000FF;
    }); // chosen in the palette since the last save
    settings().updateStrip([&](StripSetup& v) { v.calendarShown = true; });
    open();
    // Opening the window reloads the settings, but both unsaved choices are still in memory
    // afterwards.
    EXPECT_EQ(settings().daylightMap().backColour, 0x0000FF);
    EXPECT_TRUE(settings().strip().calendarShown);
    // The reload read the file, which now holds them too.
    settings().updateDaylightMap([&](DaylightMapSetup& v) { v.backColour = 0; });
    LoadSettings(settings());
    EXPECT_EQ(settings().daylightMap().backColour, 0x0000FF);
}

} // namespace
} // namespace tiku::test
