// The settings file as the program uses it at start-up, at exit and when the about window
// reloads it: the real reader and writer on a real file in a temporary configuration folder.
#include "core/settings/settings_file.h"
#include "core/settings/settings_records.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tiku;

// A well-used set of settings: every text record filled, the long values split over two.
void fillSettings(Settings& settings) {
    settings.updateStrip([](StripSetup& s) {
        s.height = 2275, s.width = 7625, s.top = 4200, s.left = 1500;
        s.secondHandsShown = true, s.calendarShown = true, s.usedBefore = true;
    });
    settings.setLocalZone({-1.0f, 0, QStringLiteral("Z\u00fcrich")});
    settings.setWorldClock(0, {QStringLiteral("WELCOME"), 0, 0});
    settings.setWorldClock(1, {QStringLiteral("Tokyo"), 9, 0});
    settings.setWorldClock(2, {QStringLiteral("New York"), -5, 1});
    settings.setWorldClock(3, {QStringLiteral("Delhi"), 5.5f, 0});
    settings.setWorldClock(4, {QStringLiteral("Honolulu"), -10, 0});
    settings.updateTimeSync([](TimeSyncSetup& t) { t.autoTime = QStringLiteral("05:45"); });
    settings.updateConnection(
        [](InternetConnection& c) { c.proxyName = QStringLiteral("proxy.example.org:8080"); });
    settings.updatePage([](PageSetup& p) {
        p.folder = QStringLiteral("/var/www/html/offices/");
        p.fileName = QStringLiteral("index.html");
        p.imagePath = QStringLiteral("/clocks/"), p.imageBase = QStringLiteral("TKG3");
        p.imageExt = QStringLiteral(".gif");
    });
    settings.updateUpload([](UploadSetup& u) {
        u.server = QStringLiteral("ftp.example.org"), u.user = QStringLiteral("webmaster");
        u.folder = QStringLiteral("/public_html/offices/"), u.port = 21;
    });
}

void BM_SettingsSave(benchmark::State& state) {
    Settings settings;
    fillSettings(settings);
    for (auto _ : state)
        if (!SaveSettings(settings)) state.SkipWithError("the settings were not saved");
}
// Wall time decides the iteration count: a save waits for the disk.
BENCHMARK(BM_SettingsSave)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SettingsLoad(benchmark::State& state) {
    Settings settings;
    fillSettings(settings);
    if (!SaveSettings(settings) || QFileInfo(settings.filePath()).size() != kSettingsFileSize) {
        state.SkipWithError("no full settings file to read");
        return;
    }
    for (auto _ : state) {
        LoadSettings(settings);
        benchmark::DoNotOptimize(settings.page().folder.size());
    }
    if (settings.page().folder != QLatin1String("/var/www/html/offices/"))
        state.SkipWithError("the settings read back differ");
}
BENCHMARK(BM_SettingsLoad)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The user's own settings are never touched: the file lives in a folder of our own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
