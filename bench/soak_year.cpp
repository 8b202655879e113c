// A simulated year of the web page clocks: the clock strip's minute pass drives the page writer
// once a minute for 525,600 minutes (across midnights, month ends, a year end and a leap day)
// with the fake clock, against a 10 KB page on a memory-backed folder. Every written page is
// checked against a region computed here from the minute and the zone settings alone, and the
// bytes around the region must stay as they were. Resident memory and open descriptors are
// sampled along the way, so a slow leak in the once-a-minute path shows.
//
// Exit status: 0 when every page matched and neither memory nor descriptors grew.
#include "app/program_services.h"
#include "app/window_context.h"
#include "app/windows.h"
#include "core/alarm/alarm_service.h"
#include "core/clocks/clock_service.h"
#include "core/settings/settings.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/now.h"
#include "platform/second_source.h"
#include "support/controls.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QDateTime fakeNow;

// ---- The expected region, from first principles -----------------------------------------

struct Zone {
    int offsetMinutes; // offset + DST hour, in minutes east of GMT
    float offset;
    qint16 dst;
    QString caption;
};

// Local standard time is GMT+1; the local clock keeps no summer time.
constexpr float kLocalToGmt = -1.0f;
constexpr qint16 kLocalDst = 0;
constexpr int kLocalToGmtMinutes = -60;

const char* const kWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

QString two(int n) {
    return QString::asprintf("%02d", n);
}

struct ZoneReading {
    int hour, minute;
    QDate date;
};

ZoneReading readZone(const QDateTime& local, int zoneMinutesFromGmt) {
    const int localMin = local.time().hour() * 60 + local.time().minute();
    const int z = localMin + kLocalToGmtMinutes + zoneMinutesFromGmt;
    const int day = floorDiv(z, 1440);
    const int inDay = z - day * 1440;
    return {inDay / 60, inDay % 60, local.date().addDays(day)};
}

QString weekday(const QDate& d) {
    return QLatin1String(kWeekdays[d.dayOfWeek() - 1]);
}

// The page is written in the first pass of a minute, before the world clocks are updated: the
// table shows the clock labels of the pass before (one minute earlier), the stamp's date is
// today's.
QByteArray expectedRegion(const QDateTime& now, const std::array<Zone, 5>& zones,
                          const QString& path, const QString& base, const QString& ext) {
    const QDateTime before = now.addSecs(-60);
    QString imgs, ampm, caps;
    for (const Zone& z : zones) {
        const ZoneReading r = readZone(before, z.offsetMinutes);
        const int dialHour = r.hour == 0 ? 12 : (r.hour > 12 ? r.hour - 12 : r.hour);
        const int dialMinute = std::min(r.minute + 1, 59);
        imgs += QStringLiteral("<TD><CENTER><IMG SRC=\"") + path + base + two(dialHour) +
                two(dialMinute) + ext + QStringLiteral("\" BORDER=0></CENTER></TD>");
        ampm += QStringLiteral("<TD><CENTER><FONT SIZE = -3>") +
                (r.hour >= 13 ? QStringLiteral("pm ") : QStringLiteral("am ")) +
                weekday(r.date).toLower() + QStringLiteral("</FONT></CENTER></TD>");
        caps += QStringLiteral("<TD><CENTER><FONT SIZE = -2>") + z.caption +
                QStringLiteral("</FONT></CENTER></TD>");
    }
    const QString gmtDay = weekday(readZone(before, 0).date);
    const QString stamp =
        QStringLiteral("<!- TIKU Pagelume Web Clocks - www.tikupagelume.example - ") +
        gmtDay.mid(1, 1).toUpper() + QStringLiteral("12") + two(now.date().day()) +
        two(now.date().month()) + QStringLiteral("1A ->");
    const QString region =
        QStringLiteral("<!-BEGIN TIKUPAGE->\r\n<TABLE CELLSPACING=2 CELLPADDING=0 COLS=5 "
                       "WIDTH=\"60%\"><TR>") +
        imgs + QStringLiteral("</TR><TR>") + ampm + QStringLiteral("</TR><TR>") + caps +
        QStringLiteral("</TR></TABLE>") + stamp + QStringLiteral("\r\n<!-END TIKUPAGE->");
    return region.toUtf8();
}

// ---- Process readings ----------------------------------------------------------------------

long rssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int openFds() {
    // The listing itself holds one descriptor while it reads.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// ---- The page ------------------------------------------------------------------------------

QByteArray filler(const char* what, int bytes) {
    QByteArray out;
    for (int i = 0; out.size() < bytes; ++i)
        out += QByteArray("<P>") + what + " paragraph " + QByteArray::number(i) +
               ": caf\xc3\xa9 opening hours, directions and notes.</P>\r\n";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c()); // English weekday names on every machine

    const long minutes = argc > 1 ? std::atol(argv[1]) : 525600;
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir pageDir(QDir(shm).exists()
                              ? shm + QStringLiteral("/soak_year-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/soak_year-XXXXXX"));
    if (!pageDir.isValid()) {
        std::fprintf(stderr, "no folder for the page\n");
        return 2;
    }

    const QByteArray pre =
        "<HTML>\r\n<HEAD><TITLE>Soak</TITLE></HEAD>\r\n<BODY>\r\n" + filler("Before", 5000);
    const QByteArray post = "\r\n" + filler("After", 5000) + "</BODY>\r\n</HTML>\r\n";
    const QByteArray initial = pre + "<!-BEGIN TIKUPAGE->old clocks<!-END TIKUPAGE->" + post;
    const QString pagePath = pageDir.path() + QStringLiteral("/clocks.htm");
    {
        QFile f(pagePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(initial) != initial.size()) return 2;
    }

    // One minute before the year starts: the strip's first pass fills its labels.
    const QDateTime start(QDate(2027, 12, 20), QTime(0, 0), QTimeZone::utc());
    fakeNow = start.addSecs(-60);
    tiku::InstallClock([] { return fakeNow; });
    tiku::Settings settings;                  // the program's, as main makes it
    tiku::ProgramServices services(settings); // the clocks ticked by this program
    tiku::ClockService& clocks = services.clocks;
    auto* strip = tiku::Window<tiku::StripWindow>(); // loads the settings and opens the panel
    strip->runSchedulerTimer(false);
    settings.updateStrip([](tiku::StripSetup& s) { s.secondHandsShown = false; });

    const std::array<Zone, 5> zones = {{
        {-7 * 60, -8.0f, 1, QStringLiteral("Seattle")},
        {5 * 60 + 30, 5.5f, 0, QStringLiteral("Delhi")},
        {0, 0.0f, 0, QStringLiteral("Z\u00fcrich & Co")},
        {9 * 60, 9.0f, 0, QStringLiteral("Tokyo")},
        {13 * 60, 13.0f, 0, QStringLiteral("Nuku'alofa")},
    }};
    settings.updateLocalZone([](tiku::LocalZone& z) {
        z.localToGmt = kLocalToGmt;
        z.localDst = kLocalDst;
    });
    for (size_t i = 0; i < 5; ++i)
        settings.setWorldClock(int(i), {zones[i].caption, zones[i].offset, zones[i].dst});
    settings.updatePage([&](tiku::PageSetup& p) {
        p.folder = pageDir.path() + QLatin1Char('/');
        p.fileName = QStringLiteral("clocks.htm");
        p.imagePath = QStringLiteral("/clocks/");
        p.imageBase = QStringLiteral("TKG3");
        p.imageExt = QStringLiteral(".gif");
    });
    tiku::WebClocks().setFtpOn(false);
    strip->show();
    clocks.tick();

    // Run, as the user presses it once the file setup has named the page.
    tiku::ControlPanel* panel = tiku::Window<tiku::ControlPanel>();
    // The flashing and its beeps have no part here.
    tiku::test::Control<tiku::SecondTimer>(panel, "Timer2")->stop();
    panel->showPagePath(settings.page().pagePath());
    tiku::test::Control<QPushButton>(panel, "ActivateCheck")->setChecked(true);
    QLabel* const statusLabel = tiku::test::Control<QLabel>(panel, "OffLBL");
    QApplication::processEvents();
    if (statusLabel->text() != QLatin1String("RUNNING")) {
        std::fprintf(stderr, "the panel did not start: %s\n", qPrintable(statusLabel->text()));
        return 2;
    }

    const long rssStart = rssKb();
    const int fdStart = openFds();
    long rssWarm = -1, rssMax = rssStart;
    long mismatches = 0;
    const long warmUp = 10000;
    QElapsedTimer wall;
    wall.start();

    for (long i = 0; i < minutes; ++i) {
        fakeNow = start.addSecs(60 * i);
        clocks.tick();
        QApplication::processEvents();

        QByteArray page;
        {
            QFile f(pagePath);
            if (f.open(QIODevice::ReadOnly)) page = f.readAll();
        }
        const QByteArray region =
            expectedRegion(fakeNow, zones, settings.page().imagePath, settings.page().imageBase,
                           settings.page().imageExt);
        const bool ok = page.size() == pre.size() + region.size() + post.size() &&
                        page.startsWith(pre) && page.endsWith(post) &&
                        QByteArrayView(page).sliced(pre.size(), region.size()) == region;
        if (!ok && ++mismatches <= 5) {
            // Shows the two texts from the first byte where they part.
            const QByteArray got = page.mid(pre.size());
            qsizetype at = 0;
            while (at < got.size() && at < region.size() && got[at] == region[at])
                ++at;
            const qsizetype from = std::max<qsizetype>(0, at - 30);
            std::printf("MISMATCH at %s (minute %ld), region byte %lld, page %lld bytes\n"
                        "  expected: ...%s\n  page:     ...%s\n",
                        qPrintable(fakeNow.toString(QStringLiteral("yyyy-MM-dd hh:mm"))), i,
                        static_cast<long long>(at), static_cast<long long>(page.size()),
                        region.mid(from, 90).constData(), got.mid(from, 90).constData());
        }
        if ((i + 1) % 10000 == 0 || i + 1 == minutes) {
            const long rss = rssKb();
            rssMax = std::max(rssMax, rss);
            if (i + 1 == warmUp) rssWarm = rss;
            std::printf("minute %7ld  %s  RSS %ld kB  fds %d  mismatches %ld\n", i + 1,
                        qPrintable(fakeNow.toString(QStringLiteral("yyyy-MM-dd hh:mm"))), rss,
                        openFds(), mismatches);
            std::fflush(stdout);
        }
    }

    const double seconds = double(wall.elapsed()) / 1000.0;
    const long rssEnd = rssKb();
    const int fdEnd = openFds();
    if (rssWarm < 0) rssWarm = rssStart;
    const long leftovers = QDir(pageDir.path())
                               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                               .size();

    std::printf(
        "\nminutes run      %ld (%s .. %s)\n", minutes,
        qPrintable(start.toString(QStringLiteral("yyyy-MM-dd hh:mm"))),
        qPrintable(start.addSecs(60 * (minutes - 1)).toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
    std::printf("mismatches       %ld\n", mismatches);
    std::printf("wall time        %.1f s (%.1f us per minute)\n", seconds,
                minutes ? seconds * 1e6 / double(minutes) : 0.0);
    std::printf("RSS kB           start %ld, after warm-up %ld, end %ld, max %ld\n", rssStart,
                rssWarm, rssEnd, rssMax);
    std::printf("open fds         start %d, end %d\n", fdStart, fdEnd);
    std::printf("files in folder  %ld (the page alone expected)\n", leftovers);
    std::printf("panel status     %s\n", qPrintable(statusLabel->text()));

    int status = 0;
    if (mismatches > 0) status = 1;
    if (rssEnd - rssWarm > 10 * 1024) {
        std::printf("FAIL: resident memory grew by %ld kB after warm-up\n", rssEnd - rssWarm);
        status = 1;
    }
    if (fdEnd > fdStart) {
        std::printf("FAIL: %d descriptors more than at the start\n", fdEnd - fdStart);
        status = 1;
    }
    if (leftovers != 1) {
        std::printf("FAIL: temporary files left beside the page\n");
        status = 1;
    }
    if (statusLabel->text() != QLatin1String("RUNNING")) status = 1;
    std::printf("%s\n", status == 0 ? "PASS" : "FAIL");

    // The panel would clear the page on the way out; the soak ends with the writer idle.
    statusLabel->setText(QStringLiteral("IDLE"));
    delete tiku::LoadedWindow<tiku::ControlPanel>();
    delete tiku::LoadedWindow<tiku::StripWindow>();
    return status;
}
