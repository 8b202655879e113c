// Uploads to real servers as users meet them: vsftpd (plain FTP, TLS offered or required,
// renames refused) and OpenSSH's sshd (SFTP with a password or the user's own key), with the
// certificate and host key checks that keep a password from going to the wrong server.
#include "clockwin/tikufrm.h"
#include "core/settings/settings_file.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/inet_page_transfer.h"
#include "core/webclocks/page_writer.h"
#include "core/webclocks/web_clocks_runner.h"
#include "core/webclocks/web_clocks_service.h"
#include "ftp_setup.h"
#include "platform/inet.h"
#include "state/forms.h"
#include "support/daemons.h"
#include "support/fixtures.h"
#include "support/run_events.h"
#include "support/wait.h"
#include "webclocks/FileFrm.h"
#include "webclocks/GeneratorFrm.h"
#include "webclocks/web_clock_panel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tiku {
namespace {

const QByteArray kPage = "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n</BODY>"
                         "</HTML>\r\n";
const QString kRemoteDir = QStringLiteral("site/");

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
        strip = Form<tikufrm>();
        panel = Form<GeneratorFrm>();
        panel->beep = [] {};
        strip->Timer1_Timer();
        settings().updatePage([&](PageSetup& p) {
            p.folder = site.path() + QLatin1Char('/');
            p.fileName = QStringLiteral("index.html");
        });
        writeFile(settings().page().folder + settings().page().fileName, kPage);
    }
    void TearDown() override {
        Inet::SetTrustedCertificates(QString());
        TikuTest::TearDown();
    }

    // File Setup, "&FTP", the fields, "Yes", OK, the window's OK, as a user does it.
    void turnOnFtp(const QString& server, quint16 port, const test::LocalAccount& account,
                   const QString& password) {
        ASSERT_TRUE(QDir(account.home()).mkpath(kRemoteDir));
        test::RunTool(QStringLiteral("chown"), {account.user(), account.home() + "/" + kRemoteDir});
        files = Form<FileFrm>();
        files->show();
        QTest::mouseClick(files->FTPCmd, Qt::LeftButton);
        files->SvrTxt->setText(server);
        files->PrtTxt->setText(QString::number(port));
        files->IDtxt->setText(account.user());
        files->PWtxt->setText(password);
        files->SvrDirTxt->setText(kRemoteDir);
        files->TimOutTxt->setText(QStringLiteral("10"));
        QTest::mouseClick(files->FTPYes, Qt::LeftButton);
        QTest::mouseClick(files->Command1, Qt::LeftButton);
        QTest::mouseClick(files->OpenCmd, Qt::LeftButton);
        ASSERT_TRUE(boxes().empty()) << boxes()[0].text.toStdString();
        ASSERT_TRUE(WebClocks().ftpOn());
    }
    // Each write's upload has ended when these return.
    void run() {
        QTest::mouseClick(panel->ActivateCheck, Qt::LeftButton);
        ASSERT_EQ(panel->OffLBL->text(), kRunning);
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    }
    void nextMinute() {
        setNow(now().addSecs(60));
        strip->Timer1_Timer();
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    }
    QString logText() const { return panel->FTPLogTxt->toPlainText(); }
    int logCount(const QString& part) const { return int(logText().count(part)); }
    QString remote(const test::LocalAccount& a) const {
        return a.home() + QLatin1Char('/') + kRemoteDir + settings().page().fileName;
    }
    QStringList remoteFiles(const test::LocalAccount& a) const {
        return QDir(a.home() + QLatin1Char('/') + kRemoteDir)
            .entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    bool markShown() const { return panel->ErLbl->isVisibleTo(panel); }

    // Two minutes and the exit's clear reach the server whole, under the page's name only.
    void minutesAndExitReachTheServer(const test::LocalAccount& account) {
        ASSERT_NO_FATAL_FAILURE(run());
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
        strip->ExitWithoutQuestions();
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
        EXPECT_TRUE(fileBytes(remote(account)).contains("<!-Caution"));
        EXPECT_EQ(remoteFiles(account), QStringList{settings().page().fileName});
    }

    QTemporaryDir site;
    tikufrm* strip = nullptr;
    GeneratorFrm* panel = nullptr;
    FileFrm* files = nullptr;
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
    Inet::SetTrustedCertificates(authority.caFile());
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer::Options options;
    if (c.tls) options.tls = &authority;
    test::VsftpdServer vsftpd(account, options);
    if (!vsftpd.ok()) GTEST_SKIP() << vsftpd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QLatin1String(c.server), vsftpd.port(), account, account.password()));
    ASSERT_NO_FATAL_FAILURE(minutesAndExitReachTheServer(account));
    EXPECT_EQ(logCount(QLatin1String(c.said)), 1) << logText().toStdString();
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
    EXPECT_EQ(files->FTPFaultCount, 0);
    strip->ExitWithoutQuestions();
    ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    EXPECT_TRUE(fileBytes(remote(account)).contains("<!-Caution"));
}

// A certificate from an authority the program does not trust: refused before the login, for
// TLS asked for and TLS required alike; the red mark, a clear line, nothing uploaded.
class UntrustedCertificate : public ServerUpload,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(UntrustedCertificate, GetsNoPasswordAndNoPage) {
    test::TestAuthority authority;
    ASSERT_TRUE(authority.ok()) << authority.error().toStdString();
    Inet::SetTrustedCertificates(authority.otherCaFile());
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::VsftpdServer::Options options;
    options.tls = &authority;
    test::VsftpdServer vsftpd(account, options);
    if (!vsftpd.ok()) GTEST_SKIP() << vsftpd.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QLatin1String(GetParam()), vsftpd.port(), account, account.password()));
    ASSERT_NO_FATAL_FAILURE(run());
    EXPECT_EQ(logCount("FTP ERROR 60: "), 1) << logText().toStdString();
    EXPECT_TRUE(markShown());
    EXPECT_TRUE(remoteFiles(account).isEmpty());
    const QByteArray serverLog = fileBytes(vsftpd.work() + "/vsftpd.log");
    EXPECT_FALSE(serverLog.contains("LOGIN")) << serverLog.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hosts, UntrustedCertificate,
                         ::testing::Values("127.0.0.1", "ftps://127.0.0.1"), [](const auto& info) {
                             return std::string(info.index == 0 ? "TlsOffered" : "TlsRequired");
                         });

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
    EXPECT_TRUE(fileBytes(configDir() + "known_hosts").contains("ssh-ed25519"));
    EXPECT_EQ(logCount("  The session is encrypted"), 1);
}

// Declining the unknown host, and a host whose key is not the stored one: nothing is uploaded
// and no password reaches the server.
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
    writeFile(configDir() + "known_hosts", "127.0.0.1 " + other + "\n");
    clearRecords();
    nextMinute();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(logCount("host key of this server has changed"), 1) << logText().toStdString();
    EXPECT_TRUE(markShown());
    EXPECT_TRUE(remoteFiles(account).isEmpty());
    const QString serverLog = sshd.log();
    EXPECT_FALSE(serverLog.contains("password for")) << serverLog.toStdString();
}

// The web page clocks without a desktop have nobody to ask: a new host key is refused before
// any password, with a line naming its fingerprint and the known_hosts file; once the key is
// there, the page goes up.
TEST_F(ServerUpload, HeadlessWriterRefusesANewHostNamingItsKey) {
    test::LocalAccount account;
    if (!account.ok()) GTEST_SKIP() << account.error().toStdString();
    test::SshdServer sshd(account, QString());
    if (!sshd.ok()) GTEST_SKIP() << sshd.error().toStdString();
    ASSERT_TRUE(QDir(account.home()).mkpath(kRemoteDir));
    test::RunTool(QStringLiteral("chown"), {account.user(), account.home() + "/" + kRemoteDir});
    settings().updateUpload([&](UploadSetup& u) {
        u.server = QStringLiteral("sftp://127.0.0.1");
        u.port = quint16(sshd.port());
        u.user = account.user();
        u.folder = kRemoteDir;
    });
    QByteArray bytes;
    ASSERT_TRUE(settings().encode(&bytes));
    const QString cfg = configDir() + "headless.cfg";
    writeFile(cfg, bytes);
    const QString passwordFile = configDir() + "password";
    writeFile(passwordFile, account.password().toUtf8() + "\n");
    ASSERT_TRUE(QFile::setPermissions(passwordFile, QFile::ReadOwner | QFile::WriteOwner));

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
    writeFile(configDir() + "known_hosts", "127.0.0.1 " + key + "\n");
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
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("SSH_AUTH_SOCK");
    ASSERT_NO_FATAL_FAILURE(
        turnOnFtp(QStringLiteral("sftp://127.0.0.1"), sshd.port(), account, QString()));
    answerNext(vbYes);
    minutesAndExitReachTheServer(account);
    qputenv("HOME", savedHome);
    EXPECT_TRUE(sshd.log().contains("Accepted publickey")) << sshd.log().toStdString();
}

} // namespace
} // namespace tiku
