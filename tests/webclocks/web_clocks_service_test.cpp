// The web clocks service without windows: fake disk and transfer. Writes by status, refusals and
// failures, the clear that waits for its upload, uploads that never overlap, and the link
// closed after five errors in a row.
#include "core/webclocks/page_files.h"
#include "core/webclocks/page_transfer.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/inet.h"
#include "support/fixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace tiku {
namespace {

// A disk of named pages; a write can be made to fail.
class FakeFiles : public PageFiles {
public:
    // The whole fake disk: a path is present only while it is a key here. Tests erase a key to
    // make the page missing, or overwrite it to put back a page.
    std::map<QString, QByteArray> pages;
    // While set, each write fails with "disk full" and leaves the stored page as it was. This is
    // how tests show that a failed write keeps the page.
    bool failWrites = false;
    // Counts write attempts, failed ones included.
    int writes = 0;

    bool exists(const QString& path) const override { return pages.count(path) > 0; }
    FileResult read(const QString& path, QByteArray* bytes) override {
        // A missing path still reads as a success, with empty bytes, so exists is the only way to
        // tell the page is gone.
        const auto it = pages.find(path);
        *bytes = it == pages.end() ? QByteArray() : it->second;
        return FileResult::success();
    }
    FileResult write(const QString& path, const QByteArray& bytes, WriteReport*) override {
        ++writes;
        if (failWrites) return FileResult::failure(QStringLiteral("disk full"));
        pages[path] = bytes;
        return FileResult::success();
    }
};

// A transfer that runs one operation at a time until the test ends it.
class FakeTransfer : public PageTransfer {
public:
    // One text line per operation the fake accepted, in order. Calls refused while busy are not
    // recorded, so the list's size shows that uploads never overlap.
    QStringList operations;
    // Set by begin; cleared by succeed, fail or cancel. busy reports it.
    bool running = false;
    // The last response code: zero after succeed, the given code after fail. responseCode and
    // remoteFileTouched read it.
    int code = 0;
    QByteArray statReply;      // what a put's STAT brings back
    bool refusesMode = false;  // the server will not set a mode
    bool touchedOnFail = true; // a failed put got as far as the server's file

    void configure(const UploadRoute&) override {}
    void setPassword(const QString&) override {}
    void setTrust(const InetTrust&) override {}
    bool put(const QString& local, const QString& remote, const InetPutOptions& o) override {
        QString op = QStringLiteral("PUT ") + local + QLatin1Char(' ') + remote;
        // Base 8, so a mode of 0644 appears as "mode 644", the form the expected strings use.
        if (o.setMode) op += QStringLiteral(" mode ") + QString::number(o.mode, 8);
        return begin(op);
    }
    bool rename(const QString& from, const QString& to, const QStringList& alsoRemove,
                int mode) override {
        QString op = QStringLiteral("RENAME ") + from + QLatin1Char(' ') + to;
        if (!alsoRemove.isEmpty()) op += QStringLiteral(" removing ") + alsoRemove.join(' ');
        // A negative mode means no mode is asked for, and nothing is appended.
        if (mode >= 0) op += QStringLiteral(" mode ") + QString::number(mode, 8);
        return begin(op);
    }
    bool remove(const QStringList& names) override {
        return begin(QStringLiteral("DELETE ") + names.join(QLatin1Char(' ')));
    }
    bool list(const QString& folder) override { return begin(QStringLiteral("LIST ") + folder); }
    void cancel() override { running = false; }
    bool busy() const override { return running; }
    int responseCode() const override { return code; }
    QString responseInfo() const override { return QStringLiteral("info"); }
    bool encrypted() const override { return true; }
    QByteArray listing() const override { return statReply; }
    bool modeRefused() const override { return refusesMode; }
    // A success always counts as touching the server's file. With touchedOnFail cleared, a failed
    // put counts as having made no temporary file, so no leftover name is owed for removal.
    bool remoteFileTouched() const override { return code == 0 || touchedOnFail; }
    QByteArray refusedHostKey() const override { return {}; }
    InetCertificate refusedCertificate() const override { return {}; }

    // Emits disconnected and then response completed, in that order. The service sees both after a
    // finished operation.
    void succeed() {
        running = false;
        code = 0;
        Q_EMIT stateChanged(Inet::icDisconnected);
        Q_EMIT stateChanged(Inet::icResponseCompleted);
    }
    // Emits only the error state; the failure code is already in code, so responseCode reports it.
    void fail(int failure) {
        running = false;
        code = failure;
        Q_EMIT stateChanged(Inet::icError);
    }
    // Put and rename of one whole upload.
    void succeedUpload() {
        succeed();
        succeed();
    }

private:
    // Refuses without recording while an operation is running, so a second put or rename made
    // during an upload leaves the operations list unchanged.
    bool begin(const QString& op) {
        if (running) return false;
        operations << op;
        running = true;
        return true;
    }
};

// Folder plus file name of the page setup made in SetUp.
const QString kPath = QStringLiteral("/site/index.html");
// The smallest page with both tags on lines of their own. An otherwise similar page with a
// lowercase html tag is refused as NotHtml.
const QByteArray kPage = "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n</HTML>";

// All five clocks show the same time and day. Caption 0 is left empty, and the first test expects
// the written page to carry WELCOME there and to signal that default once.
WorldClockLabels readings(const QString& time) {
    WorldClockLabels l;
    for (size_t i = 0; i < 5; ++i) {
        l.time[i] = time;
        l.day[i] = QStringLiteral("Mon");
    }
    l.caption = {QString(), QStringLiteral("Tokyo"), {}, {}, {}};
    l.gmtDay = QStringLiteral("Mon");
    return l;
}

class WebClocksServiceTest : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        // Fixes the clock, so every log stamp in these tests reads 10:20:30.
        setNow(2026, 3, 9, 10, 20, 30);
        files.pages[kPath] = kPage;
        PageSetup page;
        page.folder = QStringLiteral("/site/");
        page.fileName = QStringLiteral("index.html");
        page.imagePath = QStringLiteral("/clocks/");
        page.imageBase = QStringLiteral("TKG3");
        page.imageExt = QStringLiteral(".gif");
        service.setPageSetup(page);
        UploadSetup upload;
        upload.server = QStringLiteral("ftp.example.com");
        upload.folder = QStringLiteral("www");
        // Remote names come from this folder: the page goes up as www/index.html.part and is
        // renamed to www/index.html.
        service.setUploadRoute({upload, {}});
        // Collects each logLine so tests can check its exact text and count.
        QObject::connect(&service, &WebClocksService::logLine,
                         [this](const QString& line) { log << line; });
    }
    QByteArray page() const { return files.pages.at(kPath); }
    WebClockStatus status() const { return service.status().state(); }
    // The page lock lives beside the page; the fake disk's folder does not exist.
    bool run(const QString& time = QStringLiteral("16:41")) {
        QString why;
        return service.run(readings(time), QDate(2026, 3, 9), &why);
    }

    FakeFiles files;
    FakeTransfer transfer;
    SilentSink sink;
    // Declared after files, transfer and sink, because members are built in declaration order and
    // the service is handed all three.
    WebClocksService service{files, &transfer, sink};
    QStringList log;
};

TEST_F(WebClocksServiceTest, WritesWhileRunningOnlyAndNamesTheFirstCaption) {
    QSignalSpy welcome(&service, &WebClocksService::firstCaptionDefaulted);
    // Before run, a minute's write is skipped and the page stays byte for byte as it was.
    EXPECT_EQ(service.writeMinute(readings("16:41"), QDate(2026, 3, 9)).outcome,
              WriteOutcome::Skipped);
    EXPECT_EQ(page(), kPage);

    ASSERT_TRUE(run());
    EXPECT_EQ(status(), WebClockStatus::Running);
    EXPECT_TRUE(page().contains("/clocks/TKG30442.gif"));
    EXPECT_TRUE(page().contains(">WELCOME<") && page().contains(">Tokyo<"));
    ASSERT_EQ(welcome.count(), 1);
    EXPECT_EQ(welcome[0][0].toString(), "WELCOME");

    service.setAmPm(false);
    service.writeMinute(readings("16:42"), QDate(2026, 3, 9));
    EXPECT_TRUE(page().contains("TKG30443.gif"));
    EXPECT_FALSE(page().contains("SIZE = -3"));

    // After stop, a restored page is left alone: writes happen only while running.
    service.stop();
    files.pages[kPath] = kPage;
    service.writeMinute(readings("16:43"), QDate(2026, 3, 9));
    EXPECT_EQ(page(), kPage);
}

TEST_F(WebClocksServiceTest, RefusedPageStopsTheClocksAndFailedWriteKeepsThePage) {
    ASSERT_TRUE(run());
    QSignalSpy refused(&service, &WebClocksService::pageRefused);
    QSignalSpy failed(&service, &WebClocksService::writeFailed);

    files.failWrites = true;
    const QByteArray before = page();
    // The write fails, but the status stays Running. Only a refused page stops the clocks.
    WriteResult r = service.writeMinute(readings("16:42"), QDate(2026, 3, 9));
    EXPECT_EQ(r.outcome, WriteOutcome::Failed);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(page(), before);
    EXPECT_EQ(status(), WebClockStatus::Running) << "the next minute tries again";

    files.failWrites = false;
    files.pages[kPath] = "<html><BODY><!-BEGIN TIKUPAGE-><!-END TIKUPAGE-></BODY></html>";
    r = service.writeMinute(readings("16:43"), QDate(2026, 3, 9));
    EXPECT_EQ(r.outcome, WriteOutcome::Refused);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused[0][0].value<PageCheck>(), PageCheck::NotHtml);
    EXPECT_EQ(r.why, kPath + ": HTML file not valid!");
    EXPECT_EQ(status(), WebClockStatus::Stopped);

    // With the page gone, writeNow fails, counts as a second failure and creates no page.
    files.pages.erase(kPath);
    EXPECT_EQ(service.writeNow(readings("16:44"), QDate(2026, 3, 9)).outcome, WriteOutcome::Failed);
    EXPECT_EQ(failed.count(), 2);
    EXPECT_FALSE(files.exists(kPath)) << "no page is made up";
}

TEST_F(WebClocksServiceTest, UploadsNeverOverlapAndAClearingWriteTakesOver) {
    service.setFtpOn(true);
    ASSERT_TRUE(run());
    ASSERT_TRUE(service.uploading());
    EXPECT_EQ(transfer.operations, QStringList{"PUT /site/index.html www/index.html.part"});
    // A minute written meanwhile goes up with the next write, not on the busy transfer.
    service.writeMinute(readings("16:42"), QDate(2026, 3, 9));
    EXPECT_TRUE(page().contains("TKG30443.gif"));
    // The busy transfer refused nothing new: the second minute's page waits on disk for the next
    // upload.
    EXPECT_EQ(transfer.operations.size(), 1);
    transfer.succeedUpload();
    EXPECT_FALSE(service.uploading());
    EXPECT_EQ(transfer.operations.last(), "RENAME www/index.html.part www/index.html mode 644");
    EXPECT_TRUE(log.contains("Web Page Clocks Updated at 10:20:30"));

    // Clear during an upload: the emptied page goes up in its place, under a new name, and the
    // clocks read CLEARED only once it is on the server.
    service.writeMinute(readings("16:43"), QDate(2026, 3, 9));
    ASSERT_TRUE(service.uploading());
    // Stop and clear while the minute-16:43 put is still running. The emptied page needs its own
    // upload, so the status changes only when that upload ends.
    service.stop();
    service.clear();
    EXPECT_TRUE(page().contains("Caution"));
    EXPECT_EQ(transfer.operations.last(), "PUT /site/index.html www/index.html.1.part");
    EXPECT_EQ(status(), WebClockStatus::Running);
    transfer.succeedUpload();
    EXPECT_EQ(status(), WebClockStatus::Cleared);
    EXPECT_EQ(log.last(), "10:20:30 FTP TRANSFERS STOPPED");
    EXPECT_FALSE(service.ftpOn());
    EXPECT_FALSE(service.clearing());
}

TEST_F(WebClocksServiceTest, FiveErrorsInARowCloseTheLinkAndASuccessResetsTheCount) {
    service.setFtpOn(true);
    ASSERT_TRUE(run());
    // Each pass fails the running upload, then writes a minute that starts the next put. Four
    // failures in a row stay below the limit of five.
    for (int i = 0; i < 4; ++i) {
        transfer.fail(530);
        service.writeMinute(readings("16:4" + QString::number(i)), QDate(2026, 3, 9));
    }
    // A success in between sets the count back to zero, so the next run of errors starts again
    // from zero.
    transfer.succeedUpload();
    EXPECT_EQ(service.upload()->faultCount, 0);
    for (int i = 0; i < 5; ++i) {
        // Writing first and failing second: the fifth fail closes the link.
        service.writeMinute(readings("16:5" + QString::number(i)), QDate(2026, 3, 9));
        transfer.fail(530);
    }
    EXPECT_EQ(log.last(), "10:20:30 FTP Connection closed");
    // 4 errors from the first loop plus 5 from the second.
    EXPECT_EQ(log.count("10:20:30  FTP ERROR 530: info"), 9);
    EXPECT_FALSE(service.ftpOn());
    // Captured so the next write can be shown to start no upload.
    const int operations = int(transfer.operations.size());
    service.writeMinute(readings("17:00"), QDate(2026, 3, 9));
    EXPECT_EQ(transfer.operations.size(), operations) << "no sixth upload";
}

// The red mark and its reason: a failed write, then a failed upload, each in the log and the
// fault; the next success clears it.
TEST_F(WebClocksServiceTest, FaultHoldsTheLastFailureUntilASuccess) {
    QSignalSpy changed(&service, &WebClocksService::faultChanged);
    ASSERT_TRUE(run());
    EXPECT_TRUE(service.fault().isEmpty());
    files.failWrites = true;
    service.writeMinute(readings("16:42"), QDate(2026, 3, 9));
    EXPECT_EQ(service.fault(), "disk full");
    EXPECT_EQ(log.last(), "10:20:30  disk full");
    files.failWrites = false;
    service.writeMinute(readings("16:43"), QDate(2026, 3, 9));
    EXPECT_TRUE(service.fault().isEmpty());
    // One change when the write failed and one when the next write cleared the fault.
    EXPECT_EQ(changed.count(), 2);

    service.setFtpOn(true);
    service.writeMinute(readings("16:44"), QDate(2026, 3, 9));
    transfer.fail(530);
    EXPECT_EQ(service.fault(), "FTP ERROR 530: info");
    service.writeMinute(readings("16:45"), QDate(2026, 3, 9));
    // A write that succeeds does not clear a fault left by an upload; only the next successful
    // upload does.
    EXPECT_FALSE(service.fault().isEmpty()) << "written, but the upload may still fail";
    transfer.succeedUpload();
    EXPECT_TRUE(service.fault().isEmpty());
}

// The replaced page's mode, as the server's STAT tells it, goes to the renamed page (0644 when
// there was none); a server that will not set it is noted once. Only temporary files an upload
// got as far as making are removed later.
TEST_F(WebClocksServiceTest, UploadKeepsThePagesModeAndRemovesOnlyItsOwnLeftovers) {
    QStringList notes;
    QObject::connect(&service, &WebClocksService::logNote,
                     [&notes](const QString& line) { notes << line; });
    service.setFtpOn(true);
    // STAT reports the replaced page as -rw-r-----, so the rename asks for mode 640.
    transfer.statReply = "213-Status follows:\n"
                         " -rw-r-----    1 1001     33           97 Mar 09 10:20 index.html\n"
                         "213 End of status";
    // The server refuses modes on both uploads below, yet the note is expected only once.
    transfer.refusesMode = true;
    ASSERT_TRUE(run());
    transfer.succeedUpload();
    EXPECT_EQ(transfer.operations.last(), "RENAME www/index.html.part www/index.html mode 640");
    service.writeMinute(readings("16:42"), QDate(2026, 3, 9));
    transfer.succeedUpload();
    EXPECT_EQ(notes.count("10:20:30  The server does not let the page's mode be set: the web "
                          "server may not be able to read it"),
              1);

    // A put refused at the login made no file; one that broke off after STOR may have.
    transfer.touchedOnFail = false;
    // A put refused with 530 that made no file: the next put may reuse the plain .part name.
    service.writeMinute(readings("16:43"), QDate(2026, 3, 9));
    transfer.fail(530);
    transfer.touchedOnFail = true;
    service.writeMinute(readings("16:44"), QDate(2026, 3, 9));
    EXPECT_EQ(transfer.operations.last(), "PUT /site/index.html www/index.html.part");
    // This put may have left www/index.html.part behind, so the next put uses .1.part, and its
    // rename removes the old name.
    transfer.fail(451);
    // With no STAT listing, the rename falls back to mode 644.
    transfer.statReply.clear();
    service.writeMinute(readings("16:45"), QDate(2026, 3, 9));
    EXPECT_EQ(transfer.operations.last(), "PUT /site/index.html www/index.html.1.part");
    // One succeed ends the put; the rename the service then starts is the last operation.
    transfer.succeed();
    EXPECT_EQ(transfer.operations.last(), "RENAME www/index.html.1.part www/index.html removing "
                                          "www/index.html.part mode 644");
}

TEST_F(WebClocksServiceTest, ExitClearsUnlessIdleOrCleared) {
    // Each status before exit, with whether clearAtExit should empty the page.
    const struct {
        WebClockStatus from;
        bool clears;
    } cases[] = {{WebClockStatus::Stopped, true},
                 {WebClockStatus::Halted, true},
                 {WebClockStatus::Running, true},
                 {WebClockStatus::Cleared, false},
                 {WebClockStatus::Idle, false}};
    for (const auto& c : cases) {
        files.pages[kPath] = kPage;
        // The status is set directly rather than reached through run, stop or clear.
        service.status().setState(c.from);
        EXPECT_EQ(service.clearAtExit(), c.clears) << int(c.from);
        EXPECT_EQ(page().contains("Caution"), c.clears) << int(c.from);
        // Called after every case, whether or not it cleared, before the next case sets its
        // status.
        service.endClearing();
    }
}

} // namespace
} // namespace tiku
