// The update retrieval against an update server on loopback: arming, the four files, the DST
// file's record and its keep rules, the newsletter window, the failure path, and the FETCH
// download that starts only a program with a valid release signature.
#include "core/clocks/dst_search.h"
#include "core/timesync/updates.h"
#include "platform/atomic_file.h"
#include "platform/inet.h"
#include "qt_print.h"
#include "state/forms.h"
#include "updates_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>

namespace tiku::test {
namespace {

class Retrieval : public UpdatesTest {
protected:
    SystTimeFrm* open() {
        SystTimeFrm* w = Form<SystTimeFrm>();
        w->show();
        clearRecords();
        return w;
    }
    void writeOldDst(const QString& text) {
        ASSERT_TRUE(
            WriteFileAtomically(UserDataDirPath() + QStringLiteral("dst.txt"), *DstRecord(text)));
    }
    QString dstText() const { return ReadDstFile(UserDataDirPath() + QStringLiteral("dst.txt")); }

    const QByteArray longDst = QByteArray("DST RULES caf\xc3\xa9 ") + QByteArray(600, 'x');
    const QByteArray gif = QByteArray::fromBase64(
        "R0lGODlhAgACAIAAAP8AAAAA/ywAAAAAAgACAAACAoRRADs="); // 2x2 red and blue
};

TEST_F(Retrieval, FirstDoubleClickArmsSecondRetrievesAndShowsTheNewsletter) {
    serveUpdates(longDst, "Big news", "There is plenty of free disk space today.", gif);
    SystTimeFrm* w = open();
    w->setAttribute(Qt::WA_DeleteOnClose, false); // kept to be looked at once closed
    setNow(2026, 12, 13, 8, 5, 9);

    settle([&] { w->Image1_DblClick(); });
    EXPECT_EQ(w->StatLines(), QStringList({QStringLiteral("Ready to retrieve updates"),
                                           QStringLiteral("double-click again to proceed.")}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Getting Updates"));
    EXPECT_FALSE(QFile::exists(UserDataDirPath() + QStringLiteral("dst.txt")));

    QPointer<SystTimeFrm> window(w);
    settle([&] { w->Image1_DblClick(); });
    EXPECT_EQ(
        w->StatLines(),
        QStringList({QStringLiteral("Establishing connection..."), QStringLiteral("TIKU server 1"),
                     QStringLiteral("Retrieving Updates..."), QStringLiteral("PLEASE WAIT"),
                     QStringLiteral("Retrieved dst.txt at 08:05:09 (local)"),
                     QStringLiteral("RETRIEVAL COMPLETE")}));
    EXPECT_TRUE(timeSet());
    EXPECT_EQ(shownCell(w), 4);
    EXPECT_FALSE(w->isVisible()); // closed: the newsletter has taken over

    EXPECT_EQ(dstText(), QString::fromUtf8(longDst));
    QFile raw(UserDataDirPath() + QStringLiteral("dst.txt"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.size(), 32767); // one whole record, Windows-1252
    const QByteArray head = raw.read(2 + 19);
    EXPECT_EQ(qFromLittleEndian<quint16>(head.constData()), 15 + 600);
    EXPECT_EQ(head.mid(2), QByteArray("DST RULES caf\xe9 xxxx"));
    EXPECT_EQ(dataFile("ct.pic"), gif);

    TTimesFrm* times = Loaded<TTimesFrm>();
    ASSERT_TRUE(times);
    EXPECT_TRUE(times->isVisible());
    EXPECT_EQ(times->HeadLbl->text(), QStringLiteral("Big news"));
    EXPECT_EQ(times->ParagLbl->text(), QStringLiteral("There is plenty of free disk space today."));
    EXPECT_EQ(times->Image1->pixmap().toImage().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_FALSE(times->DLDBtn->isHidden());
}

TEST_F(Retrieval, ShortNewsletterKeepsTheWindowAndSchedulerTriggerKeepsAShortDstFile) {
    writeOldDst(QStringLiteral("old rules"));
    serveUpdates(QByteArray(300, 'n'), "head", "short", gif);
    SystTimeFrm* w = open();
    settle([&] { w->TIKULBL_DblClick(1); });
    settle([&] { w->TIKULBL_DblClick(1); });
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TIKU Updates"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->StatLines().mid(5), QStringList({QStringLiteral("No TIKU TIMES today."),
                                                  QStringLiteral("RETRIEVAL COMPLETE")}));
    EXPECT_FALSE(Loaded<TTimesFrm>());
    EXPECT_EQ(dstText(), QStringLiteral("old rules")); // 300 characters: not saved

    // The logo saves whatever arrives.
    settle([&] { w->Image1_DblClick(); });
    EXPECT_EQ(dstText(), QString(300, QLatin1Char('n')));
}

TEST_F(Retrieval, FailuresEndInBadLinkAndKeepTheOldDstFile) {
    struct Case {
        const char* what;
        QByteArray dst; // empty: not on the server (404)
        bool serveRest;
    };
    const Case cases[] = {
        {"text too long for the record", QByteArray(32766, 'L'), true},
        {"DST file missing", QByteArray(), true},
        {"picture missing", QByteArray(700, 'p'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(peer_->root()).removeRecursively();
        writeOldDst(QStringLiteral("old rules"));
        if (!c.dst.isEmpty()) serve(QStringLiteral("dst.txt"), c.dst);
        if (c.serveRest) {
            serve(QStringLiteral("head2.txt"), "h");
            serve(QStringLiteral("news2.txt"), "a newsletter");
            serve(QStringLiteral("picc2.gif"), gif);
        }
        SystTimeFrm* w = open();
        service().setUpdatesArmed(true);
        settle([&] { w->Image1_DblClick(); });
        EXPECT_EQ(w->StatLines().last(), QStringLiteral("bad link"));
        EXPECT_TRUE(failed());
        EXPECT_EQ(shownCell(w), 5);
        EXPECT_FALSE(w->LinkAniTimer->isActive());
        EXPECT_FALSE(Loaded<TTimesFrm>());
        if (c.serveRest) {
            EXPECT_EQ(dstText(), QStringLiteral("old rules"));
        }
    }
    // A DST text of exactly 32765 bytes still fits.
    EXPECT_TRUE(DstRecord(QString(32765, QLatin1Char('x'))).has_value());
}

TEST_F(Retrieval, BusyWhileAnotherTransferRuns) {
    SystTimeFrm* w = open();
    service().setUpdatesArmed(true);
    // An attempt whose time source takes its time.
    setTimeServerNo(7);
    OverrideTimeSources(
        QStringList(kTimeSourceCount, peer_->hostPort() + QStringLiteral("/slow?ms=3000")));
    w->AutoSetBtn_Click();
    ASSERT_TRUE(service().busy());
    w->TIKULBL_DblClick(1);
    EXPECT_EQ(w->StatLines(), QStringList({QStringLiteral("BUSY - PLEASE WAIT.")}));
    w->Image1_DblClick();
    EXPECT_EQ(w->StatLines(), QStringList({QStringLiteral(" - PLEASE WAIT - ")}));
    settle([&] { w->LinkAniImg_DblClick(); });
    EXPECT_TRUE(requests().filter(QStringLiteral("x__c51")).isEmpty());
}

class Fetch : public Retrieval {
protected:
    SystTimeFrm* fetchReady() {
        SystTimeFrm* w = open();
        // As an attempt leaves it when the newsflash offers a program.
        serve(QStringLiteral("flash2.txt"), "TIKU 5.1 is here: Press the FETCH button");
        OverrideTimeSources(QStringList(
            kTimeSourceCount,
            peer_->hostPort() +
                QStringLiteral("/cgi-bin/date?text=Wed%20Dec%2016%2012:34:56%20UTC%201998")));
        settle([&] { w->AutoSetBtn_Click(); });
        clearRecords();
        EXPECT_EQ(w->Command2->text(), QStringLiteral("FETCH"));
        return w;
    }
    const QByteArray program = QByteArray("MZ-new-program-") + QByteArray(5000, '\x90');
    const QString runIt = QStringLiteral(
        "To install the downloaded file run the program ' NEW.EXE ' which is in your TIKU "
        "folder. You may wish to delete NEW.EXE after using it.");
};

TEST_F(Fetch, SignedProgramArrivesAndStarts) {
    serveSigned(QStringLiteral("new.ex"), program);
    QPointer<SystTimeFrm> w = fetchReady();
    w->setAttribute(Qt::WA_DeleteOnClose, false); // kept to be looked at once closed
    settle([&] { w->Command2_Click(); });
    EXPECT_EQ(dataFile("new.exe"), program);
    EXPECT_EQ(started_, QStringList({UserDataDirPath() + QStringLiteral("new.exe")}));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Your new file 'NEW.EXE' has arrived."));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Download Successful"));
    EXPECT_TRUE(timeSet());
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->WaitLbl->isVisible());
    EXPECT_EQ(w->StatLines(), QStringList({QStringLiteral("DOWNLOAD COMPLETE")}));
}

TEST_F(Fetch, UnverifiedProgramIsKeptButNeverStarted) {
    unsigned char otherPk[crypto_sign_PUBLICKEYBYTES], otherSk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPk, otherSk);
    QByteArray tampered = program;
    tampered[20] = 'X';
    struct Case {
        const char* what;
        QByteArray served, sig; // sig empty: no ".sig" on the server
    };
    const Case cases[] = {
        {"tampered file", tampered, signature(program)},
        {"wrong key", program, signature(program, otherSk)},
        {"missing signature", program, QByteArray()},
        {"truncated signature", program, signature(program).left(40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(peer_->root()).removeRecursively();
        serve(QStringLiteral("new.ex"), c.served);
        if (!c.sig.isEmpty()) serve(QStringLiteral("new.ex.sig"), c.sig);
        delete Loaded<SystTimeFrm>();
        settle([&] { fetchReady()->Command2_Click(); });
        EXPECT_EQ(dataFile("new.exe"), c.served);
        EXPECT_TRUE(started_.isEmpty());
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_EQ(boxes()[1].text, runIt);
        EXPECT_EQ(boxes()[1].title, QStringLiteral("Installing the New File"));
    }
}

TEST_F(Fetch, FailedDownloadSaysBadLinkAndStopsTheWaitNotice) {
    QPointer<SystTimeFrm> w = fetchReady();
    settle([&] { w->Command2_Click(); }); // nothing on the server
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->StatLines(), QStringList({QStringLiteral("bad link")}));
    EXPECT_FALSE(w->WaitLbl->isVisible());
    EXPECT_FALSE(w->LinkAniTimer->isActive());
    EXPECT_EQ(shownCell(w), 5);
    EXPECT_TRUE(failed());
    EXPECT_EQ(w->Command2->text(), QStringLiteral("FETCH"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_FALSE(QFile::exists(UserDataDirPath() + QStringLiteral("new.exe")));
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
    EXPECT_FALSE(IsNewsletter(QStringLiteral("five5")));
    EXPECT_TRUE(IsNewsletter(QStringLiteral("sixsix")));
    EXPECT_EQ(update_texts::DownloadDashes().size(), 85);
}

} // namespace
} // namespace tiku::test
