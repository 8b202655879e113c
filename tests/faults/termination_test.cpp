// SIGTERM while the web page clocks run, as a real process: the built program on an X server
// of its own, its Run button clicked with a real pointer event. On the signal it must empty
// the page's clock region, save its settings and exit at once with a clean status.
#include "core/settings/settings_file.h"
#include "core/webclocks/page_writer.h"
#include "support/fixtures.h"
#include "support/x_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace tiku::test {
namespace {

const QByteArray kPage = "<HTML><BODY>\r\nAbove\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->"
                         "\r\nBelow\r\n</BODY></HTML>\r\n";

class Termination : public TikuTest {
protected:
    QString page() const { return site.filePath(QStringLiteral("index.html")); }
    QString settingsFile() const { return configDir() + QStringLiteral("tikupage.cfg"); }

    bool xdotool(const XServer& x, const QStringList& args, QByteArray* out = nullptr) {
        return x.run(QStringLiteral("xdotool"), args, out);
    }

    // Short, since the page's folder is kept in a 30-character setting.
    QTemporaryDir site{QStringLiteral("/tmp/tkp-XXXXXX")};
};

TEST_F(Termination, SigtermWhileRunningClearsThePageSavesTheSettingsAndExitsCleanly) {
    for (const char* tool : {"Xvfb", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            << tool << " is needed (scripts/install-deps test)";
    ASSERT_TRUE(site.isValid());
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start\n" << x.messages().toStdString();

    // Settings as a user leaves them: the page chosen, the scheduler off (so nothing asks for
    // the system clock), used before = 0, which only the exit's save turns to -1.
    settings().updatePage([&](PageSetup& p) {
        p.folder = site.path() + QLatin1Char('/');
        p.fileName = QStringLiteral("index.html");
        p.imagePath = QStringLiteral("/clocks/");
        p.imageBase = QStringLiteral("TKG3");
        p.imageExt = QStringLiteral(".gif");
    });
    ASSERT_LE(settings().page().folder.size(), 30);
    settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = QStringLiteral("Tokyo"); });
    settings().updateStrip([&](StripSetup& v) { v.left = 1500; });
    settings().updateStrip([&](StripSetup& v) { v.top = 6000; });
    settings().updateStrip([&](StripSetup& v) { v.width = 5495; });
    settings().updateStrip([&](StripSetup& v) { v.height = 2290; });
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.autoEnabled = false; });
    settings().updateStrip([&](StripSetup& v) { v.usedBefore = false; });
    QByteArray bytes;
    ASSERT_TRUE(settings().encode(&bytes).ok);
    writeFile(settingsFile(), bytes);
    writeFile(page(), kPage);

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
    app.setProcessEnvironment(env);
    // Its output goes to a file, so a chatty program can never stall on a full pipe.
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    const QString log = logs.filePath(QStringLiteral("output.txt"));
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.setStandardOutputFile(log);
    app.start(QStringLiteral(TIKUPAGE_PROGRAM), {});
    ASSERT_TRUE(app.waitForStarted(5000)) << app.errorString().toStdString();
    auto output = [&] { return readFile(log).toStdString(); };

    // Run, clicked on the control panel the program shows at start.
    QByteArray found;
    ASSERT_TRUE(
        xdotool(x, {"search", "--sync", "--onlyvisible", "--name", "Control Panel"}, &found))
        << output();
    const QString panel = QString::fromLatin1(found).split(QLatin1Char('\n')).first();
    // (20, 14) lies inside the Run button, which takes the panel's top left corner.
    ASSERT_TRUE(xdotool(x, {"mousemove", "--window", panel, "20", "14", "click", "1"}));
    ASSERT_TRUE(waitFor([&] { return readFile(page()).contains("/clocks/TKG3"); }, 10000))
        << "the region was not written: " << output();
    const QByteArray running = readFile(page());
    EXPECT_TRUE(running.contains(">Tokyo<"));

    QElapsedTimer took;
    took.start();
    app.terminate(); // SIGTERM
    ASSERT_TRUE(app.waitForFinished(10000)) << output();
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "ended by the signal, not by itself";
    EXPECT_EQ(app.exitCode(), 0) << output();

    EXPECT_EQ(readFile(page()), "<HTML><BODY>\r\nAbove\r\n" + ClearedRegion().toLatin1() +
                                    "\r\nBelow\r\n</BODY></HTML>\r\n");
    resetState();
    settings().decode(readFile(settingsFile()));
    EXPECT_TRUE(settings().strip().usedBefore) << "the settings were saved on the way out";
    EXPECT_EQ(settings().page().folder + settings().page().fileName,
              site.path() + QStringLiteral("/index.html"));

    // No temporary file is left, and nothing else: the writers' lock lives in the runtime folder.
    EXPECT_EQ(QDir(site.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("index.html")});
    // The settings file and the zone-following state beside it; no temporary file is left.
    EXPECT_EQ(QDir(configDir()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("tikupage.cfg"), QStringLiteral("tikupage.zones")}));
}

} // namespace
} // namespace tiku::test
