// The update retrieval against an update server on loopback: arming, the four files checked
// against the site's signed manifest, the DST file's record and its keep rules, the newsletter
// window, the failure path, refused files that leave nothing behind, and the FETCH download of
// the program's package into the downloads folder, offered to the software installer and never
// started.
#include "app/windows.h"
#include "core/clocks/dst_search.h"
#include "core/timesync/updates.h"
#include "platform/atomic_file.h"
#include "platform/inet.h"
#include "qt_print.h"
#include "updates_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>
#include <sys/stat.h>

namespace tiku::test {
namespace {

// Fixture for the update retrieval tests. It adds to UpdatesTest a way to open the system time
// window, to plant an older DST record, and to read that record back as text. It also holds the
// DST payload and the picture used as served files.
class Retrieval : public UpdatesTest {
protected:
    // clearRecords() runs after show(), so whatever the window records while opening is not seen
    // by the checks that follow.
    SystemTimeWindow* open() {
        SystemTimeWindow* w = Window<SystemTimeWindow>();
        w->show();
        clearRecords();
        return w;
    }
    // DstRecord returns an optional that is dereferenced here, so the text must fit in one record.
    // An ASSERT inside a void helper only returns from the helper; the test itself goes on.
    void writeOldDst(const QString& text) {
        ASSERT_TRUE(
            WriteFileAtomically(UserDataDirPath() + QStringLiteral("dst.txt"), *DstRecord(text)));
    }
    // Reads the record back through ReadDstFile, so it yields the decoded text and not the raw
    // bytes.
    QString dstText() const { return ReadDstFile(UserDataDirPath() + QStringLiteral("dst.txt")); }

    // The head has 15 characters but 16 UTF-8 bytes, because é takes two bytes. With the 600 x's
    // the text is 615 characters long, which is what the record's length field is checked against.
    const QByteArray longDst = QByteArray("DST RULES caf\xc3\xa9 ") + QByteArray(600, 'x');
    const QByteArray gif = QByteArray::fromBase64(
        "R0lGODlhAgACAIAAAP8AAAAA/ywAAAAAAgACAAACAoRRADs="); // 2x2 red and blue
};

// The first double-click on Image1 only arms the retrieval; the second one runs it.
TEST_F(Retrieval, FirstDoubleClickArmsSecondRetrievesAndShowsTheNewsletter) {
    serveUpdates(longDst, "Big news", "There is plenty of free disk space today.", gif);
    SystemTimeWindow* w = open();
    w->setAttribute(Qt::WA_DeleteOnClose, false); // kept to be looked at once closed
    // This fixed clock is the 08:05:09 that the "Retrieved dst.txt" status line reports.
    setNow(2026, 12, 13, 8, 5, 9);

    settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton); });
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("Ready to retrieve updates"),
                                           QStringLiteral("double-click again to proceed.")}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Getting Updates"));
    // Arming alone writes nothing.
    EXPECT_FALSE(QFile::exists(UserDataDirPath() + QStringLiteral("dst.txt")));

    QPointer<SystemTimeWindow> window(w);
    settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton); });
    EXPECT_EQ(
        StatusLines(w),
        QStringList({QStringLiteral("Establishing connection..."), QStringLiteral("TIKU server 1"),
                     QStringLiteral("Retrieving Updates..."), QStringLiteral("PLEASE WAIT"),
                     QStringLiteral("Retrieved dst.txt at 08:05:09 (local)"),
                     QStringLiteral("RETRIEVAL COMPLETE")}));
    EXPECT_TRUE(timeSet());
    // Cell 4 is shown on success; every failure case below expects cell 5.
    EXPECT_EQ(shownCell(w), 4);
    EXPECT_FALSE(w->isVisible()); // closed: the newsletter has taken over

    // The saved record decodes back to the same text as the UTF-8 source.
    EXPECT_EQ(dstText(), QString::fromUtf8(longDst));
    QFile raw(UserDataDirPath() + QStringLiteral("dst.txt"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The file is one fixed-size record of 32767 bytes. Two of them are the length field, which
    // leaves room for 32765 text bytes; that is why 32766 bytes fails and 32765 fits further down.
    EXPECT_EQ(raw.size(), 32767); // one whole record, Windows-1252
    // This reads the 2-byte length plus 19 text bytes: "DST RULES caf" (13), é as a single byte
    // (1), a space (1) and "xxxx" (4).
    const QByteArray head = raw.read(2 + 19);
    // The little-endian length counts characters: 15 + 600 = 615.
    EXPECT_EQ(qFromLittleEndian<quint16>(head.constData()), 15 + 600);
    // In Windows-1252, é is the single byte 0xE9, where UTF-8 used two bytes.
    EXPECT_EQ(head.mid(2), QByteArray("DST RULES caf\xe9 xxxx"));
    // The served picture is stored unchanged as ct.pic in the data folder.
    EXPECT_EQ(dataFile("ct.pic"), gif);

    NewsletterWindow* times = LoadedWindow<NewsletterWindow>();
    ASSERT_TRUE(times);
    EXPECT_TRUE(times->isVisible());
    EXPECT_EQ(Control<QLabel>(times, "HeadLbl")->text(), QStringLiteral("Big news"));
    EXPECT_EQ(Control<QLabel>(times, "ParagLbl")->text(),
              QStringLiteral("There is plenty of free disk space today."));
    EXPECT_EQ(Control<QLabel>(times, "Image1")->pixmap().toImage().pixelColor(0, 0),
              QColor(255, 0, 0));
    EXPECT_FALSE(Control<QPushButton>(times, "DLDBtn")->isHidden());
}

// Here the served DST text is 300 'n' characters. The newsletter paragraph "short" has five
// characters, like "five5", which IsNewsletter rejects in the rules test below.
TEST_F(Retrieval, ShortNewsletterKeepsTheWindowAndSchedulerTriggerKeepsAShortDstFile) {
    writeOldDst(QStringLiteral("old rules"));
    serveUpdates(QByteArray(300, 'n'), "head", "short", gif);
    SystemTimeWindow* w = open();
    settle([&] { service().requestUpdates(UpdateRequest::Scheduler); });
    settle([&] { service().requestUpdates(UpdateRequest::Scheduler); });
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TIKU Updates"));
    EXPECT_TRUE(w->isVisible());
    // Only the tail of the status is compared; the first five lines are the connection progress.
    EXPECT_EQ(StatusLines(w).mid(5), QStringList({QStringLiteral("No TIKU TIMES today."),
                                                  QStringLiteral("RETRIEVAL COMPLETE")}));
    EXPECT_FALSE(LoadedWindow<NewsletterWindow>());
    EXPECT_EQ(dstText(), QStringLiteral("old rules")); // 300 characters: not saved

    // The logo saves whatever arrives.
    settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton); });
    // The same 300-character text that the scheduler run left unsaved.
    EXPECT_EQ(dstText(), QString(300, QLatin1Char('n')));
}

// Nothing of a retrieval is kept unless all four files arrived and matched the signed list.
TEST_F(Retrieval, FailuresAndRefusalsKeepTheOldFiles) {
    // Each fault spoils one part of an otherwise complete site of four files.
    enum Fault { TooLong, Unlisted, ListedButGone, Tampered, NoManifest };
    // lastLine is the final status line that each fault must produce.
    const struct {
        const char* what;
        Fault fault;
        const char* lastLine;
    } cases[] = {
        {"text too long for the record", TooLong, "bad link"},
        {"picture not in the signed list", Unlisted,
         "picc2.gif refused: it is not in the signed list of files."},
        {"picture listed but gone from the server", ListedButGone, "bad link"},
        {"newsletter changed after signing", Tampered,
         "news2.txt refused: it does not match the signed list of files."},
        {"no manifest", NoManifest, "bad link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server root is wiped so that the damage from one case does not carry into the next.
        QDir(peer_->root()).removeRecursively();
        // The old DST record and ct.pic act as sentinels: both must survive every failed
        // retrieval.
        writeOldDst(QStringLiteral("old rules"));
        writeFile(UserDataDirPath() + QStringLiteral("ct.pic"), "old picture");
        // 32766 bytes is one more than a record's text can hold.
        serve(QStringLiteral("dst.txt"), c.fault == TooLong ? QByteArray(32766, 'L') : longDst);
        serve(QStringLiteral("head2.txt"), "h");
        serve(QStringLiteral("news2.txt"), "a newsletter");
        if (c.fault != Unlisted) serve(QStringLiteral("picc2.gif"), gif);
        const QString site = peer_->root() + QStringLiteral("/u1/x__c51/");
        // The picture is written straight into the site folder instead of through serve(). It
        // exists on the server, yet the expected refusal says the signed list does not name it.
        if (c.fault == Unlisted) writeFile(site + QStringLiteral("picc2.gif"), gif);
        // The picture is listed but then removed, so fetching it fails with "bad link".
        if (c.fault == ListedButGone) QFile::remove(site + QStringLiteral("picc2.gif"));
        // Only the case of the last letter changes, which is enough to mismatch the signed list.
        if (c.fault == Tampered) writeFile(site + QStringLiteral("news2.txt"), "a newsletteR");
        if (c.fault == NoManifest) QFile::remove(site + QStringLiteral("manifest.txt"));
        SystemTimeWindow* w = open();
        // Pre-arming lets a single double-click retrieve, without the arming click used in the
        // first test.
        service().setUpdatesArmed(true);
        // The count taken here limits the request check below to this iteration.
        const qsizetype before = requests().size();
        settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton); });
        EXPECT_EQ(StatusLines(w).last(), QLatin1String(c.lastLine));
        EXPECT_TRUE(failed());
        EXPECT_EQ(shownCell(w), 5);
        // On failure the link animation must be stopped, not left running.
        EXPECT_FALSE(Control<QTimer>(w, "LinkAniTimer")->isActive());
        EXPECT_FALSE(LoadedWindow<NewsletterWindow>());
        EXPECT_EQ(dstText(), QStringLiteral("old rules"));
        EXPECT_EQ(dataFile("ct.pic"), "old picture");
        // A file the list does not name is not even fetched.
        if (c.fault == Unlisted) {
            EXPECT_TRUE(requests().mid(before).filter(QStringLiteral("picc2.gif")).isEmpty());
        }
        // Deleted so that the next case opens a window of its own.
        delete w;
    }
    // A DST text of exactly 32765 bytes still fits.
    EXPECT_TRUE(DstRecord(QString(32765, QLatin1Char('x'))).has_value());
}

// While a time-set attempt is running, each way of asking for updates answers with its own busy
// text and starts no retrieval.
TEST_F(Retrieval, BusyWhileAnotherTransferRuns) {
    SystemTimeWindow* w = open();
    service().setUpdatesArmed(true);
    // An attempt whose time source takes its time.
    setTimeServerNo(7);
    // Every time source delays its reply by 3000 ms, so the attempt is still running during the
    // checks below.
    OverrideTimeSources(
        QStringList(kTimeSourceCount, peer_->hostPort() + QStringLiteral("/slow?ms=3000")));
    Control<QPushButton>(w, "AutoSetBtn")->click();
    ASSERT_TRUE(service().busy());
    service().requestUpdates(UpdateRequest::Scheduler);
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("BUSY - PLEASE WAIT.")}));
    // There is no settle() here: the reply is checked while the attempt is still under way.
    QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton);
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral(" - PLEASE WAIT - ")}));
    settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "LinkAniImg"), Qt::LeftButton); });
    // No request reached the update site folder during the busy spell.
    EXPECT_TRUE(requests().filter(QStringLiteral("x__c51")).isEmpty());
}

// Fixture for the FETCH download of the program package.
class Fetch : public Retrieval {
protected:
    // A finished time-set attempt whose newsflash offers a program turns Command2 into FETCH. The
    // records are cleared afterwards, so the message boxes and installer calls checked later come
    // only from the fetch.
    SystemTimeWindow* fetchReady() {
        SystemTimeWindow* w = open();
        // As an attempt leaves it when the newsflash offers a program.
        serve(QStringLiteral("flash2.txt"), "TIKU 5.1 is here: Press the FETCH button");
        OverrideTimeSources(QStringList(
            kTimeSourceCount,
            peer_->hostPort() +
                QStringLiteral("/cgi-bin/date?text=Wed%20Dec%2016%2012:34:56%20UTC%201998")));
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
        clearRecords();
        EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("FETCH"));
        return w;
    }
    // The file name matches the version passed to MakeDebianPackage.
    const QString debName = QStringLiteral("tikupage_0.2_all.deb");
    // An empty array means dpkg-deb could not build the package; each test asserts on this first.
    const QByteArray package = MakeDebianPackage(QStringLiteral("0.2"));
};

// The package lands in the downloads folder, readable and not executable (even over an older
// executable file of that name), and is handed to the software installer only on Yes.
TEST_F(Fetch, SignedPackageArrivesInTheDownloadsFolderAndIsOfferedToTheInstaller) {
    ASSERT_FALSE(package.isEmpty()) << "dpkg-deb could not build the test package";
    serve(debName, package);
    writeFile(downloaded(debName), "an older file");
    // In Qt's flags, 0x7755 gives owner and user read, write and execute, and group and other read
    // and execute. The older file is therefore executable.
    QFile::setPermissions(downloaded(debName), QFileDevice::Permissions(0x7755));
    QPointer<SystemTimeWindow> w = fetchReady();
    w->setAttribute(Qt::WA_DeleteOnClose, false); // kept to be looked at once closed
    // Queued answers are used in order: the first for the arrival box, the second for the
    // installer question.
    answerNext(vbOK);                             // the package has arrived
    answerNext(vbYes);                            // open it with the installer
    settle([&] { Control<QPushButton>(w, "Command2")->click(); });
    EXPECT_EQ(readFile(downloaded(debName)), package);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(downloaded(debName)).constData(), &st), 0);
    // The mask keeps the permission and special bits. 0644 means read-write for the owner,
    // read-only for the rest, and no execute bit, even though the older file had one.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // opened_ holds each path handed to the installer.
    EXPECT_EQ(opened_, QStringList({downloaded(debName)}));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Your new file 'tikupage_0.2_all.deb' has arrived."));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Download Successful"));
    EXPECT_EQ(boxes()[1].title, QStringLiteral("Installing the New File"));
    EXPECT_TRUE(boxes()[1].text.contains(downloaded(debName)));
    EXPECT_TRUE(boxes()[1].text.contains(QStringLiteral("sudo apt install ") + downloaded(debName)))
        << boxes()[1].text.toStdString();
    // Only the Yes/No bits of the style are tested.
    EXPECT_EQ(boxes()[1].style & vbYesNo, vbYesNo);
    EXPECT_TRUE(timeSet());
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Control<QLabel>(w, "WaitLbl")->isVisible());
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("DOWNLOAD COMPLETE")}));
    // Only the package remains in the folder.
    EXPECT_EQ(downloadsList(), QStringList({debName})); // no temporary file left
}

// Answering No hands nothing to the installer and keeps the file. When the hand-over fails
// (openerWorks_ false), a third, informational box shows the apt command instead.
TEST_F(Fetch, NoHandsTheInstallerNothingAndAFailedHandOverShowsTheAptLine) {
    ASSERT_FALSE(package.isEmpty()) << "dpkg-deb could not build the test package";
    serve(debName, package);
    answerNext(vbOK);
    answerNext(vbNo);
    settle([&] { Control<QPushButton>(fetchReady(), "Command2")->click(); });
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(readFile(downloaded(debName)), package); // kept for later

    openerWorks_ = false;
    // Deleting the window makes the next fetchReady() build a fresh one.
    delete LoadedWindow<SystemTimeWindow>();
    answerNext(vbOK);
    answerNext(vbYes);
    settle([&] { Control<QPushButton>(fetchReady(), "Command2")->click(); });
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_TRUE(
        boxes()[2].text.contains(QStringLiteral("sudo apt install ") + downloaded(debName)));
    // This is exactly an information box, with no Yes/No choice.
    EXPECT_EQ(boxes()[2].style, int(vbInformation));
}

// Whatever is wrong with the site, the package is refused with the reason and nothing is kept.
TEST_F(Fetch, RefusedPackageLeavesNothing) {
    ASSERT_FALSE(package.isEmpty()) << "dpkg-deb could not build the test package";
    // A second libsodium key pair, used to sign the site with a key other than the release key.
    unsigned char otherPk[crypto_sign_PUBLICKEYBYTES], otherSk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPk, otherSk);
    enum Fault { Tampered, OtherKey, Older, NoPackage };
    const struct {
        const char* what;
        Fault fault;
        QString line;
    } cases[] = {
        {"tampered package", Tampered,
         QStringLiteral("tikupage_0.2_all.deb refused: it does not match the signed list of "
                        "files.")},
        {"manifest signed by another key", OtherKey,
         QStringLiteral("Update list refused: it is not signed with the release key.")},
        {"older manifest", Older,
         QStringLiteral("Update list refused: it was published 2025-06-01T00:00:00Z, before "
                        "the list of %1 already used; an old copy may be served in its place.")},
        {"no package on the site", NoPackage,
         QStringLiteral("The update server offers no program package.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(peer_->root()).removeRecursively();
        if (c.fault != NoPackage) serve(debName, package);
        delete LoadedWindow<SystemTimeWindow>();
        // The damage is applied after fetchReady(), so the list accepted during the attempt is
        // refused only at FETCH time.
        SystemTimeWindow* w = fetchReady(); // the newsflash's list is accepted
        const QString site = peer_->root() + QStringLiteral("/u1/x__c51/");
        QString line = c.line;
        if (c.fault == Tampered) {
            QByteArray changed = package;
            // Flipping the lowest bit of the last byte changes the package by a single bit.
            changed[changed.size() - 1] = char(changed.back() ^ 1);
            writeFile(site + debName, changed);
        }
        if (c.fault == OtherKey) signSite(1, otherSk);
        if (c.fault == Older) {
            // The expected message names the date of the newest list already used. The site is
            // then re-signed with an earlier date.
            const QDateTime newest = lastPublished_;
            line = line.arg(ManifestDateText(newest));
            signSite(1, nullptr, QDateTime(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC));
            lastPublished_ = newest; // later sites are newer again
        }
        settle([&] { Control<QPushButton>(w, "Command2")->click(); });
        // The status holds exactly one line: the reason for the refusal.
        EXPECT_EQ(StatusLines(w), QStringList({line}));
        EXPECT_TRUE(failed());
        EXPECT_EQ(shownCell(w), 5);
        EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("FETCH"));
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(opened_.isEmpty());
        // A refused package leaves nothing in the downloads folder, not even a partial file.
        EXPECT_TRUE(downloadsList().isEmpty());
    }
}

TEST_F(Fetch, FailedDownloadSaysBadLinkAndStopsTheWaitNotice) {
    QPointer<SystemTimeWindow> w = fetchReady();
    // With the manifest removed after the attempt, the download cannot be checked.
    ASSERT_TRUE(QFile::remove(peer_->root() + QStringLiteral("/u1/x__c51/manifest.txt")));
    settle([&] { Control<QPushButton>(w, "Command2")->click(); });
    ASSERT_TRUE(w);
    // Unlike a successful download, a failure leaves the window open.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("bad link")}));
    EXPECT_FALSE(Control<QLabel>(w, "WaitLbl")->isVisible());
    EXPECT_FALSE(Control<QTimer>(w, "LinkAniTimer")->isActive());
    EXPECT_EQ(shownCell(w), 5);
    EXPECT_TRUE(failed());
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("FETCH"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(downloadsList().isEmpty());
}

// Without an update server the update features say so at once and fetch nothing.
TEST_F(Retrieval, NoUpdateServerIsSaidAtOnce) {
    // All three update server bases are empty.
    OverrideUpdateServerBases({QString(), QString(), QString()});
    SystemTimeWindow* w = open();
    settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton); });
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("No update server is set up.")}));
    EXPECT_FALSE(service().updatesArmed()); // nothing to arm for
    // A scheduler request gets the same message as the logo did.
    settle([&] { service().requestUpdates(UpdateRequest::Scheduler); });
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("No update server is set up.")}));
    // Neither request reached the network or opened a message box.
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_TRUE(boxes().empty());
}

TEST(UpdateRules, DownloadOfferPatterns) {
    const std::pair<const char*, bool> cases[] = {
        {"Check your free disk space", true},
        {"free space", true},
        {"Free disk space", false}, // case-sensitive
        {"TIKU 5 is saved in your folder", true},
        {"TIKU 5 is saved in your folder.", false}, // must end with "folder"
        {"download for registered users only!", true},
        {"nothing on offer", false},
    };
    for (const auto& [text, offered] : cases)
        EXPECT_EQ(OffersDownload(QLatin1String(text)), offered) << text;
    // Five characters are rejected and six are accepted.
    EXPECT_FALSE(IsNewsletter(QStringLiteral("five5")));
    EXPECT_TRUE(IsNewsletter(QStringLiteral("sixsix")));
    // The dash line is 85 characters long.
    EXPECT_EQ(update_texts::DownloadDashes().size(), 85);
}

} // namespace
} // namespace tiku::test
