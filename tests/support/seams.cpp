/*
 * Captures the XDG config and download folder variables when a TestSeams is made. On restore or
 * destruction it puts every seam back to the program's own, restores the default locale captured
 * at construction, and returns each variable to its old value or to being unset. Restore can be
 * called early and runs again at destruction.
 */
#include "support/seams.h"
#include "core/clocks/zone_follow.h"
#include "core/timesync/time_sources.h"
#include "core/timesync/update_manifest.h"
#include "core/timesync/update_package.h"
#include "platform/dirs.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/print_target.h"
#include "platform/sound.h"
#include "platform/system_clock.h"

#include <QTimeZone>

namespace tiku::test {

// Each variable's set flag is kept apart from its value because qgetenv reads the same for a
// variable set to an empty string and one not set at all.
TestSeams::TestSeams()
    : configHome_(qgetenv("XDG_CONFIG_HOME")),
      hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      downloads_(qgetenv("XDG_DOWNLOAD_DIR")),
      hadDownloads_(qEnvironmentVariableIsSet("XDG_DOWNLOAD_DIR")) {}

TestSeams::~TestSeams() {
    restore();
}

void TestSeams::restore() {
    // An empty function, path or list is each layer's "the real one".
    InstallClock({});
    InstallSystemZone(QTimeZone());
    SetMsgBoxHandler({});
    SetSoundRecorder({});
    InstallSystemClockForTests({});
    SetFakeTimeServiceForTests(false);
    UseTimeServiceBusForTests(QString());
    SetPrinterPresenceForTests({});
    SetPackageOpener({});
    OverrideReleasePublicKey({});
    OverrideTimeSources({});
    OverrideUpdateServerBases({});
    OverrideProgramDir(QString());
    OverrideUserDataDir(QString());
    QLocale::setDefault(locale_);
    if (hadConfigHome_)
        qputenv("XDG_CONFIG_HOME", configHome_);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (hadDownloads_)
        qputenv("XDG_DOWNLOAD_DIR", downloads_);
    else
        qunsetenv("XDG_DOWNLOAD_DIR");
}

} // namespace tiku::test
