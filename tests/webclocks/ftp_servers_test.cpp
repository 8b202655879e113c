// Uploads to real servers as users meet them: vsftpd (plain FTP, TLS offered or required, a
// self-signed certificate, renames refused, its own umask) and OpenSSH's sshd (SFTP with a
// password or the user's own key, two servers on one host), with the certificate and host key
// checks that keep a password from going to the wrong server.
#include "app/windows.h"
#include "core/settings/settings_file.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/inet_page_transfer.h"
#include "core/webclocks/page_writer.h"
#include "core/webclocks/web_clocks_runner.h"
#include "core/webclocks/web_clocks_service.h"
#include "ftp_setup.h"
#include "platform/inet.h"
#include "support/controls.h"
#include "support/daemons.h"
#include "support/fixtures.h"
#include "support/run_events.h"
#include "support/wait.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_setup_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace tiku {
namespace {

const QByteArray kPage = "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n</BODY>"
                         "</HTML>\r\n";
const QString kRemoteDir = QStringLiteral("site/");

unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ServerUpload : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        ASSERT_TRUE(site.isValid());
        QLocale::setDefault(QLocale::c());
        setNow(2026, 3, 9, 10, 20, 30);
        strip = Window<StripWindow>();
        panel = Window<ControlPanel>();
        panel->beep = [] {};
        strip->tickClocks();
        settings().updatePage([&](PageSetup& p) {
            p.folder = site.path() + QLatin1Char('/');
            p.fileName = QStringLiteral("index.html");
        });
        writeFile(settings().page().folder + settings().page().fileName, kPage);
    }
    // An authority vouches for the server, as a "ca" line of known_certificates says.
    void trustAuthority(quint16 port, const QString& caFile) {
        writeFile(configDir() + "known_certificates",
                  QStringLiteral("[127.0.0.1]:%1 ca %2\n").arg(port).arg(caFile).toUtf8());
    }

    // What a headless writer uploading to `server` as `account` is given: a settings file,
    // headless.cfg, and a password file only its owner reads, both in the configuration folder.
    void writeHeadlessSetup(const QString& server, int port, const test::LocalAccount& account) {
        ASSERT_TRUE(QDir(account.home()).mkpath(kRemoteDir));
        test::RunTool(QStringLiteral("chown"), {account.user(), account.home() + "/" + kRemoteDir});
        settings().updateUpload([&](UploadSetup& u) {
            u.server = server;
            u.port = quint16(port);
            u.user = account.user();
            u.folder = kRemoteDir;
        });
        QByteArray bytes;
        ASSERT_TRUE(settings().encode(&bytes));
        writeFile(headlessSettings(), bytes);
        writeFile(headlessPassword(), account.password().toUtf8() + "\n");
        ASSERT_TRUE(
            QFile::setPermissions(headlessPassword(), QFile::ReadOwner | QFile::WriteOwner));
    }
    QString headlessSettings() const { return configDir() + "headless.cfg"; }
    QString headlessPassword() const { return configDir() + "password"; }

    // File Setup, "&FTP", the fields, "Yes", OK, the window's OK, as a user does it.
    void turnOnFtp(const QString& server, quint16 port, const test::LocalAccount& account,
                   const QString& password) {
        ASSERT_TRUE(QDir(account.home()).mkpath(kRemoteDir));
        test::RunTool(QStringLiteral("chown"), {account.user(), account.home() + "/" + kRemoteDir});
        files = Window<FileSetupWindow>();
        files->show();
        QTest::mouseClick(test::Control<QPushButton>(files, "FTPCmd"), Qt::LeftButton);
        test::Control<QLineEdit>(files, "SvrTxt")->setText(server);
        test::Control<QLineEdit>(files, "PrtTxt")->setText(QString::number(port));
        test::Control<QLineEdit>(files, "IDtxt")->setText(account.user());
        test::Control<QLineEdit>(files, "PWtxt")->setText(password);
        test::Control<QLineEdit>(files, "SvrDirTxt")->setText(kRemoteDir);
        test::Control<QLineEdit>(files, "TimOutTxt")->setText(QStringLiteral("10"));
        QTest::mouseClick(test::Control<QPushButton>(files, "FTPYes"), Qt::LeftButton);
        QTest::mouseClick(test::Control<QPushButton>(files, "Command1"), Qt::LeftButton);
        QTest::mouseClick(test::Control<QPushButton>(files, "OpenCmd"), Qt::LeftButton);
        ASSERT_TRUE(boxes().empty()) << boxes()[0].text.toStdString();
        ASSERT_TRUE(WebClocks().ftpOn());
    }
    // Each write's upload has ended when these return.
    void run() {
        QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
        ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    }
    void nextMinute() {
        setNow(now().addSecs(60));
        strip->tickClocks();
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    }
    QString logText() const {
        return test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText();
    }
    int logCount(const QString& part) const { return int(logText().count(part)); }
    QString remote(const test::LocalAccount& a) const {
        return a.home() + QLatin1Char('/') + kRemoteDir + settings().page().fileName;
    }
    QStringList remoteFiles(const test::LocalAccount& a) const {
        return QDir(a.home() + QLatin1Char('/') + kRemoteDir)
            .entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    bool markShown() const { return test::Control<QLabel>(panel, "ErLbl")->isVisibleTo(panel); }

    // Two minutes and the exit's clear reach the server whole, under the page's name only.
    // The log after the first upload is kept (the panel's log keeps its newest lines only).
    void minutesAndExitReachTheServer(const test::LocalAccount& account) {
        ASSERT_NO_FATAL_FAILURE(run());
        firstUploadLog = logText();
        EXPECT_EQ(fileBytes(remote(account)),
                  fileBytes(settings().page().folder + settings().page().fileName))
            << logText().toStdString();
        nextMinute();
        const QByteArray second = fileBytes(settings().page().folder + settings().page().fileName);
        EXPECT_TRUE(second.contains("<TABLE"));
        EXPECT_EQ(fileBytes(remote(account)), second);
        EXPECT_EQ(logCount("Web Page Clocks Updated"), 2);
        EXPECT_EQ(logCount("FTP ERROR"), 0) << logText().toStdString();
        EXPECT_EQ(remoteFiles(account), QStringList{settings().page().fileName});
        EXPECT_FALSE(logText().contains(account.password()));
        EXPECT_FALSE(markShown());
        strip->exitWithoutQuestions();
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
        EXPECT_TRUE(fileBytes(remote(account)).contains("<!-Caution"));
        EXPECT_EQ(remoteFiles(account), QStringList{settings().page().fileName});
    }

    QTemporaryDir site;
    QString firstUploadLog;
    StripWindow* strip = nullptr;
    ControlPanel* panel = nullptr;
    FileSetupWindow* files = nullptr;
};

// ---- vsftpd --------------------------------------------------------------------------------

// The host box's forms against vsftpd with and without TLS: each upload, the log's word on
// encryption, and the exit's clear.
struct HostForm {
    const char* name;
    const char* server;
    bool tls;
    const char* said;
};
class VsftpdForms : public ServerUpload, public ::testing::WithParamInterface<HostForm> {};

TEST_P(VsftpdForms, TakesThePageEachMinuteAndTheExitsClear) {
    const HostForm& c = GetParam();
    test::TestAuthority authority;
    ASSERT_TRUE(authority.ok()) << authority.error().toStdString();
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer::Options options;
    if (c.tls) options.tls = &authority;
    test::VsftpdServer vsftpd(account, options);
    if (!vsftpd.ok()) GTEST_SKIP() << vsftpd.error().toStdString();
    trustAuthority(vsftpd.port(), authority.caFile());
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QLatin1String(c.server), vsftpd.port(), account, account.password()));
    ASSERT_NO_FATAL_FAILURE(minutesAndExitReachTheServer(account));
    EXPECT_EQ(firstUploadLog.count(QLatin1String(c.said)), 1) << firstUploadLog.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hosts, VsftpdForms,
                         ::testing::Values(HostForm{"PlainHostTlsOffered", "127.0.0.1", true,
                                                    "  The session is encrypted"},
                                           HostForm{"FtpsRequired", "ftps://127.0.0.1", true,
                                                    "  The session is encrypted"},
                                           HostForm{"PlainHostNoTls", "127.0.0.1", false,
                                                    "  The session is NOT encrypted"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that refuses renames: the page is stored under its own name, the log says so once,
// and the temporary file does not stay behind.
TEST_F(ServerUpload, VsftpdRefusingRenamesGetsThePageDirectly) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer::Options options;
    options.refuseRename = true;
    test::VsftpdServer vsftpd(account, options);
    if (!vsftpd.ok()) GTEST_SKIP() << vsftpd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("127.0.0.1"), vsftpd.port(), account, account.password()));
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_EQ(fileBytes(remote(account)),
              fileBytes(settings().page().folder + settings().page().fileName))
        << logText().toStdString();
    EXPECT_EQ(logCount("refuses to rename files"), 1);
    nextMinute();
    EXPECT_EQ(fileBytes(remote(account)),
              fileBytes(settings().page().folder + settings().page().fileName));
    EXPECT_EQ(logCount("refuses to rename files"), 1);
    EXPECT_EQ(logCount("Web Page Clocks Updated"), 2);
    EXPECT_EQ(remoteFiles(account), QStringList{settings().page().fileName});
    EXPECT_EQ(WebClocks().upload()->faultCount, 0);
    strip->exitWithoutQuestions();
    ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    EXPECT_TRUE(fileBytes(remote(account)).contains("<!-Caution"));
}

// A certificate from an authority the program does not trust: a question showing it, and no
// refuses it before the login, for TLS asked for and TLS required alike; the red mark with the
// reason, a clear line, nothing uploaded.
class UntrustedCertificate : public ServerUpload,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(UntrustedCertificate, GetsNoPasswordAndNoPage) {
    test::TestAuthority authority;
    ASSERT_TRUE(authority.ok()) << authority.error().toStdString();
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer::Options options;
    options.tls = &authority;
    test::VsftpdServer vsftpd(account, options);
    if (!vsftpd.ok()) GTEST_SKIP() << vsftpd.error().toStdString();
    trustAuthority(vsftpd.port(), authority.otherCaFile());
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QLatin1String(GetParam()), vsftpd.port(), account, account.password()));
    answerNext(vbNo);
    ASSERT_NO_FATAL_FAILURE(run());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Untrusted Certificate");
    EXPECT_TRUE(boxes()[0].text.contains("Subject: CN=127.0.0.1")) << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.contains("Issued by: CN=Tiku Test Authority"));
    EXPECT_EQ(logCount("FTP ERROR 60: "), 1) << logText().toStdString();
    EXPECT_TRUE(markShown());
    EXPECT_TRUE(test::Control<QLabel>(panel, "ErLbl")
                    ->toolTip()
                    .startsWith("FTP ERROR 60: the user does not trust"))
        << test::Control<QLabel>(panel, "ErLbl")->toolTip().toStdString();
    EXPECT_TRUE(remoteFiles(account).isEmpty());
    const QByteArray serverLog = fileBytes(vsftpd.work() + "/vsftpd.log");
    EXPECT_FALSE(serverLog.contains("LOGIN")) << serverLog.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hosts, UntrustedCertificate,
                         ::testing::Values("127.0.0.1", "ftps://127.0.0.1"), [](const auto& info) {
                             return std::string(info.index == 0 ? "TlsOffered" : "TlsRequired");
                         });

// "SHA256:AB:CD:..." of a certificate file, as openssl shows it.
QString certificateFingerprint(const QString& certFile) {
    QString out;
    test::RunTool(QStringLiteral("openssl"),
                  {"x509", "-noout", "-fingerprint", "-sha256", "-in", certFile}, &out);
    return QStringLiteral("SHA256:") + out.section(QLatin1Char('='), 1).trimmed();
}

// A home server's self-signed certificate: the question shows it, a yes pins it for the host
// and port, and later uploads ask nothing. When the server's certificate changes, the upload is
// refused with the old and new fingerprints; the user keeps the stored one.
TEST_F(ServerUpload, SelfSignedCertificateIsPinnedAndAChangeRefused) {
    test::TestAuthority authority;
    ASSERT_TRUE(authority.ok()) << authority.error().toStdString();
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer::Options options;
    options.tls = &authority;
    options.selfSigned = 1;
    auto vsftpd = std::make_unique<test::VsftpdServer>(account, options);
    if (!vsftpd->ok()) GTEST_SKIP() << vsftpd->error().toStdString();
    const quint16 port = vsftpd->port();
    const QString first = certificateFingerprint(authority.selfSignedCertFile(1));
    const QString second = certificateFingerprint(authority.selfSignedCertFile(2));
    ASSERT_EQ(first.size(), 7 + 95) << first.toStdString();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("ftps://127.0.0.1"), port, account, account.password()));
    answerNext(vbYes);
    ASSERT_NO_FATAL_FAILURE(run());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Untrusted Certificate");
    for (const QString& shown :
         {first, QStringLiteral("[127.0.0.1]:%1").arg(port),
          QStringLiteral("Subject: O=Home,CN=127.0.0.1"), QStringLiteral("Valid from 20")})
        EXPECT_TRUE(boxes()[0].text.contains(shown)) << boxes()[0].text.toStdString();
    EXPECT_TRUE(readFile(configDir() + "known_certificates")
                    .startsWith(QStringLiteral("[127.0.0.1]:%1 %2").arg(port).arg(first).toUtf8()));
    EXPECT_EQ(fileBytes(remote(account)),
              fileBytes(settings().page().folder + settings().page().fileName))
        << logText().toStdString();
    EXPECT_EQ(logCount("  The session is encrypted"), 1);
    nextMinute();
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(logCount("Web Page Clocks Updated"), 2) << logText().toStdString();
    EXPECT_FALSE(markShown());

    // The same host and port with another certificate.
    vsftpd.reset();
    options.selfSigned = 2;
    options.port = port;
    vsftpd = std::make_unique<test::VsftpdServer>(account, options);
    ASSERT_TRUE(vsftpd->ok()) << vsftpd->error().toStdString();
    const QByteArray onServer = fileBytes(remote(account));
    clearRecords();
    answerNext(vbNo);
    nextMinute();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Certificate Changed");
    EXPECT_TRUE(boxes()[0].text.contains(first) && boxes()[0].text.contains(second))
        << boxes()[0].text.toStdString();
    EXPECT_EQ(
        logCount("FTP ERROR 1006: The certificate of this server has changed: " + configDir() +
                 "known_certificates, line 1 holds " + first + ", the server now shows " + second),
        1)
        << logText().toStdString();
    EXPECT_TRUE(markShown());
    EXPECT_EQ(fileBytes(remote(account)), onServer);
    const QByteArray serverLog = fileBytes(vsftpd->work() + "/vsftpd.log");
    EXPECT_FALSE(serverLog.contains("LOGIN")) << serverLog.toStdString();
    // Kept out: not asked again.
    clearRecords();
    nextMinute();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(fileBytes(remote(account)), onServer);
}

// ftps:// asks for TLS: a server without it is told as such, and gets no login.
TEST_F(ServerUpload, FtpsAgainstAServerWithoutTlsSaysSo) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer vsftpd(account, {});
    if (!vsftpd.ok()) GTEST_SKIP() << vsftpd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("ftps://127.0.0.1"), vsftpd.port(), account, account.password()));
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_EQ(logCount("FTP ERROR 64: The server offers no TLS"), 1) << logText().toStdString();
    EXPECT_TRUE(test::Control<QLabel>(panel, "ErLbl")->toolTip().contains("offers no TLS"));
    EXPECT_TRUE(remoteFiles(account).isEmpty());
    const QByteArray serverLog = fileBytes(vsftpd.work() + "/vsftpd.log");
    EXPECT_FALSE(serverLog.contains("LOGIN")) << serverLog.toStdString();
}

// vsftpd's own umask makes uploads 0600, which the web server could not read: the first page
// gets 0644, and a later one keeps the mode the replaced page had.
TEST_F(ServerUpload, UploadedPageIsReadableAndKeepsItsMode) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer::Options options;
    options.defaultUmask = true;
    test::VsftpdServer vsftpd(account, options);
    if (!vsftpd.ok()) GTEST_SKIP() << vsftpd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("127.0.0.1"), vsftpd.port(), account, account.password()));
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_EQ(modeOf(remote(account)), 0644) << logText().toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(remote(account)).constData(), 0640), 0);
    nextMinute();
    EXPECT_EQ(modeOf(remote(account)), 0640);
    EXPECT_EQ(logCount("Web Page Clocks Updated"), 2);
    EXPECT_EQ(logCount("mode be set"), 0);
}

// The headless writer never asks: an untrusted certificate is refused with a line naming its
// fingerprint and what to do; --trust-cert with that fingerprint lets the page go up.
TEST_F(ServerUpload, HeadlessWriterTrustsAGivenFingerprintAndNeverAsks) {
    test::TestAuthority authority;
    ASSERT_TRUE(authority.ok()) << authority.error().toStdString();
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer::Options serverOptions;
    serverOptions.tls = &authority;
    serverOptions.selfSigned = 1;
    test::VsftpdServer vsftpd(account, serverOptions);
    if (!vsftpd.ok()) GTEST_SKIP() << vsftpd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        writeHeadlessSetup(QStringLiteral("ftps://127.0.0.1"), vsftpd.port(), account));
    const QString cfg = headlessSettings();
    const QString passwordFile = headlessPassword();
    const QString fingerprint = certificateFingerprint(authority.selfSignedCertFile(1));

    for (const bool pinned : {false, true}) {
        WebClocksRunner runner(MakeInetPageTransfer);
        QStringList lines;
        runner.log = [&](const QString& line) { lines << line; };
        WebClocksOptions options;
        options.ftp = true;
        options.passwordFile = passwordFile;
        QString why;
        ASSERT_TRUE(ParseWebClocksOptions(
            pinned ? QStringList{"--trust-cert", fingerprint.mid(7).remove(':').toLower()}
                   : QStringList{},
            &options, &why))
            << why.toStdString();
        options.ftp = true;
        options.passwordFile = passwordFile;
        ASSERT_TRUE(runner.Prepare(options, cfg, &why)) << why.toStdString();
        EXPECT_TRUE(runner.WriteNow(&why)) << why.toStdString();
        ASSERT_TRUE(test::runEventsUntil([&runner] { return !runner.Uploading(); }, 60000));
        EXPECT_EQ(runner.UploadedLast(), pinned) << lines.join('\n').toStdString();
        const QString said = lines.join('\n');
        if (pinned) {
            EXPECT_EQ(fileBytes(remote(account)),
                      fileBytes(settings().page().folder + settings().page().fileName));
        } else {
            EXPECT_TRUE(said.startsWith("FTP ERROR 60: the server's certificate (O=Home,"
                                        "CN=127.0.0.1, " +
                                        fingerprint + ")"))
                << said.toStdString();
            EXPECT_TRUE(said.contains("--trust-cert")) << said.toStdString();
            EXPECT_TRUE(remoteFiles(account).isEmpty());
        }
        EXPECT_EQ(lines.size(), 1) << said.toStdString();
    }
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(QFile::exists(configDir() + "known_certificates"));
}

// ---- sshd ----------------------------------------------------------------------------------

QString fingerprintOf(const QString& publicKeyFile) {
    QString out;
    test::RunTool(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", publicKeyFile}, &out);
    return out.section(QLatin1Char(' '), 1, 1); // "256 SHA256:... comment (ED25519)"
}

// Password login: the first visit asks once, showing the key's fingerprint, and stores the key;
// later visits ask nothing. The exit's clear goes up as well.
TEST_F(ServerUpload, SftpWithPasswordAsksOnceForANewHost) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::SshdServer sshd(account, QString());
    if (!sshd.ok()) GTEST_SKIP() << sshd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("sftp://127.0.0.1"), sshd.port(), account, account.password()));
    answerNext(vbYes);
    ASSERT_NO_FATAL_FAILURE(minutesAndExitReachTheServer(account));
    ASSERT_EQ(boxes().size(), 1u);
    const QString fingerprint = fingerprintOf(sshd.hostPublicKeyFile());
    ASSERT_TRUE(fingerprint.startsWith("SHA256:")) << fingerprint.toStdString();
    EXPECT_TRUE(boxes()[0].text.contains(fingerprint)) << boxes()[0].text.toStdString();
    EXPECT_EQ(boxes()[0].title, "Unknown Server");
    EXPECT_TRUE(
        fileBytes(configDir() + "known_hosts")
            .startsWith(QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 ").arg(sshd.port()).toUtf8()))
        << "OpenSSH's line for a host on another port than 22";
    EXPECT_EQ(logCount("  The session is encrypted"), 1);
}

// Declining the unknown host, and a host whose key is not the stored one (kept when the
// warning is declined): nothing is uploaded and no password reaches the server.
TEST_F(ServerUpload, SftpRefusesAnUnknownOrChangedHostBeforeThePassword) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::SshdServer sshd(account, QString());
    if (!sshd.ok()) GTEST_SKIP() << sshd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("sftp://127.0.0.1"), sshd.port(), account, account.password()));
    answerNext(vbNo);
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(remoteFiles(account).isEmpty());
    EXPECT_FALSE(QFile::exists(configDir() + "known_hosts"));

    // Some other key stored for this host: the server is refused without a question.
    QTemporaryDir keys;
    QString out;
    ASSERT_TRUE(test::RunTool(QStringLiteral("ssh-keygen"),
                              {"-q", "-t", "ed25519", "-N", "", "-f", keys.filePath("other")},
                              &out))
        << out.toStdString();
    const QByteArray other = fileBytes(keys.filePath("other.pub")).split(' ').mid(0, 2).join(' ');
    const QByteArray stored =
        QStringLiteral("# mine\n[127.0.0.1]:%1 ").arg(sshd.port()).toUtf8() + other + "\n";
    writeFile(configDir() + "known_hosts", stored);
    clearRecords();
    answerNext(vbNo);
    nextMinute();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Host Key Changed");
    const QString now = fingerprintOf(sshd.hostPublicKeyFile());
    const QString old = fingerprintOf(keys.filePath("other.pub"));
    for (const QString& shown : {now, old, configDir() + "known_hosts, line 2"})
        EXPECT_TRUE(boxes()[0].text.contains(shown)) << boxes()[0].text.toStdString();
    EXPECT_EQ(logCount("FTP ERROR 1004: The host key of this server has changed: " + configDir() +
                       "known_hosts, line 2 holds " + old + ", the server now shows " + now),
              1)
        << logText().toStdString();
    EXPECT_EQ(fileBytes(configDir() + "known_hosts"), stored);
    EXPECT_TRUE(markShown());
    EXPECT_TRUE(remoteFiles(account).isEmpty());
    const QString serverLog = sshd.log();
    EXPECT_FALSE(serverLog.contains("password for")) << serverLog.toStdString();
}

// Two servers on two ports of one host, each with its own key: each is asked about once and
// then known, as OpenSSH keeps them ("[host]:port"). The page keeps the mode it had on the
// server. A key that changed is replaced after the warning, when the user says so.
TEST_F(ServerUpload, SftpServersOnTwoPortsOfOneHostAndAReplacedKey) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::SshdServer one(account, QString());
    test::SshdServer two(account, QString());
    if (!one.ok() || !two.ok()) GTEST_SKIP() << (one.error() + two.error()).toStdString();
    ASSERT_NE(fileBytes(one.hostPublicKeyFile()), fileBytes(two.hostPublicKeyFile()));
    ASSERT_TRUE(QDir(account.home()).mkpath(kRemoteDir));
    writeFile(remote(account), "old page");
    test::RunTool(QStringLiteral("chown"),
                  {"-R", account.user(), account.home() + "/" + kRemoteDir});
    ASSERT_EQ(::chmod(QFile::encodeName(remote(account)).constData(), 0640), 0);

    const QString known = configDir() + "known_hosts";
    const auto lineFor = [&](const test::SshdServer& s) {
        return QStringLiteral("[127.0.0.1]:%1 ").arg(s.port()).toUtf8() +
               fileBytes(s.hostPublicKeyFile()).split(' ').mid(0, 2).join(' ');
    };
    for (const test::SshdServer* s : {&one, &two}) {
        clearRecords();
        ASSERT_NO_FATAL_FAILURE(
            turnOnFtp(QStringLiteral("sftp://127.0.0.1"), s->port(), account, account.password()));
        answerNext(vbYes);
        ASSERT_NO_FATAL_FAILURE(run());
        ASSERT_EQ(boxes().size(), 1u) << "asked about each server once";
        EXPECT_EQ(boxes()[0].title, "Unknown Server") << "no false alarm for the second port";
        EXPECT_TRUE(readFile(known).contains(lineFor(*s))) << readFile(known).toStdString();
        EXPECT_EQ(fileBytes(remote(account)),
                  fileBytes(settings().page().folder + settings().page().fileName));
        EXPECT_EQ(modeOf(remote(account)), 0640u);
        QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"),
                          Qt::LeftButton); // stopped
    }
    clearRecords();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("sftp://127.0.0.1"), one.port(), account, account.password()));
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(logCount("FTP ERROR"), 0) << logText().toStdString();

    // The first server's key as stored is another one now: the warning, and a yes replaces it.
    QTemporaryDir keys;
    QString out;
    ASSERT_TRUE(test::RunTool(QStringLiteral("ssh-keygen"),
                              {"-q", "-t", "ed25519", "-N", "", "-f", keys.filePath("other")},
                              &out));
    const QByteArray other = QStringLiteral("[127.0.0.1]:%1 ").arg(one.port()).toUtf8() +
                             fileBytes(keys.filePath("other.pub")).split(' ').mid(0, 2).join(' ');
    writeFile(known, other + "\n" + lineFor(two) + "\n");
    answerNext(vbYes);
    nextMinute();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Host Key Changed");
    EXPECT_TRUE(boxes()[0].text.contains(known + ", line 1")) << boxes()[0].text.toStdString();
    EXPECT_EQ(readFile(known), lineFor(two) + "\n" + lineFor(one) + "\n");
    EXPECT_EQ(fileBytes(remote(account)),
              fileBytes(settings().page().folder + settings().page().fileName));
    EXPECT_FALSE(markShown()) << test::Control<QLabel>(panel, "ErLbl")->toolTip().toStdString();
}

// The web page clocks without a desktop have nobody to ask: a new host key is refused before
// any password, with a line naming its fingerprint and the known_hosts file; once the key is
// there, the page goes up.
TEST_F(ServerUpload, HeadlessWriterRefusesANewHostNamingItsKey) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::SshdServer sshd(account, QString());
    if (!sshd.ok()) GTEST_SKIP() << sshd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        writeHeadlessSetup(QStringLiteral("sftp://127.0.0.1"), sshd.port(), account));
    const QString cfg = headlessSettings();
    const QString passwordFile = headlessPassword();

    WebClocksRunner runner(MakeInetPageTransfer);
    QStringList lines;
    runner.log = [&](const QString& line) { lines << line; };
    WebClocksOptions options;
    options.ftp = true;
    options.passwordFile = passwordFile;
    QString why;
    ASSERT_TRUE(runner.Prepare(options, cfg, &why)) << why.toStdString();
    const auto uploaded = [&runner] {
        return test::runEventsUntil([&runner] { return !runner.Uploading(); }, 60000) &&
               runner.UploadedLast();
    };
    EXPECT_TRUE(runner.WriteNow(&why)) << why.toStdString();
    EXPECT_FALSE(uploaded());
    const QString said = lines.join('\n');
    const QString fingerprint = fingerprintOf(sshd.hostPublicKeyFile());
    ASSERT_TRUE(fingerprint.startsWith("SHA256:")) << fingerprint.toStdString();
    EXPECT_TRUE(said.contains("FTP ERROR 1003")) << said.toStdString();
    EXPECT_TRUE(said.contains(fingerprint)) << said.toStdString();
    EXPECT_TRUE(said.contains(configDir() + "known_hosts")) << said.toStdString();
    EXPECT_FALSE(said.contains(account.password()));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(QFile::exists(configDir() + "known_hosts"));
    EXPECT_TRUE(remoteFiles(account).isEmpty());
    EXPECT_FALSE(sshd.log().contains("password for")) << sshd.log().toStdString();

    // The administrator has checked the fingerprint and added the key.
    const QByteArray key = fileBytes(sshd.hostPublicKeyFile()).split(' ').mid(0, 2).join(' ');
    writeFile(configDir() + "known_hosts",
              QStringLiteral("[127.0.0.1]:%1 ").arg(sshd.port()).toUtf8() + key + "\n");
    lines.clear();
    EXPECT_TRUE(runner.WriteNow(&why)) << why.toStdString();
    EXPECT_TRUE(uploaded()) << lines.join('\n').toStdString();
    EXPECT_EQ(fileBytes(remote(account)),
              fileBytes(settings().page().folder + settings().page().fileName));
    EXPECT_TRUE(boxes().empty());
}

// No password: the user's own key logs in.
TEST_F(ServerUpload, SftpWithoutPasswordUsesTheUsersKey) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(".ssh"));
    QString out;
    ASSERT_TRUE(test::RunTool(
        QStringLiteral("ssh-keygen"),
        {"-q", "-t", "ed25519", "-N", "", "-f", home.filePath(".ssh/id_ed25519")}, &out))
        << out.toStdString();
    test::SshdServer sshd(account,
                          QString::fromUtf8(fileBytes(home.filePath(".ssh/id_ed25519.pub"))));
    if (!sshd.ok()) GTEST_SKIP() << sshd.error().toStdString();
    // ssh knows the server already, under a hashed name: nothing is asked.
    const QString sshKnown = home.filePath(".ssh/known_hosts");
    writeFile(sshKnown, QStringLiteral("[127.0.0.1]:%1 ").arg(sshd.port()).toUtf8() +
                            fileBytes(sshd.hostPublicKeyFile()));
    ASSERT_TRUE(test::RunTool(QStringLiteral("ssh-keygen"), {"-H", "-f", sshKnown}, &out))
        << out.toStdString();
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("SSH_AUTH_SOCK");
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("sftp://127.0.0.1"), sshd.port(), account, QString()));
    minutesAndExitReachTheServer(account);
    qputenv("HOME", savedHome);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(QFile::exists(configDir() + "known_hosts"));
    EXPECT_TRUE(sshd.log().contains("Accepted publickey")) << sshd.log().toStdString();
}

} // namespace
} // namespace tiku
