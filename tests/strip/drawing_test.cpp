// The one-second pass on the faces' pixels: full redraws, the redraw requests, the inverted
// second hand, and the labels of every zone.
#include "app/windows.h"
#include "core/clocks/clock_math.h"
#include "core/clocks/dial.h"
#include "platform/event_controls.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/hand_pixels.h"
#include "ui/strip/strip_window.h"

#include <QApplication>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace tiku::test {
namespace {

// Pixels that differ between two pictures of a face (0 when they look the same).
int pixelDiff(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class Drawing : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        strip = Window<StripWindow>();
        settings().updateStrip([&](StripSetup& v) {
            v.secondHandsShown = true;
        }); // after the start-up read of the settings
    }
    // The look a face must have: cleared, both hands, and the second hand if any.
    QImage expectedFace(ClockFace* face, int hour, int minute, std::optional<int> second) {
        ClockFace probe(nullptr, QStringLiteral("probe"));
        probe.resize(face->size());
        probe.setDial(face->dial());
        probe.setBackground(face->background());
        probe.drawHand(HourHandEnd(hour, minute));
        probe.drawHand(MinuteHandEnd(minute));
        if (second) probe.setSecond(SecondHandEnd(*second));
        return probe.image();
    }
    std::vector<QImage> snapshot() const {
        std::vector<QImage> images;
        for (const char* face : {"LC", "GMTc", "CC", "DC", "EC", "FC", "GC"})
            images.push_back(Control<ClockFace>(strip, face)->image().copy());
        return images;
    }
    StripWindow* strip = nullptr;
};

TEST_F(Drawing, SecondHandMovesWithoutLeavingATrace) {
    setNow(2026, 12, 16, 10, 20, 30);
    strip->tickClocks();
    for (int s = 31; s <= 45; ++s) {
        setNow(2026, 12, 16, 10, 20, s);
        strip->tickClocks();
    }
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "LC")->image(),
                        expectedFace(Control<ClockFace>(strip, "LC"), 10, 20, 45)),
              0);
    EXPECT_EQ(Control<ClockFace>(strip, "LC")->secondHand(), std::optional<QPoint>(QPoint(-13, 0)));
    // Every face shows the local second.
    EXPECT_EQ(Control<ClockFace>(strip, "GC")->secondHand(), std::optional<QPoint>(QPoint(-13, 0)));
}

TEST_F(Drawing, MinuteChangeRedrawsEveryFaceInFull) {
    settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 5.75f; });
    setNow(2026, 12, 16, 10, 20, 59);
    strip->tickClocks();
    setNow(2026, 12, 16, 10, 21, 0);
    strip->tickClocks();
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "LC")->image(),
                        expectedFace(Control<ClockFace>(strip, "LC"), 10, 21, 0)),
              0);
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "CC")->image(),
                        expectedFace(Control<ClockFace>(strip, "CC"), 16, 6, 0)),
              0); // 10:21 + 5 h 45 min
    EXPECT_EQ(Control<EventLabel>(strip, "CTime")->text(), QStringLiteral("16:06"));
    EXPECT_EQ(Control<EventLabel>(strip, "LocTime")->text(), QStringLiteral("10:21"));
}

TEST_F(Drawing, RequestOneRedrawsOnlyTheNamedFace) {
    setNow(2026, 12, 16, 10, 20, 30);
    strip->tickClocks();
    const auto before = snapshot();
    // Clock D gets a new zone; the local minute stays the same.
    settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 3; });
    strip->redrawFaces(FaceRedraw::AppliedClock, QLatin1Char('D'));
    setNow(2026, 12, 16, 10, 20, 31);
    strip->tickClocks();
    const auto after = snapshot();
    for (int i : {0, 1, 2, 4, 5, 6})
        EXPECT_EQ(pixelDiff(after[i], before[i]), 0) << "face " << i;
    EXPECT_EQ(
        pixelDiff(after[3], expectedFace(Control<ClockFace>(strip, "DC"), 13, 20, std::nullopt)),
        0);
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::None);
    // The next second moves every second hand; face D has no stale one to undo.
    setNow(2026, 12, 16, 10, 20, 32);
    strip->tickClocks();
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "DC")->image(),
                        expectedFace(Control<ClockFace>(strip, "DC"), 13, 20, 32)),
              0);
    // D's hours differ from the local ones, so that pass was a full redraw of every face.
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "LC")->image(),
                        expectedFace(Control<ClockFace>(strip, "LC"), 10, 20, 32)),
              0);
}

TEST_F(Drawing, RequestThreeHoldsSecondHandsUntilTheMinute) {
    setNow(2026, 12, 16, 10, 20, 30);
    strip->tickClocks();
    settings().updateStrip([&](StripSetup& v) { v.redBackground = true; });
    strip->recolour(); // wipes the faces and has the next pass draw them all again
    setNow(2026, 12, 16, 10, 20, 31);
    strip->tickClocks();
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::AllFaces);
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "EC")->image(),
                        expectedFace(Control<ClockFace>(strip, "EC"), 10, 20, std::nullopt)),
              0);
    setNow(2026, 12, 16, 10, 21, 0);
    strip->tickClocks();
    EXPECT_EQ(strip->pendingFaceRedraw(), FaceRedraw::None);
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "EC")->image(),
                        expectedFace(Control<ClockFace>(strip, "EC"), 10, 21, 0)),
              0);
}

TEST_F(Drawing, NoSecondHandsWhenSwitchedOff) {
    settings().updateStrip([&](StripSetup& v) { v.secondHandsShown = false; });
    setNow(2026, 12, 16, 7, 30, 15);
    strip->tickClocks();
    EXPECT_EQ(Control<ClockFace>(strip, "LC")->secondHand(), std::nullopt);
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "LC")->image(),
                        expectedFace(Control<ClockFace>(strip, "LC"), 7, 30, std::nullopt)),
              0);
    // The hands really are on the dial: a pixel along the hour hand towards (-6, -6) is black.
    const QPointF mid = Control<ClockFace>(strip, "LC")->toPixel(QPoint(-3, -3));
    EXPECT_EQ(Control<ClockFace>(strip, "LC")->image().pixelColor(mid.toPoint()),
              QColor(Qt::black));
}

TEST_F(Drawing, LabelsOfEveryZoneAndTheWeekdayCorrection) {
    const QLocale locale;
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = -5.5f; });
    settings().updateWorldClock(2, [&](WorldClock& v) { v.offsetHours = 13; });
    settings().updateWorldClock(3, [&](WorldClock& v) { v.offsetHours = -12; });
    settings().updateWorldClock(3, [&](WorldClock& v) { v.dstHour = 1; });
    setNow(2026, 12, 16, 3, 0, 0); // a Wednesday
    strip->tickClocks();
    EXPECT_EQ(Control<EventLabel>(strip, "LocTime")->text(), QStringLiteral("03:00"));
    EXPECT_EQ(Control<EventLabel>(strip, "GMTtime")->text(), QStringLiteral("21:30"));
    EXPECT_EQ(Control<EventLabel>(strip, "GMTDay")->text(),
              locale.toString(QDate(2026, 12, 15), QStringLiteral("ddd")));
    EXPECT_EQ(Control<EventLabel>(strip, "ETime")->text(), QStringLiteral("10:30")); // 21:30 + 13 h
    EXPECT_EQ(Control<EventLabel>(strip, "EDay")->text(),
              locale.toString(QDate(2026, 12, 16), QStringLiteral("ddd")));
    EXPECT_EQ(Control<EventLabel>(strip, "FTime")->text(), QStringLiteral("10:30")); // 21:30 - 11 h
    EXPECT_EQ(Control<EventLabel>(strip, "FDay")->text(),
              locale.toString(QDate(2026, 12, 15), QStringLiteral("ddd")));
    EXPECT_EQ(Control<EventLabel>(strip, "LocDay")->text(),
              locale.toString(QDate(2026, 12, 16), QStringLiteral("ddd")));
}

TEST_F(Drawing, ZoneChangesReachTheLabelsWithinTheMinute) {
    // Steady seconds set no label again, yet a zone or summer-time change made between two
    // seconds of the same minute shows at the next one.
    const QLocale locale;
    setNow(2026, 12, 16, 23, 10, 5);
    strip->tickClocks();
    EXPECT_EQ(Control<EventLabel>(strip, "CTime")->text(), QStringLiteral("23:10"));
    struct Change {
        const char* what;
        std::function<void()> apply;
        EventLabel* label;
        QString text;
    };
    const Change changes[] = {
        {"clock C one hour east",
         [this] { settings().updateWorldClock(0, [](WorldClock& c) { c.offsetHours = 1; }); },
         Control<EventLabel>(strip, "CTime"), QStringLiteral("00:10")},
        {"and a summer-time hour",
         [this] { settings().updateWorldClock(0, [](WorldClock& c) { c.dstHour = 1; }); },
         Control<EventLabel>(strip, "CTime"), QStringLiteral("01:10")},
        {"which crosses midnight", [] {}, Control<EventLabel>(strip, "CDay"),
         locale.toString(QDate(2026, 12, 17), QStringLiteral("ddd"))},
        {"the local zone moves",
         [this] { settings().updateLocalZone([](LocalZone& z) { z.localToGmt = 2; }); },
         Control<EventLabel>(strip, "GMTtime"), QStringLiteral("01:10")},
        {"local summer time",
         [this] { settings().updateLocalZone([](LocalZone& z) { z.localDst = 1; }); },
         Control<EventLabel>(strip, "GMTtime"), QStringLiteral("02:10")},
        {"clock G half an hour west",
         [this] { settings().updateWorldClock(4, [](WorldClock& c) { c.offsetHours = -0.5f; }); },
         Control<EventLabel>(strip, "GTime"), QStringLiteral("01:40")},
    };
    int second = 6;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        setNow(2026, 12, 16, 23, 10, second++);
        strip->tickClocks();
        EXPECT_EQ(c.label->text(), c.text);
    }
}

// Every hand a face can show, set from the kept pixels, is the painter's line pixel for pixel:
// over the dial, on a 100 %, a 150 % and a 200 % picture.
TEST(HandPixels, EveryHandIsThePaintersLine) {
    std::set<std::pair<int, int>> ends;
    for (int m = 0; m < 60; ++m) {
        ends.emplace(MinuteHandEnd(m).x(), MinuteHandEnd(m).y());
        for (int h = 0; h < 24; ++h)
            ends.emplace(HourHandEnd(h, m).x(), HourHandEnd(h, m).y());
    }
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const QImage dial = DialForScreen(ratio).convertToFormat(QImage::Format_RGB32);
        const QSizeF logical = dial.deviceIndependentSize();
        HandPixels kept;
        kept.prepare(dial); // as the program's start does; the lists below are those it found
        int differing = 0;
        for (const auto& [x, y] : ends) {
            QImage painted = dial.copy(), fromList = dial.copy();
            {
                QPainter p(&painted);
                p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(FacePixel(logical, QPoint(0, 0)), FacePixel(logical, QPoint(x, y)));
            }
            for (const QPoint& pixel : kept.of(fromList, QPoint(x, y)))
                fromList.setPixel(pixel, qRgb(0, 0, 0));
            differing += pixelDiff(fromList, painted) != 0;
            EXPECT_NE(painted, dial) << "no hand drawn to " << x << "," << y;
        }
        EXPECT_EQ(differing, 0) << "of " << ends.size() << " hands at " << ratio;
    }
}

// The window as the screen shows it after minutes of repaints limited to where hands moved is
// the strip drawn afresh at that moment, pixel for pixel, with second hands and without; and a
// new minute repaints a face only where its hands were and are.
TEST_F(Drawing, MinuteByMinuteTheScreenMatchesAFreshDrawing) {
    struct PaintedRegion : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    };
    strip->show();
    ClockFace* local = Control<ClockFace>(strip, "LC");
    for (const bool secondHands : {false, true}) {
        SCOPED_TRACE(secondHands ? "second hands" : "no second hands");
        settings().updateStrip([&](StripSetup& v) { v.secondHandsShown = secondHands; });
        settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 5.75f; });
        settings().updateWorldClock(4, [&](WorldClock& v) { v.offsetHours = -9.5f; });
        const int minutes[][3] = {{10, 57, 59}, {10, 58, 0},  {10, 58, 1}, {10, 58, 59},
                                  {10, 59, 0},  {10, 59, 30}, {11, 0, 0},  {11, 0, 1},
                                  {11, 1, 0},   {11, 2, 0},   {11, 14, 0}, {11, 15, 0}};
        PaintedRegion painted;
        for (const auto& [h, m, s] : minutes) {
            setNow(2026, 12, 16, h, m, s);
            local->installEventFilter(&painted);
            painted.region = QRegion();
            strip->tickClocks();
            QApplication::processEvents();
            local->removeEventFilter(&painted);
            if (m == 15) { // 11:14 to 11:15: the minute hand moves a quarter, the hour hand not
                EXPECT_FALSE(painted.region.isEmpty());
                EXPECT_FALSE((QRegion(local->rect()) - painted.region).isEmpty())
                    << "the whole face repainted at a new minute";
            }
        }
        const QImage shown = strip->screen()->grabWindow(strip->winId()).toImage();
        const QImage fresh = strip->grab().toImage().convertToFormat(shown.format());
        ASSERT_EQ(shown.size(), fresh.size());
        EXPECT_EQ(pixelDiff(shown, fresh), 0);
    }
}

// The digital labels cover every pixel of their rectangles, so the strip beneath them is never
// painted for them (on a screen of a whole pixel ratio): drawn alone over magenta, none of it
// shows through. They look as a plain label with their style sheet does.
TEST_F(Drawing, DigitalLabelsPaintTheirWholeRectangleAsTheirStyleSheetDoes) {
    setNow(2026, 12, 16, 10, 20, 30);
    strip->tickClocks();
    for (const char* name :
         {"LocTime", "LocDay", "GMTtime", "GMTDay", "CTime", "CDay", "GTime", "GDay"}) {
        EventLabel* label = Control<EventLabel>(strip, name);
        const qreal ratio = label->devicePixelRatioF();
        EXPECT_EQ(label->testAttribute(Qt::WA_OpaquePaintEvent), ratio == std::floor(ratio))
            << name;
        QImage drawn(label->size(), QImage::Format_RGB32);
        drawn.fill(Qt::magenta);
        label->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        int showing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                showing += drawn.pixel(x, y) == QColor(Qt::magenta).rgb();
        EXPECT_EQ(showing, 0) << name;

        const bool time = QLatin1String(name).endsWith(QLatin1String("ime"));
        QLabel plain(label->text());
        plain.resize(label->size());
        plain.setAlignment(Qt::AlignCenter);
        plain.setFont(label->font());
        plain.setStyleSheet(QStringLiteral("QLabel { background: black; color: %1; border: 1px "
                                           "inset grey; }")
                                .arg(time ? QStringLiteral("#00ff00") : QStringLiteral("#ff0000")));
        EXPECT_FALSE(label->text().isEmpty()) << name;
        EXPECT_EQ(pixelDiff(label->grab().toImage(), plain.grab().toImage()), 0) << name;
    }
}

TEST_F(Drawing, MidnightTurnsTheDayAndTheCalendar) {
    const QLocale locale;
    setNow(2026, 12, 31, 23, 59, 59);
    strip->showToday();
    strip->tickClocks();
    EXPECT_EQ(Control<EventLabel>(strip, "DateLbl")->text(), QStringLiteral("31"));
    setNow(2027, 1, 1, 0, 0, 0);
    strip->tickClocks();
    EXPECT_EQ(Control<EventLabel>(strip, "LocTime")->text(), QStringLiteral("00:00"));
    EXPECT_EQ(Control<EventLabel>(strip, "LocDay")->text(),
              locale.toString(QDate(2027, 1, 1), QStringLiteral("ddd")));
    EXPECT_EQ(Control<EventLabel>(strip, "DateLbl")->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<EventLabel>(strip, "DayLbl")->text(),
              locale.toString(QDate(2027, 1, 1), QStringLiteral("dddd")));
    EXPECT_EQ(Control<EventLabel>(strip, "MonthLbl")->text(),
              locale.toString(QDate(2027, 1, 1), QStringLiteral("MMMM")));
    EXPECT_EQ(Control<EventLabel>(strip, "YrLbl")->text(), QStringLiteral("2027"));
    EXPECT_EQ(pixelDiff(Control<ClockFace>(strip, "LC")->image(),
                        expectedFace(Control<ClockFace>(strip, "LC"), 0, 0, 0)),
              0);
}

} // namespace
} // namespace tiku::test
