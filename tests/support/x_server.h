// A private X server for tests that run the real program: it picks a free display number itself
// and tells it on its output. With helpers to wait for a condition and to ask xdotool and xprop.
#pragma once
#include "support/wait.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

namespace tiku::test {

class XServer {
public:
    XServer() {
        x_.setStandardErrorFile(QProcess::nullDevice());
        x_.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
        if (!x_.waitForStarted(5000)) return;
        waitFor(
            [this] {
                x_.waitForReadyRead(50);
                return x_.canReadLine() || x_.state() != QProcess::Running;
            },
            10000);
        const QByteArray number = x_.readLine().trimmed();
        if (!number.isEmpty()) display_ = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~XServer() {
        x_.terminate();
        if (!x_.waitForFinished(3000)) x_.kill();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const QString& display() const { return display_; }

    // A tool run against this display; false when it failed or hung.
    bool run(const QString& tool, const QStringList& args, QByteArray* out = nullptr) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(env);
        p.start(tool, args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (out) *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    QProcess x_;
    QString display_;
};

} // namespace tiku::test
