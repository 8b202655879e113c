// The web page clocks without a desktop: `tikupage --web-clocks` run as a real process with no
// display (its one-off write, its stop on SIGTERM, the lock against a second writer and where
// it lives, the password file, bad options and their statuses), its minute step and its quiet
// log driven in here with the fake clock, and the service units' hardening.
#include "app/windows.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_records.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/inet_page_transfer.h"
#include "core/webclocks/page_writer.h"
#include "core/webclocks/region_inputs.h"
#include "core/webclocks/web_clocks_runner.h"
#include "platform/event_controls.h"
#include "platform/page_lock.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "support/peers.h"
#include "support/run_events.h"
#include "support/wait.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <sys/stat.h>

namespace tiku {
namespace {

using test::waitFor;

const QByteArray kPage = "<HTML><BODY>\r\nAbove\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->"
                         "\r\nBelow\r\n</BODY></HTML>\r\n";

// Offsets that cross the date line both ways, a half hour and a DST hour.
struct Zone {
    float offset;
    qint16 dst;
};
const Zone kZones[5] = {{5.5f, 0}, {-3, 0}, {0, 1}, {9, 0}, {-11, 0}};

class WebClocks : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        // The settings hold at most 30 characters of the page's folder.
        site = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tkw-XXXXXX"));
        ASSERT_TRUE(site->isValid());
        QLocale::setDefault(QLocale::c());
        settings().updatePage([&](PageSetup& p) {
            p.folder = site->path() + "/";
            p.fileName = "index.html";
            p.imagePath = "/clocks/";
            p.imageBase = "TKG3";
            p.imageExt = ".gif";
        });
        settings().updateWorldClock(1, [](WorldClock& v) { v.caption = "Rio"; });
        for (int i = 0; i < 5; ++i)
            settings().updateWorldClock(i, [i](WorldClock& v) {
                v.offsetHours = kZones[i].offset;
                v.dstHour = kZones[i].dst;
            });
        writeFile(page(), kPage);
        saveSettings(cfg());
        // The page locks of this test's writers, in here and started, in a runtime folder of
        // its own.
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override {
        if (savedRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        site.reset();
        TikuTest::TearDown();
    }

    // The program reads tikupage.cfg; the strip in here reads the file of the test's name.
    QString cfg() const { return configDir() + "tikupage.cfg"; }
    void saveSettings(const QString& path) {
        QByteArray bytes;
        ASSERT_TRUE(settings().encode(&bytes));
        writeFile(path, bytes);
        if (path == cfg()) writeFile(settingsPath(), bytes);
    }
    QString page() const { return site->filePath("index.html"); }

    // The built program with no display, no platform plugin named, UTC and the C locale.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "CREDENTIALS_DIRECTORY", "LANGUAGE", "LANG"})
            env.remove(QString::fromLatin1(name));
        env.insert("XDG_CONFIG_HOME", configDir());
        env.insert("TZ", "UTC");
        env.insert("LC_ALL", "C");
        return env;
    }
    struct Run {
        int status = -1;
        QByteArray err;
    };
    Run runOnce(const QStringList& args, const QProcessEnvironment& env) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(TIKUPAGE_PROGRAM, QStringList{"--web-clocks"} + args);
        Run r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "tikupage --web-clocks did not end";
            return r;
        }
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.err = p.readAllStandardError();
        return r;
    }
    Run runOnce(const QStringList& args) { return runOnce(args, environment()); }

    // The region a write at a moment of UTC makes, worked out here from the zones above
    // without the program's clock arithmetic: the labels of the minute before, as each picture
    // is named one minute on.
    static QString regionAt(const QDateTime& utc) {
        RegionInputs in;
        const QString captions[5] = {"WELCOME", "Rio", "", "", ""};
        for (size_t i = 0; i < 5; ++i) {
            const QDateTime t =
                utc.addSecs(qint64((kZones[i].offset + kZones[i].dst) * 3600) - 60).toUTC();
            in.clocks[i] = {t.toString("hh:mm"), QLocale::c().toString(t.date(), "ddd"),
                            captions[i]};
        }
        in.gmtDay = QLocale::c().toString(utc.addSecs(-60).date(), "ddd");
        in.imagePath = "/clocks/";
        in.imageBase = "TKG3";
        in.imageExt = ".gif";
        in.today = utc.date();
        return ClockRegion(in);
    }
    static QByteArray pageWith(const QString& region) {
        return "<HTML><BODY>\r\nAbove\r\n" + region.toLatin1() + "\r\nBelow\r\n</BODY></HTML>\r\n";
    }

    std::unique_ptr<QTemporaryDir> site;
    QTemporaryDir runtime;
    QByteArray savedRuntime;
};

// The clocks a page is written from are the ones the strip shows, across midnight.
TEST_F(WebClocks, PageClocksAreTheStripsLabels) {
    StripWindow* strip = Window<StripWindow>();
    settings().updateLocalZone(
        [&](LocalZone& v) { v.localToGmt = -1; }); // the local zone one hour east of GMT
    settings().updateLocalZone([&](LocalZone& v) { v.localDst = 0; });
    for (const QDateTime& at :
         {QDateTime(QDate(2026, 3, 9), QTime(0, 10)), QDateTime(QDate(2026, 3, 9), QTime(12, 30)),
          QDateTime(QDate(2026, 3, 9), QTime(23, 59))}) {
        setNow(at);
        strip->tickClocks();
        const WorldClockLabels labels = PageClockLabels(
            ReadClocks(at, settings().localZone(), settings().worldClocks()), settings());
        const EventLabel* times[5] = {
            test::Control<EventLabel>(strip, "CTime"), test::Control<EventLabel>(strip, "DTime"),
            test::Control<EventLabel>(strip, "ETime"), test::Control<EventLabel>(strip, "FTime"),
            test::Control<EventLabel>(strip, "GTime")};
        const EventLabel* days[5] = {
            test::Control<EventLabel>(strip, "CDay"), test::Control<EventLabel>(strip, "DDay"),
            test::Control<EventLabel>(strip, "EDay"), test::Control<EventLabel>(strip, "FDay"),
            test::Control<EventLabel>(strip, "GDay")};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(labels.time[i], times[i]->text()) << at.toString().toStdString();
            EXPECT_EQ(labels.day[i], days[i]->text()) << at.toString().toStdString();
        }
        EXPECT_EQ(labels.gmtDay, test::Control<EventLabel>(strip, "GMTDay")->text());
    }
}

// In here with the fake clock: each write, the start's as each new minute's, is made from the
// labels of the minute before (so 13:00 shows the 12:59 image, as the strip's page does), a
// missing page is told once, counted, and written again when it is back, and the stop empties
// the region and tells of the failure in its status.
TEST_F(WebClocks, MinuteStepWritesAsTheStripDoes) {
    settings().updateWorldClock(0, [](WorldClock& v) { v.offsetHours = 0, v.dstHour = 0; });
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = 0; });
    saveSettings(cfg());
    setNow(2026, 3, 9, 13, 0, 30);
    WebClocksRunner runner;
    QStringList lines;
    runner.log = [&](const QString& line) { lines << line; };
    QString why;
    ASSERT_TRUE(runner.Prepare({}, cfg(), &why)) << why.toStdString();
    ASSERT_TRUE(runner.Start(&why)) << why.toStdString();
    EXPECT_TRUE(readFile(page()).contains("TKG31259.gif")) << "the start at 13:00:30 shows 13:00";
    EXPECT_TRUE(readFile(page()).contains(">am mon<"));

    setNow(2026, 3, 9, 13, 1, 0);
    runner.MinuteStep();
    EXPECT_TRUE(readFile(page()).contains("TKG30101.gif"));
    setNow(2026, 3, 9, 14, 0, 0);
    runner.MinuteStep();
    const QByteArray atTwo = readFile(page());
    EXPECT_TRUE(atTwo.contains("TKG30159.gif")) << "14:00 is written from the 13:59 labels";
    setNow(2026, 3, 9, 14, 0, 40); // the clock set within the minute: nothing new
    QFile::remove(page());
    runner.MinuteStep();
    EXPECT_FALSE(QFile::exists(page()));
    EXPECT_EQ(runner.FailedWrites(), 0);

    setNow(2026, 3, 9, 14, 1, 0);
    runner.MinuteStep();
    setNow(2026, 3, 9, 14, 2, 0);
    runner.MinuteStep();
    EXPECT_EQ(runner.FailedWrites(), 2);
    ASSERT_EQ(lines.size(), 3) << "a failure lasting minutes is told once";
    EXPECT_EQ(lines[1], "Since 13:00: 2 page write(s)") << "the hour's summary at 14:00";
    EXPECT_EQ(lines[2], "The web page " + page() + " is missing");
    writeFile(page(), kPage);
    setNow(2026, 3, 9, 14, 3, 0);
    runner.MinuteStep();
    EXPECT_TRUE(readFile(page()).contains("TKG30203.gif"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3], "The web page " + page() + " is written again");

    runner.Stop();
    EXPECT_EQ(readFile(page()), pageWith(ClearedRegion()));
    EXPECT_EQ(runner.ExitStatus(), 1) << "a failed write since the start";
    EXPECT_TRUE(lines.last().contains("2 page write(s) failed"));
}

// Summer time comes at the start of a minute: the writer follows the zone before that minute's
// write and saves the change into the settings file it was given, not the program's own.
TEST_F(WebClocks, MinuteStepFollowsSummerTime) {
    // 02:00 CET becomes 03:00 CEST at 01:00 UTC on 28 March 2027.
    settings().setWorldClock(0, {QStringLiteral("BERLIN"), 1, 0});
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = 0; });
    saveSettings(cfg());
    const QString own = settingsPath();
    setNow(2027, 3, 28, 0, 59, 30); // the system zone is UTC in tests
    WebClocksRunner runner;
    runner.log = [](const QString&) {};
    QString why;
    ASSERT_TRUE(runner.Prepare({}, cfg(), &why)) << why.toStdString();
    ASSERT_TRUE(runner.Start(&why)) << why.toStdString();
    EXPECT_EQ(runner.settings().worldClock(0).dstHour, 0);

    setNow(2027, 3, 28, 1, 0, 0);
    runner.MinuteStep();
    EXPECT_EQ(runner.settings().worldClock(0).dstHour, 1);
    // Written from the labels of the minute before in the new zone: 02:59 CEST, not 01:59 CET.
    EXPECT_TRUE(readFile(page()).contains("TKG30259.gif")) << readFile(page()).toStdString();
    resetState();
    settings().decode(readFile(cfg()));
    EXPECT_EQ(settings().worldClock(0).dstHour, 1) << "saved into the file it runs from";
    EXPECT_TRUE(QFile::exists(configDir() + "tikupage.zones"));
    settings().decode(readFile(own));
    EXPECT_EQ(settings().worldClock(0).dstHour, 0)
        << "the program's own settings file is left alone";
}

// A page whose tags are gone stops the writer, as it stops the strip's Run.
TEST_F(WebClocks, PageLosingItsTagsEndsTheWriter) {
    setNow(2026, 3, 9, 13, 0, 30);
    WebClocksRunner runner;
    QStringList lines;
    runner.log = [&](const QString& line) { lines << line; };
    QString why;
    ASSERT_TRUE(runner.Prepare({}, cfg(), &why)) << why.toStdString();
    ASSERT_TRUE(runner.Start(&why)) << why.toStdString();
    const QByteArray noEnd = "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\nBelow</BODY></HTML>";
    writeFile(page(), noEnd);
    setNow(2026, 3, 9, 13, 1, 0);
    runner.MinuteStep();
    EXPECT_TRUE(runner.Stopping());
    EXPECT_EQ(runner.ExitStatus(), 1);
    EXPECT_EQ(readFile(page()), noEnd);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith(page() + ": <!-END TIKUPAGE-> tag not present"));
}

// `--once` from cron runs some seconds into a minute: whenever in the minute it runs, the page
// shows that minute, the same page the running writer makes at the minute's start (07:13 in
// the office an hour east of GMT: picture 0713, not the minute after).
TEST_F(WebClocks, OnceInTheMiddleOfAMinuteShowsThatMinute) {
    settings().setWorldClock(0, {QStringLiteral("Office"), 1, 0});
    settings().updateLocalZone([&](LocalZone& v) { v.localToGmt = 0; });
    saveSettings(cfg());
    setNow(2026, 12, 16, 6, 12, 30);
    QByteArray atTheMinute;
    {
        WebClocksRunner running;
        running.log = [](const QString&) {};
        QString why;
        ASSERT_TRUE(running.Prepare({}, cfg(), &why)) << why.toStdString();
        ASSERT_TRUE(running.Start(&why)) << why.toStdString();
        setNow(2026, 12, 16, 6, 13, 0);
        running.MinuteStep();
        atTheMinute = readFile(page());
        running.Stop();
    }
    EXPECT_TRUE(atTheMinute.contains("/clocks/TKG30713.gif")) << atTheMinute.toStdString();
    for (const int second : {0, 1, 37, 59}) {
        setNow(2026, 12, 16, 6, 13, second);
        WebClocksRunner once;
        once.log = [](const QString&) {};
        QString why;
        ASSERT_TRUE(once.Prepare({}, cfg(), &why)) << why.toStdString();
        ASSERT_TRUE(once.WriteNow(&why)) << why.toStdString();
        EXPECT_EQ(readFile(page()), atTheMinute) << "at 07:13:" << second;
    }
}

TEST_F(WebClocks, OnceWritesTheRegionOfTheMinuteItRanIn) {
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Run r = runOnce({"--once", "--config", cfg()});
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QByteArray written = readFile(page());
    EXPECT_TRUE(written == pageWith(regionAt(before)) || written == pageWith(regionAt(after)))
        << written.toStdString() << "\nexpected\n"
        << pageWith(regionAt(before)).toStdString();

    const Run cleared = runOnce({"--once", "--clear", "--config", cfg()});
    EXPECT_EQ(cleared.status, 0) << cleared.err.toStdString();
    EXPECT_EQ(readFile(page()), pageWith(ClearedRegion()));
}

// A running writer (its own settings file, the default one) holds the page: a second writer
// and the strip's Run are refused with the reason; SIGTERM empties the region and frees it.
TEST_F(WebClocks, RunningWriterHoldsThePageAndClearsItOnSigterm) {
    QProcess writer;
    writer.setProcessEnvironment(environment());
    writer.start(TIKUPAGE_PROGRAM, {"--web-clocks"});
    ASSERT_TRUE(writer.waitForStarted());
    QByteArray err;
    ASSERT_TRUE(waitFor(
        [&] {
            writer.waitForReadyRead(50);
            err += writer.readAllStandardError();
            return err.contains("at the start of every minute") ||
                   writer.state() != QProcess::Running;
        },
        20000))
        << err.toStdString();
    ASSERT_EQ(writer.state(), QProcess::Running) << err.toStdString();
    EXPECT_TRUE(readFile(page()).contains("<IMG SRC=\"/clocks/TKG3"));
    // The lock is in the runtime folder, keyed by the page's path, never beside the page where
    // the web server would serve it.
    EXPECT_EQ(QDir(site->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"index.html"});
    EXPECT_TRUE(PageLockPath(page()).startsWith(runtime.path() + "/tikupage/index.html-"));
    EXPECT_EQ(readFile(PageLockPath(page())), QByteArray::number(writer.processId()) + "\n");

    const Run second = runOnce({"--once"});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.err.contains(
        QString("is already being updated by another TIKU Pagelume (process %1)")
            .arg(writer.processId())
            .toUtf8()))
        << second.err.toStdString();
    EXPECT_EQ(second.err.count('\n'), 1);

    ControlPanel* panel = Window<ControlPanel>();
    panel->beep = [] {};
    panel->showPagePath(settings().page().folder + settings().page().fileName);
    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    EXPECT_FALSE(test::Control<QPushButton>(panel, "ActivateCheck")->isChecked());
    EXPECT_NE(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Cannot Start DHTML");
    EXPECT_TRUE(boxes()[0].text.contains("already being updated by another TIKU Pagelume"));

    writer.terminate(); // SIGTERM
    ASSERT_TRUE(writer.waitForFinished(20000));
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(readFile(page()), pageWith(ClearedRegion()));
    EXPECT_EQ(runOnce({"--once"}).status, 0) << "the page is free again";
}

// The other way round: the strip's Run holds the page until its region is cleared.
TEST_F(WebClocks, StripsRunHoldsThePageUntilCleared) {
    Window<StripWindow>()->tickClocks();
    ControlPanel* panel = Window<ControlPanel>();
    panel->beep = [] {};
    panel->showPagePath(settings().page().folder + settings().page().fileName);
    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
    const QByteArray stripPage = readFile(page());

    const Run refused = runOnce({"--once", "--clear"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("already being updated")) << refused.err.toStdString();
    EXPECT_EQ(readFile(page()), stripPage);

    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"),
                      Qt::LeftButton); // stopped: still its page
    EXPECT_EQ(runOnce({"--once"}).status, 1);
    QTest::mouseClick(test::Control<QPushButton>(panel, "ClearBtn"), Qt::LeftButton);
    ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kCleared);
    EXPECT_EQ(runOnce({"--once"}).status, 0);
}

TEST_F(WebClocks, BadOptionsAndUnusablePagesEndAtOnceWithTheirReason) {
    const QString noPage = configDir() + "nopage.cfg";
    settings().updatePage([](PageSetup& p) { p.fileName.clear(); });
    saveSettings(noPage);
    settings().updatePage([&](PageSetup& p) { p.fileName = "gone.html"; });
    const QString gone = configDir() + "gone.cfg";
    saveSettings(gone);
    settings().updatePage([&](PageSetup& p) { p.fileName = "notags.html"; });
    const QString noTags = configDir() + "notags.cfg";
    saveSettings(noTags);
    writeFile(site->filePath("notags.html"), "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\nno end tag");
    const QString passwordFile = configDir() + "pw";
    writeFile(passwordFile, "secret\n");
    QFile::setPermissions(passwordFile, QFile::ReadOwner | QFile::WriteOwner);
    const QString openPasswordFile = configDir() + "open-pw";
    writeFile(openPasswordFile, "secret\n");
    QFile::setPermissions(openPasswordFile,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QString damaged = configDir() + "damaged.cfg";
    writeFile(damaged, QByteArray(kSettingsFileSize, '\x7f'));

    // Status 2 for what a restart would not mend (a service manager then stops trying), 1 for
    // a page that may come back.
    const struct {
        QStringList args;
        int status;
        QByteArray reason;
    } cases[] = {
        {{"--bogus"}, 2, "unknown option \"--bogus\""},
        {{"--once", "extra"}, 2, "unexpected argument \"extra\""},
        {{"--config"}, 2, "--config needs a file name"},
        {{"--clear"}, 2, "--clear works only with --once"},
        {{"--trust-cert", "SHA256:0A:1B"}, 2, "is no SHA-256 fingerprint"},
        {{"--config", configDir() + "none.cfg"}, 2, "none.cfg cannot be read"},
        {{"--config", noPage}, 2, "No web page is set in"},
        {{"--config", damaged}, 2, "No web page is set in"},
        {{"--password-file", openPasswordFile}, 2, "is open to other users (mode 0640)"},
        {{"--ftp", "--password-file", passwordFile}, 2, "No FTP server is set in"},
        {{"--config", gone}, 1, "gone.html is missing"},
        {{"--config", noTags}, 1, "<!-END TIKUPAGE-> tag not present"},
    };
    for (const auto& c : cases) {
        const Run r = runOnce(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    EXPECT_EQ(readFile(page()), kPage) << "no case wrote the page";
    // The zone-following state goes beside a settings file only once the file proved usable.
    for (const char* unusable : {"none.zones", "nopage.zones", "damaged.zones"})
        EXPECT_FALSE(QFile::exists(configDir() + unusable)) << unusable;
    EXPECT_TRUE(QFile::exists(configDir() + "gone.zones"));
}

// The desktop program needs a display: without one (as from cron, with --web-clocks
// forgotten), or with one that cannot be reached, it says so in one line and ends with 2.
TEST_F(WebClocks, DesktopProgramWithoutADisplaySaysSoInOneLine) {
    for (const char* display : {"", ":4711"}) {
        QProcessEnvironment env = environment();
        if (*display) env.insert("DISPLAY", QString::fromLatin1(display));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(TIKUPAGE_PROGRAM, {"--once"});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << display;
        EXPECT_EQ(p.exitCode(), 2) << display;
        const QByteArray err = p.readAllStandardError();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith("tikupage: ")) << err.toStdString();
        EXPECT_TRUE(err.contains("tikupage --web-clocks")) << err.toStdString();
    }
}

// Under systemd the journal stamps each line: the writer's lines carry no time of their own
// there (systemd names its stream in $JOURNAL_STREAM), and do elsewhere.
TEST_F(WebClocks, LinesCarryNoTimeOfTheirOwnInTheJournal) {
    settings().updatePage([&](PageSetup& p) { p.fileName = "gone.html"; });
    const QString gone = configDir() + "gone.cfg";
    saveSettings(gone);
    const QString stream = configDir() + "stream";
    writeFile(stream, {});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(stream).constData(), &st), 0);
    const QString missing = "The web page " + site->filePath("gone.html") + " is missing\n";
    for (const bool journal : {true, false}) {
        QProcessEnvironment env = environment();
        env.insert(
            "JOURNAL_STREAM",
            journal ? QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino))
                    : QStringLiteral("1:2"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardErrorFile(stream);
        p.start(TIKUPAGE_PROGRAM, {"--web-clocks", "--once", "--config", gone});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        const QString err = QString::fromUtf8(readFile(stream));
        if (journal) {
            EXPECT_EQ(err, missing);
        } else {
            EXPECT_TRUE(err.startsWith("20") && err.endsWith(" " + missing)) << err.toStdString();
        }
    }
}

// A steady run keeps quiet: the first upload and each recovery say so, a failure says why, and
// an hour's summary comes at its turn; the transfers' own steps are not told. No line carries
// the FTP log's time in front of it.
TEST_F(WebClocks, SteadyRunLogsFailuresRecoveriesAndAnHourlySummary) {
    test::FtpPeer peer;
    if (!peer.ok()) GTEST_SKIP() << "no FTP server: " << peer.error().toStdString();
    ASSERT_TRUE(QDir(peer.root()).mkpath("www"));
    settings().updateUpload([&](UploadSetup& u) {
        u.server = peer.host();
        u.port = quint16(peer.port());
        u.user = peer.user();
        u.folder = "www";
    });
    saveSettings(cfg());
    const QString passwordFile = configDir() + "pw";
    writeFile(passwordFile, peer.password().toUtf8() + "\n");
    QFile::setPermissions(passwordFile, QFile::ReadOwner | QFile::WriteOwner);

    setNow(2026, 3, 9, 10, 58, 30);
    WebClocksRunner runner(MakeInetPageTransfer);
    QStringList lines;
    runner.log = [&](const QString& line) { lines << line; };
    WebClocksOptions options;
    options.ftp = true;
    options.passwordFile = passwordFile;
    QString why;
    ASSERT_TRUE(runner.Prepare(options, cfg(), &why)) << why.toStdString();
    ASSERT_TRUE(runner.Start(&why)) << why.toStdString();
    const auto uploaded = [&runner] {
        return test::runEventsUntil([&runner] { return !runner.Uploading(); }, 60000);
    };
    ASSERT_TRUE(uploaded());
    const auto minute = [&](int h, int m) {
        setNow(2026, 3, 9, h, m, 0);
        runner.MinuteStep();
        return uploaded();
    };
    ASSERT_TRUE(minute(10, 59));
    ASSERT_TRUE(QDir(peer.file("www")).removeRecursively());
    ASSERT_TRUE(minute(11, 0));
    ASSERT_TRUE(QDir(peer.root()).mkpath("www"));
    ASSERT_TRUE(minute(11, 1));
    ASSERT_TRUE(minute(11, 2));
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("Writing the web page clocks into"));
    EXPECT_TRUE(lines[1].startsWith("The session is NOT encrypted"));
    EXPECT_EQ(lines[2], "Web Page Clocks Updated at 10:58:30");
    EXPECT_EQ(lines[3], "Since 10:58: 2 page write(s), 2 upload(s)");
    EXPECT_TRUE(lines[4].startsWith("FTP ERROR 55")) << lines[4].toStdString();
    EXPECT_EQ(lines[5], "Web Page Clocks Updated at 11:01:00");
    EXPECT_EQ(readFile(peer.file("www/index.html")), readFile(page()));
}

// The FTP password comes from a file only its owner may read, or from the service manager's
// credentials; it reaches the server and never the log.
TEST_F(WebClocks, PasswordFromItsOwnFileOrTheCredentialsUploadsThePage) {
    test::FtpPeer peer;
    if (!peer.ok()) GTEST_SKIP() << "no FTP server: " << peer.error().toStdString();
    ASSERT_TRUE(QDir(peer.root()).mkpath("www"));
    settings().updateUpload([&](UploadSetup& u) {
        u.server = peer.host();
        u.port = quint16(peer.port());
        u.user = peer.user();
        u.folder = "www";
    });
    saveSettings(cfg());

    const QString open = configDir() + "open-password";
    writeFile(open, peer.password().toUtf8() + "\n");
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const Run refused = runOnce({"--once", "--ftp", "--password-file", open});
    EXPECT_EQ(refused.status, 2) << "a configuration a restart would not mend";
    EXPECT_TRUE(refused.err.contains("open-password is open to other users (mode 0604)"))
        << refused.err.toStdString();
    EXPECT_EQ(readFile(page()), kPage);

    const QString own = configDir() + "own-password";
    writeFile(own, peer.password().toUtf8() + "\r\n");
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner);
    QTemporaryDir credentials;
    writeFile(credentials.filePath("ftp-password"), peer.password().toUtf8());
    QProcessEnvironment managed = environment();
    managed.insert("CREDENTIALS_DIRECTORY", credentials.path());

    const struct {
        const char* source;
        QStringList args;
        QProcessEnvironment env;
    } sources[] = {
        {"password file", {"--once", "--ftp", "--password-file", own}, environment()},
        {"credentials", {"--once", "--ftp"}, managed},
    };
    for (const auto& s : sources) {
        QFile::remove(peer.file("www/index.html"));
        const Run r = runOnce(s.args, s.env);
        EXPECT_EQ(r.status, 0) << s.source << ": " << r.err.toStdString();
        EXPECT_EQ(readFile(peer.file("www/index.html")), readFile(page())) << s.source;
        EXPECT_TRUE(r.err.contains("Web Page Clocks Updated at")) << s.source;
        EXPECT_FALSE(r.err.contains(peer.password().toUtf8())) << s.source;
    }
}

// The service units as installed (the program's path put in) are hardened to an exposure of
// 2.5 or less by systemd's own measure, and systemd finds nothing amiss in them.
TEST(ServiceUnits, AreHardenedAndSound) {
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty()) GTEST_SKIP() << "systemd-analyze is not installed";
    QTemporaryDir dir, runtime;
    ASSERT_TRUE(dir.isValid() && runtime.isValid());
    const struct {
        const char* source;
        const char* unit;
        bool user;
    } units[] = {
        {"tikupage-web-clocks.service.in", "tikupage-web-clocks.service", true},
        {"tikupage-web-clocks@.service.in", "tikupage-web-clocks@www-data.service", false},
    };
    for (const auto& u : units) {
        QFile in(QStringLiteral(TIKU_SOURCE_DIR "/packaging/systemd/") + QLatin1String(u.source));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << u.source;
        const QString path = dir.filePath(QLatin1String(u.unit));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.readAll().replace("@TIKUPAGE_PROGRAM@", TIKUPAGE_PROGRAM));
        out.close();

        const auto run = [&](const QStringList& args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_RUNTIME_DIR", runtime.path()); // the user manager's, for --user
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(analyze, (u.user ? QStringList{"--user"} : QStringList()) + args);
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAll()));
        };
        const auto [status, report] = run({"security", "--offline=true", "--threshold=25", path});
        const QRegularExpression overall(QStringLiteral("Overall exposure level for %1: ([0-9.]+)")
                                             .arg(QRegularExpression::escape(u.unit)));
        const QRegularExpressionMatch m = overall.match(report);
        ASSERT_TRUE(m.hasMatch()) << report.toStdString();
        EXPECT_LE(m.captured(1).toDouble(), 2.5) << u.unit << "\n" << report.toStdString();
        EXPECT_EQ(status, 0) << report.toStdString();
        const auto [verified, remarks] = run({"verify", path});
        EXPECT_EQ(verified, 0);
        EXPECT_TRUE(remarks.trimmed().isEmpty()) << u.unit << ": " << remarks.toStdString();
    }
}

} // namespace
} // namespace tiku
