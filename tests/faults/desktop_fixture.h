// The built program started as a desktop starts it, as a real process on an X server of its
// own, with helpers that read its windows as the window manager sees them.
#pragma once
#include "support/fixtures.h"
#include "support/x_server.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <xcb/xcb.h>

namespace tiku::test {

class Desktop : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwininfo"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " is needed (scripts/install-deps test)";
        x = std::make_unique<XServer>(screenSize());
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

    // The X server's screen in device pixels.
    virtual QSize screenSize() const { return {1024, 768}; }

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

    // The visible window with exactly this title, or empty.
    QString windowWithTitle(const QString& title) const {
        QByteArray ids;
        x->run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("$")},
               &ids);
        const QList<QByteArray> found = ids.trimmed().split('\n');
        return found.size() == 1 ? QString::fromLatin1(found[0].trimmed()) : QString();
    }
    // A window's frame on the screen: its place and size with the borders and title bar the
    // window manager gives it (_NET_FRAME_EXTENTS; none without a window manager).
    QRect outerFrame(const QString& id) const {
        QByteArray info, extents;
        if (!x->run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &info)) return {};
        // Lines like "  Absolute upper-left X:  101" and "  Width: 434".
        auto value = [&](const char* name) {
            const QRegularExpression line(QStringLiteral("^\\s*") + QLatin1String(name) +
                                              QStringLiteral(":\\s*(-?\\d+)$"),
                                          QRegularExpression::MultilineOption);
            return line.match(QString::fromLatin1(info)).captured(1).toInt();
        };
        int left = 0, right = 0, top = 0, bottom = 0;
        x->run(QStringLiteral("xprop"),
               {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, &extents);
        static const QRegularExpression four(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
        if (const auto m = four.match(QString::fromLatin1(extents)); m.hasMatch()) {
            left = m.captured(1).toInt();
            right = m.captured(2).toInt();
            top = m.captured(3).toInt();
            bottom = m.captured(4).toInt();
        }
        return QRect(value("Absolute upper-left X") - left, value("Absolute upper-left Y") - top,
                     value("Width") + left + right, value("Height") + top + bottom);
    }
    // The window's pixels as the X server holds them (the window must not be covered). Empty
    // when the server's pixels are not 32-bit little-endian true colour, as Xvfb's at depth 24.
    QImage windowPixels(const QString& id) const {
        xcb_connection_t* c = xcb_connect(x->display().toLatin1().constData(), nullptr);
        QImage image;
        if (!xcb_connection_has_error(c) &&
            xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) {
            const auto window = static_cast<xcb_window_t>(id.toULongLong(nullptr, 0));
            xcb_get_geometry_reply_t* g =
                xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
            xcb_get_image_reply_t* r =
                g && g->depth == 24
                    ? xcb_get_image_reply(c,
                                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                        g->width, g->height, ~0u),
                                          nullptr)
                    : nullptr;
            if (r && xcb_get_image_data_length(r) == g->width * g->height * 4)
                image = QImage(xcb_get_image_data(r), g->width, g->height, g->width * 4,
                               QImage::Format_RGB32)
                            .copy();
            free(r);
            free(g);
        }
        xcb_disconnect(c);
        return image;
    }
    // True when the window manager can show an icon for the window.
    bool hasIcon(const QString& id) const {
        QByteArray out;
        x->run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_ICON")},
               &out);
        return out.startsWith("_NET_WM_ICON(CARDINAL)");
    }

    std::unique_ptr<XServer> x;
    QTemporaryDir logs;
    QProcess app;
};

} // namespace tiku::test
