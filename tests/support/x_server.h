// A private X server for tests that run the real program: it picks a free display number itself
// and tells it on its output. With helpers to wait for a condition and to ask xdotool and xprop.
#pragma once
#include "support/wait.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QThread>
#include <functional>
#include <memory>

namespace tiku::test {

class XServer {
public:
    // A server that announced a number but does not answer there is of no use to a test, and a
    // loaded machine has been seen to give one: such a server is ended and another started.
    // -noreset: the server stays as it is when its last client leaves, so a program starting
    // just after a probe does not meet a server in the middle of its reset.
    explicit XServer(QSize screen = QSize(1024, 768)) {
        const QString geometry =
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
        log_.open();
        log_.close();
        for (int attempt = 0; attempt < 3 && display_.isEmpty(); ++attempt) {
            if (attempt > 0) stop();
            x_ = std::make_unique<QProcess>();
            x_->setStandardErrorFile(log_.fileName(), QIODevice::Append);
            x_->start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), geometry, QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset")});
            if (!x_->waitForStarted(5000)) continue;
            waitFor(
                [this] {
                    x_->waitForReadyRead(50);
                    return x_->canReadLine() || x_->state() != QProcess::Running;
                },
                10000);
            const QByteArray number = x_->readLine().trimmed();
            if (number.isEmpty()) continue;
            const QString display = QStringLiteral(":") + QString::fromLatin1(number);
            if (waitFor([&] { return answers(display); }, 5000)) display_ = display;
        }
    }
    ~XServer() { stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const QString& display() const { return display_; }

    // What the server said on its error stream, for a test's failure message.
    QString messages() const {
        QFile f(log_.fileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // A tool run against this display; false when it failed or hung.
    bool run(const QString& tool, const QStringList& args, QByteArray* out = nullptr) const {
        return runOn(display_, tool, args, out);
    }

private:
    static bool runOn(const QString& display, const QString& tool, const QStringList& args,
                      QByteArray* out = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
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
    bool answers(const QString& display) const {
        return x_->state() == QProcess::Running &&
               runOn(display, QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    }
    void stop() {
        if (!x_) return;
        x_->terminate();
        if (!x_->waitForFinished(3000)) {
            x_->kill();
            x_->waitForFinished();
        }
        x_.reset();
    }

    QTemporaryFile log_;
    std::unique_ptr<QProcess> x_;
    QString display_;
};

} // namespace tiku::test
