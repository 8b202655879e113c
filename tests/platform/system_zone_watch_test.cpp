// The system zone watch on a zone folder and link of its own: a new zone put in place, new
// rules for the zone in use and the file TZ names are noticed, other files are not, and do not
// even wake the program.
#include "platform/system_zone_watch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>

namespace tiku {
namespace {

class SystemZoneWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath("etc"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("zoneinfo/Europe"));
        for (const char* zone : {"Europe/Berlin", "Europe/Paris", "Europe/Rome"})
            write(QString("zoneinfo/") + zone, "TZif old rules");
        pointLinkAt("Europe/Berlin");
    }
    QString path(const QString& name) const { return root_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // As the system's tools do: a new file or link beside the old one, renamed over it.
    void replace(const QString& name, const QByteArray& bytes) {
        write(name + ".new", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(path(name + ".new")).constData(),
                           QFile::encodeName(path(name)).constData()),
                  0);
    }
    void pointLinkAt(const QString& zone) {
        QFile::remove(path("etc/localtime.new"));
        ASSERT_TRUE(QFile::link(path("zoneinfo/" + zone), path("etc/localtime.new")));
        ASSERT_EQ(::rename(QFile::encodeName(path("etc/localtime.new")).constData(),
                           QFile::encodeName(path("etc/localtime")).constData()),
                  0);
    }
    std::unique_ptr<SystemZoneWatch> watch(const QByteArray& tz) {
        return std::make_unique<SystemZoneWatch>(tz, QFile::encodeName(path("etc/localtime")),
                                                 QFile::encodeName(path("zoneinfo")));
    }
    // Whether `spy` hears a change within a short while (the kernel tells at once).
    static bool heard(QSignalSpy& spy) {
        const bool got = !spy.isEmpty() || spy.wait(2000);
        spy.clear();
        return got;
    }
    static bool silent(QSignalSpy& spy) {
        QTest::qWait(150);
        return spy.isEmpty();
    }
    // Whether the kernel has something for the watch to read: the program would wake for it.
    static bool wakes(const SystemZoneWatch& w) {
        const auto* notifier = w.findChild<QSocketNotifier*>();
        if (!notifier) return false;
        pollfd ready{int(notifier->socket()), POLLIN, 0};
        return ::poll(&ready, 1, 0) == 1;
    }

    QTemporaryDir root_;
};

TEST_F(SystemZoneWatchTest, TheLinkAndTheRulesOfTheZoneItNames) {
    const auto w = watch(QByteArray()); // TZ unset
    ASSERT_TRUE(w->ok());
    QSignalSpy changed(w.get(), &SystemZoneWatch::changed);

    write("etc/hostname", "desk");
    replace("zoneinfo/Europe/Paris", "TZif new rules"); // not the zone in use
    EXPECT_TRUE(silent(changed));

    pointLinkAt("Europe/Paris"); // a new zone chosen
    EXPECT_TRUE(heard(changed));
    replace("zoneinfo/Europe/Paris", "TZif newer rules"); // the new zone's rules renewed
    EXPECT_TRUE(heard(changed));
    replace("zoneinfo/Europe/Berlin", "TZif new rules"); // the old zone is no longer watched
    EXPECT_TRUE(silent(changed));
}

TEST_F(SystemZoneWatchTest, OtherFilesBesideTheLinkAndTheZoneDoNotWakeTheProgram) {
    const auto w = watch(QByteArray());
    ASSERT_TRUE(w->ok());
    // As /etc sees all day: files written, replaced, made and removed beside the link.
    write("etc/hostname", "desk");
    replace("etc/passwd", "root:x:0:0::/root:/bin/sh");
    write("etc/shadow.lock", "");
    QFile::remove(path("etc/shadow.lock"));
    replace("zoneinfo/Europe/Paris", "TZif new rules");
    EXPECT_FALSE(wakes(*w));
    pointLinkAt("Europe/Rome");
    EXPECT_TRUE(wakes(*w));
}

TEST_F(SystemZoneWatchTest, ALinkRemovedAndMadeAgainLaterIsHeardBothTimes) {
    const auto w = watch(QByteArray());
    QSignalSpy changed(w.get(), &SystemZoneWatch::changed);
    // As `ln -sf` does it, with the new link a while in coming.
    ASSERT_TRUE(QFile::remove(path("etc/localtime")));
    EXPECT_TRUE(heard(changed));
    ASSERT_TRUE(QFile::link(path("zoneinfo/Europe/Rome"), path("etc/localtime")));
    EXPECT_TRUE(heard(changed));
    replace("zoneinfo/Europe/Rome", "TZif new rules"); // the new zone is watched in turn
    EXPECT_TRUE(heard(changed));
}

TEST_F(SystemZoneWatchTest, TzNamesTheZoneFileInsteadOfTheLink) {
    for (const QByteArray& tz : {QByteArray(":Europe/Rome"), QByteArray("Europe/Rome")}) {
        SCOPED_TRACE(tz.constData());
        const auto w = watch(tz);
        QSignalSpy changed(w.get(), &SystemZoneWatch::changed);
        pointLinkAt("Europe/Paris");
        EXPECT_TRUE(silent(changed)) << "the link is not the zone under TZ";
        replace("zoneinfo/Europe/Rome", "TZif new rules");
        EXPECT_TRUE(heard(changed));
    }
    // A rule written out names no file: nothing to watch, nothing heard.
    const auto w = watch("CET-1CEST,M3.5.0,M10.5.0/3");
    QSignalSpy changed(w.get(), &SystemZoneWatch::changed);
    pointLinkAt("Europe/Berlin");
    EXPECT_TRUE(silent(changed));
}

} // namespace
} // namespace tiku
