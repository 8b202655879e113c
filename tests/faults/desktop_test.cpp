// The built program started as a desktop starts it, as a real process on an X server of its own:
// the titles the window manager reads, the window system it picks in a Wayland session, and a
// signal that arrives while a message box is open.
#include "support/fixtures.h"
#include "support/x_server.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tiku::test {
namespace {

class Desktop : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        for (const char* tool : {"Xvfb", "xdotool", "xprop"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " is needed (scripts/install-deps test)";
        x = std::make_unique<XServer>();
        ASSERT_FALSE(x->display().isEmpty()) << "Xvfb did not start\n"
                                             << x->messages().toStdString();
        ASSERT_TRUE(logs.isValid());
    }
    void TearDown() override {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished();
        }
        x.reset();
        TikuTest::TearDown();
    }

    // The environment of a desktop session on our X server; the caller adds its own.
    QProcessEnvironment session() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                 "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("DISPLAY"), x->display());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataDir());
        return env;
    }
    void start(const QProcessEnvironment& env) {
        app.setProcessEnvironment(env);
        // Its output goes to a file, so a chatty program can never stall on a full pipe.
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.setStandardOutputFile(logs.filePath(QStringLiteral("output.txt")));
        app.start(QStringLiteral(TIKUPAGE_PROGRAM), {});
        ASSERT_TRUE(app.waitForStarted(5000)) << app.errorString().toStdString();
    }
    std::string output() const {
        return readFile(logs.filePath(QStringLiteral("output.txt"))).toStdString();
    }

    // The visible windows' titles as the window manager reads them: _NET_WM_NAME, which the
    // window manager prefers, and the older WM_NAME; both must say the same.
    QStringList titles() const {
        QByteArray ids;
        if (!x->run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral(".")},
                    &ids))
            return {};
        QStringList out;
        for (const QByteArray& id : ids.split('\n')) {
            if (id.trimmed().isEmpty()) continue;
            QByteArray props;
            x->run(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), QString::fromLatin1(id.trimmed()),
                    QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME")},
                   &props);
            // Lines like: _NET_WM_NAME(UTF8_STRING) = "text"
            static const QRegularExpression line(QStringLiteral("^(\\w+)\\(\\w+\\) = \"(.*)\"$"),
                                                 QRegularExpression::MultilineOption);
            QString netName, name;
            for (auto it = line.globalMatch(QString::fromUtf8(props)); it.hasNext();) {
                const auto m = it.next();
                (m.captured(1) == QLatin1String("_NET_WM_NAME") ? netName : name) = m.captured(2);
            }
            EXPECT_EQ(netName.toStdString(), name.toStdString()) << "window " << id.toStdString();
            out << netName;
        }
        return out;
    }
    bool titlesInclude(const QString& title) const { return titles().contains(title); }

    std::unique_ptr<XServer> x;
    QTemporaryDir logs;
    QProcess app;
};

// A Wayland session with XWayland: the variables a KDE session sets. No Wayland compositor runs
// here: a program that tried Wayland says so on its error stream (Qt then falls back to X, or
// gives up), so the windows on X and a silent error stream together show the choice.
TEST_F(Desktop, InAWaylandSessionTheProgramRunsOnXWithExactTitles) {
    QProcessEnvironment env = session();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-tiku-test"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    start(env);

    const QString strip = QStringLiteral("TIKU Pagelume DHTML IDLE");
    const QString panel = QStringLiteral("TIKU Pagelume Control Panel");
    ASSERT_TRUE(waitFor([&] { return titlesInclude(strip) && titlesInclude(panel); }, 15000))
        << "titles seen: " << titles().join(QStringLiteral(" | ")).toStdString() << "\n"
        << output() << "\nXvfb: " << x->messages().toStdString();
    // Exactly the texts the program sets: nothing appended, no other window.
    QStringList all = titles();
    all.sort();
    EXPECT_EQ(all.join(QStringLiteral(" | ")).toStdString(),
              (panel + QStringLiteral(" | ") + strip).toStdString());

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(10000)) << output();
    EXPECT_EQ(app.exitCode(), 0) << output();
    EXPECT_FALSE(
        QString::fromStdString(output()).contains(QStringLiteral("wayland"), Qt::CaseInsensitive))
        << output();
}

// The settings cannot be saved (the configuration folder's place is taken by a file): the strip
// still comes up, the report waits in a box, and SIGTERM ends the program at once through its
// exit path while that box is open.
TEST_F(Desktop, SigtermWhileAMessageBoxIsOpenEndsTheProgramThroughItsExitPath) {
    writeFile(configDir() + QStringLiteral("taken"), "a file where the folder belongs");
    QProcessEnvironment env = session();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir() + QStringLiteral("taken/config"));
    start(env);

    const QString strip = QStringLiteral("TIKU Pagelume DHTML IDLE");
    const QString box = QStringLiteral("TIKU Pagelume");
    ASSERT_TRUE(waitFor([&] { return titlesInclude(strip) && titlesInclude(box); }, 15000))
        << "titles seen: " << titles().join(QStringLiteral(" | ")).toStdString() << "\n"
        << output() << "\nXvfb: " << x->messages().toStdString();
    QThread::msleep(300); // the box's own event loop is running

    QElapsedTimer took;
    took.start();
    app.terminate(); // SIGTERM
    ASSERT_TRUE(app.waitForFinished(10000)) << "still running with the box open\n" << output();
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "ended by the signal, not by itself";
    EXPECT_EQ(app.exitCode(), 0) << output();
    // The exit path's save, which fails here too, tells the error stream instead of a box.
    EXPECT_EQ(QString::fromStdString(output()).count(QStringLiteral("settings could not be saved")),
              1)
        << output();
}

} // namespace
} // namespace tiku::test
