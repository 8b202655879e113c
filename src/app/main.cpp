// Starts the clock strip; everything else opens from it.
#include "app/program_services.h"
#include "core/alarm/alarm_service.h"
#include "core/clocks/clock_service.h"
#include "core/clocks/zone_follow.h"
#include "core/settings/settings.h"
#include "core/webclocks/inet_page_transfer.h"
#include "core/webclocks/web_clocks_runner.h"
#include "platform/display_platform.h"
#include "platform/first_paint_reporter.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/msgbox_widgets.h"
#include "platform/second_source.h"
#include "platform/system_zone_watch.h"
#include "platform/termination.h"
#include "ui/common/program_icon.h"
#include "ui/strip/strip_window.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Opt-in start-up trace (TIKU_TRACE_START set): each step's monotonic clock on stderr, to be set
// against the launch time and the first paint (platform/first_paint_reporter.h).
bool traceStart = false;
void traceStep(const char* step) {
    if (!traceStart) return;
    const auto ns = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "tikupage start %s %lld\n", step,
                 static_cast<long long>(std::chrono::nanoseconds(ns).count()));
}

bool hasArgument(int argc, char* argv[], const char* wanted) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], wanted) == 0) return true;
    return false;
}

// The headless writer runs all day, so it runs as a lean program of its own that loads no
// window system or transfer libraries: beside this one in the build tree, in its libexec
// folder when installed. The process stays the same (a service manager keeps following it).
void execWebClocksHelper(char* argv[]) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    self[n] = '\0';
    std::string dir(self);
    dir.erase(dir.find_last_of('/') + 1);
    for (const std::string& helper :
         {dir + "tikupage-web-clocks", dir + TIKU_HELPER_FROM_BIN "/tikupage-web-clocks"})
        if (::access(helper.c_str(), X_OK) == 0) ::execv(helper.c_str(), argv);
}

// The strip needs a display; without one Qt would abort with several lines. Said in one line,
// with status 2 as for any configuration that cannot work.
constexpr int kNoDisplayStatus = 2;
void noDisplay(const char* why) {
    std::fprintf(stderr,
                 "tikupage: %s, so the clock strip cannot be shown; the web page clocks run "
                 "without a display as tikupage --web-clocks (see tikupage --web-clocks --help)\n",
                 why);
    std::fflush(stderr);
    std::_Exit(kNoDisplayStatus);
}

// While the application connects to the display: its failure ends the program as above, and
// the platform plugin's own complaints about it stay unsaid.
QtMessageHandler previousHandler = nullptr;
void startingMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const bool platform = context.category && std::strncmp(context.category, "qt.qpa", 6) == 0;
    if (type == QtFatalMsg) noDisplay("the display cannot be reached");
    if (platform) return;
    if (previousHandler) previousHandler(type, context, text);
}

} // namespace

int main(int argc, char* argv[]) {
    // Decided before any application object exists: the headless writer needs no display.
    if (hasArgument(argc, argv, "--web-clocks")) {
        // Uploads need the transfer library, which the lean helper leaves out.
        if (!hasArgument(argc, argv, "--ftp")) execWebClocksHelper(argv);
        return tiku::RunWebClocks(argc, argv, tiku::MakeInetPageTransfer); // the same, in here
    }

    traceStart = std::getenv("TIKU_TRACE_START") != nullptr;
    traceStep("main");
    tiku::ChooseDisplayPlatformBeforeStart();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        noDisplay("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // The strip's second repaints a few small rectangles: sent over the socket they cost one
    // wake-up a second, where shared-memory images add a completion round trip and a second one.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    previousHandler = qInstallMessageHandler(startingMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("tikupage"));
    // No display name: Qt would append it to every window title the window manager shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tikupage.Pagelume"));
    // Only the clock strip's unload ends the program; other windows merely close or hide.
    QApplication::setQuitOnLastWindowClosed(false);
    traceStep("application");

    // The faces the strip and the control panel draw with; the rest follow the first frame.
    tiku::RegisterBundledFonts(tiku::BundledFaces::FirstWindows);
    traceStep("fonts");
    tiku::InstallWidgetMsgBox();
    // The program's one Settings: the strip loads it, every window works on it.
    tiku::Settings settings;
    // The program's services, reached by every window; the clocks are read every second while
    // a window shows seconds, else at each minute.
    tiku::ProgramServices services(settings);
    services.clocks.setZoneFollower(tiku::ZoneFollower(settings));
    QObject::connect(&services.clockSeconds, &tiku::SecondTimer::timeout, &services.clocks,
                     &tiku::ClockService::tick);
    services.clockSeconds.start();
    // A new system zone is noticed when it is put in place, not asked for at each tick.
    tiku::SystemZoneWatch zoneWatch;
    QObject::connect(&zoneWatch, &tiku::SystemZoneWatch::changed, &services.clocks,
                     &tiku::ClockService::systemZoneChanged);
    tiku::Windows& windows = services.windows();
    auto exitQuietly = [&windows] {
        if (tiku::StripWindow* strip = windows.loaded<tiku::StripWindow>())
            strip->exitWithoutQuestions();
    };
    tiku::OnTermination(exitQuietly);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [exitQuietly](QSessionManager&) { tiku::RequestTermination(exitQuietly); });

    // Nothing may hold up the strip: reports made while it loads wait until it shows.
    tiku::HoldInformationBoxes();
    tiku::StripWindow* strip = windows.window<tiku::StripWindow>();
    traceStep("strip loaded");
    // What the strip's first frame does not need follows it: the program's icon, on every window
    // unless it has one of its own (looking it up in the icon theme, reading its pictures and
    // handing them to the window system would hold that frame back by about as long as the strip
    // takes to load; windows already shown take it as it comes), the faces no window shown yet
    // draws with, and the pixels of the hands the coming minutes draw. A strip that is not
    // painted soon (mapped on a desktop not in view) holds them back no longer than a second.
    auto* afterFirstFrame = new tiku::FirstPaintWatch(
        [strip] {
            QApplication::setWindowIcon(tiku::ProgramIcon());
            tiku::RegisterBundledFonts(tiku::BundledFaces::Others);
            strip->prepareHands();
        },
        &app);
    strip->installEventFilter(afterFirstFrame);
    QTimer::singleShot(1000, afterFirstFrame, &tiku::FirstPaintWatch::run);
    // Installed last, so the moment it reports comes before the work that follows the frame.
    if (qEnvironmentVariableIsSet("TIKU_REPORT_FIRST_PAINT") || traceStart)
        strip->installEventFilter(new tiku::FirstPaintReporter("tikupage", &app));
    strip->show();
    traceStep("strip shown");
    tiku::ReleaseInformationBoxes();
    // Asked to end while still starting: the exit path has run, the main loop is not needed.
    const int rc = tiku::TerminationRequested() ? 0 : QApplication::exec();
    delete strip;
    return rc;
}
