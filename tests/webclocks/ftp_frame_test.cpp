// The FTP settings frame of the file setup window and the rules behind it: the box repairs,
// the server check, the remote folder, the log texts, what OK hands to the transfer control,
// and that the password never reaches the settings file.
#include "app/window_context.h"
#include "app/windows.h"
#include "core/settings/settings_file.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/inet.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_setup_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tiku {
namespace {

TEST(FtpRulesTest, BoxRepairs) {
    const struct {
        const char *typed, *shown;
        int value;
    } ports[] = {{"abc", "80", 80},
                 {"", "80", 80},
                 {"21", "21", 21},
                 {"0", "1", 1},
                 {"-5", "1", 1},
                 {"70000", "65535", 65535},
                 {"65535", "65535", 65535},
                 {"2121.4", "2121", 2121}};
    for (const auto& p : ports) {
        const RepairedEntry r = RepairedPort(QLatin1String(p.typed));
        EXPECT_EQ(r.text, QLatin1String(p.shown)) << p.typed;
        EXPECT_EQ(r.value, p.value) << p.typed;
    }
    const struct {
        const char *typed, *shown;
        int value;
    } timeouts[] = {{"99", "55", 55}, {"1", "2", 2},    {"x", "40", 40}, {"", "40", 40},
                    {"2", "2", 2},    {"55", "55", 55}, {"30", "30", 30}};
    for (const auto& t : timeouts) {
        const RepairedEntry r = RepairedTimeout(QLatin1String(t.typed));
        EXPECT_EQ(r.text, QLatin1String(t.shown)) << t.typed;
        EXPECT_EQ(r.value, t.value) << t.typed;
    }
}

TEST(FtpRulesTest, ServerAndRemoteFolder) {
    // A name without a dot, or one as short as "a.b", is refused even when padded with spaces.
    // "a.bc", a full host name and a dotted address pass.
    for (const char* s : {"myserver", "a.b", " a.b ", ""})
        EXPECT_FALSE(IsPlausibleFtpServer(QLatin1String(s))) << s;
    for (const char* s : {"a.bc", "ftp.example.com", "127.0.0.1"})
        EXPECT_TRUE(IsPlausibleFtpServer(QLatin1String(s))) << s;

    const struct {
        const char *dir, *folder;
    } folders[] = {{"www", "www/"},
                   {"www/", "www/"},
                   {"/", ""},
                   {"", ""},
                   {"a", ""},
                   {"a\\b\\", "a\\b\\"},
                   {"my site", "my site/"},
                   {"/pub/www", "/pub/www/"}};
    for (const auto& f : folders)
        EXPECT_EQ(RemotePageFolder(QLatin1String(f.dir)), QLatin1String(f.folder)) << f.dir;
    EXPECT_EQ(PartialUploadName("www/index.html"), "www/index.html.part");
    // The optional number goes before ".part". FtpDestinationText shows "/" as "(root)" and any
    // other folder in brackets.
    EXPECT_EQ(PartialUploadName("www/index.html", 2), "www/index.html.2.part");
    EXPECT_EQ(FtpDestinationText("ftp.a.com", "/"), "ftp.a.com (root)");
    EXPECT_EQ(FtpDestinationText("ftp.a.com", "www/"), "ftp.a.com (www/)");
}

TEST(FtpRulesTest, LogLines) {
    // Every line uses the same time, server, error code 530 and server reply, so only the state
    // number changes the result.
    const QString t = QStringLiteral("10:20:30");
    const QString srv = QStringLiteral("ftp.a.com");
    const QString info = QStringLiteral("530 Login incorrect.");
    const struct {
        int state;
        const char* line; // null: no line
    } cases[] = {
        {0, ""},
        {1, "10:20:30  Opening ftp.a.com"},
        {2, nullptr},
        {3, "10:20:30  Connecting..."},
        {4, "10:20:30  Connected to ftp.a.com"},
        {5, nullptr},
        {6, nullptr},
        {7, nullptr},
        {8, "530 Login incorrect."},
        {9, "10:20:30  Disconnecting"},
        {10, "10:20:30  Disconnected from FTP link."},
        {11, "10:20:30  FTP ERROR 530: 530 Login incorrect."},
    };
    for (const auto& c : cases) {
        const std::optional<QString> line = FtpStateLogLine(c.state, t, srv, 530, info);
        ASSERT_EQ(line.has_value(), c.line != nullptr) << c.state;
        if (c.line) {
            EXPECT_EQ(*line, QLatin1String(c.line)) << c.state;
        }
    }
    // Without an error code or reply, state 8 gives no line.
    EXPECT_FALSE(FtpStateLogLine(8, t, srv, 0, QString()).has_value());
    EXPECT_EQ(FtpUpdatedLogLine(t), "Web Page Clocks Updated at 10:20:30");
    EXPECT_EQ(FtpClosedLogLine(t), "10:20:30 FTP Connection closed");
}

const QByteArray kPage = "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n</BODY>"
                         "</HTML>\r\n";

class FtpFrameTest : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        ASSERT_TRUE(site.isValid());
        Window<StripWindow>();
        panel = Window<ControlPanel>();
        writeFile(site.filePath("index.html"), kPage);
        // A page is stored so that the window opens with a valid page, and FTP OK has a file to
        // work with.
        settings().updatePage([&](PageSetup& p) {
            p.folder = site.path() + "/";
            p.fileName = "index.html";
        });
    }
    FileSetupWindow* openFtp() {
        FileSetupWindow* f = Window<FileSetupWindow>();
        f->show();
        // FTPCmd shows the FTP frame inside the window.
        QTest::mouseClick(test::Control<QPushButton>(f, "FTPCmd"), Qt::LeftButton);
        return f;
    }
    void fill(FileSetupWindow* f, const QString& server, const QString& dir) {
        test::Control<QLineEdit>(f, "SvrTxt")->setText(server);
        // The port is always 2121, which differs from the default of 80, so the value handed on
        // can be told apart from the default.
        test::Control<QLineEdit>(f, "PrtTxt")->setText("2121");
        test::Control<QLineEdit>(f, "IDtxt")->setText("webmaster");
        test::Control<QLineEdit>(f, "PWtxt")->setText(kPassword);
        test::Control<QLineEdit>(f, "SvrDirTxt")->setText(dir);
    }
    // Panel heights are compared within 15 units either way rather than exactly.
    bool near(int got, int want) { return std::abs(got - want) <= 15; }

    // kPassword is searched for in the saved settings file to prove that it never gets there.
    const QString kPassword = QStringLiteral("Sesame-4417");
    QTemporaryDir site;
    ControlPanel* panel = nullptr;
};

TEST_F(FtpFrameTest, FrameControlsAndDefaults) {
    FileSetupWindow* f = openFtp();
    EXPECT_TRUE(test::Control<QFrame>(f, "FTPFrame")->isVisible());
    EXPECT_EQ(test::Control<QLabel>(f, "Label4_1")->text(), "FTP Setup");
    EXPECT_EQ(test::Control<QLineEdit>(f, "PrtTxt")->text(), "80");
    EXPECT_EQ(test::Control<QLineEdit>(f, "TimOutTxt")->text(), "40");
    // The default timeout reaches the transfer control as soon as the frame opens.
    EXPECT_EQ(WebClocksTransferControl()->RequestTimeout(), 40);
    EXPECT_EQ(test::Control<QLineEdit>(f, "SvrTxt")->maxLength(), 30);
    EXPECT_EQ(test::Control<QLineEdit>(f, "IDtxt")->maxLength(), 15);
    EXPECT_EQ(test::Control<QLineEdit>(f, "PWtxt")->maxLength(), 15);
    EXPECT_EQ(test::Control<QLineEdit>(f, "SvrDirTxt")->maxLength(), 29);
    EXPECT_EQ(test::Control<QLineEdit>(f, "PWtxt")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(test::Control<QLineEdit>(f, "PWtxt")->toolTip(), "Password (not stored on disk)");
    EXPECT_EQ(test::Control<QLineEdit>(f, "SvrDirTxt")->toolTip(),
              "Directory path for the HTML file on the remote server.");
    EXPECT_EQ(test::Control<QGroupBox>(f, "Frame1")->title(), "Use FTP");
    EXPECT_EQ(test::Control<QLabel>(f, "Image1")->toolTip(), "Get Help");
    // Options drawn as push buttons that stay down; FTP starts off.
    EXPECT_TRUE(test::Control<QPushButton>(f, "FTPNo")->isChecked());
    QTest::mouseClick(test::Control<QPushButton>(f, "FTPYes"), Qt::LeftButton);
    EXPECT_TRUE(test::Control<QPushButton>(f, "FTPYes")->isChecked());
    EXPECT_FALSE(test::Control<QPushButton>(f, "FTPNo")->isChecked());
    EXPECT_FALSE(WebClocks().ftpOn()); // Yes takes effect with OK

    // The boxes repair themselves as they change and pass their values on.
    test::Control<QLineEdit>(f, "PrtTxt")->setText("abc");
    EXPECT_EQ(test::Control<QLineEdit>(f, "PrtTxt")->text(), "80");
    test::Control<QLineEdit>(f, "PrtTxt")->setText("70000");
    EXPECT_EQ(test::Control<QLineEdit>(f, "PrtTxt")->text(), "65535");
    EXPECT_EQ(WebClocksTransferControl()->RemotePort(), 65535);
    EXPECT_EQ(settings().upload().port, 65535);
    test::Control<QLineEdit>(f, "TimOutTxt")->setText("99");
    EXPECT_EQ(test::Control<QLineEdit>(f, "TimOutTxt")->text(), "55");
    EXPECT_EQ(WebClocksTransferControl()->RequestTimeout(), 55);
    test::Control<QLineEdit>(f, "TimOutTxt")->setText("1");
    EXPECT_EQ(test::Control<QLineEdit>(f, "TimOutTxt")->text(), "2");
    EXPECT_EQ(WebClocksTransferControl()->RequestTimeout(), 2);
    // The password goes to the web clocks and the transfer control only, never to
    // settings().upload().
    test::Control<QLineEdit>(f, "PWtxt")->setText("abc");
    EXPECT_EQ(WebClocks().password(), "abc");
    EXPECT_EQ(WebClocksTransferControl()->Password(), "abc");
}

TEST_F(FtpFrameTest, ImplausibleServerIsRefused) {
    for (const char* server : {"myserver", "a.b"}) {
        // Records are cleared and the frame is reopened on each pass, so each server is judged on
        // its own.
        clearRecords();
        FileSetupWindow* f = openFtp();
        fill(f, QLatin1String(server), "www");
        // The panel is set to the FTP height first, so the shrink back to kPanelHeight after the
        // refusal can be seen.
        panel->setPanelHeight(kPanelHeightFtp);
        QTest::mouseClick(test::Control<QPushButton>(f, "FTPYes"), Qt::LeftButton);
        QTest::mouseClick(test::Control<QPushButton>(f, "Command1"), Qt::LeftButton);
        ASSERT_EQ(boxes().size(), 1u) << server;
        EXPECT_EQ(boxes()[0].text, "To use FTP you must at the very least specify a remote "
                                   "server. Most servers also require a valid user name and "
                                   "password.");
        EXPECT_EQ(boxes()[0].title, "FTP Option Cancelled");
        EXPECT_EQ(boxes()[0].style, vbExclamation);
        // The refusal switches the options back to No and leaves FTP off.
        EXPECT_TRUE(test::Control<QPushButton>(f, "FTPNo")->isChecked());
        EXPECT_FALSE(test::Control<QPushButton>(f, "FTPYes")->isChecked());
        EXPECT_FALSE(WebClocks().ftpOn());
        EXPECT_TRUE(near(panel->panelHeight(), kPanelHeight)) << panel->panelHeight();
        EXPECT_FALSE(test::Control<QFrame>(f, "FTPFrame")->isVisible());
    }
}

TEST_F(FtpFrameTest, OkHandsTheSettingsOnAndTheWindowStaysForTheUploads) {
    // A named proxy is set before OK to check that the transfer control picks it up.
    settings().updateConnection([&](InternetConnection& c) {
        c.access = InternetConnection::Access::NamedProxy;
        c.proxyName = "proxy.lan:3128";
    });
    FileSetupWindow* f = openFtp();
    // The padded entries are stored trimmed, and the folder is kept without an added "/".
    fill(f, " ftp.example.com ", " www ");
    QTest::mouseClick(test::Control<QPushButton>(f, "FTPYes"), Qt::LeftButton);
    QTest::mouseClick(test::Control<QPushButton>(f, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(WebClocks().ftpOn());
    EXPECT_FALSE(test::Control<QFrame>(f, "FTPFrame")->isVisible());
    EXPECT_EQ(settings().upload().server, "ftp.example.com");
    EXPECT_EQ(settings().upload().folder, "www");
    EXPECT_EQ(settings().upload().user, "webmaster");
    EXPECT_EQ(WebClocks().password(), kPassword);
    EXPECT_EQ(settings().upload().port, 2121);
    EXPECT_EQ(WebClocksTransferControl()->AccessType(), Inet::icNamedProxy);
    EXPECT_EQ(WebClocksTransferControl()->Proxy(), "proxy.lan:3128");
    EXPECT_EQ(WebClocksTransferControl()->Protocol(), Inet::icFTP);
    EXPECT_EQ(WebClocksTransferControl()->RemotePort(), 2121);
    // The folder never runs into the host name.
    EXPECT_EQ(WebClocksTransferControl()->URL(), "ftp.example.com/www");
    EXPECT_EQ(WebClocksTransferControl()->RemoteHost(), "ftp.example.com");
    EXPECT_EQ(WebClocksTransferControl()->UserName(), "webmaster");
    EXPECT_EQ(WebClocksTransferControl()->Password(), kPassword);
    // Another connection chosen in Preferences meanwhile is the next upload's.
    settings().updateConnection(
        [&](InternetConnection& c) { c.access = InternetConnection::Access::Direct; });
    EXPECT_EQ(WebClocksTransferControl()->AccessType(), Inet::icDirect);
    EXPECT_EQ(WebClocksTransferControl()->Proxy(), "");
    EXPECT_EQ(WebClocksTransferControl()->URL(), "ftp.example.com/www");
    settings().updateConnection([&](InternetConnection& c) {
        c.access = InternetConnection::Access::NamedProxy;
        c.proxyName = "proxy2.lan:8080";
    });
    EXPECT_EQ(WebClocksTransferControl()->AccessType(), Inet::icNamedProxy);
    EXPECT_EQ(WebClocksTransferControl()->Proxy(), "proxy2.lan:8080");

    // The window's OK only hides it, and the panel shows the log.
    QTest::mouseClick(test::Control<QPushButton>(f, "OpenCmd"), Qt::LeftButton);
    EXPECT_TRUE(boxes().empty());
    // Deferred deletes are flushed, so if OK had closed rather than hidden the window,
    // LoadedWindow would no longer return f.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(LoadedWindow<FileSetupWindow>(), f);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(near(panel->panelHeight(), kPanelHeightFtp)) << panel->panelHeight();
    // The path label uses FtpDestinationText's form, and the log opens with the seeking line.
    EXPECT_EQ(test::Control<QLabel>(panel, "FTPPathLbl")->text(), "ftp.example.com (www)");
    EXPECT_EQ(test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText(),
              "Seeking FTP Connection");
    // Closing it from its title bar hides it too.
    f->show();
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LoadedWindow<FileSetupWindow>(), f);

    // "No" turns FTP off at once and shrinks the panel.
    QTest::mouseClick(test::Control<QPushButton>(f, "FTPNo"), Qt::LeftButton);
    EXPECT_FALSE(WebClocks().ftpOn());
    EXPECT_TRUE(near(panel->panelHeight(), kPanelHeight)) << panel->panelHeight();
}

TEST_F(FtpFrameTest, ServerNameThatNamesNoHostIsAnError) {
    FileSetupWindow* f = openFtp();
    // A name containing a space is passed on to a later step. That step's failure raises a box
    // starting "Error : " with the title "Oops!", and FTP stays off.
    fill(f, "my server.com", "");
    QTest::mouseClick(test::Control<QPushButton>(f, "FTPYes"), Qt::LeftButton);
    QTest::mouseClick(test::Control<QPushButton>(f, "Command1"), Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith("Error : ")) << boxes()[0].text.toStdString();
    EXPECT_EQ(boxes()[0].title, "Oops!");
    EXPECT_FALSE(WebClocks().ftpOn());
    EXPECT_TRUE(test::Control<QPushButton>(f, "FTPNo")->isChecked());
}

TEST_F(FtpFrameTest, PasswordIsNeverSavedAndARestartStartsWithFtpOff) {
    FileSetupWindow* f = openFtp();
    fill(f, "ftp.example.com", "www/");
    QTest::mouseClick(test::Control<QPushButton>(f, "FTPYes"), Qt::LeftButton);
    QTest::mouseClick(test::Control<QPushButton>(f, "Command1"), Qt::LeftButton);
    // The window's OK is what writes the settings file checked below.
    QTest::mouseClick(test::Control<QPushButton>(f, "OpenCmd"),
                      Qt::LeftButton); // saves the settings
    const QByteArray saved = readFile(settingsPath());
    ASSERT_TRUE(saved.contains("ftp.example.com")) << "the FTP settings were saved";
    ASSERT_TRUE(saved.contains("webmaster"));
    EXPECT_FALSE(saved.contains(kPassword.toLatin1()));

    // A new start: every window goes, the globals start afresh and the settings are read.
    for (QWidget* w : QApplication::topLevelWidgets())
        delete w;
    restartWebClocks(); // the web clocks of the old run go with it, its password too
    resetState();
    Window<StripWindow>();
    EXPECT_FALSE(WebClocks().ftpOn());
    EXPECT_EQ(settings().upload().server, "ftp.example.com");
    f = Window<FileSetupWindow>();
    // The password box starts empty after the restart, while the server, user, folder and port
    // come back from the file. The folder returns exactly as typed, "www/" with its slash.
    EXPECT_TRUE(test::Control<QLineEdit>(f, "PWtxt")->text().isEmpty());
    EXPECT_EQ(test::Control<QLineEdit>(f, "SvrTxt")->text(), "ftp.example.com");
    EXPECT_EQ(test::Control<QLineEdit>(f, "IDtxt")->text(), "webmaster");
    EXPECT_EQ(test::Control<QLineEdit>(f, "SvrDirTxt")->text(), "www/");
    EXPECT_EQ(test::Control<QLineEdit>(f, "PrtTxt")->text(), "2121");
    EXPECT_TRUE(test::Control<QPushButton>(f, "FTPNo")->isChecked());
}

} // namespace
} // namespace tiku
