// The settings file as the program uses it at start-up, at exit and when the about window
// reloads it: the real reader and writer on a real file in a temporary configuration folder.
#include "state/Module1.h"
#include "state/settings_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tiku;

// A well-used set of settings: every text record filled, the long values split over two.
void fillSettings() {
    ResetSharedState();
    WinHeight = 2275, WinWidth = 7625, WinTop = 4200, WinLeft = 1500;
    LocalToGmt = -1.0f, LocalCaption = QStringLiteral("Z\u00fcrich");
    CaptionC = QStringLiteral("WELCOME"), CaptionD = QStringLiteral("Tokyo");
    CaptionE = QStringLiteral("New York"), CaptionF = QStringLiteral("Delhi");
    CaptionG = QStringLiteral("Honolulu");
    OffsetC = 0, OffsetD = 9, OffsetE = -5, OffsetF = 5.5f, OffsetG = -10;
    DstE = 1, ShowSeconds = -1, CalendarShown = -1, UsedBefore = -1;
    AutoTime = QStringLiteral("05:45");
    ProxyName = QStringLiteral("proxy.example.org:8080");
    HtmlDir = QStringLiteral("/var/www/html/offices/");
    HtmlFile = QStringLiteral("index.html");
    ImagePath = QStringLiteral("/clocks/"), ImageBase = QStringLiteral("TKG3");
    ImageExt = QStringLiteral(".gif");
    FtpServer = QStringLiteral("ftp.example.org"), FtpUser = QStringLiteral("webmaster");
    FtpDir = QStringLiteral("/public_html/offices/"), FtpPort = 21;
}

void BM_SettingsSave(benchmark::State& state) {
    fillSettings();
    for (auto _ : state)
        if (!SaveSettings()) state.SkipWithError("the settings were not saved");
}
// Wall time decides the iteration count: a save waits for the disk.
BENCHMARK(BM_SettingsSave)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SettingsLoad(benchmark::State& state) {
    fillSettings();
    if (!SaveSettings() || QFileInfo(SettingsFilePath()).size() != kSettingsFileSize) {
        state.SkipWithError("no full settings file to read");
        return;
    }
    for (auto _ : state) {
        LoadSettings();
        benchmark::DoNotOptimize(HtmlDir.size());
    }
    if (HtmlDir != QLatin1String("/var/www/html/offices/"))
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
