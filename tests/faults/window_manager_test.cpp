// The program under real window managers, as a new user starts it: each window where it can be
// seen whole, none of them under the strip, each with the program's icon.
#include "faults/desktop_fixture.h"

namespace tiku::test {
namespace {

struct WindowManager {
    const char* name;
    QStringList command; // run on the test's display; it replaces no other manager
};

void PrintTo(const WindowManager& wm, std::ostream* os) {
    *os << wm.name;
}

class UnderAWindowManager : public Desktop, public ::testing::WithParamInterface<WindowManager> {
protected:
    void SetUp() override {
        Desktop::SetUp();
        if (HasFatalFailure()) return;
        const WindowManager& wm = GetParam();
        if (QStandardPaths::findExecutable(wm.command.first()).isEmpty() ||
            QStandardPaths::findExecutable(QString::fromLatin1(wm.name)).isEmpty())
            GTEST_SKIP() << wm.name << " is not installed (scripts/install-deps test installs it)";
        QProcessEnvironment env = session();
        env.insert(QStringLiteral("HOME"), configDir()); // the manager's own files stay here
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), logs.path());
        manager.setProcessEnvironment(env);
        manager.setProcessChannelMode(QProcess::MergedChannels);
        manager.setStandardOutputFile(logs.filePath(QStringLiteral("manager.txt")));
        manager.start(wm.command.first(), wm.command.mid(1));
        ASSERT_TRUE(manager.waitForStarted(5000)) << manager.errorString().toStdString();
        // A manager that has taken the screen names itself on the root window.
        ASSERT_TRUE(waitFor(
            [&] {
                QByteArray out;
                return x->run(QStringLiteral("xprop"),
                              {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                              &out) &&
                       out.contains("window id");
            },
            15000))
            << wm.name << " did not start\n"
            << readFile(logs.filePath(QStringLiteral("manager.txt"))).toStdString();
    }
    void TearDown() override {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished();
        }
        if (manager.state() != QProcess::NotRunning) {
            manager.terminate();
            if (!manager.waitForFinished(5000)) {
                manager.kill();
                manager.waitForFinished();
            }
        }
        Desktop::TearDown();
    }
    QRect screen() const {
        QByteArray out;
        x->run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, &out);
        const QList<QByteArray> wh = out.trimmed().split(' ');
        return wh.size() == 2 ? QRect(0, 0, wh[0].toInt(), wh[1].toInt()) : QRect();
    }

    QProcess manager;
};

TEST_P(UnderAWindowManager, ANewUserSeesTheStripAndTheControlPanelWholeWithTheirIcon) {
    QProcessEnvironment env = session();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    start(env);

    const QString stripTitle = QStringLiteral("TIKU Pagelume DHTML IDLE");
    const QString panelTitle = QStringLiteral("TIKU Pagelume Control Panel");
    QString strip, panel;
    ASSERT_TRUE(waitFor(
        [&] {
            strip = windowWithTitle(stripTitle);
            panel = windowWithTitle(panelTitle);
            return !strip.isEmpty() && !panel.isEmpty();
        },
        15000))
        << "titles seen: " << titles().join(QStringLiteral(" | ")).toStdString() << "\n"
        << output();
    // Once placed, windows stay: the frames are read after the program has settled.
    QThread::msleep(1500);
    const QRect stripFrame = outerFrame(strip), panelFrame = outerFrame(panel);
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .toStdString();
    };
    EXPECT_TRUE(screen().contains(stripFrame)) << text(stripFrame);
    EXPECT_TRUE(screen().contains(panelFrame)) << text(panelFrame);
    EXPECT_FALSE(panelFrame.intersects(stripFrame))
        << "panel " << text(panelFrame) << " under the strip " << text(stripFrame);
    EXPECT_TRUE(hasIcon(strip));
    EXPECT_TRUE(hasIcon(panel));
}

INSTANTIATE_TEST_SUITE_P(
    Managers, UnderAWindowManager,
    ::testing::Values(WindowManager{"mutter",
                                    {QStringLiteral("dbus-run-session"), QStringLiteral("--"),
                                     QStringLiteral("mutter"), QStringLiteral("--x11"),
                                     QStringLiteral("--replace"), QStringLiteral("--sm-disable")}},
                      WindowManager{"openbox",
                                    {QStringLiteral("openbox"), QStringLiteral("--sm-disable")}}),
    [](const ::testing::TestParamInfo<WindowManager>& info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace tiku::test
