// AutoSet against a real HTTP time source and update server on loopback: the status lines, the
// time and date that would be set (in one request), the rotation through the table, the failure
// path, the hint, the proxy check, the newsflash (which never turns a set clock into a failure)
// and the FETCH offer, cancelling, settings that apply at once, and the accuracy of the result.
#include "app/windows.h"
#include "core/timesync/date_time_text.h"
#include "core/timesync/time_reply.h"
#include "platform/inet.h"
#include "platform/now.h"
#include "qt_print.h"
#include "support/controls.h"
#include "support/peers.h"
#include "systime_fixture.h"
#include "ui/strip/preferences_window.h"
#include "ui/strip/strip_window.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace tiku::test {
namespace {

class AutoSet : public SystTimePeerTest {
protected:
    void SetUp() override {
        SystTimePeerTest::SetUp();
        for (int i = 1; i <= kTimeSourceCount; ++i)
            sources_ << peer_->hostPort() + QStringLiteral("/s%1/cgi-bin/date").arg(i);
        OverrideTimeSources(sources_);
        newsflash(""); // a signed site with an empty newsflash: nothing to say
    }

    // Source i answers with this line (the server adds a line end).
    void reply(int i, const QString& line) {
        sources_[i - 1] = peer_->hostPort() + QStringLiteral("/s%1/cgi-bin/date?text=").arg(i) +
                          QString::fromLatin1(QUrl::toPercentEncoding(line));
        OverrideTimeSources(sources_);
    }
    // Source i is reached at another address of the peer (or elsewhere).
    void address(int i, const QString& url) {
        sources_[i - 1] = url;
        OverrideTimeSources(sources_);
    }
    void newsflash(const QByteArray& body, int server = 1) {
        serveUpdate(QStringLiteral("flash2.txt"), body, server);
    }
    // The time source indices asked so far.
    QList<int> sourcesAsked() const {
        QList<int> out;
        static const QRegularExpression re(QStringLiteral("^GET /s(\\d+)/cgi-bin/date"));
        for (const QString& r : requests())
            if (const auto m = re.match(r); m.hasMatch()) out << m.captured(1).toInt();
        return out;
    }
    static QString closedPortUrl() {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost);
        const quint16 port = s.serverPort();
        s.close();
        return QStringLiteral("127.0.0.1:%1/cgi-bin/date").arg(port);
    }

    SystemTimeWindow* open() {
        SystemTimeWindow* w = Window<SystemTimeWindow>();
        w->show();
        clearRecords();
        return w;
    }
    SystemTimeWindow* reopen() {
        delete LoadedWindow<SystemTimeWindow>();
        return open();
    }

    QStringList sources_;
    // The preferences window came up (the hint leads there).
    static bool prefsShown() {
        const PreferencesWindow* prefs = LoadedWindow<PreferencesWindow>();
        return prefs && prefs->isVisible();
    }
};

QTime wholeSeconds(const QTime& t) {
    return QTime(t.hour(), t.minute(), t.second());
}

const QStringList kPlausibleFailure = {QStringLiteral("Seeking connection..."),
                                       QStringLiteral("Time source ATS7"),
                                       QStringLiteral("Could not get time from server.")};

TEST_F(AutoSet, SetsLocalTimeAndDateAndShowsTheNewsflash) {
    StripWindow* strip = Window<StripWindow>();
    setTimeServerNo(7);
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = -1; }); // one hour east of GMT
    reply(7, QStringLiteral("Wed Dec 16 12:34:56 UTC 1998"));
    newsflash("Clocks go back on Sunday.");
    SystemTimeWindow* w = open();
    setNow(2026, 12, 17, 10, 20, 30); // a new day since the strip drew its calendar
    settle([&] { QTest::mouseClick(Control<QPushButton>(w, "AutoSetBtn"), Qt::LeftButton); });

    EXPECT_EQ(
        StatusLines(w),
        QStringList({QStringLiteral("UTC acquired at 12:34:56  (GMT)"),
                     QStringLiteral("Your system time was 10:20:30 (local)"),
                     QStringLiteral("System time now set at 13:34:56 (local)"),
                     QStringLiteral("Date confirmed"), QStringLiteral("TIME SET COMPLETE.")}));
    // Date and time in one request.
    ASSERT_EQ(clockCalls.size(), 1u);
    EXPECT_EQ(clockCalls[0].kind, SystemClockCall::Kind::DateAndTime);
    // The reply's second, half a second more for its unknown part, and half the way back.
    EXPECT_EQ(wholeSeconds(clockCalls[0].target.time()), QTime(13, 34, 56));
    EXPECT_GE(clockCalls[0].target.time().msec(), 500);
    EXPECT_EQ(clockCalls[0].target.date(), QDate(1998, 12, 16));
    EXPECT_TRUE(timeSet());
    EXPECT_EQ(timeServerNo(), 7);
    EXPECT_EQ(service().attemptsSinceAnswer(), 0);
    EXPECT_EQ(service().updateServerBase(), base(1));
    EXPECT_EQ(shownCell(w), 4);
    EXPECT_FALSE(Control<QTimer>(w, "LinkAniTimer")->isActive());
    EXPECT_TRUE(Control<QWidget>(w, "AutoPanel")->isVisible());
    EXPECT_FALSE(Control<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_FALSE(Control<QGroupBox>(w, "Frame2")->isVisible());
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text(), QStringLiteral("Clocks go back on Sunday."));
    EXPECT_EQ(Control<QLabel>(w, "Label2")
                  ->palette()
                  .color(Control<QLabel>(w, "Label2")->foregroundRole()),
              QColor(192, 0, 0));
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("&Retry"));
    EXPECT_EQ(sourcesAsked(), QList<int>({7}));
    EXPECT_EQ(requests().mid(1), QStringList({QStringLiteral("GET /u1/x__c51/manifest.txt"),
                                              QStringLiteral("GET /u1/x__c51/flash2.txt")}));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(Control<EventLabel>(strip, "DateLbl")->text(),
              QStringLiteral("17")); // the calendar was refreshed
}

TEST_F(AutoSet, ZoneWordsAndTheDateRule) {
    setTimeServerNo(7);
    const struct {
        const char* line;
        float localToGmt;
        QStringList lines;
        QTime set;
        bool date;
    } cases[] = {
        {"Wed Dec 16 23:59:59 UTC 1998",
         0,
         {QStringLiteral("UTC acquired at 23:59:59  (GMT)"),
          QStringLiteral("Your system time was 10:20:30 (local)"),
          QStringLiteral("System time now set at 23:59:59 (local)"),
          QStringLiteral("Date confirmed"), QStringLiteral("TIME SET COMPLETE.")},
         QTime(23, 59, 59),
         true},
        {"Wed Dec 16 07:00:00 EST 1998",
         5,
         {QStringLiteral("UTC acquired at 07:00:00  (GMT)"),
          QStringLiteral("Your system time was 10:20:30 (local)"),
          QStringLiteral("System time now set at 07:00:00 (local)"),
          QStringLiteral("TIME SET COMPLETE.")},
         QTime(7, 0, 0),
         false},
        {"Wed Jun 17 13:00:00 BST 1998",
         0,
         {QStringLiteral("UTC Time acquired ok."),
          QStringLiteral("Your system time was 10:20:30 (local)"),
          QStringLiteral("System time now set at 12:00:00 (local)"),
          QStringLiteral("TIME SET COMPLETE.")},
         QTime(12, 0, 0),
         false},
        {"Wed Dec 16 10:15:00 UTC 1998",
         -5.5f,
         {QStringLiteral("UTC acquired at 10:15:00  (GMT)"),
          QStringLiteral("Your system time was 10:20:30 (local)"),
          QStringLiteral("System time now set at 15:45:00 (local)"),
          QStringLiteral("Date confirmed"), QStringLiteral("TIME SET COMPLETE.")},
         QTime(15, 45, 0),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        clockCalls.clear();
        settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = c.localToGmt; });
        reply(7, QLatin1String(c.line));
        SystemTimeWindow* w = reopen();
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
        EXPECT_EQ(StatusLines(w), c.lines);
        ASSERT_EQ(clockCalls.size(), 1u);
        EXPECT_EQ(clockCalls[0].kind,
                  c.date ? SystemClockCall::Kind::DateAndTime : SystemClockCall::Kind::TimeOfDay);
        EXPECT_EQ(wholeSeconds(clockCalls[0].target.time()), c.set);
    }
}

TEST_F(AutoSet, SourceFourTakesBstAsItComes) {
    setTimeServerNo(4);
    reply(4, QStringLiteral("Wed Jun 17 13:00:00 BST 1998"));
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).value(0), QStringLiteral("UTC acquired at 13:00:00  (GMT)"));
    ASSERT_EQ(clockCalls.size(), 1u); // no date
    EXPECT_EQ(wholeSeconds(clockCalls[0].target.time()), QTime(13, 0, 0));
}

// A midnight setting takes the nearest date: a machine a second behind does not go back a day.
TEST_F(AutoSet, MidnightKeepsTheRightDay) {
    setNow(2026, 12, 16, 23, 59, 59);
    setTimeServerNo(7);
    reply(7, QStringLiteral("Thu Dec 17 00:00:00 UTC 2026"));
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    ASSERT_EQ(clockCalls.size(), 1u); // hour 0: the date rule leaves the date alone
    EXPECT_EQ(clockCalls[0].target.date(), QDate(2026, 12, 17));
    EXPECT_EQ(wholeSeconds(clockCalls[0].target.time()), QTime(0, 0, 0));
}

TEST_F(AutoSet, ImplausibleRepliesMoveOnToTheNextSource) {
    serveAt(QStringLiteral("page.html"), "<html><body>Wed Dec 16 12:34:56 UTC 1998</body></html>");
    serveAt(QStringLiteral("empty.txt"), "");
    const QString shapes[] = {
        // Without a Date header: a reply with one is read from it.
        peer_->hostPort() + QStringLiteral("/page.html?date=none"),
        peer_->hostPort() + QStringLiteral("/empty.txt?date=none"),
        peer_->hostPort() +
            QStringLiteral("/s7/cgi-bin/date?text=wed%20dec%2016%2012:34:56&date=none"),
        peer_->hostPort() + QStringLiteral("/big?bytes=100&date=none"), // digits only
    };
    for (const QString& shape : shapes) {
        SCOPED_TRACE(shape.toStdString());
        setTimeServerNo(7);
        service().setAttemptsSinceAnswer(0);
        service().setOutcome(TimeSyncOutcome::Done);
        address(7, shape);
        SystemTimeWindow* w = reopen();
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
        EXPECT_EQ(StatusLines(w), kPlausibleFailure);
        EXPECT_EQ(timeServerNo(), 8);
        EXPECT_TRUE(failed());
        EXPECT_EQ(service().attemptsSinceAnswer(), 0);
        EXPECT_EQ(shownCell(w), 5);
        EXPECT_TRUE(clockCalls.empty());
        EXPECT_EQ(Control<QLabel>(w, "Label2")->text().size(), 85); // no newsflash without a time
    }
    // The next attempt asks the next source.
    SystemTimeWindow* w = LoadedWindow<SystemTimeWindow>();
    settle([&] { QTest::mouseClick(Control<QPushButton>(w, "Command2"), Qt::LeftButton); });
    EXPECT_EQ(sourcesAsked().last(), 8);
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
}

TEST_F(AutoSet, BadTimeDataKeepsTheSource) {
    setTimeServerNo(7);
    reply(7, QStringLiteral("Wed Dec 16 99:99:99 UTC 1998"));
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("Result: 99:99:99 "),
                                           QStringLiteral("(the result may be useful)"),
                                           QStringLiteral("Bad time data: ")}));
    EXPECT_EQ(timeServerNo(), 7);
    EXPECT_TRUE(failed());
    EXPECT_EQ(shownCell(w), 5);
    EXPECT_TRUE(clockCalls.empty());
}

// Transfer failures of every kind take the failure path and step through the table.
TEST_F(AutoSet, TransferFailuresRotateAndAlternateTheUpdateServer) {
    setTimeServerNo(10);
    address(10, peer_->hostPort() + QStringLiteral("/status?code=503&date=none"));
    address(11, peer_->hostPort() + QStringLiteral("/close"));
    address(12, closedPortUrl());
    address(13, peer_->hostPort() + QStringLiteral("/big?bytes=70000")); // above 64 KB
    address(14, peer_->hostPort() + QStringLiteral("/status?code=404&date=none"));
    SystemTimeWindow* w = open();
    const int expectedServer[] = {2, 1, 2, 1, 2};
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        settle([&] { Control<QPushButton>(w, "Command2")->click(); });
        const int index = 10 + attempt;
        EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("Seeking connection..."),
                                               QStringLiteral("Time source ATS%1").arg(index),
                                               QStringLiteral("Retry")}));
        EXPECT_EQ(service().timeSourceIndex(), index);
        EXPECT_EQ(timeServerNo(), 11 + attempt);
        EXPECT_TRUE(failed());
        EXPECT_EQ(service().attemptsSinceAnswer(), attempt + 1);
        EXPECT_EQ(updateServerNo(), expectedServer[attempt]);
        EXPECT_EQ(shownCell(w), 5);
        EXPECT_FALSE(Control<QTimer>(w, "LinkAniTimer")->isActive());
    }
    EXPECT_EQ(sourcesAsked(), QList<int>({})); // none of them was a /sN source
    EXPECT_TRUE(clockCalls.empty());
    // Server 2 after more than four tries gives way to server 3.
    settings().updateTimeSync([&](TimeSyncSetup& t) { t.updateServerNo = 2; });
    settle([&] { Control<QPushButton>(w, "Command2")->click(); });
    EXPECT_EQ(requests().filter(QStringLiteral("/u3/x__c51/manifest.txt")).size(), 1);
    EXPECT_EQ(service().updateServerBase(), base(3));
}

TEST_F(AutoSet, HintInsteadOfTheEighthAttempt) {
    Window<StripWindow>(); // as in the program: the preferences the hint opens need it
    for (int i = 1; i <= kTimeSourceCount; ++i)
        address(i, closedPortUrl());
    setTimeServerNo(1);
    SystemTimeWindow* w = open();
    for (int attempt = 1; attempt <= 7; ++attempt)
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(service().attemptsSinceAnswer(), 7);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(prefsShown());

    const qint16 serverNo = timeServerNo();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("If you are consistently unable to connect with the current "
                             "setting, you may need to alter the 'Internet Connection' settings "
                             "in 'Preferences'."));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("For your information..."));
    EXPECT_EQ(boxes()[0].style, int(vbInformation));
    EXPECT_TRUE(prefsShown());
    EXPECT_FALSE(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(service().attemptsSinceAnswer(), 0);
    EXPECT_EQ(timeServerNo(), serverNo); // no transfer
    EXPECT_TRUE(StatusLines(w).isEmpty());
    // The count starts again: the next attempt connects.
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).value(2), QStringLiteral("Retry"));
    EXPECT_EQ(service().attemptsSinceAnswer(), 1);
}

TEST_F(AutoSet, ProxyPlaceholderStopsBeforeAnyTransfer) {
    for (const char* name : {"www.proxy.", "ab", ""}) {
        SCOPED_TRACE(name);
        settings().updateConnection([&](InternetConnection& c) {
            c.access = InternetConnection::Access::NamedProxy;
            c.proxyName = QLatin1String(name);
        });
        service().setOutcome(TimeSyncOutcome::Done);
        if (PreferencesWindow* prefs = LoadedWindow<PreferencesWindow>()) prefs->hide();
        SystemTimeWindow* w = reopen();
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text,
                  QStringLiteral("You are attempting to connect via a proxy server but you have "
                                 "not configured the server path correctly. Alter the 'Internet "
                                 "Connection' settings in 'Preferences'."));
        EXPECT_EQ(boxes()[0].title, QStringLiteral("Proxy Error"));
        EXPECT_TRUE(prefsShown());
        EXPECT_TRUE(timeSet());
        EXPECT_TRUE(requests().isEmpty());
    }
    // A real proxy name is used: the peer answers as the proxy.
    settings().updateConnection([&](InternetConnection& c) { c.proxyName = peer_->hostPort(); });
    setTimeServerNo(7);
    address(7, QStringLiteral("http://time.invalid/cgi-bin/date?text=Wed%20Dec%2016%2012:34:56"
                              "%20UTC%201998"));
    SystemTimeWindow* w = reopen();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    ASSERT_FALSE(requests().isEmpty());
    EXPECT_TRUE(requests().first().startsWith(QStringLiteral("GET http://")))
        << requests().first().toStdString();
}

TEST_F(AutoSet, RotationWrapsAndReopeningAfterFailuresStartsAtOne) {
    // 45 fails the plausibility test: 46 is remembered, and the next first attempt wraps to 1.
    setTimeServerNo(45);
    address(45, peer_->hostPort() + QStringLiteral("/empty.txt?date=none"));
    serveAt(QStringLiteral("empty.txt"), "");
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(timeServerNo(), 46);
    w = reopen();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    EXPECT_EQ(sourcesAsked(), QList<int>({1}));
    EXPECT_EQ(timeServerNo(), 1);

    // Two transfer failures, the window closed and opened again: index 1.
    setTimeServerNo(20);
    service().setAttemptsSinceAnswer(0);
    address(20, closedPortUrl());
    address(21, closedPortUrl());
    w = reopen();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(service().attemptsSinceAnswer(), 2);
    w = reopen();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(service().timeSourceIndex(), 1);
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    EXPECT_EQ(sourcesAsked(), QList<int>({1, 1}));
}

TEST_F(AutoSet, NoKnownSourceStartsAtRandom) {
    setTimeServerNo(0);
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    const int expected = RandomTimeSourceIndex(quint64(now().toMSecsSinceEpoch())) % 45 + 1;
    EXPECT_EQ(service().timeSourceIndex(), expected);
    EXPECT_EQ(sourcesAsked(), QList<int>({expected}));
}

TEST_F(AutoSet, RightClickOnRetryJumpsToARandomSource) {
    setTimeServerNo(7);
    address(7, closedPortUrl());
    SystemTimeWindow* w = open();
    settle([&] {
        Control<QPushButton>(w, "AutoSetBtn")->click();
    }); // the first attempt fails; tries stays 1
    setNow(2026, 12, 16, 10, 21, 0);
    const int random = RandomTimeSourceIndex(quint64(now().toMSecsSinceEpoch()));
    settle([&] {
        QTest::mousePress(Control<QPushButton>(w, "Command2"), Qt::RightButton);
        QTest::mouseRelease(Control<QPushButton>(w, "Command2"), Qt::RightButton);
    });
    const int expected = random % 45 + 1;
    EXPECT_EQ(service().timeSourceIndex(), expected);
    EXPECT_EQ(sourcesAsked(), QList<int>({expected}));
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    // The left button does not jump.
    QTest::mousePress(Control<QPushButton>(w, "Command2"), Qt::LeftButton);
    EXPECT_EQ(service().timeSourceIndex(), expected);
    settle([&] { QTest::mouseRelease(Control<QPushButton>(w, "Command2"), Qt::LeftButton); });
}

TEST_F(AutoSet, NewsflashOncePerOpening) {
    setTimeServerNo(7);
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); }); // an empty newsflash
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text(),
              QStringLiteral("No newsflash available right now."));
    EXPECT_TRUE(timeSet());
    newsflash("Late news");
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text(),
              QStringLiteral("No newsflash available right now."));
    EXPECT_EQ(requests().filter(QStringLiteral("flash2.txt")).size(), 1);

    const struct {
        QByteArray body;
        QString shown;
    } cases[] = {
        {"", QStringLiteral("No newsflash available right now.")},
        {"<html><h1>404 Not Found</h1></html>",
         QStringLiteral("No newsflash available right now.")},
        {"Late news", QStringLiteral("Late news")},
        {"<b>bold</b>", QStringLiteral("<b>bold</b>")}, // shown as text, never as markup
    };
    for (const auto& c : cases) {
        newsflash(c.body);
        w = reopen();
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
        EXPECT_EQ(Control<QLabel>(w, "Label2")->text(), c.shown);
        EXPECT_EQ(Control<QLabel>(w, "Label2")->textFormat(), Qt::PlainText);
    }
}

// The clock was set: the attempt is a success, whatever became of the optional newsflash (which
// would otherwise make the scheduler set the clock again). The reason is in the status lines.
TEST_F(AutoSet, NewsflashThatCannotBeHadLeavesTheAttemptASuccess) {
    const QString down = closedPortUrl().section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
    const struct {
        const char* what;
        QStringList bases;
        std::function<void()> spoil;
        QString why; // the reason line's start
    } cases[] = {
        {"update server unreachable",
         {down, base(2), base(3)},
         [] {},
         QStringLiteral("No newsflash: Failed to connect to 127.0.0.1")},
        {"newsflash changed after signing",
         {base(1), base(2), base(3)},
         [this] { writeFile(peer_->root() + QStringLiteral("/u1/x__c51/flash2.txt"), "Hacked"); },
         QStringLiteral(
             "No newsflash: flash2.txt refused: it does not match the signed list of files.")},
        {"manifest signed by another key",
         {base(1), base(2), base(3)},
         [this] {
             unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
             crypto_sign_keypair(pk, sk);
             signSite(1, sk);
         },
         QStringLiteral(
             "No newsflash: Update list refused: it is not signed with the release key.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clockCalls.clear();
        setTimeServerNo(7);
        // A fixed reply: the server's own time would leave the date unset in the first hour of
        // a UTC day, and this test is about the newsflash.
        reply(7, QStringLiteral("Wed Dec 16 12:34:56 UTC 1998"));
        newsflash("Fine news");
        c.spoil();
        OverrideUpdateServerBases(c.bases);
        SystemTimeWindow* w = reopen();
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
        EXPECT_EQ(clockCalls.size(), 1u); // the time was set
        const QStringList lines = StatusLines(w);
        ASSERT_EQ(lines.size(), 6) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines[4].startsWith(c.why)) << lines[4].toStdString();
        EXPECT_EQ(lines[5], QStringLiteral("TIME SET COMPLETE."));
        EXPECT_TRUE(timeSet());
        EXPECT_EQ(shownCell(w), 4);
        EXPECT_EQ(Control<QLabel>(w, "Label2")->text(),
                  QStringLiteral("No newsflash available right now."));
        EXPECT_EQ(timeServerNo(), 7);
        EXPECT_EQ(updateServerNo(), 1);
        EXPECT_EQ(service().attemptsSinceAnswer(), 0);
    }
}

// No update server at all: the newsflash is skipped without a word.
TEST_F(AutoSet, WithoutAnUpdateServerTheNewsflashIsSkippedQuietly) {
    OverrideUpdateServerBases({QString(), QString(), QString()});
    setTimeServerNo(7);
    reply(7, QStringLiteral("Wed Dec 16 12:34:56 UTC 1998"));
    SystemTimeWindow* w = open();
    const QString design = Control<QLabel>(w, "Label2")->text();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).size(), 5);
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text(), design);
    EXPECT_EQ(requests().size(), 1); // the time source alone
    EXPECT_TRUE(timeSet());
}

// A connection chosen in Preferences applies to the next transfer of the window already open:
// through a proxy the peer sees the whole address in its requests, directly the path alone.
TEST_F(AutoSet, ConnectionChangeAppliesToTheOpenWindowAtOnce) {
    setTimeServerNo(7);
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    ASSERT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    ASSERT_FALSE(requests().isEmpty());
    EXPECT_TRUE(requests().first().startsWith(QStringLiteral("GET /s7/")));
    const qsizetype before = requests().size();
    // The peer answers as the proxy too; the window stays open.
    settings().updateConnection([&](InternetConnection& c) {
        c.access = InternetConnection::Access::NamedProxy;
        c.proxyName = peer_->hostPort();
    });
    settle([&] { QTest::mouseClick(Control<QPushButton>(w, "Command2"), Qt::LeftButton); });
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    const QStringList later = requests().mid(before);
    ASSERT_FALSE(later.isEmpty());
    EXPECT_TRUE(later.first().startsWith(QStringLiteral("GET http://") + peer_->hostPort()))
        << later.first().toStdString();
}

TEST_F(AutoSet, FetchOffer) {
    setTimeServerNo(7);
    newsflash("TIKU 5.1 is here: press the Fetch Button"); // not one of the two forms
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("&Retry"));

    newsflash("TIKU 5.1 is here: Press the FETCH button");
    w = reopen();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("FETCH"));
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->toolTip(), QString());
    const int asked = int(sourcesAsked().size());
    const qsizetype lists = requests().filter(QStringLiteral("x__c51/manifest.txt")).size();
    settle([&] { QTest::mouseClick(Control<QPushButton>(w, "Command2"), Qt::LeftButton); });
    // The site's list is read afresh; it offers no package here.
    EXPECT_EQ(requests().filter(QStringLiteral("x__c51/manifest.txt")).size(), lists + 1);
    w = LoadedWindow<SystemTimeWindow>();
    ASSERT_TRUE(w);
    EXPECT_EQ(StatusLines(w),
              QStringList({QStringLiteral("The update server offers no program package.")}));
    EXPECT_EQ(sourcesAsked().size(), asked); // no time attempt
    // A failed download leaves the offer for another try.
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("FETCH"));
}

TEST_F(AutoSet, RefusedClockIsReportedNotClaimed) {
    clockRefusal = QStringLiteral("The system did not let TIKU Pagelume set the clock.");
    setTimeServerNo(7);
    reply(7, QStringLiteral("Wed Dec 16 12:34:56 UTC 1998"));
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w), QStringList({QStringLiteral("UTC acquired at 12:34:56  (GMT)"),
                                           QStringLiteral("Your system time was 10:20:30 (local)"),
                                           QStringLiteral("System time NOT changed."),
                                           QStringLiteral("Could not set the system time.")}));
    EXPECT_EQ(clockCalls.size(), 1u); // date and time were one request
    EXPECT_TRUE(failed());
    EXPECT_EQ(timeServerNo(), 7); // the source answered
    EXPECT_EQ(shownCell(w), 5);
    // The reason comes in a message box once the attempt is over; the window stays.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, clockRefusal);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("System Time Not Changed"));
    EXPECT_TRUE(w->isVisible());
}

// While the reply is awaited the window lives: the animation runs, a second click starts
// nothing, and a double-click on the animation or closing the window stops the transfer.
TEST_F(AutoSet, WaitingKeepsTheWindowAliveAndCanBeStopped) {
    setTimeServerNo(7);
    address(7, peer_->hostPort() + QStringLiteral("/slow?ms=8000"));
    SystemTimeWindow* w = open();
    int frames = 0;
    QObject::connect(Control<QTimer>(w, "LinkAniTimer"), &QTimer::timeout, w, [&] { ++frames; });
    QList<int> cellsSeen;
    QTimer::singleShot(300, w, [&] {
        cellsSeen << shownCell(w);
        Control<QPushButton>(w, "Command2")->click(); // ignored: one attempt at a time
        QTest::mouseDClick(Control<EventLabel>(w, "LinkAniImg"), Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_GE(frames, 3);
    ASSERT_EQ(cellsSeen.size(), 1);
    EXPECT_TRUE(cellsSeen[0] >= 0 && cellsSeen[0] <= 3) << cellsSeen[0];
    EXPECT_EQ(service().attemptsSinceAnswer(), 1);
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("Retry"));
    EXPECT_TRUE(failed());
    EXPECT_EQ(timeServerNo(), 8);

    // Closing the window stops it too.
    setTimeServerNo(7);
    service().setAttemptsSinceAnswer(0);
    QPointer<SystemTimeWindow> closing = reopen();
    QTimer::singleShot(300, closing, [&] { closing->close(); });
    clock.restart();
    settle([&] { Control<QPushButton>(closing, "AutoSetBtn")->click(); });
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(failed());
    EXPECT_EQ(timeServerNo(), 8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

TEST_F(AutoSet, ConnectionAnimationCycles) {
    SystemTimeWindow* w = open();
    QList<int> cells;
    // The animation's own timer, each frame read after the window has drawn it.
    QTimer* timer = Control<QTimer>(w, "LinkAniTimer");
    QObject::connect(timer, &QTimer::timeout, w, [&] {
        if (cells.size() < 8) cells << shownCell(w);
    });
    timer->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cells.size() >= 8; }, 5000));
    timer->stop();
    EXPECT_EQ(cells, QList<int>({1, 2, 3, 0, 1, 2, 3, 0}));
    // Six different pictures of one size.
    const QImage strip(QStringLiteral(":/assets/linkanim.png"));
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.width() % 6, 0);
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_NE(linkCells().GraphicCell(a), linkCells().GraphicCell(b)) << a << b;
}

// A reply that is no date line is read from its Date header (any of the three forms), also on
// a redirect, which is not followed, and on an error page; a date line in the body comes first.
TEST_F(AutoSet, DateHeaderMakesAnyWebServerATimeSource) {
    const auto withDate = [this](const char* path, const char* date) {
        const QString p = QLatin1String(path);
        return peer_->hostPort() + p + (p.contains(QLatin1Char('?')) ? u'&' : u'?') +
               QStringLiteral("date=") + QString::fromLatin1(QUrl::toPercentEncoding(date));
    };
    serveAt(QStringLiteral("page.html"), "<html><body>Welcome</body></html>");
    const struct {
        QString url;
        const char* utc; // what "UTC acquired at" shows; empty: not a time source
    } cases[] = {
        {withDate("/page.html", "Wed, 16 Dec 2026 12:34:56 GMT"), "12:34:56"},
        {withDate("/status?code=404", "Wednesday, 16-Dec-26 08:09:10 GMT"), "08:09:10"},
        {withDate("/redirect?n=1", "Wed Dec 16 21:00:01 2026"), "21:00:01"},
        {withDate("/s7/cgi-bin/date?text=Wed%20Dec%2016%2001:02:03%20UTC%202026",
                  "Wed, 16 Dec 2026 12:34:56 GMT"),
         "01:02:03"},
        {withDate("/page.html", "Wed, 16 Dec 2026 12:34:56 UTC"), ""},
        {withDate("/page.html", "Thu, 16 Dec 2026 12:34:56 GMT"), ""}, // wrong weekday
        {withDate("/status?code=503", "yesterday"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        clockCalls.clear();
        setTimeServerNo(7);
        service().setAttemptsSinceAnswer(0);
        address(7, c.url);
        SystemTimeWindow* w = reopen();
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
        if (*c.utc == 0) {
            EXPECT_EQ(StatusLines(w), kPlausibleFailure);
            EXPECT_EQ(timeServerNo(), 8);
            EXPECT_TRUE(clockCalls.empty());
            continue;
        }
        EXPECT_EQ(StatusLines(w).value(0),
                  QStringLiteral("UTC acquired at %1  (GMT)").arg(QLatin1String(c.utc)));
        EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
        ASSERT_EQ(clockCalls.size(), 1u); // GMT at a safe hour: the date is set too
        EXPECT_EQ(clockCalls[0].kind, SystemClockCall::Kind::DateAndTime);
        EXPECT_EQ(wholeSeconds(clockCalls[0].target.time()), ReadTimeOfDay(c.utc));
        EXPECT_EQ(clockCalls[0].target.date(), QDate(2026, 12, 16));
        EXPECT_TRUE(timeSet());
        EXPECT_EQ(timeServerNo(), 7);
    }
    EXPECT_TRUE(requests().filter(QStringLiteral("/redirect?n=0")).isEmpty());
}

// A named proxy: the attempt goes through tinyproxy on loopback.
TEST_F(AutoSet, ThroughANamedProxy) {
    ProxyPeer proxy;
    if (!proxy.ok()) GTEST_SKIP() << "no tinyproxy here: " << proxy.error().toStdString();
    settings().updateConnection([&](InternetConnection& c) {
        c.access = InternetConnection::Access::NamedProxy;
        c.proxyName = proxy.hostPort();
    });
    setTimeServerNo(7);
    reply(7, QStringLiteral("Wed Dec 16 12:34:56 UTC 1998"));
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    EXPECT_EQ(clockCalls.size(), 1u);
    EXPECT_EQ(sourcesAsked(), QList<int>({7}));
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text(),
              QStringLiteral("No newsflash available right now."));
    // Without the proxy the same attempt fails: the requests really went through it.
    proxy.kill();
    setTimeServerNo(7);
    clockCalls.clear();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("Retry"));
    EXPECT_TRUE(clockCalls.empty());
}

// When the system keeps its clock by NTP, AutoSet does not set it: it says how far the clock
// is from the source and counts as a success.
TEST_F(AutoSet, ClockKeptByTheTimeServiceIsMeasuredNotSet) {
    SetFakeTimeServiceForTests(true);
    setTimeServerNo(7);
    reply(7, QStringLiteral("Wed Dec 16 12:34:56 UTC 1998"));
    newsflash("All well.");
    SystemTimeWindow* w = open();
    setNow(2026, 12, 16, 12, 34, 59); // about two and a half seconds ahead
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    SetFakeTimeServiceForTests(false);
    const QStringList lines = StatusLines(w);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("UTC acquired at 12:34:56  (GMT)"));
    EXPECT_EQ(lines[1], QStringLiteral("Your system time was 12:34:59 (local)"));
    const QRegularExpression ahead(QStringLiteral("^Your clock is 2\\.[3-5] s ahead of the time "
                                                  "source\\.$"));
    EXPECT_TRUE(ahead.match(lines[2]).hasMatch()) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("Your clock is kept by the system time service"));
    EXPECT_TRUE(clockCalls.empty());
    EXPECT_TRUE(timeSet());
    EXPECT_EQ(timeServerNo(), 7);
    EXPECT_EQ(shownCell(w), 4);
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text(), QStringLiteral("All well."));
}

// Replies timed to straddle the source's change of second put the time set within a few
// hundredths of the true time (the peer serves the machine's own clock in whole seconds).
TEST_F(AutoSet, TimedRepliesSetTheTimeToAFractionOfASecond) {
    InstallClock({}); // the real clock: the measurement is of real time
    const QDateTime present = QDateTime::currentDateTime();
    settings().updateLocalZone([&](LocalZone& v) {
        v.localToGmt = -float(present.offsetFromUtc()) / 3600.0f;
        v.localDst = 0;
    });
    service().setTimingRequests(6);
    setTimeServerNo(7);
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    ASSERT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
    ASSERT_GE(clockCalls.size(), 1u);
    const QStringList asked = requests().filter(QStringLiteral("/s7/cgi-bin/date"));
    EXPECT_GE(asked.size(), 3); // timing took several replies
    EXPECT_LE(asked.size(), 6);
    const SystemClockCall& c = clockCalls[0];
    const qint64 errorMs = c.trueUtc.msecsTo(c.target.toUTC());
    // Loopback answers in about a millisecond; a loaded machine may take longer, which
    // widens what the replies can tell, so the bound is loose but well inside a second.
    EXPECT_LE(qAbs(errorMs), 250) << "set minus true: " << errorMs << " ms";
}

// How far the time that would be set is from the true time at the moment of setting, against
// the peer's present UTC time in whole seconds, from one reply each: the reply's second, half a
// second more and half the round trip.
TEST_F(AutoSet, AccuracyAgainstTheLocalSource) {
    InstallClock({}); // the real clock: the measurement is of real time
    const QDateTime present = QDateTime::currentDateTime();
    settings().updateLocalZone(
        [&](LocalZone& v) { v.localToGmt = -float(present.offsetFromUtc()) / 3600.0f; });
    settings().updateLocalZone([&](LocalZone& v) { v.localDst = 0; });
    setTimeServerNo(7);
    std::vector<qint64> errorsMs;
    SystemTimeWindow* w = open();
    for (int run = 0; run < 20; ++run) {
        clockCalls.clear();
        QElapsedTimer attempt;
        attempt.start();
        settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
        const qint64 attemptMs = attempt.elapsed();
        ASSERT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."));
        ASSERT_GE(clockCalls.size(), 1u);
        const SystemClockCall& c = clockCalls[0];
        const qint64 errorMs = c.trueUtc.msecsTo(c.target.toUTC());
        // The source read its clock during the attempt, somewhere in the second it named:
        // half a second either way, widened by the attempt's own duration (however slow a
        // loaded machine makes it).
        EXPECT_LE(qAbs(errorMs), 500 + attemptMs + 1)
            << "run " << run << ", attempt took " << attemptMs;
        errorsMs.push_back(errorMs);
        QTest::qWait(37); // spread the runs over the second
    }
    std::vector<qint64> absolute;
    for (qint64 e : errorsMs)
        absolute.push_back(qAbs(e));
    std::sort(errorsMs.begin(), errorsMs.end());
    std::sort(absolute.begin(), absolute.end());
    const qint64 median = (errorsMs[9] + errorsMs[10]) / 2;
    std::cout << "[ accuracy ] set minus true, ms: median " << median << ", range "
              << errorsMs.front() << " .. " << errorsMs.back() << ", worst |error| "
              << absolute.back() << "\n";
}

} // namespace
} // namespace tiku::test
