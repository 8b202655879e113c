// The update server on loopback for the retrieval, download and scheduler tests: files served
// from the peer's folder, a release key pair made for the test run, and a recorder in place of
// starting programs.
#pragma once
#include "core/timesync/verified_download.h"
#include "platform/dirs.h"
#include "support/peers.h"
#include "systime/SystTimeFrm.h"
#include "systime/TTimesFrm.h"
#include "systime_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QUrl>
#include <sodium.h>

namespace tiku::test {

class UpdatesTest : public SystTimePeerTest {
protected:
    void SetUp() override {
        SystTimePeerTest::SetUp();
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey_, secretKey_);
        OverrideReleasePublicKey(QByteArray(reinterpret_cast<char*>(publicKey_), 32));
        SetProgramLauncher([this](const QString& path) {
            started_ << path;
            return true;
        });
    }
    void TearDown() override {
        OverrideReleasePublicKey({});
        SetProgramLauncher({});
        TTimesFrm::SetPrinterFactory({});
        SystTimePeerTest::TearDown();
    }

    void serve(const QString& name, const QByteArray& body, int server = 1) {
        serveAt(QStringLiteral("u%1/x__c51/").arg(server) + name, body);
    }
    QByteArray signature(const QByteArray& bytes, const unsigned char* secretKey = nullptr) {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                             quint64(bytes.size()), secretKey ? secretKey : secretKey_);
        return QByteArray(reinterpret_cast<char*>(sig), sizeof sig);
    }
    // A program and its signature on the server under name (and name + ".sig").
    void serveSigned(const QString& name, const QByteArray& bytes) {
        serve(name, bytes);
        serve(name + QStringLiteral(".sig"), signature(bytes));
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
    QStringList boxTexts() const {
        QStringList out;
        for (const MsgBoxCall& b : boxes())
            out << b.text;
        return out;
    }

    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
    QStringList started_;
};

} // namespace tiku::test
