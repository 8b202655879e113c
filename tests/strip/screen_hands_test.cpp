// The second hands on a real X server: the server inverts the hands' pixels in the window
// itself, and what the window shows must stay pixel for pixel the face's own picture through
// covering, uncovering and moving (the face or a neighbour), and the same as with the server's
// path switched off. Runs on a private Xvfb with the xcb platform (its own main: the other tests
// run offscreen).
#include "core/clocks/clock_math.h"
#include "platform/fonts.h"
#include "support/x_server.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/screen_hands.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tiku {
namespace {

// What the window on the server shows where the face is, read back as it stands: no events are
// handled first, so a paint the toolkit still owes is not in it.
QImage Shown(const ClockFace& face) {
    QWidget* top = face.window();
    const QPoint at = face.mapTo(top, QPoint(0, 0));
    return face.screen()
        ->grabWindow(top->winId(), at.x(), at.y(), face.width(), face.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels whose colours differ (alpha aside); every pixel when the sizes differ.
int Mismatches(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++differing;
    return differing;
}

// Pixels where the window on the server differs from the face's picture, once the toolkit has
// painted what it owes.
int ScreenMismatches(const ClockFace& face) {
    QApplication::processEvents();
    return Mismatches(Shown(face), face.image());
}

// A strip of faces unlike each other: the program's dial, a dial on a coloured ground, a plain
// face of odd size, each with its own hour and minute.
std::unique_ptr<QWidget> MakeStrip(QPoint at, std::vector<ClockFace*>& faces) {
    auto strip = std::make_unique<QWidget>();
    strip->setGeometry(at.x(), at.y(), 200, 160);
    struct Kind {
        QRect geometry;
        QColor background; // invalid: the toolkit's
        bool dial;
        int hour, minute;
    };
    const Kind kinds[] = {{QRect(10, 10, 64, 64), QColor(), true, 10, 8},
                          {QRect(10, 90, 48, 48), QColor(200, 220, 255), true, 3, 45},
                          {QRect(70, 88, 57, 61), Qt::white, false, 7, 30}};
    faces.clear();
    for (const Kind& kind : kinds) {
        auto* face = new ClockFace(strip.get(), QStringLiteral("face%1").arg(faces.size()));
        face->setGeometry(kind.geometry);
        if (kind.background.isValid()) face->setBackground(kind.background);
        if (kind.dial) face->useDrawnDial();
        faces.push_back(face);
    }
    strip->show();
    if (!QTest::qWaitForWindowExposed(strip.get())) return nullptr;
    for (size_t i = 0; i < faces.size(); ++i) {
        faces[i]->drawHand(HourHandEnd(kinds[i].hour, kinds[i].minute));
        faces[i]->drawHand(MinuteHandEnd(kinds[i].minute));
    }
    QApplication::processEvents();
    return strip;
}

class ServerHands : public ::testing::Test {
protected:
    void SetUp() override {
        strip = MakeStrip(QPoint(40, 40), faces);
        ASSERT_TRUE(strip) << "the strip was not exposed";
        face = faces.front();
    }
    // Steps the second hand as the strip's tick does, `seconds` times from `from`.
    void tick(int from, int seconds) {
        for (int s = from; s < from + seconds; ++s) {
            face->setSecond(SecondHandEnd(s % 60));
            ScreenHands::SendAll();
        }
    }
    std::unique_ptr<QWidget> strip;
    std::vector<ClockFace*> faces;
    ClockFace* face = nullptr;
};

TEST_F(ServerHands, TheServerDrawsTheSecondsAndTheWindowKeepsThePicture) {
    const QImage before = face->image().copy();
    // A whole minute: every angle, across the hour and minute hands, back to the start.
    for (int s = 0; s < 61; ++s) {
        tick(s, 1);
        // Read before any paint: only the server can have drawn this second yet.
        ASSERT_EQ(Mismatches(Shown(*face), face->image()), 0) << "second " << s;
        ASSERT_EQ(ScreenMismatches(*face), 0) << "second " << s;
    }
    face->setSecond(std::nullopt);
    ScreenHands::SendAll();
    EXPECT_EQ(face->image(), before) << "inverting twice must give the picture back";
    EXPECT_EQ(ScreenMismatches(*face), 0);
}

TEST_F(ServerHands, SwitchedOffTheFacesRepaintAndShowTheSamePixels) {
    // The same strip beside this one, made with the server's path switched off.
    std::vector<ClockFace*> repainted;
    qputenv("TIKU_X11_HANDS", "0");
    const std::unique_ptr<QWidget> other = MakeStrip(QPoint(300, 40), repainted);
    qunsetenv("TIKU_X11_HANDS");
    ASSERT_TRUE(other) << "the second strip was not exposed";
    ASSERT_EQ(repainted.size(), faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        ASSERT_EQ(faces[i]->image(), repainted[i]->image()) << "face " << i;

    for (int s = 0; s < 61; ++s) {
        const QPoint end = SecondHandEnd(s % 60);
        for (size_t i = 0; i < faces.size(); ++i) {
            faces[i]->setSecond(end);
            repainted[i]->setSecond(end);
        }
        ScreenHands::SendAll();
        // Before any paint the server has drawn the carried seconds and none of the others.
        std::vector<QImage> carried;
        for (size_t i = 0; i < faces.size(); ++i) {
            carried.push_back(Shown(*faces[i]));
            ASSERT_EQ(Mismatches(carried[i], faces[i]->image()), 0)
                << "second " << s << ", face " << i << " carried by the server";
            ASSERT_NE(Mismatches(Shown(*repainted[i]), repainted[i]->image()), 0)
                << "second " << s << ", face " << i << " drawn without a paint";
        }
        QApplication::processEvents();
        for (size_t i = 0; i < faces.size(); ++i) {
            ASSERT_EQ(faces[i]->image(), repainted[i]->image()) << "second " << s;
            const QImage shown = Shown(*repainted[i]);
            ASSERT_EQ(Mismatches(shown, repainted[i]->image()), 0)
                << "second " << s << ", face " << i << " repainted";
            ASSERT_EQ(Mismatches(shown, carried[i]), 0) << "second " << s << ", face " << i;
        }
    }
}

TEST_F(ServerHands, SecondsDrawnWhileCoveredShowWhenUncovered) {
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

TEST_F(ServerHands, AWidgetOverTheFaceKeepsItsPixelsAndTheFaceCatchesUp) {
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

// Where the face lies and what covers it are kept between seconds: a neighbour that comes over
// the face, or moves off it again, is seen at the next second.
TEST_F(ServerHands, ANeighbourComingOverTheFaceOrLeavingItIsSeenAtTheNextSecond) {
    tick(0, 3);
    QWidget sibling(strip.get());
    sibling.setAutoFillBackground(true);
    sibling.setPalette(QPalette(Qt::red));
    sibling.setGeometry(30, 30, 40, 40);
    sibling.show();
    QApplication::processEvents();
    const QImage siblingBefore =
        strip->screen()->grabWindow(strip->winId(), 30, 30, 40, 40).toImage();
    tick(3, 5);
    EXPECT_EQ(strip->screen()->grabWindow(strip->winId(), 30, 30, 40, 40).toImage(), siblingBefore)
        << "a hand was inverted over the widget that came over the face";
    sibling.move(130, 10); // off the face
    QApplication::processEvents();
    tick(8, 5);
    EXPECT_EQ(ScreenMismatches(*face), 0) << "the uncovered pixels were left out";
}

// A new minute repaints the face only where its hands were and are. After seconds the server
// drew, and a repaint of the whole face between them (a cover taken away), the window shows the
// picture at the minute, through the seconds after it and after the next cover.
TEST_F(ServerHands, ANewMinuteAfterCarriedSecondsShowsThePicture) {
    QWidget cover;
    cover.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::darkGreen));
    cover.setGeometry(strip->geometry().x() + 20, strip->geometry().y() + 15, 60, 60);
    const auto coverAndUncover = [&] {
        cover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
        cover.hide();
        QTest::qWait(200);
    };
    tick(0, 20);
    coverAndUncover();
    tick(20, 40);
    // 10:09 turns to 10:10, as the strip's pass draws it.
    face->clear();
    face->drawHand(HourHandEnd(10, 10));
    face->drawHand(MinuteHandEnd(10));
    face->setSecond(SecondHandEnd(0));
    ScreenHands::SendAll();
    // The picture is the new minute's alone, as a face drawn afresh has it.
    ClockFace fresh(nullptr, QStringLiteral("fresh"));
    fresh.resize(face->size());
    fresh.useDrawnDial();
    fresh.drawHand(HourHandEnd(10, 10));
    fresh.drawHand(MinuteHandEnd(10));
    fresh.setSecond(SecondHandEnd(0));
    EXPECT_EQ(Mismatches(face->image(), fresh.image()), 0);
    EXPECT_EQ(ScreenMismatches(*face), 0) << "at the minute";
    tick(1, 5);
    EXPECT_EQ(ScreenMismatches(*face), 0) << "in the seconds after it";
    coverAndUncover();
    EXPECT_EQ(ScreenMismatches(*face), 0) << "after the next cover";
}

TEST_F(ServerHands, AMovedFaceShowsItsPresentHands) {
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
        std::fprintf(stderr, "Xvfb did not start\n%s", qPrintable(x.messages()));
        return 1;
    }
    qputenv("DISPLAY", x.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    tiku::RegisterBundledFonts();
    return RUN_ALL_TESTS();
}
