// The system time window's fixture: a fake clock setter that records what would be set, and the
// window's lasting state and hooks reset around each test.
#pragma once
#include "platform/event_controls.h"
#include "platform/system_clock.h"
#include "qt_print.h"
#include "state/Module1.h"
#include "support/fixtures.h"
#include "systime/SystTimeFrm.h"
#include "systime/time_sources.h"

#include <QLabel>
#include <vector>

namespace tiku::test {

class SystTimeTest : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        ProgramDir = programDir();
        SystTimeFrm::AutoSetTries = 0;
        SystTimeFrm::UpdatesArmed = 0;
        InstallSystemClockForTests([this](const SystemClockCall& c) {
            clockCalls.push_back(c);
            return clockRefusal;
        });
    }
    void TearDown() override {
        InstallSystemClockForTests({});
        OverrideTimeSources({});
        OverrideUpdateServerBases({});
        SystTimeFrm::SetFetchHandler({});
        SystTimeFrm::SetPreferencesOpener({});
        SystTimeFrm::AutoSetTries = 0;
        TikuTest::TearDown();
    }

    // The cell of the connection strip LinkAniImg shows, or -1.
    static int shownCell(SystTimeFrm* w) {
        constexpr auto format = QImage::Format_ARGB32_Premultiplied;
        const QImage shown = w->LinkAniImg->pixmap().toImage().convertToFormat(format);
        for (int i = 0; i < 6; ++i)
            if (w->PictureClip1.GraphicCell(i).convertToFormat(format) == shown) return i;
        return -1;
    }

    int soundsOf(const char* file) const {
        int n = 0;
        for (const QString& s : sounds())
            n += s == ProgramDir + QLatin1String(file);
        return n;
    }

    std::vector<SystemClockCall> clockCalls;
    QString clockRefusal;
};

} // namespace tiku::test
