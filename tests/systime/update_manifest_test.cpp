// The update site's manifest: what a signed one says, the forms and signatures that are refused
// before anything of them is used, the rollback rule and the check of each file.
#include "core/timesync/update_manifest.h"
#include "support/fixtures.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <sodium.h>

namespace tiku::test {
namespace {

// Fixture that makes a fresh libsodium Ed25519 key pair for each test and builds signed manifests
// from it.
class Manifest : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        // sodium_init returns 0, or 1 if already initialised, and -1 on failure, so any value of
        // zero or more is accepted.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey_, secretKey_);
    }
    // Returns the raw public key bytes in the form ReadUpdateManifest takes as the release key.
    QByteArray publicKey() const {
        return QByteArray(reinterpret_cast<const char*>(publicKey_), sizeof publicKey_);
    }
    // body with its signature line, made with the test's key (or another).
    QByteArray signedText(const QByteArray& body, const unsigned char* key = nullptr) const {
        unsigned char sig[crypto_sign_BYTES];
        // The signature is detached and covers the body bytes only. It is appended as the last
        // line, "signature <base64>". The key argument is a secret key; nullptr means the test's
        // own.
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(body.data()),
                             quint64(body.size()), key ? key : secretKey_);
        return body + "signature " +
               QByteArray(reinterpret_cast<char*>(sig), sizeof sig).toBase64() + '\n';
    }
    static QByteArray hashOf(const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    // Writes "file <path> <size> <sha256 hex> <version> <published>". For flash, which is 25
    // bytes, the size field is 25.
    static QByteArray fileLine(const char* name, const QByteArray& bytes) {
        return QByteArray("file x__c51/") + name + ' ' + QByteArray::number(bytes.size()) + ' ' +
               hashOf(bytes) + " 0.2 2026-12-01T08:00:00Z\n";
    }

    const QByteArray flash = "Clocks go back on Sunday.";
    const QByteArray deb = "!<arch>\ndebian-binary";
    const QByteArray head = "TIKU Pagelume update manifest 1\n"
                            "published 2026-12-17T10:20:30Z\n"
                            "version 0.2\n";
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
};

TEST_F(Manifest, SignedManifestIsReadAndItsFilesChecked) {
    // The trailing "mirror" line is of a kind the reader does not know. The manifest must still be
    // accepted, and only the known lines are read.
    const QByteArray body = head + "program x__c51/tikupage_0.2_all.deb\n" +
                            fileLine("flash2.txt", flash) + fileLine("tikupage_0.2_all.deb", deb) +
                            "mirror https://elsewhere.example/\n"; // a later kind of line
    const ManifestReading r = ReadUpdateManifest(signedText(body), publicKey());
    ASSERT_TRUE(r.manifest) << r.refusal.toStdString();
    EXPECT_TRUE(r.refusal.isEmpty());
    const UpdateManifest& m = *r.manifest;
    EXPECT_EQ(m.published, QDateTime(QDate(2026, 12, 17), QTime(10, 20, 30), Qt::UTC));
    EXPECT_EQ(m.version, QStringLiteral("0.2"));
    EXPECT_EQ(m.programPath, QStringLiteral("x__c51/tikupage_0.2_all.deb"));
    ASSERT_EQ(m.files.size(), 2);
    EXPECT_EQ(m.files[0].size, flash.size());
    EXPECT_EQ(m.files[0].published, QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(m.files[0].version, QStringLiteral("0.2"));

    const QString flashPath = QStringLiteral("x__c51/flash2.txt");
    EXPECT_EQ(SiteFileRefusal(m, flashPath, flash), QString());
    EXPECT_EQ(SiteFileRefusal(m, flashPath, flash + "!"),
              QStringLiteral("flash2.txt refused: it does not match the signed list of files."));
    // Same size with one byte changed, so only the hash comparison can catch it.
    QByteArray sameSize = flash;
    sameSize[0] = 'c';
    EXPECT_FALSE(SiteFileRefusal(m, flashPath, sameSize).isEmpty());
    EXPECT_EQ(UnlistedFileRefusal(m, QStringLiteral("x__c51/dst.txt")),
              QStringLiteral("dst.txt refused: it is not in the signed list of files."));
    // A listed-file check on a path not in the list must give the same refusal as the unlisted
    // check.
    EXPECT_EQ(SiteFileRefusal(m, QStringLiteral("x__c51/dst.txt"), QByteArray()),
              UnlistedFileRefusal(m, QStringLiteral("x__c51/dst.txt")));
}

// Signatures: any byte changed, another key, a signature cut short or missing, no key built in.
TEST_F(Manifest, SignatureCoversTheWholeList) {
    const QByteArray body = head + fileLine("flash2.txt", flash);
    const QString notSigned =
        QStringLiteral("Update list refused: it is not signed with the release key.");
    unsigned char otherPk[crypto_sign_PUBLICKEYBYTES], otherSk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPk, otherSk);
    QByteArray changed = signedText(body);
    // The text is changed after signing, so the signature no longer matches the body.
    changed.replace("version 0.2", "version 0.3"); // a rollback to another version's list
    QByteArray cut = signedText(body);
    // Removes the newline and the last nine base64 characters of the signature line.
    cut.chop(10);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a changed line", changed},
        {"another key", signedText(body, otherSk)},
        {"signature cut short", cut},
        {"no signature", body},
        {"signature not last", signedText(body) + "file x__c51/dst.txt 1 00 0.2 x\n"},
        {"empty", QByteArray()},
    };
    // Every signature failure, including empty input and a line after the signature, gives one and
    // the same refusal text.
    for (const auto& c : cases) {
        const ManifestReading r = ReadUpdateManifest(c.bytes, publicKey());
        EXPECT_FALSE(r.manifest) << c.what;
        EXPECT_EQ(r.refusal, notSigned) << c.what;
    }
    // An empty release key gives its own message, separate from a bad signature.
    const ManifestReading none = ReadUpdateManifest(signedText(body), QByteArray());
    EXPECT_FALSE(none.manifest);
    EXPECT_EQ(none.refusal, QStringLiteral("Update list refused: this copy of TIKU Pagelume has "
                                           "no release key to check it."));
}

// Signed but malformed: refused as a whole, so no part of a list read wrongly is used.
TEST_F(Manifest, MalformedListsAreRefused) {
    const QByteArray ok = fileLine("flash2.txt", flash);
    // Each body is properly signed, so the refusal comes from its content. In order: format 2, no
    // date, a date not in full UTC form, no version, a duplicate file line, "..", a nested folder,
    // an absolute path, a hash that is not hex SHA-256, a negative size, an unlisted program, a
    // program that is not a .deb, a version of two words, and a byte outside ASCII in a name.
    const QByteArray bad[] = {
        "TIKU Pagelume update manifest 2\npublished 2026-12-17T10:20:30Z\nversion 0.2\n" + ok,
        "TIKU Pagelume update manifest 1\nversion 0.2\n" + ok, // no date
        "TIKU Pagelume update manifest 1\npublished 2026-12-17 10:20\nversion 0.2\n" + ok,
        "TIKU Pagelume update manifest 1\npublished 2026-12-17T10:20:30Z\n" + ok, // no version
        head + ok + ok,                                                           // twice
        head + "file x__c51/../cfg 1 " + hashOf("x") + " 0.2 2026-12-01T08:00:00Z\n",
        head + "file x__c51/a/b 1 " + hashOf("x") + " 0.2 2026-12-01T08:00:00Z\n",
        head + "file /etc/passwd 1 " + hashOf("x") + " 0.2 2026-12-01T08:00:00Z\n",
        head + "file x__c51/flash2.txt 25 abc 0.2 2026-12-01T08:00:00Z\n",
        head + "file x__c51/flash2.txt -1 " + hashOf("x") + " 0.2 2026-12-01T08:00:00Z\n",
        head + "program x__c51/tikupage.deb\n" + ok, // not listed
        head + "program x__c51/flash2.txt\n" + ok,   // not a package
        head + "version two words\n" + ok,
        head + QByteArray("file x__c51/caf\xe9.txt 1 ") + hashOf("x") +
            " 0.2 2026-12-01T08:00:00Z\n",
    };
    for (const QByteArray& body : bad) {
        const ManifestReading r = ReadUpdateManifest(signedText(body), publicKey());
        EXPECT_FALSE(r.manifest) << body.toStdString();
        EXPECT_EQ(r.refusal, QStringLiteral("Update list refused: it cannot be read."))
            << body.toStdString();
    }
}

// The newest list accepted is remembered: an older one (a site served again from an old copy) is
// refused, the same one or a newer one is not.
TEST_F(Manifest, OlderListThanOneAcceptedIsRefused) {
    // Starts with nothing remembered. Without a remembered date (nullopt) no age check applies.
    // Once t is stored, t itself and later dates pass, and one second earlier is refused, with
    // both timestamps in the message.
    const QDateTime t(QDate(2026, 12, 17), QTime(10, 20, 30), Qt::UTC);
    EXPECT_FALSE(NewestAcceptedManifest());
    EXPECT_EQ(ManifestAgeRefusal(t, std::nullopt), QString());
    ASSERT_TRUE(RememberAcceptedManifest(t).ok);
    ASSERT_TRUE(NewestAcceptedManifest());
    EXPECT_EQ(*NewestAcceptedManifest(), t);
    EXPECT_EQ(ManifestAgeRefusal(t, t), QString());
    EXPECT_EQ(ManifestAgeRefusal(t.addSecs(1), t), QString());
    EXPECT_EQ(ManifestAgeRefusal(t.addSecs(-1), t),
              QStringLiteral("Update list refused: it was published 2026-12-17T10:20:29Z, before "
                             "the list of 2026-12-17T10:20:30Z already used; an old copy may be "
                             "served in its place."));
}

} // namespace
} // namespace tiku::test
