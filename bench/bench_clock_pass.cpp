// The clock strip's one-second pass: a steady second (only the second hands move) and a pass
// that starts a new minute (every face cleared and redrawn). Also counts the widgets a steady
// pass makes the window repaint.
#include "clockwin/tikufrm.h"
#include "platform/now.h"
#include "state/Module1.h"
#include "state/forms.h"
#include "zones/zone_follow.h"

#include "clockwin/ClockFace.h"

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

tiku::tikufrm* strip() {
    static tiku::tikufrm* w = [] {
        tiku::InstallClock([] { return fakeNow; });
        tiku::ResetSharedState();
        fakeNow = at(20, 0);
        auto* f = tiku::Form<tiku::tikufrm>();
        f->Timer1->stop(); // the benchmark drives the passes itself
        tiku::ShowSeconds = -1;
        tiku::OffsetC = 5.75f, tiku::OffsetD = 9, tiku::OffsetE = -5, tiku::OffsetF = 5.5f;
        tiku::OffsetG = 10;
        f->show();
        QApplication::processEvents();
        return f;
    }();
    return w;
}

void BM_SteadySecondPass(benchmark::State& state) {
    tiku::tikufrm* w = strip();
    fakeNow = at(20, 1);
    w->DrawHands();
    int s = 1;
    for (auto _ : state) {
        s = s == 58 ? 1 : s + 1;
        fakeNow = at(20, s);
        w->DrawHands();
    }
}
BENCHMARK(BM_SteadySecondPass);

void BM_FullMinuteRedraw(benchmark::State& state) {
    tiku::tikufrm* w = strip();
    int m = 0;
    for (auto _ : state) {
        m = (m + 1) % 60;
        fakeNow = at(m, 0);
        w->DrawHands();
    }
}
BENCHMARK(BM_FullMinuteRedraw);

// What the tick adds each second for zones that follow the time zone database: the local zone
// and five world clocks named after places, none of them changing.
void BM_FollowZonesSecond(benchmark::State& state) {
    strip();
    tiku::InstallSystemZone(QTimeZone("Europe/Berlin"));
    const QString captions[5] = {tiku::CaptionC, tiku::CaptionD, tiku::CaptionE, tiku::CaptionF,
                                 tiku::CaptionG};
    tiku::CaptionC = "NEPAL (5:45)", tiku::CaptionD = "TOKYO", tiku::CaptionE = "NEW YORK";
    tiku::CaptionF = "BOMBAY", tiku::CaptionG = "SYDNEY";
    tiku::LocalToGmt = -1;
    tiku::FollowZones();
    for (auto _ : state)
        benchmark::DoNotOptimize(tiku::FollowZones());
    tiku::CaptionC = captions[0], tiku::CaptionD = captions[1], tiku::CaptionE = captions[2];
    tiku::CaptionF = captions[3], tiku::CaptionG = captions[4];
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
    tiku::tikufrm* w = strip();
    PaintCounter counter;
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(&counter);
    w->installEventFilter(&counter);
    fakeNow = at(30, 10);
    w->DrawHands(); // a full redraw first
    QApplication::processEvents();
    int s = 10;
    for (auto _ : state) {
        counter.painted.clear();
        s = s == 58 ? 11 : s + 1;
        fakeNow = at(30, s);
        w->DrawHands();
        QApplication::processEvents();
    }
    state.counters["widgets_repainted"] = double(counter.painted.size());
    bool onlyFaces = true;
    const auto faces = w->faces();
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
    tiku::tikufrm* w = strip();
    for (int i = 0; i < n; ++i) {
        fakeNow = at(40, 1 + i % 58);
        w->DrawHands();
    }
}

[[gnu::noinline]] void runFullPasses(int n) {
    tiku::tikufrm* w = strip();
    for (int i = 0; i < n; ++i) {
        fakeNow = at(i % 60, 0);
        w->DrawHands();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--count-passes") {
        const int n = QByteArray(argv[2]).toInt();
        fakeNow = at(40, 0);
        strip()->DrawHands(); // the minute's full redraw, outside the counted steady passes
        runSteadyPasses(n);
        runFullPasses(n);
        delete tiku::Loaded<tiku::tikufrm>();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete tiku::Loaded<tiku::tikufrm>();
    return 0;
}
