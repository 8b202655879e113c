// Where the program looks for its own files and writes the user's, and which window system it
// asks for: the rules that make an installed, unpacked or build-tree program behave alike.
#include "core/settings/data_files.h"
#include "platform/dirs.h"
#include "platform/display_platform.h"
#include "platform/modules.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tiku::test {
namespace {

TEST(DisplayPlatform, XWaylandIsChosenOnlyWhenBothDisplaysAreThereAndTheUserChoseNothing) {
    const struct {
        const char* user;
        const char* wayland;
        const char* x;
        const char* chosen;
    } cases[] = {
        {"", "wayland-0", ":0", "xcb"},       // GNOME's default session with XWayland
        {"", "wayland-0", "", ""},            // Wayland alone: Qt's own choice
        {"", "", ":0", ""},                   // an X session
        {"", "", "", ""},                     // no display at all
        {"wayland", "wayland-0", ":0", ""},   // the user's choice wins
        {"offscreen", "wayland-0", ":0", ""}, // ... whatever it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseDisplayPlatform(c.user, c.wayland, c.x), QByteArray(c.chosen))
            << c.user << " | " << c.wayland << " | " << c.x;
}

class InstallPaths : public TikuTest {};

TEST_F(InstallPaths, ProgramFilesComeFromShareBesideAnInstalledProgramElseFromItsFolder) {
    OverrideProgramDir(QString());
    const QDir exe(QCoreApplication::applicationDirPath());
    const QString share = QDir::cleanPath(exe.filePath(QStringLiteral("../share/tikupage")));
    ASSERT_FALSE(QFileInfo::exists(share)) << "the test tree must not look installed";
    EXPECT_EQ(ProgramDirPath(), exe.path() + QLatin1Char('/'));
    ASSERT_TRUE(QDir().mkpath(share));
    EXPECT_EQ(ProgramDirPath(), share + QLatin1Char('/'));
    QDir(share).removeRecursively();
    QDir(QFileInfo(share).path()).rmdir(QStringLiteral("."));
}

TEST_F(InstallPaths, WrittenFilesGoToANewDataFolderAndAreReadFromThereFirst) {
    const QString data = dataDir() + QStringLiteral("share/tikupage/");
    OverrideUserDataDir(data);
    writeFile(programDir() + QStringLiteral("dst.txt"), "shipped");

    EXPECT_EQ(DataFileForReading(QStringLiteral("dst.txt")), programDir() + "dst.txt");
    const QString written = DataFileForWriting(QStringLiteral("dst.txt"));
    EXPECT_EQ(written, data + QStringLiteral("dst.txt"));
    EXPECT_TRUE(QFileInfo(data).isDir()) << "created for the first write";
    writeFile(written, "downloaded");
    EXPECT_EQ(DataFileForReading(QStringLiteral("dst.txt")), written);
    EXPECT_EQ(DataFileForReading(QStringLiteral("ct.pic")), programDir() + "ct.pic");
}

TEST_F(InstallPaths, DataFolderFollowsXdgDataHome) {
    OverrideUserDataDir(QString());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataDir().toLocal8Bit());
    EXPECT_EQ(UserDataDirPath(), QDir::cleanPath(dataDir()) + QStringLiteral("/tikupage/"));
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST(Modules, EntriesLinkedInAreFoundAndAMissingModuleOrEntryGivesNothing) {
    // The tests link the modules, as the program loads them: the same entry points either way.
    EXPECT_NE(ModuleEntry(kSoundModule, "tiku_play_sound"), nullptr);
    EXPECT_NE(ModuleEntry(kPrintModule, "tiku_make_print_job"), nullptr);
    EXPECT_NE(ModuleEntry(kTransferModule, "tiku_make_transfer"), nullptr);
    // Neither beside this program nor in a lib/tikupage folder: a warning, no crash, and the
    // same answer when asked again.
    EXPECT_EQ(ModuleEntry("no-such", "tiku_no_such_entry"), nullptr);
    EXPECT_EQ(ModuleEntry("no-such", "tiku_no_such_entry"), nullptr);
}

} // namespace
} // namespace tiku::test
