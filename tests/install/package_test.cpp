// The Debian package as a user gets it: what it holds, whether the desktop's validators accept
// its entry and metadata, what it depends on, and the program started from the package unpacked
// into a temporary root, on an account that has no configuration folder yet.
#include "core/settings/settings_file.h"
#include "core/settings/settings_records.h"
#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <dlfcn.h>
#include <vector>

namespace tiku::test {
namespace {

// An exit code of -1 means the tool timed out or crashed. out holds its standard output and error
// merged.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
};

// Waits up to two minutes by default. On a timeout the process is killed and waited for, so none
// is left running, and out says it did not finish.
ToolRun run(const QString& program, const QStringList& args, int ms = 120000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        r.out = "did not finish";
        return r;
    }
    // A crash gives -1, so it is not mistaken for a real exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAll();
    return r;
}

// SetUp finds the single tikupage_*.deb in PACKAGE_DIR and unpacks it with dpkg-deb -x into a
// temporary root. The root is removed together with the fixture.
class Package : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        const QStringList debs = QDir(QStringLiteral(PACKAGE_DIR))
                                     .entryList({QStringLiteral("tikupage_*.deb")}, QDir::Files);
        // Any number of packages other than one fails here, rather than picking one of several.
        ASSERT_EQ(debs.size(), 1) << "one package in " PACKAGE_DIR " (the package_deb test)";
        deb = QDir(QStringLiteral(PACKAGE_DIR)).filePath(debs.first());
        ASSERT_TRUE(root.isValid());
        const ToolRun x = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root.path()});
        ASSERT_EQ(x.exitCode, 0) << x.out.toStdString();
    }
    QString at(const QString& path) const { return root.filePath(path); }
    // Prints one control field with dpkg-deb -f. The exit code is not checked, so a failing call
    // yields whatever it printed.
    QString field(const char* name) const {
        return QString::fromUtf8(
                   run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QLatin1String(name)})
                       .out)
            .trimmed();
    }

    QString deb;
    QTemporaryDir root;
};

TEST_F(Package, HoldsTheProgramsTheirFilesTheDesktopEntryTheIconsAndTheMetadata) {
    QStringList files;
    const QString base = root.path() + QLatin1Char('/');
    // Every regular file is listed relative to the root and sorted, so a missing or extra file
    // fails the comparison.
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(base.size());
    files.sort();
    QStringList expected = {
        QStringLiteral("usr/bin/tikupage"),
        QStringLiteral("usr/bin/tikupage-images"),
        QStringLiteral("usr/lib/tikupage/libtikupage-print.so"),
        QStringLiteral("usr/lib/tikupage/libtikupage-sound.so"),
        QStringLiteral("usr/lib/tikupage/libtikupage-transfer.so"),
        QStringLiteral("usr/lib/systemd/system/tikupage-web-clocks@.service"),
        QStringLiteral("usr/lib/systemd/user/tikupage-web-clocks.service"),
        QStringLiteral("usr/libexec/tikupage/tikupage-web-clocks"),
        QStringLiteral("usr/share/applications/org.tikupage.Pagelume.desktop"),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/tikupage.svg"),
        QStringLiteral("usr/share/metainfo/org.tikupage.Pagelume.metainfo.xml"),
        QStringLiteral("usr/share/tikupage/a.wav"),
        QStringLiteral("usr/share/tikupage/alarm.wav"),
        QStringLiteral("usr/share/tikupage/b.wav"),
    };
    // Each PNG icon size must exist, be that many pixels square and have an alpha channel.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString icon =
            QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/tikupage.png").arg(size);
        expected << icon;
        const QImage image(at(icon));
        EXPECT_EQ(image.size(), QSize(size, size)) << icon.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel()) << icon.toStdString();
    }
    expected.sort();
    EXPECT_EQ(files, expected);
    for (const char* program : {"usr/bin/tikupage", "usr/bin/tikupage-images",
                                "usr/libexec/tikupage/tikupage-web-clocks"})
        EXPECT_TRUE(QFileInfo(at(QLatin1String(program))).isExecutable()) << program;
    // The service units start the program where the package puts it, whatever prefix the
    // build tree was configured with.
    for (const char* unit : {"usr/lib/systemd/user/tikupage-web-clocks.service",
                             "usr/lib/systemd/system/tikupage-web-clocks@.service"}) {
        // MultilineOption lets '^' match at the start of each line in the unit file. The capture
        // is the program path before " --web-clocks".
        const QRegularExpressionMatch start =
            QRegularExpression(QStringLiteral("^ExecStart=(\\S+) --web-clocks"),
                               QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(readFile(at(QLatin1String(unit)))));
        ASSERT_TRUE(start.hasMatch()) << unit;
        EXPECT_EQ(start.captured(1), QStringLiteral("/usr/bin/tikupage")) << unit;
    }

    // The validators' output is printed when they fail.
    const ToolRun desktop =
        run(QStringLiteral("desktop-file-validate"),
            {at(QStringLiteral("usr/share/applications/org.tikupage.Pagelume.desktop"))});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.out.toStdString();
    const ToolRun metainfo =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
             at(QStringLiteral("usr/share/metainfo/org.tikupage.Pagelume.metainfo.xml"))});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out.toStdString();
}

TEST_F(Package, ModulesLoadFromWhereTheProgramLooksAndTheProgramLinksNoneOfTheirLibraries) {
    const struct {
        const char* file;
        std::vector<const char*> entries;
    } modules[] = {
        {"libtikupage-sound.so", {"tiku_play_sound"}},
        {"libtikupage-print.so", {"tiku_has_printer", "tiku_make_print_job"}},
        {"libtikupage-transfer.so", {"tiku_make_transfer"}},
    };
    // MODULES_FROM_BIN is appended to the bin folder, and after cleanPath the result must land on
    // usr/lib/tikupage.
    const QString folder =
        QDir::cleanPath(at(QStringLiteral("usr/bin/")) + QStringLiteral(MODULES_FROM_BIN));
    EXPECT_EQ(folder, at(QStringLiteral("usr/lib/tikupage")));
    // The headless writer, which uploads through the transfer module, looks from its own folder.
    EXPECT_EQ(QDir::cleanPath(at(QStringLiteral("usr/libexec/tikupage/")) +
                              QStringLiteral(MODULES_FROM_HELPER)),
              folder);
    for (const auto& module : modules) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + module.file);
        // A second copy beside the one this test links: RTLD_LOCAL keeps them apart.
        void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW resolves every symbol at load time, so a missing library dependency fails here
        // rather than at first use.
        ASSERT_NE(handle, nullptr) << ::dlerror();
        for (const char* entry : module.entries)
            EXPECT_NE(::dlsym(handle, entry), nullptr) << module.file << ": " << entry;
        ::dlclose(handle);
    }
    // Starting the program loads none of the modules' large libraries.
    const ToolRun needed = run(QStringLiteral("readelf"),
                               {QStringLiteral("-d"), at(QStringLiteral("usr/bin/tikupage"))});
    ASSERT_EQ(needed.exitCode, 0) << needed.out.toStdString();
    EXPECT_TRUE(needed.out.contains("libQt6Widgets")) << needed.out.toStdString();
    for (const char* library : {"libQt6Multimedia", "libQt6PrintSupport", "libcurl"})
        EXPECT_FALSE(needed.out.contains(library)) << library;
}

TEST_F(Package, DependsOnTheLibrariesTheProgramsLink) {
    EXPECT_EQ(field("Package"), QStringLiteral("tikupage"));
    EXPECT_EQ(field("Version"), QStringLiteral(PACKAGE_VERSION));
    // Each name must appear as a whole entry: after the start or ", ", and before a blank, a comma
    // or the end. The name is escaped because "libstdc++6" contains '+'.
    const QString depends = field("Depends");
    // Worked out from the programs' own libraries, not written by hand.
    for (const char* library :
         {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6multimedia6",
          "libqt6printsupport6", "libqt6dbus6", "libcurl4", "libsodium23", "libgif7"})
        EXPECT_TRUE(depends.contains(
            QRegularExpression(QStringLiteral("(^|, )%1( |,|$)")
                                   .arg(QRegularExpression::escape(QLatin1String(library))))))
            << library << " missing from: " << depends.toStdString();
}

TEST_F(Package, UnpackedProgramStartsOnANewAccountAndEndsOnSigterm) {
    // The home is a fresh folder under the fixture's config folder with no .config in it. The XDG
    // variables are removed so the program falls back to $HOME/.config, and the display variables
    // are removed so only the offscreen platform is used.
    const QString home = configDir() + QStringLiteral("home");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(at(QStringLiteral("usr/bin/tikupage")), {});
    ASSERT_TRUE(app.waitForStarted(5000)) << app.errorString().toStdString();

    const QString cfgPath = home + QStringLiteral("/.config/tikupage.cfg");
    QElapsedTimer t;
    t.start();
    // Polls every 50 ms for up to 20 seconds until the settings file reaches its full size. The
    // loop stops early if the program exits.
    while (QFileInfo(cfgPath).size() != kSettingsFileSize && t.elapsed() < 20000 &&
           app.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_EQ(QFileInfo(cfgPath).size(), kSettingsFileSize) << app.readAll().toStdString();
    // 0x0077 covers the group and other permission bits, so the created .config folder must give
    // them no access.
    EXPECT_EQ(QFileInfo(home + QStringLiteral("/.config")).permissions() & 0x0077, 0);

    // terminate() sends SIGTERM. The program must exit normally with code 0 and have saved its
    // settings.
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAll().toStdString();
    // The fixture's settings are reset, then decoded from the written file to read usedBefore.
    resetState();
    settings().decode(readFile(cfgPath));
    EXPECT_TRUE(settings().strip().usedBefore) << "saved on the way out";

    // The image tool runs from the unpacked tree too.
    const QString clocks = configDir() + QStringLiteral("clocks");
    const ToolRun images = run(at(QStringLiteral("usr/bin/tikupage-images")),
                               {clocks, QStringLiteral("--size"), QStringLiteral("16")});
    // The image tool writes 708 files at size 16 into the clocks folder.
    EXPECT_EQ(images.exitCode, 0) << images.out.toStdString();
    EXPECT_EQ(QDir(clocks).entryList(QDir::Files).size(), 708);

    // So does the headless web page clock writer, with no display.
    QTemporaryDir site(QStringLiteral("/tmp/tkp-XXXXXX")); // the settings hold 30 characters
    ASSERT_TRUE(site.isValid());
    const QString page = site.filePath(QStringLiteral("index.html"));
    // The page holds only the marker pair, so any <IMG SRC= found afterwards came from the writer.
    writeFile(page,
              "<HTML><BODY>\r\n<!-BEGIN TIKUPAGE->\r\n<!-END TIKUPAGE->\r\n</BODY></HTML>\r\n");
    resetState();
    // The page folder ends in '/', and the file name is kept apart. The encoded settings go to
    // page.cfg, which is passed with --config.
    settings().updatePage([&](PageSetup& p) {
        p.folder = site.path() + QLatin1Char('/');
        p.fileName = QStringLiteral("index.html");
    });
    QByteArray bytes;
    ASSERT_TRUE(settings().encode(&bytes));
    const QString pageSettings = configDir() + QStringLiteral("page.cfg");
    writeFile(pageSettings, bytes);
    QProcess writer;
    // The writer gets neither a display nor a platform setting. TZ fixes its time zone to UTC.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    writer.setProcessEnvironment(env);
    writer.start(at(QStringLiteral("usr/libexec/tikupage/tikupage-web-clocks")),
                 {QStringLiteral("--web-clocks"), QStringLiteral("--once"),
                  QStringLiteral("--config"), pageSettings});
    // --once makes the writer end on its own. Its standard error is shown on failure.
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_TRUE(readFile(page).contains("<IMG SRC=")) << readFile(page).toStdString();
}

} // namespace
} // namespace tiku::test
