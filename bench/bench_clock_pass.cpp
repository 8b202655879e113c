// The clock strip's one-second pass, a tick of the program's clocks drawn on the strip: a steady
// second (only the second hands move), a pass that starts a new minute (every face cleared and
// redrawn), and a new minute without second hands with the repaint that follows it. Also counts
// the widgets a steady pass makes the window repaint.
#include "app/program_services.h"
#include "app/window_context.h"
#include "app/windows.h"
#include "core/alarm/alarm_service.h"
#include "core/clocks/clock_service.h"
#include "core/clocks/zone_follow.h"
#include "core/settings/settings.h"
#include "platform/now.h"
#include "ui/strip/strip_window.h"

#include "ui/strip/clock_face.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <set>

namespace {

QDateTime at(int minute, int second) {
    return QDateTime(QDate(2026, 12, 16), QTime(10, minute, second));
}

QDateTime fakeNow;

// One pass: the clocks read at fakeNow and drawn.
void pass() {
    tiku::WindowClocks().tick();
}

tiku::StripWindow* strip() {
    static tiku::StripWindow* w = [] {
        tiku::InstallClock([] { return fakeNow; });
        fakeNow = at(20, 0);
        auto* f =
            tiku::Window<tiku::StripWindow>(); // no timer ticks the clocks: the passes are ours
        tiku::Settings& settings = tiku::WindowSettings();
        settings.updateStrip([](tiku::StripSetup& s) { s.secondHandsShown = true; });
        const float offsets[5] = {5.75f, 9, -5, 5.5f, 10};
        for (int i = 0; i < 5; ++i)
            settings.updateWorldClock(i, [&](tiku::WorldClock& c) { c.offsetHours = offsets[i]; });
        f->show();
        QApplication::processEvents();
        return f;
    }();
    return w;
}

void BM_SteadySecondPass(benchmark::State& state) {
    strip();
    fakeNow = at(20, 1);
    pass();
    int s = 1;
    for (auto _ : state) {
        s = s == 58 ? 1 : s + 1;
        fakeNow = at(20, s);
        pass();
    }
}
BENCHMARK(BM_SteadySecondPass);

void BM_FullMinuteRedraw(benchmark::State& state) {
    strip();
    int m = 0;
    for (auto _ : state) {
        m = (m + 1) % 60;
        fakeNow = at(m, 0);
        pass();
    }
}
BENCHMARK(BM_FullMinuteRedraw);

// A new minute while nothing shown needs seconds (second hands hidden), as the idle strip spends
// it: the pass, then the repaint it asks for, and on a display (QT_QPA_PLATFORM=xcb) the
// pictures sent to it.
void quietMinute(int minute) {
    fakeNow = at(minute, 0);
    pass();
    QApplication::processEvents();
}

void BM_QuietMinute(benchmark::State& state) {
    strip();
    tiku::Settings& settings = tiku::WindowSettings();
    settings.updateStrip([](tiku::StripSetup& s) { s.secondHandsShown = false; });
    int m = 0;
    quietMinute(m);
    for (auto _ : state) {
        m = (m + 1) % 60;
        quietMinute(m);
    }
    settings.updateStrip([](tiku::StripSetup& s) { s.secondHandsShown = true; });
}
BENCHMARK(BM_QuietMinute);

// What the tick adds each second for zones that follow the time zone database: the local zone
// and five world clocks named after places, none of them changing.
void BM_FollowZonesSecond(benchmark::State& state) {
    strip();
    tiku::InstallSystemZone(QTimeZone("Europe/Berlin"));
    tiku::Settings& settings = tiku::WindowSettings();
    const auto clocks = settings.worldClocks();
    const char* places[5] = {"NEPAL (5:45)", "TOKYO", "NEW YORK", "BOMBAY", "SYDNEY"};
    for (int i = 0; i < 5; ++i)
        settings.updateWorldClock(i, [&](tiku::WorldClock& c) { c.caption = places[i]; });
    settings.updateLocalZone([](tiku::LocalZone& z) { z.localToGmt = -1; });
    tiku::FollowZones(settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(tiku::FollowZones(settings));
    for (int i = 0; i < 5; ++i)
        settings.setWorldClock(i, clocks[size_t(i)]);
    tiku::InstallSystemZone(QTimeZone());
}
BENCHMARK(BM_FollowZonesSecond);

// Counts which widgets receive a paint event after one steady pass.
class PaintCounter : public QObject {
public:
    std::set<QObject*> painted;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted.insert(o);
        return false;
    }
};

void BM_SteadyPassRepaints(benchmark::State& state) {
    tiku::StripWindow* w = strip();
    PaintCounter counter;
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(&counter);
    w->installEventFilter(&counter);
    fakeNow = at(30, 10);
    pass(); // a full redraw first
    QApplication::processEvents();
    int s = 10;
    for (auto _ : state) {
        counter.painted.clear();
        s = s == 58 ? 11 : s + 1;
        fakeNow = at(30, s);
        pass();
        QApplication::processEvents();
    }
    state.counters["widgets_repainted"] = double(counter.painted.size());
    bool onlyFaces = true;
    const auto faces = w->findChildren<tiku::ClockFace*>();
    for (QObject* o : counter.painted)
        onlyFaces = onlyFaces && std::any_of(faces.begin(), faces.end(), [o](tiku::ClockFace* f) {
                        return static_cast<QObject*>(f) == o;
                    });
    state.counters["only_faces"] = onlyFaces ? 1 : 0;
    for (QWidget* child : w->findChildren<QWidget*>())
        child->removeEventFilter(&counter);
}
BENCHMARK(BM_SteadyPassRepaints)->Iterations(200);

// Fixed numbers of passes, for counting instructions per pass with
// valgrind --tool=callgrind --toggle-collect='*runSteadyPasses*' (or '*runFullPasses*').
[[gnu::noinline]] void runSteadyPasses(int n) {
    strip();
    for (int i = 0; i < n; ++i) {
        fakeNow = at(40, 1 + i % 58);
        pass();
    }
}

[[gnu::noinline]] void runFullPasses(int n) {
    strip();
    for (int i = 0; i < n; ++i) {
        fakeNow = at(i % 60, 0);
        pass();
    }
}

// Painted, without second hands: '*runQuietMinutes*'.
[[gnu::noinline]] void runQuietMinutes(int n) {
    for (int i = 0; i < n; ++i)
        quietMinute((i + 1) % 60);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    tiku::Settings settings;                  // the program's, as main makes it
    tiku::ProgramServices services(settings); // the clocks ticked by this program
    if (argc == 3 && QByteArray(argv[1]) == "--count-passes") {
        const int n = QByteArray(argv[2]).toInt();
        fakeNow = at(40, 0);
        pass(); // the minute's full redraw, outside the counted steady passes
        runSteadyPasses(n);
        runFullPasses(n);
        tiku::WindowSettings().updateStrip([](tiku::StripSetup& s) { s.secondHandsShown = false; });
        quietMinute(0); // the first painting, outside the counted minutes
        runQuietMinutes(n);
        delete tiku::LoadedWindow<tiku::StripWindow>();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete tiku::LoadedWindow<tiku::StripWindow>();
    return 0;
}
