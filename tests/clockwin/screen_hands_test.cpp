// The second hands on a real X server: the server inverts the hands' pixels in the window
// itself, and what the window shows must stay pixel for pixel the face's own picture through
// covering, uncovering and moving. Runs on a private Xvfb with the xcb platform (its own main:
// the other tests run offscreen).
#include "clockwin/ClockFace.h"
#include "clockwin/clock_math.h"
#include "platform/fonts.h"
#include "platform/screen_pixels.h"
#include "support/x_server.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace tiku {
namespace {

// Pixels where the window on the server differs from the face's picture.
int ScreenMismatches(const ClockFace& face) {
    QApplication::processEvents();
    QWidget* top = face.window();
    const QPoint at = face.mapTo(top, QPoint(0, 0));
    const QImage shown = face.screen()
                             ->grabWindow(top->winId(), at.x(), at.y(), face.width(), face.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage& own = face.image();
    if (shown.size() != own.size()) return own.width() * own.height();
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (own.pixel(x, y) & 0xFFFFFF)) ++differing;
    return differing;
}

class ScreenHands : public ::testing::Test {
protected:
    void SetUp() override {
        strip = std::make_unique<QWidget>();
        strip->setGeometry(40, 40, 200, 100);
        face = new ClockFace(strip.get(), QStringLiteral("GMTc"));
        face->setGeometry(10, 10, 64, 64);
        face->useDrawnDial();
        strip->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
        face->drawHand(HourHandEnd(10, 8));
        face->drawHand(MinuteHandEnd(8));
        QApplication::processEvents();
    }
    // Steps the second hand as the strip's tick does, `seconds` times from `from`.
    void tick(int from, int seconds) {
        for (int s = from; s < from + seconds; ++s) {
            face->setSecond(SecondHandEnd(s % 60));
            FlushScreen();
        }
    }
    std::unique_ptr<QWidget> strip;
    ClockFace* face = nullptr;
};

TEST_F(ScreenHands, TheServerDrawsTheSecondsAndTheWindowKeepsThePicture) {
    ASSERT_TRUE(CanInvertOnScreen(face)) << "the X11 path is not taken";
    const QImage before = face->image().copy();
    // A whole minute: every angle, across the hour and minute hands, back to the start.
    for (int s = 0; s < 61; ++s) {
        tick(s, 1);
        ASSERT_EQ(ScreenMismatches(*face), 0) << "second " << s;
    }
    face->setSecond(std::nullopt);
    FlushScreen();
    EXPECT_EQ(face->image(), before) << "inverting twice must give the picture back";
    EXPECT_EQ(ScreenMismatches(*face), 0);
}

TEST_F(ScreenHands, SecondsDrawnWhileCoveredShowWhenUncovered) {
    tick(0, 3);
    // Another window over the face: the server clips what is inverted under it.
    QWidget cover;
    cover.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::darkGreen));
    cover.setGeometry(strip->geometry().x() + 20, strip->geometry().y() + 15, 60, 60);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    tick(3, 7);
    cover.hide();
    // The expose of the uncovered part repaints the face from its picture.
    QTest::qWait(200);
    EXPECT_EQ(ScreenMismatches(*face), 0);
    tick(10, 2);
    EXPECT_EQ(ScreenMismatches(*face), 0);
}

TEST_F(ScreenHands, AWidgetOverTheFaceKeepsItsPixelsAndTheFaceCatchesUp) {
    QWidget sibling(strip.get());
    sibling.setAutoFillBackground(true);
    sibling.setPalette(QPalette(Qt::red));
    sibling.setGeometry(30, 30, 40, 40); // over the face's centre, where every hand starts
    sibling.show();
    QApplication::processEvents();
    const QImage siblingBefore =
        strip->screen()->grabWindow(strip->winId(), 30, 30, 40, 40).toImage();
    tick(0, 5);
    EXPECT_EQ(strip->screen()->grabWindow(strip->winId(), 30, 30, 40, 40).toImage(), siblingBefore)
        << "a hand was inverted over the widget covering the face";
    sibling.hide();
    EXPECT_EQ(ScreenMismatches(*face), 0);
}

TEST_F(ScreenHands, AMovedFaceShowsItsPresentHands) {
    tick(0, 4);
    face->move(90, 20);
    QTest::qWait(100);
    EXPECT_EQ(ScreenMismatches(*face), 0);
    tick(4, 3);
    EXPECT_EQ(ScreenMismatches(*face), 0);
}

} // namespace
} // namespace tiku

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest asks for them) needs no X server.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return RUN_ALL_TESTS();
    tiku::test::XServer x;
    if (x.display().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", x.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    tiku::RegisterBundledFonts();
    return RUN_ALL_TESTS();
}
