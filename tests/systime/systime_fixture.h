// The system time window's fixture: a fake clock setter that records what would be set, and the
// window's lasting state and hooks reset around each test.
#pragma once
#include "app/service_parts.h"
#include "core/timesync/time_sources.h"
#include "core/timesync/time_sync_service.h"
#include "core/timesync/update_manifest.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "platform/own_pictures.h"
#include "platform/picture_clip.h"
#include "platform/system_clock.h"
#include "qt_print.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "support/peers.h"
#include "ui/systime/system_time_window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sodium.h>
#include <utility>
#include <vector>

namespace tiku::test {

// The lines of the window's status list, as it shows them.
inline QStringList StatusLines(const QWidget* w) {
    const QListWidget* list = Control<QListWidget>(w, "Stat");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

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
        TikuTest::TearDown();
    }

    // The six cells of the connection strip: four of the running animation, success, failure.
    static const PictureClip& linkCells() {
        static const PictureClip cells(OwnPicture(QStringLiteral(":/assets/linkanim.png")), 6);
        return cells;
    }
    // The cell of the connection strip LinkAniImg shows, or -1.
    static int shownCell(const QWidget* w) {
        constexpr auto format = QImage::Format_ARGB32_Premultiplied;
        const QImage shown =
            Control<QLabel>(w, "LinkAniImg")->pixmap().toImage().convertToFormat(format);
        for (int i = 0; i < 6; ++i)
            if (linkCells().GraphicCell(i).convertToFormat(format) == shown) return i;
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

// An update site's manifest as scripts/publish-updates writes it: the files (name below the
// site's "x__c51/" folder and bytes), the program's package among them when one ends in ".deb",
// signed with secretKey.
inline QByteArray SignedManifest(const QList<std::pair<QString, QByteArray>>& files,
                                 const QDateTime& published, const unsigned char* secretKey) {
    const QByteArray date = ManifestDateText(published).toLatin1();
    QByteArray text = "TIKU Pagelume update manifest 1\npublished " + date + "\nversion 0.2\n";
    for (const auto& [name, bytes] : files)
        if (name.endsWith(QLatin1String(".deb"))) text += "program x__c51/" + name.toUtf8() + '\n';
    for (const auto& [name, bytes] : files)
        text += "file x__c51/" + name.toUtf8() + ' ' + QByteArray::number(bytes.size()) + ' ' +
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + " 0.2 " +
                date + '\n';
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.constData()),
                         quint64(text.size()), secretKey);
    return text + "signature " +
           QByteArray(reinterpret_cast<const char*>(sig), sizeof sig).toBase64() + '\n';
}

// With one loopback HTTP server for the whole suite, standing for the update servers
// ("/u1/" .. "/u3/") and whatever else a test serves; each test starts with it empty. The
// update sites are signed with a release key made for the test.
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
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey_, secretKey_);
        OverrideReleasePublicKey(QByteArray(reinterpret_cast<char*>(publicKey_), 32));
    }
    void TearDown() override {
        OverrideReleasePublicKey({});
        QDir(peer_->root()).removeRecursively();
        QDir().mkpath(peer_->root());
        SystTimeTest::TearDown();
    }

    // A file of update server `server` (name below its "x__c51/" folder), with the site's
    // manifest signed anew.
    void serveUpdate(const QString& name, const QByteArray& body, int server = 1) {
        serveAt(QStringLiteral("u%1/x__c51/").arg(server) + name, body);
        signSite(server);
    }
    // Signs the manifest of update server `server` listing every file of its "x__c51/" folder
    // as it is now, published a minute after the last one signed (or at `published`), with the
    // test's release key or another.
    void signSite(int server = 1, const unsigned char* secretKey = nullptr,
                  std::optional<QDateTime> published = std::nullopt) {
        const QString folder = peer_->root() + QStringLiteral("/u%1/x__c51/").arg(server);
        QList<std::pair<QString, QByteArray>> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
            if (name != QLatin1String("manifest.txt"))
                files.append({name, readFile(folder + name)});
        lastPublished_ = published ? *published : lastPublished_.addSecs(60);
        serveAt(QStringLiteral("u%1/x__c51/manifest.txt").arg(server),
                SignedManifest(files, lastPublished_, secretKey ? secretKey : secretKey_));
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
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
    QDateTime lastPublished_{QDate(2026, 1, 1), QTime(0, 0), Qt::UTC};

private:
    qsizetype requestsBefore_ = 0;
};

} // namespace tiku::test
