// The update site as a maintainer publishes it: scripts/publish-updates builds and signs it with
// a throw-away release key, nginx serves it on loopback over HTTP and over HTTPS (a test CA),
// and the program uses it: AutoSet's newsflash, the DST file, the newsletter with its picture,
// the program's package offered and fetched. A tampered file, a file the list does not name, a
// list signed with another key and an older list are each refused with the reason, and nothing
// of them is kept.
#include "app/windows.h"
#include "core/clocks/dst_search.h"
#include "platform/inet.h"
#include "support/daemons.h"
#include "updates_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <sys/stat.h>

namespace tiku::test {
namespace {

const QString kPublish = QStringLiteral(TIKU_SOURCE_DIR "/scripts/publish-updates");

class UpdateSite : public UpdatesTest {
protected:
    void SetUp() override {
        UpdatesTest::SetUp();
        ASSERT_TRUE(keys_.isValid() && source_.isValid() && site_.isValid());
        // nginx's workers run as www-data and must reach the site.
        QFile::setPermissions(site_.path(), QFileDevice::Permissions(0x7755));
        ASSERT_TRUE(makeKey(key()));
        QString pub;
        ASSERT_TRUE(RunTool(kPublish, {QStringLiteral("--public-key"), key()}, &pub))
            << qPrintable(pub);
        OverrideReleasePublicKey(QByteArray::fromBase64(pub.trimmed().toLatin1()));
        ASSERT_FALSE(package.isEmpty()) << "dpkg-deb could not build the test package";
        source(QStringLiteral("newsflash.txt"), "TIKU 0.3 is here: Press the FETCH button");
        source(QStringLiteral("dst.txt"), dst);
        source(QStringLiteral("headline.txt"), "Summer time ends");
        source(QStringLiteral("newsletter.txt"), "There is plenty of free disk space today.");
        source(QStringLiteral("picture.gif"), gif);
        source(debName, package);
        OverrideTimeSources(QStringList(
            kTimeSourceCount,
            peer_->hostPort() +
                QStringLiteral("/cgi-bin/date?text=Wed%20Dec%2016%2012:34:56%20UTC%201998")));
        setTimeServerNo(7);
    }

    QString key(const char* name = "release.pem") const {
        return keys_.filePath(QLatin1String(name));
    }
    static bool makeKey(const QString& path) {
        QString out;
        const bool made = RunTool(kPublish, {QStringLiteral("--make-key"), path}, &out);
        EXPECT_TRUE(made) << out.toStdString();
        return made;
    }
    void source(const QString& name, const QByteArray& bytes) {
        writeFile(source_.filePath(name), bytes);
    }
    // Runs the script as a maintainer would; false (and a failure) when it fails.
    bool publish(const QString& keyFile) {
        QString out;
        const bool ok = RunTool(kPublish,
                                {QStringLiteral("--key"), keyFile, QStringLiteral("--from"),
                                 source_.path(), site_.path()},
                                &out);
        EXPECT_TRUE(ok) << out.toStdString();
        return ok;
    }
    QString siteFile(const QString& name) const {
        return site_.filePath(QStringLiteral("x__c51/") + name);
    }
    QString publishedDate() const {
        static const QRegularExpression re(QStringLiteral("^published (\\S+)$"),
                                           QRegularExpression::MultilineOption);
        return re.match(QString::fromUtf8(readFile(siteFile(QStringLiteral("manifest.txt")))))
            .captured(1);
    }
    // The update servers all at nginx's address.
    void useSite(const NginxServer& nginx) {
        const QString base = nginx.url(QString());
        OverrideUpdateServerBases({base, base, base});
    }
    SystemTimeWindow* open() {
        SystemTimeWindow* w = Window<SystemTimeWindow>();
        w->show();
        w->setAttribute(Qt::WA_DeleteOnClose, false); // kept to be looked at once closed
        clearRecords();
        return w;
    }
    // The retrieval's two double-clicks on the logo.
    void retrieve(SystemTimeWindow* w) {
        settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton); });
        settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton); });
    }
    bool nothingKept() const {
        return !QFile::exists(UserDataDirPath() + QStringLiteral("dst.txt")) &&
               !QFile::exists(UserDataDirPath() + QStringLiteral("ct.pic")) &&
               downloadsList().isEmpty() && !LoadedWindow<NewsletterWindow>();
    }

    QTemporaryDir keys_, source_, site_;
    const QString debName = QStringLiteral("tikupage_0.3_all.deb");
    const QByteArray package = MakeDebianPackage(QStringLiteral("0.3"));
    const QByteArray dst = "DST RULES of many places " + QByteArray(700, 'r');
    const QByteArray gif = QByteArray::fromBase64(
        "R0lGODlhAgACAIAAAP8AAAAA/ywAAAAAAgACAAACAoRRADs="); // 2x2 red and blue
};

class UpdateSiteOver : public UpdateSite, public ::testing::WithParamInterface<bool> {};

TEST_P(UpdateSiteOver, NewsflashDstNewsletterAndPackage) {
    const bool https = GetParam();
    TestAuthority authority;
    if (https) {
        ASSERT_TRUE(authority.ok()) << authority.error().toStdString();
        services().timeSyncParts().transfers.setTrust(InetTrust{{}, {}, authority.caFile()});
    }
    ASSERT_TRUE(publish(key()));
    NginxServer nginx(site_.path(), https ? &authority : nullptr);
    if (!nginx.ok()) GTEST_SKIP() << nginx.error().toStdString();
    useSite(nginx);

    // AutoSet, and its newsflash offering the new version.
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("TIME SET COMPLETE."))
        << StatusLines(w).join(u'|').toStdString();
    EXPECT_EQ(Control<QLabel>(w, "Label2")->text(),
              QStringLiteral("TIKU 0.3 is here: Press the FETCH button"));
    EXPECT_EQ(Control<QPushButton>(w, "Command2")->text(), QStringLiteral("FETCH"));

    // FETCH: the package into the downloads folder; left there when the user says No.
    answerNext(vbOK);
    answerNext(vbNo);
    settle([&] { Control<QPushButton>(w, "Command2")->click(); });
    EXPECT_EQ(readFile(downloaded(debName)), package);
    EXPECT_EQ(boxTexts().value(0),
              QStringLiteral("Your new file 'tikupage_0.3_all.deb' has arrived."));
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_FALSE(w->isVisible());

    // The retrieval: the DST file and the newsletter with its picture.
    QFile::remove(downloaded(debName));
    delete w;
    w = open();
    retrieve(w);
    EXPECT_EQ(StatusLines(w).last(), QStringLiteral("RETRIEVAL COMPLETE"))
        << StatusLines(w).join(u'|').toStdString();
    EXPECT_EQ(ReadDstFile(UserDataDirPath() + QStringLiteral("dst.txt")), QString::fromLatin1(dst));
    NewsletterWindow* times = LoadedWindow<NewsletterWindow>();
    ASSERT_TRUE(times);
    EXPECT_EQ(Control<QLabel>(times, "HeadLbl")->text(), QStringLiteral("Summer time ends"));
    EXPECT_EQ(Control<QLabel>(times, "Image1")->pixmap().toImage().pixelColor(0, 0),
              QColor(255, 0, 0));
    ASSERT_FALSE(Control<QPushButton>(times, "DLDBtn")->isHidden());

    // The newsletter's Download button: the same package, handed to the installer on Yes.
    answerNext(vbOK);
    answerNext(vbYes);
    settle([&] { Control<QPushButton>(times, "DLDBtn")->click(); });
    EXPECT_EQ(readFile(downloaded(debName)), package);
    EXPECT_EQ(opened_, QStringList({downloaded(debName)}));
    delete w;
}

INSTANTIATE_TEST_SUITE_P(Protocols, UpdateSiteOver, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Https" : "Http");
});

TEST_F(UpdateSite, RefusedFilesAndListsLeaveNothing) {
    ASSERT_TRUE(makeKey(key("other.pem")));
    ASSERT_TRUE(publish(key()));
    NginxServer nginx(site_.path());
    if (!nginx.ok()) GTEST_SKIP() << nginx.error().toStdString();
    useSite(nginx);

    const auto check = [&](const char* what, const QString& expected) {
        SCOPED_TRACE(what);
        SystemTimeWindow* w = open();
        retrieve(w);
        EXPECT_EQ(StatusLines(w).last(), expected) << StatusLines(w).join(u'|').toStdString();
        EXPECT_EQ(shownCell(w), 5);
        EXPECT_TRUE(nothingKept());
        delete w;
    };

    // A file changed on the server after signing.
    writeFile(siteFile(QStringLiteral("dst.txt")), "DST RULES rewritten" + QByteArray(700, 'x'));
    check("tampered file",
          QStringLiteral("dst.txt refused: it does not match the signed list of files."));

    // A file on the server that the list does not name.
    QFile::remove(source_.filePath(QStringLiteral("newsletter.txt")));
    ASSERT_TRUE(publish(key()));
    writeFile(siteFile(QStringLiteral("news2.txt")), "An unsigned newsletter");
    check("file missing from the list",
          QStringLiteral("news2.txt refused: it is not in the signed list of files."));
    source(QStringLiteral("newsletter.txt"), "There is plenty of free disk space today.");

    // A list signed with another key.
    ASSERT_TRUE(publish(key("other.pem")));
    check("list signed by another key",
          QStringLiteral("Update list refused: it is not signed with the release key."));

    // An older list served again after a newer one was seen (AutoSet's newsflash reads it).
    ASSERT_TRUE(publish(key()));
    const QString older = publishedDate();
    const QByteArray olderList = readFile(siteFile(QStringLiteral("manifest.txt")));
    ASSERT_TRUE(publish(key()));
    const QString newer = publishedDate();
    ASSERT_LT(older, newer); // the script keeps each list newer than the last
    SystemTimeWindow* w = open();
    settle([&] { Control<QPushButton>(w, "AutoSetBtn")->click(); });
    ASSERT_EQ(Control<QPushButton>(w, "Command2")->text(),
              QStringLiteral("FETCH")); // the newer list was accepted
    delete w;
    writeFile(siteFile(QStringLiteral("manifest.txt")), olderList);
    check("older list", QStringLiteral("Update list refused: it was published %1, before the "
                                       "list of %2 already used; an old copy may be served in "
                                       "its place.")
                            .arg(older, newer));
}

// The key stays out of the repository, and a file published again keeps its first date.
TEST_F(UpdateSite, ScriptKeepsTheKeyOutAndUnchangedFilesTheirDate) {
    QString out;
    EXPECT_FALSE(RunTool(kPublish,
                         {QStringLiteral("--key"), QStringLiteral(TIKU_SOURCE_DIR "/README.md"),
                          QStringLiteral("--from"), source_.path(), site_.path()},
                         &out));
    EXPECT_TRUE(out.contains(QLatin1String("inside the repository"))) << out.toStdString();
    EXPECT_FALSE(QFile::exists(siteFile(QStringLiteral("manifest.txt"))));
    EXPECT_FALSE(RunTool(kPublish, {QStringLiteral("--make-key"), key()}, &out)); // exists

    ASSERT_TRUE(publish(key()));
    const auto line = [this](const char* name) {
        const QRegularExpression re(QStringLiteral("^file x__c51/%1 .*$").arg(QLatin1String(name)),
                                    QRegularExpression::MultilineOption);
        return re.match(QString::fromUtf8(readFile(siteFile(QStringLiteral("manifest.txt")))))
            .captured(0);
    };
    const QString dstBefore = line("dst.txt"), flashBefore = line("flash2.txt");
    source(QStringLiteral("newsflash.txt"), "Nothing new");
    ASSERT_TRUE(publish(key()));
    EXPECT_EQ(line("dst.txt"), dstBefore);
    EXPECT_NE(line("flash2.txt"), flashBefore);
    EXPECT_TRUE(line("flash2.txt").endsWith(publishedDate())) << line("flash2.txt").toStdString();
    // Every file readable by the web server, none executable.
    for (const QString& name :
         QDir(site_.filePath(QStringLiteral("x__c51"))).entryList(QDir::Files)) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(siteFile(name)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u) << name.toStdString();
    }
}

} // namespace
} // namespace tiku::test
