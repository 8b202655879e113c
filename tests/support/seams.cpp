#include "support/seams.h"
#include "core/clocks/zone_follow.h"
#include "core/timesync/time_sources.h"
#include "core/timesync/verified_download.h"
#include "platform/dirs.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/print_target.h"
#include "platform/sound.h"
#include "platform/system_clock.h"

#include <QTimeZone>

namespace tiku::test {

TestSeams::TestSeams()
    : configHome_(qgetenv("XDG_CONFIG_HOME")),
      hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {}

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
    SetProgramLauncher({});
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
}

} // namespace tiku::test
