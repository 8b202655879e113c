// The web page under faults while the web clocks run, driven as a user runs them (Run, the
// clock strip's minute, Clear, exit): a full or read-only disk under the page, and the page
// removed or turned into a folder between two minutes.
#include "app/windows.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/page_writer.h"
#include "core/webclocks/web_clocks_service.h"
#include "ftp_setup.h"
#include "support/controls.h"
#include "support/fault_fs.h"
#include "support/fixtures.h"
#include "support/peers.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_setup_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tiku {
namespace {

using test::FtpPeer;
using test::SmallFilesystem;

const QString kRemoteDir = QStringLiteral("site/");
const QByteArray kPage = "<HTML><BODY>\r\nAbove\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->"
                         "\r\nBelow\r\n</BODY></HTML>\r\n";

class PageFaults : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        QLocale::setDefault(QLocale::c());
        setNow(2026, 3, 9, 16, 41, 5);
        strip = Window<StripWindow>();
        panel = Window<ControlPanel>();
        panel->beep = [] {};
        settings().updatePage([&](PageSetup& p) {
            p.imagePath = "/clocks/";
            p.imageBase = "TKG3";
            p.imageExt = ".gif";
        });
        strip->tickClocks();
    }

    // The page in folder, as the file setup leaves it chosen.
    void placePage(const QString& folder) {
        settings().updatePage([&](PageSetup& p) {
            p.folder = folder;
            p.fileName = "index.html";
        });
        writeFile(page(), kPage);
        panel->showPagePath(settings().page().folder + settings().page().fileName);
    }
    QString page() const { return settings().page().folder + settings().page().fileName; }
    void clickRun() {
        QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    }
    // Run: the first write happens at once.
    void run() {
        clickRun();
        ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
        ASSERT_TRUE(readFile(page()).contains("<TABLE"));
        ASSERT_NO_FATAL_FAILURE(test::WaitForUpload()); // with FTP on
    }
    void tickAt(int h, int m, int s) {
        setNow(2026, 3, 9, h, m, s);
        strip->tickClocks();
    }
    bool markShown() const { return test::Control<QLabel>(panel, "ErLbl")->isVisibleTo(panel); }
    // Everything in the page's folder apart from the ballast that fills the disk and the
    // writers' lock file, which stays there on purpose.
    QStringList folderEntries() const {
        QStringList entries =
            QDir(settings().page().folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        entries.removeAll(QStringLiteral("ballast"));
        return entries;
    }
    void turnOnFtp(const FtpPeer& peer) {
        test::TurnOnFtp(peer, kRemoteDir, peer.password(), "5", boxes(), &files);
    }
    int uploadsLogged() const {
        return int(test::Control<QPlainTextEdit>(panel, "FTPLogTxt")
                       ->toPlainText()
                       .count("Web Page Clocks Updated"));
    }

    // A disk fault under a running page: each way the page is written (the minute, Clear, the
    // exit) fails, leaves the previous page byte for byte, shows the red mark and is never
    // passed off as done: no upload of the old page, no "CLEARED".
    void writesFailOn(bool (SmallFilesystem::*fault)()) {
        SmallFilesystem fs(64);
        if (!fs.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
        FtpPeer peer;
        ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
        placePage(fs.path());
        ASSERT_NO_FATAL_FAILURE(turnOnFtp(peer));
        ASSERT_NO_FATAL_FAILURE(run());
        const QByteArray before = readFile(page());
        const QString uploaded = peer.file(kRemoteDir + settings().page().fileName);
        ASSERT_EQ(readFile(uploaded), before);
        ASSERT_EQ(uploadsLogged(), 1);
        ASSERT_FALSE(markShown());
        ASSERT_TRUE((fs.*fault)());

        tickAt(16, 42, 0);
        EXPECT_TRUE(markShown());
        // The mark's tool tip says why, and so does the log.
        const QString why = test::Control<QLabel>(panel, "ErLbl")->toolTip();
        EXPECT_TRUE(why.contains(page())) << why.toStdString();
        EXPECT_TRUE(
            test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().contains("  " + why))
            << test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().toStdString();
        EXPECT_EQ(readFile(page()), before);
        EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
        EXPECT_EQ(uploadsLogged(), 1)
            << test::Control<QPlainTextEdit>(panel, "FTPLogTxt")->toPlainText().toStdString();
        EXPECT_EQ(readFile(uploaded), before);

        clickRun(); // stopped, then Clear: the clocks are still on the page, so not "CLEARED"
        QTest::mouseClick(test::Control<QPushButton>(panel, "ClearBtn"), Qt::LeftButton);
        EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kStopped);
        EXPECT_EQ(readFile(page()), before);
        EXPECT_EQ(uploadsLogged(), 1);
        // Clear stays offered and the uploads stay on, so that a clear that works later also
        // empties the server's copy.
        EXPECT_TRUE(test::Control<QPushButton>(panel, "ClearBtn")->isVisibleTo(panel));
        EXPECT_TRUE(WebClocks().ftpOn());

        strip->exitWithoutQuestions();
        EXPECT_EQ(readFile(page()), before);
        EXPECT_EQ(readFile(uploaded), before);
        EXPECT_TRUE(boxes().empty()) << "file errors show the mark, not a message";
        EXPECT_EQ(folderEntries(), QStringList{"index.html"}) << "no temporary file is left";
    }

    StripWindow* strip = nullptr;
    ControlPanel* panel = nullptr;
    FileSetupWindow* files = nullptr;
};

TEST_F(PageFaults, FullDiskKeepsThePreviousPageAndShowsTheMark) {
    writesFailOn(&SmallFilesystem::fill);
}

TEST_F(PageFaults, ReadOnlyDiskKeepsThePreviousPageAndShowsTheMark) {
    writesFailOn(&SmallFilesystem::makeReadOnly);
}

// Between two minutes the page goes away, or a folder takes its name: nothing is written (no
// page is made up in its place, nothing goes into the folder), the red mark tells the user, the
// clocks keep running, and the minute after the page is back writes it again.
class PageGone : public PageFaults, public ::testing::WithParamInterface<bool> {};

TEST_P(PageGone, NothingIsWrittenTheMarkShowsAndThePageIsWrittenAgainWhenItIsBack) {
    const bool folder = GetParam();
    QTemporaryDir site;
    ASSERT_TRUE(site.isValid());
    placePage(site.path() + "/");
    ASSERT_NO_FATAL_FAILURE(run());

    ASSERT_TRUE(QFile::remove(page()));
    if (folder) {
        ASSERT_TRUE(QDir().mkdir(page()));
    }
    tickAt(16, 42, 0);
    EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
    EXPECT_TRUE(markShown());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(QFileInfo(page()).isDir(), folder);
    EXPECT_EQ(QFileInfo::exists(page()), folder) << "no page is made up in its place";
    if (folder) {
        EXPECT_TRUE(QDir(page()).isEmpty()) << "nothing is written into the folder";
        ASSERT_TRUE(QDir().rmdir(page()));
    }
    EXPECT_TRUE(folderEntries().isEmpty());

    writeFile(page(), kPage);
    tickAt(16, 43, 0);
    const QByteArray written = readFile(page());
    EXPECT_TRUE(written.startsWith("<HTML><BODY>\r\nAbove\r\n<!-BEGIN TIKUPAGE->\r\n<TABLE"));
    EXPECT_TRUE(written.contains("/clocks/TKG30443.gif")) << written.toStdString();
    EXPECT_TRUE(written.endsWith("<!-END TIKUPAGE->\r\nBelow\r\n</BODY></HTML>\r\n"));
    EXPECT_EQ(folderEntries(), QStringList{"index.html"});
}

INSTANTIATE_TEST_SUITE_P(RemovedOrFolder, PageGone, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Folder" : "Removed"; });

} // namespace
} // namespace tiku
