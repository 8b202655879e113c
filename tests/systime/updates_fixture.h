// The update server on loopback for the retrieval, download and scheduler tests: files served
// from the peer's folder under a manifest signed with the test's release key, a downloads
// folder of the test's own, and a recorder in place of the desktop's software installer.
#pragma once
#include "core/timesync/update_package.h"
#include "platform/dirs.h"
#include "support/peers.h"
#include "systime_fixture.h"
#include "ui/systime/newsletter_window.h"
#include "ui/systime/system_time_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace tiku::test {

class UpdatesTest : public SystTimePeerTest {
protected:
    void SetUp() override {
        SystTimePeerTest::SetUp();
        SetPackageOpener([this](const QString& path) {
            opened_ << path;
            return openerWorks_;
        });
    }
    void TearDown() override {
        SetPackageOpener({});
        NewsletterWindow::SetPrinterFactory({});
        SystTimePeerTest::TearDown();
    }

    void serve(const QString& name, const QByteArray& body, int server = 1) {
        serveUpdate(name, body, server);
    }
    // The four retrieval files.
    void serveUpdates(const QByteArray& dst, const QByteArray& head, const QByteArray& news,
                      const QByteArray& picture) {
        serve(QStringLiteral("dst.txt"), dst);
        serve(QStringLiteral("head2.txt"), head);
        serve(QStringLiteral("news2.txt"), news);
        serve(QStringLiteral("picc2.gif"), picture);
    }
    QByteArray dataFile(const char* name) const {
        QFile f(UserDataDirPath() + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A file of the downloads folder.
    QString downloaded(const QString& name) const { return downloadsDir() + name; }
    QStringList downloadsList() const {
        return QDir(downloadsDir()).entryList(QDir::Files | QDir::Hidden);
    }
    QStringList boxTexts() const {
        QStringList out;
        for (const MsgBoxCall& b : boxes())
            out << b.text;
        return out;
    }

    QStringList opened_;      // the packages handed to the "software installer"
    bool openerWorks_ = true; // what handing one on answers
};

// A small real Debian package made with dpkg-deb, as the program's update.
inline QByteArray MakeDebianPackage(const QString& version) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("pkg/DEBIAN")));
    QFile control(dir.filePath(QStringLiteral("pkg/DEBIAN/control")));
    if (!control.open(QIODevice::WriteOnly)) return {};
    control.write("Package: tikupage\nVersion: " + version.toUtf8() +
                  "\nArchitecture: all\nMaintainer: Test <test@example.org>\n"
                  "Description: the update under test\n");
    control.close();
    const QString deb = dir.filePath(QStringLiteral("out.deb"));
    QProcess p;
    p.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--build"), QStringLiteral("-Zgzip"),
                                         dir.filePath(QStringLiteral("pkg")), deb});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    QFile f(deb);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tiku::test
