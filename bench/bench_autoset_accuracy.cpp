// AutoSet error against a local web server: the time AutoSet would set minus the true time at
// that moment, over 20 attempts with the fake clock setter (the machine's clock is never set).
// The server is tests/support/http_peer.py, serving the machine's own clock in whole seconds.
// Prints one JSON object: median and worst absolute error in ms, with all timing replies and
// with the first reply alone.
#include "app/program_services.h"
#include "app/service_parts.h"
#include "app/window_context.h"
#include "app/windows.h"
#include "core/settings/settings.h"
#include "core/timesync/time_sources.h"
#include "core/timesync/time_sync_service.h"
#include "platform/system_clock.h"
#include "ui/systime/system_time_window.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double medianAbsMs = 0, worstAbsMs = 0, medianMs = 0;
    int failed = 0;
};

Figures measure(int runs, int timingRequests) {
    using namespace tiku;
    std::vector<qint64> errors;
    SystemClockCall last;
    bool called = false;
    InstallSystemClockForTests([&](const SystemClockCall& c) {
        if (c.kind == SystemClockCall::Kind::TimeOfDay) last = c, called = true;
        return QString();
    });
    TimeSync().setTimingRequests(timingRequests);
    Figures f;
    for (int run = 0; run < runs; ++run) {
        TimeSync().setAttemptsSinceAnswer(0);
        WindowSettings().updateTimeSync([](TimeSyncSetup& t) { t.timeServerNo = 7; });
        called = false;
        SystemTimeWindow* w = Window<SystemTimeWindow>();
        // Pressed as the user presses it.
        w->findChild<QPushButton*>(QStringLiteral("AutoSetBtn"))->click();
        while (TimeSync().busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!called) {
            ++f.failed;
            continue;
        }
        errors.push_back(last.trueUtc.msecsTo(last.target.toUTC()));
        QThread::msleep(137); // spread the attempts over the second
    }
    InstallSystemClockForTests({});
    if (errors.empty()) return f;
    std::vector<qint64> absolute;
    for (qint64 e : errors)
        absolute.push_back(qAbs(e));
    std::sort(errors.begin(), errors.end());
    std::sort(absolute.begin(), absolute.end());
    const size_t n = errors.size();
    const auto median = [n](const std::vector<qint64>& v) {
        return n % 2 ? double(v[n / 2]) : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    };
    f.medianAbsMs = median(absolute);
    f.worstAbsMs = double(absolute.back());
    f.medianMs = median(errors);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); // no user's sources file or settings
    qputenv("XDG_DATA_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    using namespace tiku;
    Settings settings; // the program's, as main makes it
    ProgramServices services(settings);

    QTemporaryDir root;
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TIKU_SOURCE_DIR "/tests/support/http_peer.py"), root.path()});
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the local web server did not start\n");
        return 1;
    }
    const QString host =
        QStringLiteral("127.0.0.1:") + QString::fromLatin1(server.readLine()).trimmed();

    OverrideTimeSources(QStringList(kTimeSourceCount, host + QStringLiteral("/cgi-bin/date")));
    OverrideUpdateServerBases(QStringList(3, host + QStringLiteral("/u/")));
    settings.updateConnection(
        [](InternetConnection& c) { c.access = InternetConnection::Access::Direct; });
    // Local time as the program computes it from the zone settings: the machine's own zone.
    settings.setLocalZone({-float(QDateTime::currentDateTime().offsetFromUtc()) / 3600.0f, 0, {}});

    const int runs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 20;
    const Figures timed = measure(runs, 5);
    const Figures single = measure(runs, 1);
    std::printf("{\"runs\": %d, \"median_abs_ms\": %.1f, \"worst_abs_ms\": %.1f, "
                "\"median_ms\": %.1f, \"failed\": %d, \"single_median_abs_ms\": %.1f, "
                "\"single_worst_abs_ms\": %.1f, \"single_median_ms\": %.1f}\n",
                runs, timed.medianAbsMs, timed.worstAbsMs, timed.medianMs, timed.failed,
                single.medianAbsMs, single.worstAbsMs, single.medianMs);
    delete LoadedWindow<SystemTimeWindow>();
    server.terminate();
    server.waitForFinished(2000);
    return timed.failed + single.failed > 0 ? 1 : 0;
}
