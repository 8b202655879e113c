// The system time window's fixture: a fake clock setter that records what would be set, and the
// window's lasting state and hooks reset around each test.
#pragma once
#include "core/timesync/time_sources.h"
#include "core/timesync/time_sync_service.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "platform/system_clock.h"
#include "qt_print.h"
#include "support/fixtures.h"
#include "support/peers.h"
#include "systime/SystTimeFrm.h"
#include "systime/time_sync_wiring.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <vector>

namespace tiku::test {

class SystTimeTest : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        // One reply per attempt: the tests of the flow count requests and serve fixed lines.
        TimeSync().setTimingRequests(1);
        InstallSystemClockForTests([this](const SystemClockCall& c) {
            clockCalls.push_back(c);
            return clockRefusal;
        });
    }
    void TearDown() override {
        // Nothing still under way may reach the real setter once the fake is gone.
        restartTimeSync();
        InstallSystemClockForTests({});
        OverrideTimeSources({});
        OverrideUpdateServerBases({});
        SystTimeFrm::SetPreferencesOpener({});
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
            n += s == ProgramDirPath() + QLatin1String(file);
        return n;
    }

    static TimeSyncService& service() { return TimeSync(); }
    // The time source to start from and the update server, as the settings keep them.
    void setTimeServerNo(int number) {
        settings().updateTimeSync([number](TimeSyncSetup& t) { t.timeServerNo = qint16(number); });
    }
    qint16 timeServerNo() const { return settings().timeSync().timeServerNo; }
    qint16 updateServerNo() const { return settings().timeSync().updateServerNo; }
    static bool timeSet() { return TimeSync().outcome() == TimeSyncOutcome::Done; }
    static bool failed() { return TimeSync().outcome() == TimeSyncOutcome::Failed; }
    // Does what start does and lets events run until the service has been idle a moment (an
    // attempt, a retrieval, a scheduler's tick with its retry and report).
    template <class F> static void settle(F start) {
        start();
        QElapsedTimer clock;
        clock.start();
        int idle = 0;
        while (idle < 3 && clock.elapsed() < 60000) {
            QTest::qWait(10);
            idle = TimeSync().busy() ? 0 : idle + 1;
        }
    }

    std::vector<SystemClockCall> clockCalls;
    QString clockRefusal;
};

// With one loopback HTTP server for the whole suite, standing for the update servers
// ("/u1/" .. "/u3/") and whatever else a test serves; each test starts with it empty.
class SystTimePeerTest : public SystTimeTest {
protected:
    static void SetUpTestSuite() { peer_ = new HttpPeer; }
    static void TearDownTestSuite() {
        delete peer_;
        peer_ = nullptr;
    }

    void SetUp() override {
        SystTimeTest::SetUp();
        ASSERT_TRUE(peer_->ok()) << peer_->error().toStdString();
        OverrideUpdateServerBases({base(1), base(2), base(3)});
        settings().updateTimeSync([](TimeSyncSetup& t) { t.updateServerNo = 1; });
        // Direct: the machine's proxy settings must not matter here.
        settings().updateConnection(
            [](InternetConnection& c) { c.access = InternetConnection::Access::Direct; });
        requestsBefore_ = peer_->requests().size();
    }
    void TearDown() override {
        QDir(peer_->root()).removeRecursively();
        QDir().mkpath(peer_->root());
        SystTimeTest::TearDown();
    }

    QString base(int server) const {
        return peer_->hostPort() + QStringLiteral("/u%1/").arg(server);
    }
    // The file at path below the server's root.
    void serveAt(const QString& path, const QByteArray& body) {
        const QString full = peer_->root() + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    // The requests the server received in this test.
    QStringList requests() const { return peer_->requests().mid(requestsBefore_); }

    static inline HttpPeer* peer_ = nullptr;

private:
    qsizetype requestsBefore_ = 0;
};

} // namespace tiku::test
