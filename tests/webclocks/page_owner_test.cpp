// The web page stays what it is for the web server that serves it: owner, group, mode, ACLs,
// extended attributes and hard links survive every write, whichever way it is written; and a
// real web server (nginx, as www-data) hands out the whole page while the clocks run.
#include "app/windows.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/file_setup.h"
#include "core/webclocks/page_writer.h"
#include "platform/page_lock.h"
#include "support/controls.h"
#include "support/daemons.h"
#include "support/fault_fs.h"
#include "support/fixtures.h"
#include "ui/strip/strip_window.h"
#include "ui/webclocks/control_panel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <curl/curl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace tiku {
namespace {

const QByteArray kPage = "<HTML><BODY>\r\nAbove\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->"
                         "\r\nBelow\r\n</BODY></HTML>\r\n";
constexpr uid_t kPlainUser = 4242; // neither root nor the page's owner, nor named in its ACL

struct Identity {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    ino_t inode = 0;
    QByteArray acl, tag; // the access ACL and a user attribute, as stored
    bool operator==(const Identity& o) const {
        return uid == o.uid && gid == o.gid && mode == o.mode && links == o.links && acl == o.acl &&
               tag == o.tag;
    }
};

QByteArray attribute(const QString& path, const char* name) {
    const QByteArray p = QFile::encodeName(path);
    char value[512];
    const ssize_t n = ::getxattr(p.constData(), name, value, sizeof value);
    return n < 0 ? QByteArray() : QByteArray(value, n);
}

Identity identityOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return {st.st_uid,
            st.st_gid,
            st.st_mode & 07777,
            st.st_nlink,
            st.st_ino,
            attribute(path, "system.posix_acl_access"),
            attribute(path, "user.tiku")};
}

std::ostream& operator<<(std::ostream& os, const Identity& i) {
    return os << "uid " << i.uid << " gid " << i.gid << " mode " << std::oct << i.mode << std::dec
              << " links " << i.links << " acl " << i.acl.toHex().toStdString() << " tag "
              << i.tag.toStdString();
}

gid_t wwwDataGroup() {
    const group* g = ::getgrnam("www-data");
    return g ? g->gr_gid : 33;
}
uid_t wwwDataUser() {
    const passwd* p = ::getpwnam("www-data");
    return p ? p->pw_uid : 33;
}

bool own(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
    const QByteArray p = QFile::encodeName(path);
    return ::chown(p.constData(), uid, gid) == 0 && ::chmod(p.constData(), mode) == 0;
}

// The program acting as a plain user for the file system (this thread only): no right to give
// files away, no way past permissions. The tests run as root, so this is how they meet a page
// the program's user may write but not replace.
class ActingAs {
public:
    ActingAs(uid_t uid, gid_t gid) {
        ::setfsgid(gid);
        ::setfsuid(uid);
    }
    ~ActingAs() {
        ::setfsuid(0);
        ::setfsgid(0);
    }
};

// A runtime folder of the user's own ($XDG_RUNTIME_DIR), as a session gives one, for the page
// locks of a writer acting as that user.
class RuntimeFolderOf {
public:
    explicit RuntimeFolderOf(uid_t uid) : saved_(qgetenv("XDG_RUNTIME_DIR")) {
        ::chown(QFile::encodeName(dir_.path()).constData(), uid, 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
    }
    ~RuntimeFolderOf() {
        if (saved_.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved_);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

class PageOwner : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "giving the page to www-data needs root";
        ASSERT_TRUE(site.isValid());
        folder = site.path() + QStringLiteral("/www");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(site.path()).constData(), 0755), 0);
        path = folder + QStringLiteral("/index.html");
        writeFile(path, kPage);
    }
    void TearDown() override {
        if (!folder.isEmpty()) ::chmod(QFile::encodeName(folder).constData(), 0755);
        TikuTest::TearDown();
    }

    RegionInputs inputs(const QString& time) const {
        RegionInputs in;
        for (auto& c : in.clocks)
            c = {time, QStringLiteral("Mon"), QStringLiteral("Here")};
        in.gmtDay = QStringLiteral("Mon");
        in.imagePath = QStringLiteral("/c/");
        in.imageBase = QStringLiteral("TKG3");
        in.imageExt = QStringLiteral(".gif");
        in.today = QDate(2026, 3, 9);
        return in;
    }

    QTemporaryDir site;
    QString folder, path;
};

// Each way of writing, with the case that leads to it: the page keeps owner, group, mode, ACL
// and attributes; the replace gives it a new inode, the in-place way keeps its own.
TEST_F(PageOwner, EveryWayKeepsOwnerGroupModeAclAndAttributes) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t pageMode;
        bool plainUser; // write as a plain user in www-data's group
        bool secondLink;
        WriteWay way;
    };
    const Case cases[] = {
        {"root replaces a www-data page", 0755, 0640, false, false, WriteWay::Replace},
        {"a second hard link", 0755, 0640, false, true, WriteWay::InPlace},
        {"a user who may not give files away", 0775, 0660, true, false, WriteWay::InPlace},
        {"a read-only folder, a group-writable page", 0555, 0660, true, false, WriteWay::InPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path); // a fresh page, without the ACL of the case before
        writeFile(path, kPage);
        const QString link = folder + QStringLiteral("/other-name.html");
        QFile::remove(link);
        if (c.secondLink) {
            ASSERT_EQ(::link(path.toUtf8(), link.toUtf8()), 0);
        }
        ASSERT_TRUE(own(folder, 0, wwwDataGroup(), c.folderMode));
        ASSERT_TRUE(own(path, wwwDataUser(), wwwDataGroup(), c.pageMode));
        ASSERT_TRUE(test::RunTool("setfacl", {"-m", "u:nobody:r", path}));
        ASSERT_EQ(::setxattr(path.toUtf8(), "user.tiku", "kept", 4, 0), 0);
        const Identity before = identityOf(path);
        ASSERT_FALSE(before.acl.isEmpty());

        PageUpdate u;
        {
            std::optional<ActingAs> user;
            if (c.plainUser) user.emplace(kPlainUser, wwwDataGroup());
            const RegionInputs in = inputs(QStringLiteral("16:41"));
            u = UpdatePage(path, &in);
        }
        ASSERT_TRUE(u.result) << u.result.error.toStdString();
        EXPECT_EQ(u.how.way, c.way) << u.how.reason.toStdString();
        EXPECT_FALSE(u.how.reason.isEmpty());
        const Identity after = identityOf(path);
        EXPECT_EQ(after, before);
        EXPECT_EQ(after.inode != before.inode, c.way == WriteWay::Replace);
        EXPECT_EQ(readFile(path), u.page);
        EXPECT_TRUE(u.page.contains("/c/TKG30442.gif"));
        if (c.secondLink) {
            EXPECT_EQ(readFile(link), u.page) << "every name shows the new page";
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), c.secondLink ? 2 : 1)
            << "no temporary file is left";
    }
}

// Nothing lets the program write (folder and page closed to it): a failure, the page untouched.
// The lock lives in the user's runtime folder, keyed by the page's path, so a folder closed to
// the writer changes nothing: a second writer is still refused, and nothing is added beside
// the page, where the web server would serve it.
TEST_F(PageOwner, ClosedFolderGetsNoLockFile) {
    ASSERT_TRUE(own(folder, 0, wwwDataGroup(), 0555));
    ASSERT_TRUE(own(path, wwwDataUser(), wwwDataGroup(), 0660));
    {
        RuntimeFolderOf runtime(kPlainUser);
        ActingAs user(kPlainUser, wwwDataGroup());
        PageLock first, second;
        QString why;
        ASSERT_TRUE(first.Take(path, &why)) << why.toStdString();
        EXPECT_FALSE(second.Take(path, &why));
        EXPECT_TRUE(why.contains(QStringLiteral("is already being updated by another TIKU "
                                                "Pagelume (process %1). Only one")
                                     .arg(::getpid())))
            << why.toStdString();
        first.Release();
        EXPECT_TRUE(second.Take(path, &why)) << why.toStdString();
        EXPECT_TRUE(PageLockPath(path).startsWith(runtime.path() + "/tikupage/index.html-"))
            << PageLockPath(path).toStdString();
        EXPECT_TRUE(QFile::exists(PageLockPath(path)));
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"index.html"});
    EXPECT_EQ(readFile(path), kPage);
}

TEST_F(PageOwner, APageClosedToTheUserIsAFailureNotAChange) {
    ASSERT_TRUE(own(folder, 0, wwwDataGroup(), 0555));
    ASSERT_TRUE(own(path, wwwDataUser(), wwwDataGroup(), 0640));
    const RegionInputs in = inputs(QStringLiteral("16:41"));
    ActingAs user(kPlainUser, wwwDataGroup());
    const PageUpdate u = UpdatePage(path, &in);
    EXPECT_FALSE(u.result);
    EXPECT_FALSE(u.written);
    EXPECT_EQ(readFile(path), kPage);
}

// In place on a full disk: the longer page does not fit, the previous bytes are put back and
// the write is reported as failed.
TEST_F(PageOwner, AFailedInPlaceWritePutsThePreviousPageBack) {
    test::SmallFilesystem fs(64);
    if (!fs.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString page = fs.path() + QStringLiteral("index.html");
    // Just below a memory page, so that the longer page needs room the full disk lacks.
    const QByteArray old = kPage + "<!-- " + QByteArray(4000 - kPage.size(), 'p') + " -->";
    writeFile(page, old);
    ASSERT_EQ(::link(page.toUtf8(), (fs.path() + QStringLiteral("second.html")).toUtf8()), 0);
    ASSERT_TRUE(fs.fill());
    const RegionInputs in = inputs(QStringLiteral("16:41"));
    const PageUpdate u = UpdatePage(page, &in);
    EXPECT_EQ(u.how.way, WriteWay::InPlace);
    ASSERT_FALSE(u.result);
    EXPECT_TRUE(u.result.error.contains(QLatin1String("put back"))) << u.result.error.toStdString();
    EXPECT_EQ(readFile(page), old);
}

// The backup copy: a first one is as private as the page, an older one keeps its owner.
TEST_F(PageOwner, TheBackupCopyKeepsWhatItIs) {
    ASSERT_TRUE(own(path, wwwDataUser(), wwwDataGroup(), 0640));
    const QString backup = folder + QStringLiteral("/index.bkp");
    ASSERT_TRUE(CopyPageBackup(path, backup));
    EXPECT_EQ(identityOf(backup).mode, mode_t(0640));
    EXPECT_EQ(readFile(backup), kPage);

    ASSERT_TRUE(own(backup, wwwDataUser(), 0, 0604));
    writeFile(path, kPage + "<!-- later -->");
    ASSERT_TRUE(own(path, wwwDataUser(), wwwDataGroup(), 0640));
    const Identity before = identityOf(backup);
    ASSERT_TRUE(CopyPageBackup(path, backup));
    EXPECT_EQ(identityOf(backup), before);
    EXPECT_EQ(readFile(backup), kPage + "<!-- later -->");
}

// The log names the way once, and again only when it changes.
TEST_F(PageOwner, TheWayIsLoggedOnceAndOnChange) {
    const QString p = folder + QStringLiteral("/logged.html");
    const WriteReport replace{WriteWay::Replace, QStringLiteral("r")};
    const WriteReport inPlace{WriteWay::InPlace, QStringLiteral("links")};
    EXPECT_TRUE(WriteWayLogLine(p, replace).contains(QLatin1String("replacing it: r")));
    EXPECT_TRUE(WriteWayLogLine(p, replace).isEmpty());
    EXPECT_TRUE(WriteWayLogLine(p, inPlace).contains(QLatin1String("in place: links")));
    EXPECT_TRUE(WriteWayLogLine(p, inPlace).isEmpty());
}

// ---- Served by nginx while the clocks run --------------------------------------------------

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    return size * count;
}

// Asks for the page again and again until stopped; counts the answers that are not the whole
// page: a status other than 200, a broken transfer, or a region cut short.
class Visitor {
public:
    explicit Visitor(QString url) : url_(std::move(url)) {
        thread_ = std::thread([this] { visit(); });
    }
    ~Visitor() { stop(); }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    int visits() const { return visits_; }
    // Whether a broken answer counts (see the in-place case below).
    void count(bool on) { counting_ = on; }
    int clocksSeen() const { return clocks_; }
    const QStringList& faults() const { return faults_; }

private:
    void visit() {
        CURL* curl = curl_easy_init();
        const QByteArray url = url_.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
        while (running_) {
            // A visit counts only when counting was on all along: one that began during an
            // in-place write and ended after it may have read the half-written page.
            const bool countingAtStart = counting_;
            QByteArray body;
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
            const CURLcode rc = curl_easy_perform(curl);
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            ++visits_;
            const qsizetype begin = body.indexOf("<!-BEGIN TIKUPAGE->\r\n");
            const qsizetype end = body.indexOf("\r\n<!-END TIKUPAGE->");
            const QByteArray region =
                begin < 0 || end < begin ? QByteArray() : body.mid(begin, end - begin);
            const bool whole = rc == CURLE_OK && status == 200 &&
                               body.startsWith("<HTML><BODY>\r\nAbove") &&
                               body.endsWith("<!-END TIKUPAGE->\r\nBelow\r\n</BODY></HTML>\r\n") &&
                               ((region.contains("<TABLE") && region.contains("</TABLE><!- TIKU") &&
                                 region.endsWith("1A ->")) ||
                                region.contains("<!-Caution") || region == "<!-BEGIN TIKUPAGE->");
            if (region.contains("<TABLE")) ++clocks_;
            if (!whole && countingAtStart && counting_ && faults_.size() < 5)
                faults_ << QStringLiteral("curl %1, status %2: %3")
                               .arg(int(rc))
                               .arg(status)
                               .arg(QString::fromUtf8(body.left(300)));
        }
        curl_easy_cleanup(curl);
    }

    QString url_;
    std::thread thread_;
    std::atomic<bool> running_{true}, counting_{true};
    std::atomic<int> visits_{0}, clocks_{0};
    QStringList faults_; // read after stop()
};

class ServedPage : public PageOwner, public ::testing::WithParamInterface<bool> {};

// Several minutes, Clear, Run again and the exit's clear, driven as a user runs them, while a
// visitor keeps asking: every answer is the whole page. Rewritten in place, a page whose length
// changes (the first write of Run, Clear, the exit) can be caught between its write and its
// cut by a reader, which no in-place write can prevent; the minutes (same length) are checked
// there, and the end result of the rest.
TEST_P(ServedPage, EveryVisitorGetsTheWholePageThroughMinutesClearAndExit) {
    const bool inPlace = GetParam();
    ASSERT_TRUE(own(folder, 0, wwwDataGroup(), inPlace ? 0555 : 0755));
    ASSERT_TRUE(own(path, wwwDataUser(), wwwDataGroup(), inPlace ? 0660 : 0640));
    const Identity before = identityOf(path);
    test::NginxServer nginx(site.path());
    if (!nginx.ok()) GTEST_SKIP() << nginx.error().toStdString();

    QLocale::setDefault(QLocale::c());
    setNow(2026, 3, 9, 16, 41, 5);
    StripWindow* strip = Window<StripWindow>();
    ControlPanel* panel = Window<ControlPanel>();
    panel->beep = [] {};
    settings().updatePage([&](PageSetup& p) {
        p.folder = folder + QStringLiteral("/");
        p.fileName = QStringLiteral("index.html");
        p.imagePath = "/clocks/";
        p.imageBase = "TKG3";
        p.imageExt = ".gif";
    });
    panel->showPagePath(settings().page().folder + settings().page().fileName);
    strip->tickClocks();
    std::optional<RuntimeFolderOf> runtime;
    std::optional<ActingAs> user;
    if (inPlace) {
        runtime.emplace(kPlainUser);
        user.emplace(kPlainUser, wwwDataGroup());
    }

    Visitor visitor(nginx.url(QStringLiteral("www/index.html")));
    visitor.count(!inPlace);
    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    ASSERT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kRunning);
    QTest::qWait(30);
    visitor.count(true);
    for (int minute = 42; minute < 60; ++minute) {
        setNow(2026, 3, 9, 16, minute, 0);
        strip->tickClocks();
        QTest::qWait(15);
    }
    visitor.count(!inPlace);
    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton); // stop
    QTest::mouseClick(test::Control<QPushButton>(panel, "ClearBtn"), Qt::LeftButton);
    EXPECT_EQ(test::Control<QLabel>(panel, "OffLBL")->text(), kCleared);
    QTest::qWait(30);
    QTest::mouseClick(test::Control<QPushButton>(panel, "ActivateCheck"), Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_FALSE(test::Control<QLabel>(panel, "ErLbl")->isVisibleTo(panel));
    strip->exitWithoutQuestions();
    QTest::qWait(30);
    visitor.stop();
    user.reset();

    EXPECT_TRUE(readFile(path).contains("<!-Caution")) << "the exit emptied the region";
    EXPECT_EQ(identityOf(path), before);
    EXPECT_GT(visitor.visits(), 20);
    EXPECT_GT(visitor.clocksSeen(), 0);
    EXPECT_TRUE(visitor.faults().isEmpty()) << visitor.faults().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, ServedPage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InPlace" : "Replace"; });

} // namespace
} // namespace tiku
