// The program under real window managers, as a new user starts it: each window where it can be
// seen whole, none of them under the strip, each with the program's icon.
#include "faults/desktop_fixture.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "support/pixel_blocks.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/types.h>
#include <tuple>
#include <unistd.h>

namespace tiku::test {
namespace {

struct WindowManager {
    const char* name;
    QStringList command; // run on the test's display; it replaces no other manager
};

void PrintTo(const WindowManager& wm, std::ostream* os) {
    *os << wm.name;
}

// Each manager at 100 % on a 1024 x 768 screen and at 200 % (QT_SCALE_FACTOR=2) on a screen
// twice as large each way, as a high-density desktop has.
class UnderAWindowManager : public Desktop,
                            public ::testing::WithParamInterface<std::tuple<WindowManager, int>> {
protected:
    int scale() const { return std::get<1>(GetParam()); }
    QSize screenSize() const override { return QSize(1024, 768) * scale(); }
    // Twips to device pixels at the test's scale.
    int px(double twips) const { return tw(twips) * scale(); }

    void SetUp() override {
        Desktop::SetUp();
        if (HasFatalFailure()) return;
        const WindowManager& wm = std::get<0>(GetParam());
        if (QStandardPaths::findExecutable(wm.command.first()).isEmpty() ||
            QStandardPaths::findExecutable(QString::fromLatin1(wm.name)).isEmpty())
            GTEST_SKIP() << wm.name << " is not installed (scripts/install-deps test installs it)";
        QProcessEnvironment env = session();
        env.insert(QStringLiteral("HOME"), configDir()); // the manager's own files stay here
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), logs.path());
        manager.setProcessEnvironment(env);
        manager.setProcessChannelMode(QProcess::MergedChannels);
        manager.setStandardOutputFile(logs.filePath(QStringLiteral("manager.txt")));
        // The manager leads a process group of its own, so that what it starts (a session bus,
        // the accessibility bus its bus starts) can be ended with it: left over, each such
        // daemon holds an inotify instance, and a few runs would use up the user's limit.
        manager.setChildProcessModifier([] { ::setsid(); });
        manager.start(wm.command.first(), wm.command.mid(1));
        ASSERT_TRUE(manager.waitForStarted(5000)) << manager.errorString().toStdString();
        managerGroup = static_cast<pid_t>(manager.processId());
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
        if (managerGroup > 0) {
            ::kill(-managerGroup, SIGTERM);
            if (!manager.waitForFinished(5000)) manager.kill();
            manager.waitForFinished();
            ::kill(-managerGroup, SIGKILL); // the bus daemons, should any still be there
        }
        Desktop::TearDown();
    }
    QRect screen() const {
        QByteArray out;
        x->run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, &out);
        const QList<QByteArray> wh = out.trimmed().split(' ');
        return wh.size() == 2 ? QRect(0, 0, wh[0].toInt(), wh[1].toInt()) : QRect();
    }

    // The program's windows as the window manager stacks them, bottom first.
    QList<quint64> stacking() const {
        QByteArray out;
        x->run(QStringLiteral("xprop"),
               {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, &out);
        QList<quint64> ids;
        static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = hex.globalMatch(QString::fromLatin1(out)); it.hasNext();)
            ids << it.next().captured(0).toULongLong(nullptr, 16);
        return ids;
    }
    // Clicks at a point of the screen.
    void clickAt(QPoint at, int button) {
        x->run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QString::number(button)});
    }
    // The pop-up menu's place on the screen, once it is open: it bypasses the window manager,
    // so it is found by its size among the root's windows.
    std::optional<QPoint> menuAt() const {
        QByteArray tree;
        x->run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")},
               &tree);
        const QRegularExpression menu(
            QStringLiteral("%1x%2\\+(-?\\d+)\\+(-?\\d+)").arg(px(2475)).arg(px(2775)));
        const auto m = menu.match(QString::fromLatin1(tree));
        if (!m.hasMatch()) return std::nullopt;
        return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
    }

    // The session the program starts in, at the test's scale.
    QProcessEnvironment programSession() const {
        QProcessEnvironment env = session();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale()));
        return env;
    }
    // Starts the program and waits until the strip and the control panel are settled.
    void startTheProgram(QString& strip, QString& panel) {
        QProcessEnvironment env = programSession();
        start(env);
        ASSERT_TRUE(waitFor(
            [&] {
                strip = windowWithTitle(QStringLiteral("TIKU Pagelume DHTML IDLE"));
                panel = windowWithTitle(QStringLiteral("TIKU Pagelume Control Panel"));
                return !strip.isEmpty() && !panel.isEmpty();
            },
            15000))
            << output();
        QThread::msleep(1500);
    }
    // The window is whole on the screen and stacked above the window `under`.
    void expectWholeAbove(const QString& id, const QString& under, const char* what) {
        EXPECT_TRUE(screen().contains(outerFrame(id))) << what << " is not whole on the screen";
        const QList<quint64> order = stacking();
        ASSERT_TRUE(order.contains(under.toULongLong()))
            << "the window manager lists no " << under.toStdString() << " (manager "
            << (manager.state() == QProcess::Running ? "running" : "gone") << ")\n"
            << readFile(logs.filePath(QStringLiteral("manager.txt"))).toStdString();
        EXPECT_GT(order.indexOf(id.toULongLong()), order.indexOf(under.toULongLong()))
            << what << " is stacked under " << under.toStdString();
    }

    QProcess manager;
    pid_t managerGroup = 0;
};

TEST_P(UnderAWindowManager, ANewUserSeesTheStripAndTheControlPanelWholeWithTheirIcon) {
    QProcessEnvironment env = programSession();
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

// On a 200 % screen the strip's own pictures reach the screen drawn at full resolution, read
// back from the X server: each arrow at the strip's edge is its twice-as-large picture pixel for
// pixel (a 100 % one enlarged, in blocks or smoothed, is not), and the grey word mark on the local
// dial, which is drawn, is no 2 x 2 enlargement.
TEST_P(UnderAWindowManager, TheStripsPicturesReachA200PercentScreenAtFullResolution) {
    if (scale() == 1) GTEST_SKIP() << "at 100 % the pictures are shown as they are";
    QString strip, panel;
    ASSERT_NO_FATAL_FAILURE(startTheProgram(strip, panel));
    const QImage shown = windowPixels(strip);
    ASSERT_FALSE(shown.isNull());

    // Pixels of `drawn`, laid over the strip's grey, that differ from the screen's with the
    // picture's corner at `at`.
    const auto differing = [&](const QImage& drawn, QPoint at) {
        const QColor ground = shown.pixelColor(0, at.y() + drawn.height() / 2);
        int count = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor p = drawn.pixelColor(x, y), s = shown.pixelColor(at + QPoint(x, y));
                const auto over = [&](int fore, int back) {
                    return (fore * p.alpha() + back * (255 - p.alpha()) + 127) / 255;
                };
                count += std::abs(s.red() - over(p.red(), ground.red())) > 3 ||
                         std::abs(s.green() - over(p.green(), ground.green())) > 3 ||
                         std::abs(s.blue() - over(p.blue(), ground.blue())) > 3;
            }
        return count;
    };
    const struct {
        const char* picture;
        int yTw;
    } arrows[] = {{"upgrey", 0}, {"upgreen", 915}, {"upred", 1635}};
    for (const auto& a : arrows) {
        const QImage drawn =
            OwnPicture(QStringLiteral(":/assets/%1@2x.png").arg(QLatin1String(a.picture)))
                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), QSize(14, 34)) << a.picture;
        // Where the label centres it, give or take two pixels of layout.
        const QPoint label(tw(30) * 2, tw(a.yTw) * 2);
        int fewest = drawn.width() * drawn.height();
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (label.x() + dx >= 0 && label.y() + dy >= 0)
                    fewest = std::min(fewest, differing(drawn, label + QPoint(dx, dy)));
        EXPECT_EQ(fewest, 0) << a.picture << ": at best " << fewest << " of "
                             << drawn.width() * drawn.height() << " pixels differ";
    }

    const QRect mark(QPoint(tw(30) + 23, tw(30) + 15) * 2, QSize(15, 5) * 2);
    const auto [mixed, inked] = CountPixelBlocks(shown, mark, shown.pixel(mark.topLeft()));
    EXPECT_GT(inked, 10) << "the word mark is not drawn";
    EXPECT_GE(mixed * 10, inked) << "word mark: " << mixed << " of " << inked;
}

// Each window the pop-up menu leads to opens whole on the screen and above the strip.
TEST_P(UnderAWindowManager, EveryWindowTheMenuLeadsToComesUpWholeAboveTheStrip) {
    QString strip, panel;
    ASSERT_NO_FATAL_FAILURE(startTheProgram(strip, panel));
    // The strip's client area on the screen: the faces are placed from its corner.
    QByteArray info;
    x->run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), strip}, &info);
    static const QRegularExpression corner(QStringLiteral(
        "Absolute upper-left X:\\s*(-?\\d+)\\s*\\n\\s*Absolute upper-left Y:\\s*(-?\\d+)"));
    const auto c = corner.match(QString::fromLatin1(info));
    ASSERT_TRUE(c.hasMatch());
    const QPoint client(c.captured(1).toInt(), c.captured(2).toInt());

    // The faces the menu opens from, and the menu items' rows in twips from the menu's client
    // edge. "Settings for this Clock" on the local face leads to the system time window; in the
    // clock settings window, the DST Info button shows the DST panel, retitled.
    const QPoint localFace = client + QPoint(px(30 + 457), px(30 + 442));
    const QPoint thirdFace = client + QPoint(px(2250 + 457), px(30 + 442));
    const struct {
        QPoint face;
        int itemY;
        const char* title;
        QPoint thenClickTw; // in the opened window's client area, or (0, 0)
        const char* thenTitle;
    } items[] = {
        {thirdFace, 310, "Daylight Map", {}, nullptr},
        {thirdFace, 600, "TIKU Pagelume - Alarm Settings", {}, nullptr},
        {thirdFace, 1245, "Settings for Clock 3", {1860 + 645, 3510 + 195}, "DST Information"},
        {thirdFace, 1810, "TIKU Pagelume Preferences", {}, nullptr},
        {thirdFace, 2180, " TIKU Help Topics", {}, nullptr},
        {localFace, 1245, "Set Local System Time", {}, nullptr}};
    const QRect shown = screen();
    for (const auto& item : items) {
        clickAt(item.face, 3);
        std::optional<QPoint> menu;
        ASSERT_TRUE(waitFor([&] { return (menu = menuAt()).has_value(); }, 5000))
            << "no menu for " << item.title;
        // The menu's border is 3 pixels at 100 %.
        clickAt(*menu +
                    QPoint(3 * scale() + px(30) + 20, 3 * scale() + px(item.itemY) + px(255) / 2),
                1);
        QString id;
        ASSERT_TRUE(waitFor(
            [&] { return !(id = windowWithTitle(QLatin1String(item.title))).isEmpty(); }, 5000))
            << item.title << " did not open";
        QThread::msleep(500);
        ASSERT_NO_FATAL_FAILURE(expectWholeAbove(id, strip, item.title));
        if (item.thenTitle) {
            x->run(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QStringLiteral("--window"), id,
                    QString::number(px(item.thenClickTw.x())),
                    QString::number(px(item.thenClickTw.y())), QStringLiteral("click"),
                    QStringLiteral("1")});
            QString then;
            ASSERT_TRUE(waitFor(
                [&] { return !(then = windowWithTitle(QLatin1String(item.thenTitle))).isEmpty(); },
                5000))
                << item.thenTitle << " did not show";
            QThread::msleep(300);
            ASSERT_NO_FATAL_FAILURE(expectWholeAbove(then, strip, item.thenTitle));
        }
        // Out of the way of the next right-click on the strip.
        x->run(QStringLiteral("xdotool"),
               {QStringLiteral("windowmove"), id, QString::number(shown.width() / 3),
                QString::number(shown.height() / 3)});
        QThread::msleep(300);
    }
}

// The windows the control panel opens: the help viewer, an ordinary window (it has a taskbar
// entry) while the strip's tool windows are transient for the program's window group, and the
// file setup window, which must come up over the panel it was opened from.
TEST_P(UnderAWindowManager, TheWindowsThePanelOpensComeUpWholeAboveTheStripAndThePanel) {
    QString strip, panel;
    ASSERT_NO_FATAL_FAILURE(startTheProgram(strip, panel));
    const struct {
        int buttonX, buttonY, buttonW; // twips in the panel's client area
        const char* title;
    } opened[] = {{5880, 75, 345, " TIKU Pagelume Help"},
                  {3000, 60, 840, "TIKU Pagelume File Setup"}};
    for (const auto& o : opened) {
        x->run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                           panel, QString::number(px(o.buttonX + o.buttonW / 2)),
                                           QString::number(px(o.buttonY + 172)),
                                           QStringLiteral("click"), QStringLiteral("1")});
        QString id;
        ASSERT_TRUE(waitFor(
            [&] { return !(id = windowWithTitle(QLatin1String(o.title))).isEmpty(); }, 5000))
            << o.title << " did not open";
        QThread::msleep(500);
        ASSERT_NO_FATAL_FAILURE(expectWholeAbove(id, strip, o.title));
        ASSERT_NO_FATAL_FAILURE(expectWholeAbove(id, panel, o.title));
        // Out of the way of the next click on the panel.
        const QRect shown = screen();
        x->run(QStringLiteral("xdotool"),
               {QStringLiteral("windowmove"), id, QString::number(shown.width() / 2),
                QString::number(shown.height() / 2)});
        QThread::msleep(300);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Managers, UnderAWindowManager,
    ::testing::Combine(
        ::testing::Values(
            WindowManager{"mutter",
                          {QStringLiteral("dbus-run-session"), QStringLiteral("--"),
                           QStringLiteral("mutter"), QStringLiteral("--x11"),
                           QStringLiteral("--replace"), QStringLiteral("--sm-disable")}},
            WindowManager{"openbox", {QStringLiteral("openbox"), QStringLiteral("--sm-disable")}},
            WindowManager{"xfwm4",
                          {QStringLiteral("dbus-run-session"), QStringLiteral("--"),
                           QStringLiteral("xfwm4"), QStringLiteral("--replace"),
                           QStringLiteral("--compositor=off"),
                           QStringLiteral("--sm-client-disable")}}),
        ::testing::Values(1, 2)),
    [](const ::testing::TestParamInfo<std::tuple<WindowManager, int>>& info) {
        return std::string(std::get<0>(info.param).name) + "_at" +
               std::to_string(std::get<1>(info.param) * 100);
    });

} // namespace
} // namespace tiku::test
