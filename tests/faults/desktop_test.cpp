// The built program started as a desktop starts it, as a real process on an X server of its own:
// the titles the window manager reads, the window system it picks in a Wayland session, and a
// signal that arrives while a message box is open.
#include "faults/desktop_fixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tiku::test {
namespace {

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
