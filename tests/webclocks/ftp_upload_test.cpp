// The web page upload against a real FTP server on loopback: the page on the server after each
// write, the log, errors and the link closed after five, a server that dies or hangs, a slow
// upload while the clock goes on, Clear, and the password kept out of every file.
#include "app/window_context.h"
#include "app/windows.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/page_writer.h"
#include "core/webclocks/web_clocks_service.h"
#include "ftp_setup.h"
#include "platform/inet.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "support/peers.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_setup_window.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace tiku {
namespace {

using test::FtpPeer;

const QByteArray kHead = "<HTML><HEAD><TITLE>World time</TITLE></HEAD><BODY>\r\n";
const QByteArray kTail = "<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n</BODY></HTML>\r\n";
const QString kPageName = QStringLiteral("my page.html");
const QString kRemoteDir = QStringLiteral("web site/");

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Whether the lines appear in this order (others may stand between them).
bool inOrder(const QStringList& lines, const QStringList& wanted) {
    qsizetype at = 0;
    for (const QString& line : lines)
        if (at < wanted.size() && line == wanted[at]) ++at;
    return at == wanted.size();
}

class FtpUploadTest : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        ASSERT_TRUE(site.isValid());
        QLocale::setDefault(QLocale::c());
        setNow(2026, 3, 9, 10, 20, 30);
        strip = Window<StripWindow>();
        panel = Window<ControlPanel>();
        panel->beep = [] {};
        settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = "Tokyo"; });
        settings().updateWorldClock(1, [&](WorldClock& v) { v.offsetHours = 9; });
        strip->tickClocks();
    }

    QString page() const { return site.path() + QLatin1Char('/') + kPageName; }
    // The page, made larger by a comment when an upload should take its time.
    void writePage(int padding = 0) {
        QByteArray bytes = kHead;
        if (padding > 0) bytes += "<!-- " + QByteArray(padding, 'p') + " -->\r\n";
        writeFile(page(), bytes + kTail);
        settings().updatePage([&](PageSetup& p) {
            p.folder = site.path() + QLatin1Char('/');
            p.fileName = kPageName;
        });
    }
    QString remotePage(const FtpPeer& peer) const { return peer.file(kRemoteDir + kPageName); }

    void turnOnFtp(const FtpPeer& peer, const QString& password, const QString& timeout = "5") {
        test::TurnOnFtp(peer, kRemoteDir, password, timeout, boxes(), &files);
    }
    // Run: the first write happens at once and its upload starts; this returns once it ended.
    void run() {
        QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
        ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    }
    // The clock strip's pass a minute later: the page is written (and uploaded) again.
    void nextMinute() {
        setNow(now().addSecs(60));
        strip->tickClocks();
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    }
    // Clear Web Clocks: the emptied page is written, uploaded, then FTP stops.
    void clear() {
        QTest::mouseClick(test::Control<QPushButton>(panel, "ClearBtn"), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload());
    }
    QStringList log() const {
        return test::Control<QPlainTextEdit>(panel, "FTPLogTxt")
            ->toPlainText()
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Oldest first, as the lines happened.
    QStringList logOldestFirst() const {
        QStringList lines = log();
        std::reverse(lines.begin(), lines.end());
        return lines;
    }
    int logCount(const QString& part) const {
        int n = 0;
        for (const QString& line : log())
            n += line.contains(part) ? 1 : 0;
        return n;
    }

    QTemporaryDir site{QDir::tempPath() + QStringLiteral("/tk web XXXXXX")};
    StripWindow* strip = nullptr;
    ControlPanel* panel = nullptr;
    FileSetupWindow* files = nullptr;
};

TEST_F(FtpUploadTest, EachWriteReachesTheServerWholeAndClearEndsIt) {
    FtpPeer peer;
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    writePage();
    turnOnFtp(peer, peer.password());
    EXPECT_EQ(test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText(),
              "Seeking FTP Connection");

    run();
    EXPECT_TRUE(WebClocks().ftpOn());
    const QByteArray first = fileBytes(page());
    ASSERT_TRUE(first.contains("TKG3")) << "the page was written";
    EXPECT_EQ(fileBytes(remotePage(peer)), first);
    EXPECT_FALSE(QFile::exists(remotePage(peer) + ".part"));
    // Upload under its own name, then the rename over the page: two visits, one update line.
    const QString t = QStringLiteral("10:20:30");
    const QStringList visit = {t + "  Opening 127.0.0.1",      t + "  Connecting...",
                               t + "  Connected to 127.0.0.1", "220 test peer ready",
                               t + "  Disconnecting",          t + "  Disconnected from FTP link."};
    EXPECT_TRUE(inOrder(logOldestFirst(), QStringList{"Seeking FTP Connection"} + visit + visit +
                                              QStringList{"Web Page Clocks Updated at 10:20:30"}))
        << test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().toStdString();
    EXPECT_EQ(log().first(), "Web Page Clocks Updated at 10:20:30");
    EXPECT_EQ(logCount("Web Page Clocks Updated"), 1);
    EXPECT_EQ(logCount("FTP ERROR"), 0);
    bool stored = false;
    for (const QString& line : log())
        stored = stored || line.startsWith("226");
    EXPECT_TRUE(stored) << "the server's replies are logged";

    writePage(16); // changed outside the region: the next write differs from the first
    nextMinute();
    const QByteArray second = fileBytes(page());
    EXPECT_NE(second, first);
    EXPECT_EQ(fileBytes(remotePage(peer)), second);
    EXPECT_EQ(log().first(), "Web Page Clocks Updated at 10:21:30");

    // Clear: the emptied region goes up, then FTP stops.
    setNow(now().addSecs(5));
    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    ASSERT_FALSE(test::Control<QWidget>(panel, "Picture6")->isHidden());
    clear();
    EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kCleared);
    EXPECT_TRUE(fileBytes(page()).contains(ClearedRegion().toLatin1()));
    EXPECT_EQ(fileBytes(remotePage(peer)), fileBytes(page()));
    EXPECT_EQ(log().first(), "10:21:35 FTP TRANSFERS STOPPED");
    EXPECT_EQ(log()[1], "Web Page Clocks Updated at 10:21:35");
    EXPECT_FALSE(WebClocks().ftpOn());

    // The password is in no file the program wrote, nor in the log.
    EXPECT_FALSE(
        test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().contains(peer.password()));
    const QByteArray secret = peer.password().toUtf8();
    int scanned = 0;
    for (const QString& dir : {configDir(), programDir(), site.path()}) {
        QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ++scanned;
            EXPECT_FALSE(fileBytes(path).contains(secret)) << path.toStdString();
        }
    }
    EXPECT_GE(scanned, 2) << "the settings file and the page were scanned";
    EXPECT_TRUE(fileBytes(settingsPath()).contains(peer.user().toLatin1()));
}

TEST_F(FtpUploadTest, ErrorsAreLoggedAndTheFifthInARowClosesTheLink) {
    FtpPeer::Options options;
    options.echoPassword = true; // the server repeats a wrong password: the log must not
    FtpPeer peer(options);
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    const QString wrong = QStringLiteral("Not-It-5521");
    writePage();
    turnOnFtp(peer, wrong);

    run(); // error 1
    for (int i = 0; i < 3; ++i)
        nextMinute(); // errors 2 to 4
    EXPECT_EQ(logCount("  FTP ERROR 530: "), 4);
    EXPECT_EQ(WebClocks().upload()->faultCount, 4);
    EXPECT_TRUE(WebClocks().ftpOn());
    EXPECT_FALSE(QFile::exists(remotePage(peer)));

    // The right password: a completed upload starts the count again.
    test::Control<QLineEdit>(files, "PWtxt")->setText(peer.password());
    nextMinute();
    EXPECT_EQ(fileBytes(remotePage(peer)), fileBytes(page()));
    EXPECT_EQ(WebClocks().upload()->faultCount, 0);
    const QByteArray good = fileBytes(remotePage(peer));

    // (The log keeps only its newest lines: it is emptied here so that all of them are seen.)
    test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->clear();
    test::Control<QLineEdit>(files, "PWtxt")->setText(wrong);
    for (int i = 0; i < 4; ++i)
        nextMinute();
    EXPECT_TRUE(WebClocks().ftpOn()) << "four in a row leave the link open";
    EXPECT_EQ(logCount(" FTP Connection closed"), 0);
    nextMinute(); // the fifth in a row
    EXPECT_EQ(log().first(), now().time().toString("HH:mm:ss") + " FTP Connection closed");
    EXPECT_TRUE(log()[1].contains("  FTP ERROR 530: ")) << log()[1].toStdString();
    EXPECT_FALSE(WebClocks().ftpOn());
    EXPECT_EQ(logCount("  FTP ERROR "), 5);

    // No sixth upload: the page is still written, the log stays as it is.
    const QString before = test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText();
    nextMinute();
    EXPECT_EQ(test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText(), before);
    EXPECT_NE(fileBytes(page()), good);
    EXPECT_EQ(fileBytes(remotePage(peer)), good) << "the last good page stays on the server";
    EXPECT_FALSE(test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().contains(wrong));
    EXPECT_FALSE(
        test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().contains(peer.password()));
}

TEST_F(FtpUploadTest, ServerThatDiesMidUploadLeavesTheOldPageAndIsLogged) {
    FtpPeer::Options options;
    options.readLimit = 64 * 1024;
    FtpPeer peer(options);
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    writePage();
    turnOnFtp(peer, peer.password());
    run();
    const QByteArray old = fileBytes(remotePage(peer));
    ASSERT_EQ(old, fileBytes(page()));

    writePage(512 * 1024); // some seconds at this speed
    QTimer::singleShot(700, [&] { peer.kill(); });
    QElapsedTimer took;
    took.start();
    nextMinute();
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_EQ(logCount("  FTP ERROR "), 1)
        << test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().toStdString();
    EXPECT_TRUE(WebClocks().ftpOn()) << "one error does not close the link";
    EXPECT_EQ(fileBytes(remotePage(peer)), old) << "the old page is still whole";

    // Stopped for good: the next write is an error too, at once.
    nextMinute();
    EXPECT_EQ(logCount("  FTP ERROR "), 2);
    EXPECT_EQ(WebClocks().upload()->faultCount, 2);
}

TEST_F(FtpUploadTest, ServerThatHangsEndsWithTheTimeout) {
    FtpPeer peer;
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    writePage();
    turnOnFtp(peer, peer.password(), "2");
    ASSERT_EQ(WebClocksTransferControl()->RequestTimeout(), 2);
    peer.pause();
    QElapsedTimer took;
    took.start();
    run();
    EXPECT_GE(took.elapsed(), 1900);
    EXPECT_LT(took.elapsed(), 8000);
    ASSERT_FALSE(log().isEmpty());
    EXPECT_TRUE(log().first().contains("  FTP ERROR 28: ")) << log().first().toStdString();
    EXPECT_EQ(WebClocks().upload()->faultCount, 1);

    peer.resume();
    nextMinute();
    EXPECT_EQ(fileBytes(remotePage(peer)), fileBytes(page()));
    EXPECT_EQ(WebClocks().upload()->faultCount, 0);
}

TEST_F(FtpUploadTest, SlowUploadKeepsTheClockGoingAndVisitorsSeeWholePages) {
    FtpPeer::Options options;
    options.readLimit = 96 * 1024;
    FtpPeer peer(options);
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    ASSERT_TRUE(QDir(peer.root()).mkpath(kRemoteDir));
    const QByteArray old = "<HTML>the page as it was</HTML>";
    writeFile(remotePage(peer), old);
    // Loopback buffers take in part of it at once, so the upload lasts about four seconds: more
    // than a whole second after the minute changes below, whatever the phase of the ticks.
    writePage(600 * 1024);
    turnOnFtp(peer, peer.password());

    // Second hands shown: the clocks tick every second (else only at the minute).
    settings().updateStrip([](StripSetup& s) { s.secondHandsShown = true; });
    int ticks = 0;
    QObject::connect(&clockService(), &ClockService::second, [&] { ++ticks; });
    // A visitor fetching the page meanwhile, and the minute changing during the wait.
    QByteArray uploading;
    QStringList seen;
    bool busyDuringWait = false;
    QTimer visitor;
    visitor.setInterval(50);
    QObject::connect(&visitor, &QTimer::timeout, [&] {
        if (uploading.isEmpty()) uploading = fileBytes(page());
        const QByteArray got = fileBytes(remotePage(peer));
        if (got != old && got != uploading) seen << QString::number(got.size());
        busyDuringWait = busyDuringWait || WebClocks().uploading();
    });
    visitor.start();
    QTimer::singleShot(1200, [&] {
        EXPECT_TRUE(WebClocks().uploading()) << "the upload is still under way";
        settings().updateWorldClock(2, [&](WorldClock& v) { v.caption = "Lima"; });
        setNow(now().addSecs(60)); // the clocks' next tick writes the page again
    });
    run();
    visitor.stop();

    EXPECT_TRUE(busyDuringWait);
    EXPECT_GE(ticks, 2) << "the clock's one-second pass went on during the upload";
    EXPECT_TRUE(seen.isEmpty()) << "a visitor got part of a page: " << seen.join(' ').toStdString();
    const QByteArray written = fileBytes(page());
    EXPECT_NE(written, uploading) << "the page was written again during the upload";
    EXPECT_TRUE(written.contains(">Lima<"));
    EXPECT_EQ(fileBytes(remotePage(peer)), uploading);
    // The write during the wait started no second upload on the busy control.
    EXPECT_EQ(logCount("Web Page Clocks Updated"), 1);
    EXPECT_EQ(logCount("FTP ERROR"), 0)
        << test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().toStdString();
    EXPECT_TRUE(WebClocks().ftpOn());
}

TEST_F(FtpUploadTest, ClearDuringAnUploadStillEmptiesThePageOnTheServer) {
    FtpPeer::Options options;
    options.readLimit = 96 * 1024;
    FtpPeer peer(options);
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    writePage();
    turnOnFtp(peer, peer.password());
    run();
    writePage(400 * 1024); // the next upload takes its time
    // The user stops the clocks and clears them while that upload is still going.
    bool clicked = false;
    QTimer::singleShot(800, [&] {
        ASSERT_TRUE(WebClocks().uploading());
        QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
        ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kStopped);
        QTest::mouseClick(test::Control<QPushButton>(panel, "ClearBtn"), Qt::LeftButton);
        clicked = true;
    });
    nextMinute();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kCleared);
    EXPECT_TRUE(fileBytes(page()).contains("Caution"));
    EXPECT_EQ(fileBytes(remotePage(peer)), fileBytes(page()));
    // The server may go on writing the broken-off upload for a while: never into the page.
    QTest::qWait(1000);
    EXPECT_EQ(fileBytes(remotePage(peer)), fileBytes(page()));
    EXPECT_EQ(log().first(), "10:21:30 FTP TRANSFERS STOPPED");
    EXPECT_EQ(log()[1], "Web Page Clocks Updated at 10:21:30");
    EXPECT_FALSE(WebClocks().ftpOn());
    EXPECT_FALSE(WebClocks().uploading());
    // The broken-off upload's temporary file went with the clearing upload's rename.
    EXPECT_EQ(QDir(peer.root() + "/" + kRemoteDir).entryList(QDir::Files | QDir::Hidden),
              QStringList{kPageName});
}

} // namespace
} // namespace tiku
