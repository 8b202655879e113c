// The transfer control against real servers on loopback: HTTP downloads and their failures,
// waiting with events running, cancelling, FTP uploads, renames and their state reports.
#include "platform/inet.h"
#include "support/fixtures.h"
#include "support/peers.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace tiku {
namespace {

using test::FtpPeer;
using test::HttpPeer;

// Every state change with the ResponseInfo and StillExecuting seen at that moment.
struct StateRecorder {
    QList<int> states;
    QStringList infos;
    QList<bool> executing;

    // ResponseInfo and StillExecuting are read inside the slot, so each entry shows what a
    // listener could see at the moment the state was reported, not what is left once the transfer
    // has ended.
    explicit StateRecorder(Inet& inet) {
        QObject::connect(&inet, &Inet::StateChanged, &inet, [this, &inet](int state) {
            states << state;
            infos << inet.ResponseInfo();
            executing << inet.StillExecuting();
        });
    }
    // Gives the index of the first report of that state, or -1 if it never came; the tests compare
    // these indexes for order and check -1 to prove that a state, such as icError, never came.
    qsizetype first(int state) const { return states.indexOf(state); }
};

// QTest::qWaitFor keeps the event loop running while it polls, so the transfer's queued signals
// reach the recorder during the wait; the result is false if the control is still busy after ms
// (5000 by default).
bool waitIdle(Inet& inet, int ms = 5000) {
    return QTest::qWaitFor([&] { return !inet.StillExecuting(); }, ms);
}

// Returns the bytes "<missing>" instead of empty bytes when the file cannot be opened, so a
// comparison fails with a readable value and an absent file can never match an expected empty
// content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The ASSERT macros here return only from this void helper, not from the calling test; the failure
// is still recorded, and the caller goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// ---------------------------------------------------------------------------------- HTTP

class InetHttpTest : public test::TikuTest {
protected:
    // One HttpPeer serves the whole suite; if it failed to start, no files are written and every
    // test then stops in SetUp with the peer's error.
    static void SetUpTestSuite() {
        peer_ = new HttpPeer;
        if (!peer_->ok()) return;
        writeAll(peer_->root() + QStringLiteral("/hello.txt"),
                 QStringLiteral("Grüße aus Köln\n").toUtf8());
        // Bytes that are not valid UTF-8, served with no charset, so the download has to fall back
        // to the decoding that DownloadsTextAndBytes expects.
        writeAll(peer_->root() + QStringLiteral("/latin.txt"), QByteArray("\xE9t\xE9 \x80\n"));
        writeAll(peer_->root() + QStringLiteral("/blob.bin"), blob());
    }
    static void TearDownTestSuite() {
        delete peer_;
        peer_ = nullptr;
    }
    // inet_ is a new member for each test; setting direct access here gives every fetch a known
    // access type unless a test chooses another, as AccessTypeChoosesProxyOrDirect does.
    void SetUp() override {
        TikuTest::SetUp();
        ASSERT_TRUE(peer_->ok()) << peer_->error().toStdString();
        inet_.setAccessType(Inet::icDirect);
    }
    // 3000 bytes of i*7 mod 256; since 7 and 256 share no factor, every byte value, zero included,
    // occurs, so a body that is cut, decoded as text or altered anywhere fails the comparison
    // (i=37 gives 259 % 256 = 3).
    static QByteArray blob() {
        QByteArray b;
        for (int i = 0; i < 3000; ++i)
            b.append(char(i * 7 % 256));
        return b;
    }
    static QString url(const char* path) { return peer_->url(QLatin1String(path)); }

    // Fetches and lets events run until the reply is there.
    static InetReply fetch(Inet& inet, const QString& address,
                           qint64 maxBytes = Inet::kDefaultMaxReply) {
        // A default InetReply is returned if nothing arrives within the 60 seconds, and the EXPECT
        // below records that as a failure.
        InetReply got;
        bool arrived = false;
        const QMetaObject::Connection c =
            QObject::connect(&inet, &Inet::Fetched, [&](const InetReply& r) {
                got = r;
                arrived = true;
            });
        inet.Fetch(address, maxBytes);
        (void)QTest::qWaitFor([&] { return arrived; }, 60000);
        // Disconnecting is needed because the lambda holds references to got and arrived; a later
        // Fetched on the same Inet would otherwise write into this call's stack after it has
        // returned.
        QObject::disconnect(c);
        EXPECT_TRUE(arrived) << address.toStdString();
        return got;
    }
    QString text(const QString& address) { return fetch(inet_, address).text(); }

    static inline HttpPeer* peer_ = nullptr;
    Inet inet_;
};

TEST_F(InetHttpTest, DownloadsTextAndBytes) {
    EXPECT_EQ(text(url("/hello.txt")), QStringLiteral("Grüße aus Köln\n"));
    EXPECT_EQ(inet_.ResponseCode(), 0);
    // Not UTF-8 and no charset given: Windows-1252, as the update files are written.
    EXPECT_EQ(text(url("/latin.txt")), QStringLiteral("été €\n"));
    // Compared as raw bytes, so any decoding or truncation of the binary body fails here.
    EXPECT_EQ(fetch(inet_, url("/blob.bin")).body, blob());
    // The time source table has no scheme.
    EXPECT_EQ(text(peer_->hostPort() +
                   QStringLiteral("/cgi-bin/date?text=Wed%20Dec%2016%2012:34:56%20UTC%201998")),
              QStringLiteral("Wed Dec 16 12:34:56 UTC 1998\n"));
    // Without a scheme the address still succeeds with code 0, so such addresses are not rejected
    // as bad requests.
    EXPECT_EQ(inet_.ResponseCode(), 0);
}

struct HttpCase {
    const char* path;
    qint64 maxBytes;
    // Besides 0, these are the ResponseCode values the tests expect: HTTP statuses as received, or
    // the control's own numbers, labelled by the comments in the table below.
    int code; // 0: success
};

// The size cases bracket the cap: exactly 65536 bytes passes, one byte more fails whether the
// length is announced or only found while receiving. The redirect cases show five redirects are
// followed and a sixth gives 47.
TEST_F(InetHttpTest, FailuresGiveEmptyReplyAndReason) {
    const HttpCase cases[] = {
        {"/status?code=404", Inet::kDefaultMaxReply, 404},
        {"/missing.txt", Inet::kDefaultMaxReply, 404},
        {"/status?code=503", Inet::kDefaultMaxReply, 503},
        {"/big?bytes=65536", 65536, 0},
        {"/big?bytes=65537", 65536, 63},          // announced length above the cap
        {"/big?bytes=65537&length=0", 65536, 63}, // found out while receiving
        {"/redirect?n=5", Inet::kDefaultMaxReply, 0},
        {"/redirect?n=6", Inet::kDefaultMaxReply, 47},
        {"/close", Inet::kDefaultMaxReply, 18}, // reply cut short
    };
    // SCOPED_TRACE adds the path to any failure, since all the cases share the same EXPECT lines.
    for (const HttpCase& c : cases) {
        SCOPED_TRACE(c.path);
        const QByteArray reply = fetch(inet_, url(c.path), c.maxBytes).body;
        EXPECT_EQ(inet_.ResponseCode(), c.code) << inet_.ResponseInfo().toStdString();
        if (c.code == 0) {
            EXPECT_FALSE(reply.isEmpty());
        } else {
            // A failed request leaves the body empty and puts its reason in ResponseInfo, so
            // callers can tell failure from success by the code and show the text.
            EXPECT_TRUE(reply.isEmpty());
            EXPECT_FALSE(inet_.ResponseInfo().isEmpty());
        }
    }
    // Nothing is expected to listen on loopback port 1, so the connection itself fails.
    EXPECT_TRUE(text(QStringLiteral("http://127.0.0.1:1/")).isEmpty());
    EXPECT_EQ(inet_.ResponseCode(), 7); // could not connect
    // The file scheme is refused with icBadRequest rather than read from disk.
    EXPECT_TRUE(text(QStringLiteral("file:///etc/passwd")).isEmpty());
    EXPECT_EQ(inet_.ResponseCode(), Inet::icBadRequest);
}

// The headers of every response stay readable, also of an error page; a redirect can be kept
// as the reply; the request and reply moments bracket the server's reading of its clock.
TEST_F(InetHttpTest, KeepsHeadersAndCanStopAtARedirect) {
    // Date lines of the last fetch, matched case-insensitively; the peer is told which date to
    // send, so the exact line can be compared.
    const auto dates = [this] {
        QList<QByteArray> out;
        for (const QByteArray& line : inet_.ResponseHeaders())
            if (line.toLower().startsWith("date:")) out << line;
        return out;
    };
    EXPECT_TRUE(
        text(url("/status?code=404&date=Wed,%2016%20Dec%202026%2012:34:56%20GMT")).isEmpty());
    EXPECT_EQ(inet_.ResponseCode(), 404);
    EXPECT_EQ(dates(), QList<QByteArray>({"Date: Wed, 16 Dec 2026 12:34:56 GMT"}));
    // value(0) gives an empty array when there are no headers, so this fails rather than crashing
    // when the list is empty.
    EXPECT_TRUE(inet_.ResponseHeaders().value(0).startsWith("HTTP/1.")); // the status line

    // Taken before the fetch starts, so requestSentMs must not be earlier than this.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const InetReply redirected = fetch(inet_, url("/redirect?n=2"));
    EXPECT_EQ(redirected.text(), QStringLiteral("arrived"));
    // Three Date lines for n=2: the headers of each redirect response are kept along with those of
    // the final page.
    EXPECT_EQ(dates().size(), 3); // two redirects and the page
    EXPECT_EQ(redirected.headers, inet_.ResponseHeaders());
    EXPECT_GE(redirected.requestSentMs, before);
    EXPECT_GE(redirected.replyStartedMs, redirected.requestSentMs);
    EXPECT_LE(redirected.replyStartedMs, QDateTime::currentMSecsSinceEpoch());

    inet_.setFollowRedirects(false);
    // The request count before this fetch, so mid(seen) holds only the requests this fetch made.
    const qsizetype seen = peer_->requests().size();
    // With following off, the 302 itself is the reply: code 0, an empty body, one set of headers,
    // and exactly one request reaching the peer.
    EXPECT_EQ(text(url("/redirect?n=2")), QString());
    EXPECT_EQ(inet_.ResponseCode(), 0);
    EXPECT_EQ(dates().size(), 1);
    EXPECT_TRUE(inet_.ResponseHeaders().value(0).contains(" 302"));
    EXPECT_EQ(peer_->requests().mid(seen), QStringList({QStringLiteral("GET /redirect?n=2")}));
}

TEST_F(InetHttpTest, SilentServerTimesOut) {
    // A one-second time-out against a server that stays silent for four seconds; code 28 and an
    // elapsed time between 900 ms and 3 s show that the time-out, not the server, ended the
    // request.
    inet_.setRequestTimeout(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(text(url("/slow?ms=4000")).isEmpty());
    EXPECT_EQ(inet_.ResponseCode(), 28);
    // Well short of the server's four seconds, with room for a loaded machine.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 3000);
}

// A server that sends a byte every 300 ms is never silent for the time-out's whole second, yet
// the request ends at its deadline: the time-out's length unless a deadline of its own is set.
TEST_F(InetHttpTest, DrippingServerIsCutAtTheDeadline) {
    // With no deadline of its own (0) the two-second time-out is the limit; with timeout 1 and
    // deadline 3 it is the three-second deadline. A byte every 300 ms never leaves either
    // time-out's whole period silent.
    const struct { int timeout, deadline, expectedSeconds; } cases[] = {{2, 0, 2}, {1, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deadline);
        inet_.setRequestTimeout(c.timeout);
        inet_.setTotalDeadline(c.deadline);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(text(url("/drip?ms=300&bytes=100")).isEmpty());
        EXPECT_EQ(inet_.ResponseCode(), 28);
        EXPECT_EQ(inet_.ResponseInfo(),
                  QStringLiteral("No complete reply within %1 seconds").arg(c.expectedSeconds));
        // 100 ms early is allowed for timer granularity, two seconds late for a loaded machine.
        EXPECT_GE(clock.elapsed(), c.expectedSeconds * 1000 - 100);
        EXPECT_LT(clock.elapsed(), c.expectedSeconds * 1000 + 2000);
    }
    // Leaves the fixture's control with no deadline of its own once the cases are done.
    inet_.setTotalDeadline(0);
}

TEST_F(InetHttpTest, CancelEndsTransferAtOnceWithoutAReply) {
    bool arrived = false;
    QObject::connect(&inet_, &Inet::Fetched, [&] { arrived = true; });
    inet_.Fetch(url("/slow?ms=4000"));
    // Fetch returns before the reply, so the control is already busy here.
    EXPECT_TRUE(inet_.StillExecuting());
    // Gives the request time to get under way, so Cancel stops a running transfer and not one that
    // has yet to start.
    QTest::qWait(150);
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    inet_.Cancel();
    EXPECT_LT(sinceCancel.elapsed(), 1000); // the server would take four seconds
    // Cancel sets 42 and leaves the control idle before it returns; the wait that follows shows no
    // Fetched is queued for the cancelled request.
    EXPECT_EQ(inet_.ResponseCode(), 42);
    EXPECT_FALSE(inet_.StillExecuting());
    QTest::qWait(100);
    EXPECT_FALSE(arrived);
}

// Fetch returns at once: events run while the reply comes, a second request meanwhile is
// refused by its own reply, and a refusal never arrives inside the call that asked.
TEST_F(InetHttpTest, EventsRunWhileFetchingAndSecondRequestIsRefused) {
    QList<InetReply> replies;
    QObject::connect(&inet_, &Inet::Fetched, [&](const InetReply& r) { replies << r; });
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    inet_.Fetch(url("/slow?ms=300"));
    inet_.Fetch(url("/hello.txt"));
    // Checked at once: even the refusal of the second Fetch is not delivered inside that call but
    // later, through the event loop.
    EXPECT_TRUE(replies.isEmpty());
    (void)QTest::qWaitFor([&] { return replies.size() == 2; }, 10000);
    ASSERT_EQ(replies.size(), 2);
    // The refusal comes first although it was asked second, because it is queued at once while the
    // slow reply takes 300 ms.
    EXPECT_EQ(replies[0].code, Inet::icBusy);
    EXPECT_EQ(replies[1].code, 0);
    EXPECT_EQ(replies[1].text(), QStringLiteral("slow"));
    // A 20 ms timer over a 300 ms reply ticks about 15 times if events run freely; requiring at
    // least 5 leaves room for a slow machine.
    EXPECT_GE(ticks, 5);
}

TEST_F(InetHttpTest, DeletedWhileFetchingEndsQuietly) {
    auto* inet = new Inet;
    bool arrived = false;
    QObject::connect(inet, &Inet::Fetched, [&] { arrived = true; });
    inet->Fetch(url("/slow?ms=3000"));
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    // Deleting the control mid-request must return within a second although the server answers
    // after three, and no Fetched may follow.
    delete inet;
    EXPECT_LT(clock.elapsed(), 1000);
    QTest::qWait(100);
    EXPECT_FALSE(arrived);
}

TEST_F(InetHttpTest, AccessTypeChoosesProxyOrDirect) {
    inet_.setAccessType(Inet::icNamedProxy);
    // The peer acts as the proxy, so the host under the reserved .invalid name never has to
    // resolve; the request line it logs carries the full URL, unlike the direct request's path
    // only.
    inet_.setProxy(peer_->hostPort());
    EXPECT_EQ(text(QStringLiteral("http://time.invalid/cgi-bin/date?text=via%20proxy")),
              QStringLiteral("via proxy\n"));
    EXPECT_EQ(peer_->requests().constLast(),
              QStringLiteral("GET http://time.invalid/cgi-bin/date?text=via%20proxy"));

    inet_.setAccessType(Inet::icDirect);
    EXPECT_EQ(text(url("/cgi-bin/date?text=direct")), QStringLiteral("direct\n"));
    EXPECT_EQ(peer_->requests().constLast(), QStringLiteral("GET /cgi-bin/date?text=direct"));
}

// ----------------------------------------------------------------------------------- FTP

class InetFtpTest : public test::TikuTest {
protected:
    // Set up as the web page upload sets its control: host and folder without a scheme, the
    // port apart.
    static void prepare(Inet& inet, const FtpPeer& peer) {
        inet.setAccessType(Inet::icDirect);
        inet.setProtocol(Inet::icFTP);
        inet.setRemotePort(peer.port());
        // Host and folder with no scheme and the port set apart, as the page upload writes them.
        inet.setURL(peer.host() + QStringLiteral("/www/"));
        inet.setUserName(peer.user());
        inet.setPassword(peer.password());
        // Five seconds, so a stalled FTP exchange fails the test instead of hanging it.
        inet.setRequestTimeout(5);
    }
    // Writes into the per-test temporary folder and returns the full path, which may contain
    // blanks.
    QString localFile(const QString& name, const QByteArray& bytes) {
        const QString path = local_.filePath(name);
        writeAll(path, bytes);
        return path;
    }
    QTemporaryDir local_;
};

TEST_F(InetFtpTest, PutsFilesWithBlanksInTheirNamesAndReportsStates) {
    FtpPeer peer;
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    Inet inet;
    prepare(inet, peer);
    const QString page = localFile(QStringLiteral("my page.htm"), "<html>clocks</html>\n");

    StateRecorder rec(inet);
    // Both names are quoted because both contain blanks; Execute returns true when the operation
    // is accepted, and the transfer then runs while the test waits.
    ASSERT_TRUE(inet.Execute(inet.URL(), QStringLiteral("PUT \"%1\" \"web page.htm\"").arg(page)));
    EXPECT_TRUE(inet.StillExecuting());
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(inet.ResponseCode(), 0) << inet.ResponseInfo().toStdString();
    // The URL's folder is not used: remote names are relative to the login folder.
    EXPECT_EQ(readAll(peer.file(QStringLiteral("web page.htm"))), "<html>clocks</html>\n");

    ASSERT_FALSE(rec.states.isEmpty());
    EXPECT_EQ(rec.states.first(), Inet::icResolvingHost);
    EXPECT_LT(rec.first(Inet::icConnecting), rec.first(Inet::icConnected));
    EXPECT_LT(rec.first(Inet::icConnected), rec.first(Inet::icRequestSent));
    EXPECT_EQ(rec.states.constLast(), Inet::icResponseCompleted);
    EXPECT_EQ(rec.first(Inet::icError), -1);
    // StillExecuting was already false when the last state was reported, so a listener reacting to
    // icResponseCompleted sees the control idle.
    EXPECT_FALSE(rec.executing.constLast()) << "finished before the last state is reported";
    // Server replies arrive with state 8, the upload's confirmation among them.
    bool transferConfirmed = false;
    // rec.infos is indexed alongside rec.states, so infos[i] is the server text that came with
    // state i.
    for (qsizetype i = 0; i < rec.states.size(); ++i)
        if (rec.states[i] == Inet::icResponseReceived &&
            rec.infos[i].startsWith(QLatin1String("226")))
            transferConfirmed = true;
    EXPECT_TRUE(transferConfirmed) << rec.infos.join(QLatin1String(" | ")).toStdString();

    // The typed call needs no quotes; the unquoted text of the page upload finds its split.
    ASSERT_TRUE(inet.ExecutePut(page, QStringLiteral("typed copy.htm")));
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(readAll(peer.file(QStringLiteral("typed copy.htm"))), "<html>clocks</html>\n");
    // Unquoted, with blanks in both names: the split is chosen by which local part exists, and "my
    // page.htm" on the remote side follows.
    ASSERT_TRUE(
        inet.Execute(inet.URL(), QStringLiteral("PUT ") + page + QStringLiteral(" my page.htm")));
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(inet.ResponseCode(), 0) << inet.ResponseInfo().toStdString();
    EXPECT_EQ(readAll(peer.file(QStringLiteral("my page.htm"))), "<html>clocks</html>\n");
}

TEST_F(InetFtpTest, WrongPasswordIsAnErrorThatNeverShowsThePassword) {
    FtpPeer::Options options;
    // The server repeats the password it received; the loop below checks that no state text or
    // final ResponseInfo carries it on.
    options.echoPassword = true; // the server repeats it: we must not
    FtpPeer peer(options);
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    Inet inet;
    prepare(inet, peer);
    const QString wrong = QStringLiteral("Wrong-Pass-991");
    inet.setPassword(wrong);
    StateRecorder rec(inet);
    ASSERT_TRUE(inet.ExecutePut(localFile(QStringLiteral("a.htm"), "a"), QStringLiteral("a.htm")));
    ASSERT_TRUE(waitIdle(inet));
    ASSERT_FALSE(rec.states.isEmpty());
    EXPECT_EQ(rec.states.constLast(), Inet::icError);
    EXPECT_EQ(inet.ResponseCode(), 530);
    EXPECT_TRUE(inet.ResponseInfo().startsWith(QLatin1String("530")))
        << inet.ResponseInfo().toStdString();
    for (const QString& info : rec.infos + QStringList{inet.ResponseInfo()})
        EXPECT_FALSE(info.contains(wrong)) << info.toStdString();
    // The failed login must leave no file behind on the server.
    EXPECT_FALSE(QFile::exists(peer.file(QStringLiteral("a.htm"))));
}

class InetFtpRenameTest : public InetFtpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InetFtpRenameTest, RenameReplacesThePageButNeverLosesItOnFailure) {
    FtpPeer::Options options;
    // The parameter switches the peer between a server that renames over an existing file and one
    // that refuses to; the expected results are the same for both.
    options.refuseRenameOver = GetParam();
    FtpPeer peer(options);
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    writeAll(peer.file(QStringLiteral("index.htm")), "old page");
    writeAll(peer.file(QStringLiteral("index.htm.part")), "new page");
    Inet inet;
    prepare(inet, peer);

    StateRecorder rec(inet);
    ASSERT_TRUE(inet.ExecuteRename(QStringLiteral("index.htm.part"), QStringLiteral("index.htm")));
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(inet.ResponseCode(), 0) << inet.ResponseInfo().toStdString();
    EXPECT_EQ(rec.states.constLast(), Inet::icResponseCompleted);
    EXPECT_EQ(readAll(peer.file(QStringLiteral("index.htm"))), "new page");
    EXPECT_FALSE(QFile::exists(peer.file(QStringLiteral("index.htm.part"))));

    // A missing source fails and leaves the page where it is.
    ASSERT_TRUE(inet.Execute(QString(), QStringLiteral("RENAME gone.part index.htm")));
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(rec.states.constLast(), Inet::icError);
    EXPECT_EQ(inet.ResponseCode(), 550);
    // After the failed rename, index.htm still holds the page the first rename put there.
    EXPECT_EQ(readAll(peer.file(QStringLiteral("index.htm"))), "new page");
}

// Names each instance after the server kind instead of its index.
INSTANTIATE_TEST_SUITE_P(ServerKinds, InetFtpRenameTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "RefusesRenameOver" : "RenamesOver");
});

TEST_F(InetFtpTest, ServerKilledMidUploadIsAnError) {
    FtpPeer::Options options;
    options.readLimit = 256 * 1024;
    FtpPeer peer(options);
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    Inet inet;
    prepare(inet, peer);
    StateRecorder rec(inet);
    // An 8 MiB file, large enough that the upload is still running when the peer is killed after
    // 300 ms.
    ASSERT_TRUE(inet.ExecutePut(localFile(QStringLiteral("big.htm"), QByteArray(8 << 20, 'x')),
                                QStringLiteral("big.htm")));
    QElapsedTimer sinceKill;
    QTimer::singleShot(300, [&] {
        peer.kill();
        sinceKill.start();
    });
    ASSERT_TRUE(waitIdle(inet, 4000));
    // The timer is only started by the kill, so an invalid timer means the upload finished before
    // 300 ms and the test proves nothing.
    ASSERT_TRUE(sinceKill.isValid()) << "the upload ended before the server was killed";
    // The failure must be noticed within a second of the kill, well inside waitIdle's four
    // seconds.
    EXPECT_LT(sinceKill.elapsed(), 1000);
    ASSERT_FALSE(rec.states.isEmpty());
    EXPECT_EQ(rec.states.constLast(), Inet::icError);
    EXPECT_NE(inet.ResponseCode(), 0);
    EXPECT_FALSE(inet.ResponseInfo().isEmpty());
}

TEST_F(InetFtpTest, CancelAndDestructionStopAnUploadAtOnce) {
    FtpPeer::Options options;
    options.readLimit = 128 * 1024;
    FtpPeer peer(options);
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    const QString big = localFile(QStringLiteral("big.htm"), QByteArray(8 << 20, 'x'));

    Inet inet;
    prepare(inet, peer);
    StateRecorder rec(inet);
    ASSERT_TRUE(inet.ExecutePut(big, QStringLiteral("big.htm")));
    QTest::qWait(200);
    ASSERT_TRUE(inet.StillExecuting());
    // Counted just before Cancel, so any state reported afterwards would raise the count.
    const qsizetype statesBefore = rec.states.size();
    QElapsedTimer clock;
    clock.start();
    inet.Cancel();
    EXPECT_LT(clock.elapsed(), 1000); // the upload would take many seconds
    EXPECT_FALSE(inet.StillExecuting());
    EXPECT_EQ(inet.ResponseCode(), 42);
    QTest::qWait(100);
    EXPECT_EQ(rec.states.size(), statesBefore) << "a state arrived after Cancel";

    // Destroyed while uploading: the thread is stopped and joined, no state reaches anyone.
    auto* doomed = new Inet;
    prepare(*doomed, peer);
    int doomedStates = 0;
    QObject::connect(doomed, &Inet::StateChanged, [&](int) { ++doomedStates; });
    ASSERT_TRUE(doomed->ExecutePut(big, QStringLiteral("other.htm")));
    QTest::qWait(200);
    const int statesSeen = doomedStates;
    clock.restart();
    delete doomed;
    EXPECT_LT(clock.elapsed(), 1000); // the upload would take many seconds
    QTest::qWait(100);
    // No state is reported during or after the delete.
    EXPECT_EQ(doomedStates, statesSeen);
}

TEST_F(InetFtpTest, MissingLocalFileIsAnErrorWithoutConnecting) {
    FtpPeer peer;
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    Inet inet;
    prepare(inet, peer);
    StateRecorder rec(inet);
    ASSERT_TRUE(
        inet.ExecutePut(local_.filePath(QStringLiteral("none.htm")), QStringLiteral("x.htm")));
    ASSERT_TRUE(waitIdle(inet));
    // Exactly one state, icError, with no host or connect states, so the missing local file is
    // found before any connection is made.
    EXPECT_EQ(rec.states, QList<int>{Inet::icError});
    EXPECT_EQ(inet.ResponseCode(), 37);
}

TEST_F(InetFtpTest, ChangesFolderAndLists) {
    FtpPeer peer;
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    ASSERT_TRUE(QDir(peer.root()).mkdir(QStringLiteral("site")));
    Inet inet;
    prepare(inet, peer);

    ASSERT_TRUE(inet.Execute(QString(), QStringLiteral("CD site")));
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(inet.ResponseCode(), 0) << inet.ResponseInfo().toStdString();
    // RemoteDir follows a successful CD, and the PUT below lands in that folder.
    EXPECT_EQ(inet.RemoteDir(), QStringLiteral("site"));
    ASSERT_TRUE(
        inet.ExecutePut(localFile(QStringLiteral("p.htm"), "p"), QStringLiteral("in folder.htm")));
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(readAll(peer.root() + QStringLiteral("/site/in folder.htm")), "p");
    ASSERT_TRUE(inet.Execute(QString(), QStringLiteral("LS")));
    ASSERT_TRUE(waitIdle(inet));
    // ReplyData holds the LS listing; the folder holds only the uploaded file.
    EXPECT_EQ(inet.ReplyData().trimmed(), "in folder.htm");

    ASSERT_TRUE(inet.Execute(QString(), QStringLiteral("CD nowhere")));
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_NE(inet.ResponseCode(), 0);
    // A failed CD leaves RemoteDir as it was; CDUP then brings it back to the empty login folder.
    EXPECT_EQ(inet.RemoteDir(), QStringLiteral("site"));
    ASSERT_TRUE(inet.Execute(QString(), QStringLiteral("CDUP")));
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(inet.RemoteDir(), QString());
}

TEST_F(InetFtpTest, RefusesToStartWhenBusyOrUnclear) {
    FtpPeer peer;
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    Inet inet;
    prepare(inet, peer);
    StateRecorder rec(inet);
    // An unknown verb and an http URL are both refused at once: false returned, icBadRequest set
    // for the verb, no state reported, nothing started.
    EXPECT_FALSE(inet.Execute(QString(), QStringLiteral("FROB x")));
    EXPECT_EQ(inet.ResponseCode(), Inet::icBadRequest);
    EXPECT_FALSE(inet.Execute(QStringLiteral("http://127.0.0.1/"), QStringLiteral("DIR")));
    EXPECT_FALSE(inet.StillExecuting());
    EXPECT_TRUE(rec.states.isEmpty());

    const QString page = localFile(QStringLiteral("p.htm"), "p");
    ASSERT_TRUE(inet.ExecutePut(page, QStringLiteral("one.htm")));
    // Refused with icBusy while the first upload runs; that upload goes on, and its result of 0
    // replaces the busy code once it ends.
    EXPECT_FALSE(inet.ExecutePut(page, QStringLiteral("two.htm")));
    EXPECT_EQ(inet.ResponseCode(), Inet::icBusy);
    ASSERT_TRUE(waitIdle(inet));
    EXPECT_EQ(inet.ResponseCode(), 0);
    EXPECT_TRUE(QFile::exists(peer.file(QStringLiteral("one.htm"))));
    EXPECT_FALSE(QFile::exists(peer.file(QStringLiteral("two.htm"))));
}

} // namespace
} // namespace tiku
