// Whom the upload trusts: OpenSSH's known_hosts as ssh reads it (ports, patterns, hashed names,
// changed and revoked keys), the line a yes writes, and certificates pinned per host and port.
#include "core/webclocks/server_trust.h"
#include "support/daemons.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace tiku {
namespace {

// A key blob as SSH sends it: the type's name, then the key's bytes.
QByteArray keyBlob(const char* type, char fill) {
    // Each part is written as a 4-byte big-endian length and then its bytes, so an "ssh-ed25519"
    // blob is 4 + 11 + 4 + 32 = 51 bytes.
    QByteArray blob;
    const auto put = [&blob](const QByteArray& part) {
        char n[4];
        qToBigEndian<quint32>(quint32(part.size()), n);
        blob += QByteArray(n, 4) + part;
    };
    put(type);
    put(QByteArray(32, fill));
    return blob;
}

// Builds one known_hosts line: the host patterns, the type word that HostKeyType gives for the
// blob, the blob in base64, and a newline.
QByteArray line(const QByteArray& hosts, const QByteArray& key) {
    return hosts + ' ' + HostKeyType(key).toLatin1() + ' ' + key.toBase64() + '\n';
}

// Each test gets a fresh temporary directory. ed and ed2 share a type but differ in their bytes,
// which makes the Changed case. rsa is a second type, which makes the Unknown case.
class KnownHosts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // This uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in
    // functions that return void.
    QString write(const char* name, const QByteArray& text) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
    // Returns empty bytes when the file cannot be opened, so a missing file fails a comparison
    // instead of stopping the test.
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    const QByteArray ed = keyBlob("ssh-ed25519", 'a');
    const QByteArray ed2 = keyBlob("ssh-ed25519", 'b');
    const QByteArray rsa = keyBlob("ssh-rsa", 'c');
};

// Ports 0 and 22 give the bare name, and other ports give the bracketed form. A port written in
// the URL wins over the given one (2200, not 2222). The ftps case shows that port 21 also gives
// the bare name there.
TEST_F(KnownHosts, ServerNamesAreOpenSshs) {
    const struct {
        const char* server;
        int port;
        const char* name;
    } cases[] = {
        {"sftp://example.org", 0, "example.org"},
        {"sftp://example.org", 22, "example.org"},
        {"sftp://example.org", 2222, "[example.org]:2222"},
        {"sftp://example.org:2200", 2222, "[example.org]:2200"},
        {"ftps://127.0.0.1", 21, "127.0.0.1"},
        {"127.0.0.1", 2121, "[127.0.0.1]:2121"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerName(UploadServerOf(QLatin1String(c.server), c.port)),
                  QLatin1String(c.name))
            << c.server << ' ' << c.port;
}

TEST_F(KnownHosts, MatchesByPortPatternAndKey) {
    const QString file =
        write("known_hosts", "# comment\n" + line("127.0.0.1", ed) + line("[127.0.0.1]:2222", ed2) +
                                 line("*.example.org,!bad.example.org", rsa) + "garbage line\n" +
                                 line("[10.0.0.1]:2200", ed));
    using Kind = KnownHostMatch::Kind;
    // line is the number of the entry that conflicts with the offered key, and 0 when no entry
    // conflicts.
    const struct {
        const char* what;
        UploadServer server;
        QByteArray key;
        Kind kind;
        int line;
    } cases[] = {
        {"port 22 by bare name", {"127.0.0.1", 22, true}, ed, Kind::Known, 0},
        {"its own port", {"127.0.0.1", 2222, true}, ed2, Kind::Known, 0},
        {"a bare name is port 22 only", {"127.0.0.1", 2223, true}, ed, Kind::Unknown, 0},
        {"another key of the type", {"127.0.0.1", 2222, true}, ed, Kind::Changed, 3},
        {"another type is new", {"127.0.0.1", 2222, true}, rsa, Kind::Unknown, 0},
        {"wildcard", {"www.example.org", 22, true}, rsa, Kind::Known, 0},
        {"negated", {"bad.example.org", 22, true}, rsa, Kind::Unknown, 0},
        {"wildcard, other port", {"www.example.org", 2222, true}, rsa, Kind::Unknown, 0},
        {"last line", {"10.0.0.1", 2200, true}, ed2, Kind::Changed, 6},
    };
    for (const auto& c : cases) {
        const KnownHostMatch m = MatchKnownHost({file}, c.server, c.key);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(m.line, c.line) << c.what;
        // The file is checked only for Changed, the one kind that points at an entry.
        if (c.kind == Kind::Changed) {
            EXPECT_EQ(m.file, file) << c.what;
        }
    }
    EXPECT_EQ(KnownHostKeys({file}, {"127.0.0.1", 2222, true}), QList<QByteArray>{ed2});
}

// Older versions stored the bare host name for any port: in the program's own file such a
// line still vouches for its very key on other ports, but never makes another key "changed".
TEST_F(KnownHosts, OwnBareLinesOfOlderVersionsKeepTheirKey) {
    // Both files hold the same bare line. The fourth argument to MatchKnownHost marks which file
    // is the program's own.
    const QString own = write("own", line("127.0.0.1", ed));
    const QString ssh = write("ssh", line("127.0.0.1", ed));
    const UploadServer other{"127.0.0.1", 26322, true};
    // This is Known only because the bare line sits in the own file.
    EXPECT_EQ(MatchKnownHost({own}, other, ed, own).kind, KnownHostMatch::Kind::Known);
    // A different key on the same bare line is Unknown, not Changed.
    EXPECT_EQ(MatchKnownHost({own}, other, ed2, own).kind, KnownHostMatch::Kind::Unknown);
    // In ssh's file, a bare line means port 22 only.
    EXPECT_EQ(MatchKnownHost({ssh}, other, ed, own).kind, KnownHostMatch::Kind::Unknown);
    // ed appears once: it comes from the own file, and the ssh file's bare line does not apply to
    // port 26322.
    EXPECT_EQ(KnownHostKeys({own, ssh}, other, own), QList<QByteArray>{ed});
}

TEST_F(KnownHosts, RevokedKeysAreNeverGood) {
    const QString file =
        write("known_hosts", line("example.org", ed) + "@revoked " + line("*", ed) +
                                 "@cert-authority " + line("*", rsa));
    const KnownHostMatch m = MatchKnownHost({file}, {"example.org", 22, true}, ed);
    EXPECT_EQ(m.kind, KnownHostMatch::Kind::Changed);
    EXPECT_EQ(m.line, 2);
    EXPECT_TRUE(KnownHostKeys({file}, {"example.org", 22, true}).isEmpty());
    EXPECT_EQ(MatchKnownHost({file}, {"example.org", 22, true}, rsa).kind,
              KnownHostMatch::Kind::Unknown)
        << "a certificate authority's key vouches for no host key here";
}

// Hashed names as OpenSSH writes them (ssh-keygen -H), for the standard port and another.
TEST_F(KnownHosts, ReadsHashedNames) {
    const QString file =
        write("known_hosts", line("example.org", ed) + line("[127.0.0.1]:2222", ed2));
    QString out;
    // ssh-keygen -H rewrites the file with hashed host names. Without the tool, the test is
    // skipped rather than failed.
    if (!test::RunTool(QStringLiteral("ssh-keygen"), {"-H", "-f", file}, &out))
        GTEST_SKIP() << out.toStdString();
    // This guards that hashing really happened, or the checks below would pass on plain names.
    ASSERT_FALSE(read(file).contains("example.org")) << read(file).toStdString();
    EXPECT_EQ(MatchKnownHost({file}, {"example.org", 22, true}, ed).kind,
              KnownHostMatch::Kind::Known);
    // The hashed entry for the bracketed name holds ed2, so ed at port 2222 is Changed.
    EXPECT_EQ(MatchKnownHost({file}, {"127.0.0.1", 2222, true}, ed).kind,
              KnownHostMatch::Kind::Changed);
    EXPECT_EQ(MatchKnownHost({file}, {"127.0.0.1", 22, true}, ed2).kind,
              KnownHostMatch::Kind::Unknown);
    // A new key for the hashed host replaces its line.
    ASSERT_TRUE(StoreHostKey(file, {"127.0.0.1", 2222, true}, ed));
    EXPECT_EQ(MatchKnownHost({file}, {"127.0.0.1", 2222, true}, ed).kind,
              KnownHostMatch::Kind::Known);
    // The unrelated hashed line for example.org is untouched by the replacement.
    EXPECT_EQ(MatchKnownHost({file}, {"example.org", 22, true}, ed).kind,
              KnownHostMatch::Kind::Known);
}

// A yes writes OpenSSH's line; a replaced key leaves the server's other types and the other
// servers alone, and ssh itself accepts the file.
TEST_F(KnownHosts, StoringWritesOpenSshsLineAndReplacesOnlyThatKey) {
    // The sub directory does not exist yet; the first StoreHostKey succeeds anyway.
    const QString file = dir.filePath("sub/known_hosts");
    const UploadServer server{"127.0.0.1", 2222, true};
    ASSERT_TRUE(StoreHostKey(file, server, ed));
    EXPECT_EQ(read(file), "[127.0.0.1]:2222 ssh-ed25519 " + ed.toBase64() + "\n");
    // Group and others get no read permission.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), 0);
    ASSERT_TRUE(StoreHostKey(file, {"127.0.0.1", 22, true}, ed));
    ASSERT_TRUE(StoreHostKey(file, server, rsa));
    ASSERT_TRUE(StoreHostKey(file, server, ed2));
    // The order shows how a replacement works. After the first three stores the lines were: 2222
    // ed, bare ed, 2222 rsa. Storing ed2 removed "2222 ed" and appended the new line at the end.
    EXPECT_EQ(read(file), "127.0.0.1 ssh-ed25519 " + ed.toBase64() + "\n" +
                              "[127.0.0.1]:2222 ssh-rsa " + rsa.toBase64() + "\n" +
                              "[127.0.0.1]:2222 ssh-ed25519 " + ed2.toBase64() + "\n");
}

// ---- Certificates ----------------------------------------------------------------------------

TEST(CertificateFingerprints, TakeTheFormsPeopleGive) {
    // The digest is 32 bytes.
    const QByteArray digest =
        QByteArray::fromHex("0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9");
    const QString shown = CertificateFingerprint(digest);
    // The shown form is "SHA256:" followed by upper-case hex pairs joined by colons.
    EXPECT_EQ(shown, "SHA256:0A:1B:2C:3D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8:F9:0A:1B:2C:3D:4E:5F:60:"
                     "71:82:93:A4:B5:C6:D7:E8:F9");
    // Every accepted form gives the same digest: the shown form, the form without its 7-character
    // "SHA256:" prefix, lower case, bare hex, and base64 with or without its one "=" pad (32 bytes
    // make 44 characters).
    for (const QString& given :
         {shown, shown.mid(7), shown.toLower(), QString::fromLatin1(digest.toHex()),
          "SHA256:" + QString::fromLatin1(digest.toBase64()),
          "SHA256:" + QString::fromLatin1(digest.toBase64()).remove('=')})
        EXPECT_EQ(ParseCertificateFingerprint(given), digest) << given.toStdString();
    // Rejected: empty text, the prefix alone, a digest of only 2 bytes, another algorithm, and
    // free text.
    for (const char* bad : {"", "SHA256:", "SHA256:0A:1B", "MD5:0a1b", "not a fingerprint"})
        EXPECT_FALSE(ParseCertificateFingerprint(QLatin1String(bad)).has_value()) << bad;
}

TEST_F(KnownHosts, CertificatesArePinnedPerHostAndPort) {
    const QByteArray one = CertificateDigest("one"), two = CertificateDigest("two");
    const QString file = dir.filePath("known_certificates");
    const UploadServer server{"127.0.0.1", 2121, false};
    ASSERT_TRUE(PinCertificate(file, server, one, "CN=home until 2027"));
    ASSERT_TRUE(PinCertificate(file, {"127.0.0.1", 21, false}, two, QString()));
    // Pins are kept per host and port: 2121 and 21 each keep their own digest, and 2122 has none.
    EXPECT_EQ(CertificatePinsFor(file, server).digests, QList<QByteArray>{one});
    EXPECT_EQ(CertificatePinsFor(file, {"127.0.0.1", 21, false}).digests, QList<QByteArray>{two});
    EXPECT_TRUE(CertificatePinsFor(file, {"127.0.0.1", 2122, false}).digests.isEmpty());
    // A second pin for the same host and port replaces the first rather than adding to it.
    ASSERT_TRUE(PinCertificate(file, server, two, QString()));
    EXPECT_EQ(CertificatePinsFor(file, server).digests, QList<QByteArray>{two}) << "replaced";

    // An authority's certificates for one server, and a pin a person wrote by hand.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // A "ca" line names an authority file for port 990 only. The bare-name fingerprint line is a
    // hand-written pin.
    f.write("[ftp.example.org]:990 ca /etc/ssl/ours.pem\n"
            "ftp.example.org " +
            CertificateFingerprint(one).toLatin1() + "\n");
    f.close();
    const CertificatePins pins = CertificatePinsFor(file, {"ftp.example.org", 990, false});
    EXPECT_EQ(pins.caFile, "/etc/ssl/ours.pem");
    // The bare line's pin does not reach port 990, so only the authority file applies there.
    EXPECT_TRUE(pins.digests.isEmpty());
    // The bare name applies at port 21, matching ServerName's bare form for ftps on 21.
    EXPECT_EQ(CertificatePinsFor(file, {"ftp.example.org", 21, false}).digests,
              QList<QByteArray>{one});
}

// The account's trust: what a transfer compares with, the question a refusal becomes, and
// what a yes stores.
TEST_F(KnownHosts, TrustTurnsRefusalsIntoQuestionsAndAnswersIntoFiles) {
    const QString ssh = write("ssh_known_hosts", line("[127.0.0.1]:2222", ed));
    // Its own files live under dir; the listed ssh file is only read.
    ServerTrust trust(dir.path(), QStringList{ssh});
    const UploadServer sftp{"127.0.0.1", 2222, true};
    // With no own file yet, the anchors come from the ssh file alone.
    EXPECT_EQ(trust.anchorsFor(sftp).hostKeys, QList<QByteArray>{ed});

    TrustQuestion q = trust.hostKeyQuestion(sftp, ed2);
    EXPECT_EQ(q.kind, TrustQuestion::Kind::ChangedHostKey);
    EXPECT_EQ(q.file, ssh);
    EXPECT_EQ(q.line, 1);
    EXPECT_EQ(q.knownFingerprints, QStringList{HostKeyFingerprint(ed)});
    EXPECT_EQ(q.fingerprint, HostKeyFingerprint(ed2));
    ASSERT_TRUE(trust.accept(q));
    // The answer goes to the trust's own known_hosts, which is new and so holds just this one
    // line.
    EXPECT_EQ(read(trust.knownHostsFile()), KnownHostsLine(sftp, ed2) + "\n");
    EXPECT_EQ(read(ssh), line("[127.0.0.1]:2222", ed)) << "ssh's own file is only read";
    EXPECT_TRUE(trust.anchorsFor(sftp).hostKeys.contains(ed2));

    const UploadServer ftps{"127.0.0.1", 2121, false};
    InetCertificate cert;
    cert.der = "certificate bytes";
    cert.subject = "CN=home";
    q = trust.certificateQuestion(ftps, cert);
    EXPECT_EQ(q.kind, TrustQuestion::Kind::NewCertificate);
    EXPECT_EQ(q.file, trust.certificatesFile());
    ASSERT_TRUE(trust.accept(q));
    // The pin is the digest of the certificate's DER bytes.
    EXPECT_EQ(trust.anchorsFor(ftps).certificateDigests,
              QList<QByteArray>{CertificateDigest(cert.der)});
    cert.der = "another certificate";
    q = trust.certificateQuestion(ftps, cert);
    EXPECT_EQ(q.kind, TrustQuestion::Kind::ChangedCertificate);
    EXPECT_EQ(q.knownFingerprints,
              QStringList{CertificateFingerprint(CertificateDigest("certificate bytes"))});
    EXPECT_EQ(q.line, 1);

    // The headless writer's pin and authority from its command line.
    ServerTrust headless(dir.path() + "/none", QStringList());
    headless.addPinnedCertificate(CertificateDigest("given"));
    headless.setCaFile("/etc/ssl/ca.pem");
    EXPECT_EQ(headless.anchorsFor(ftps).certificateDigests,
              QList<QByteArray>{CertificateDigest("given")});
    EXPECT_EQ(headless.anchorsFor(ftps).caFile, "/etc/ssl/ca.pem");
    // A pin exists that the certificate's digest does not match, so the question is Changed rather
    // than New.
    EXPECT_EQ(headless.certificateQuestion(ftps, cert).kind,
              TrustQuestion::Kind::ChangedCertificate);
}

} // namespace
} // namespace tiku
