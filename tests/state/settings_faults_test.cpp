// A full disk and a read-only folder under the settings file: the save fails and says so, and
// the previous file stays whole.
#include "app/windows.h"
#include "core/settings/settings_file.h"
#include "platform/event_controls.h"
#include "support/controls.h"
#include "support/fault_fs.h"
#include "support/fixtures.h"
#include "ui/strip/strip_window.h"

namespace tiku::test {
namespace {

class SettingsFaults : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        fs = std::make_unique<SmallFilesystem>(16);
        if (!fs->mounted()) GTEST_SKIP() << "mounting a small file system needs root";
        qputenv("XDG_CONFIG_HOME", fs->path().toLocal8Bit());
        LoadSettings(settings());
        settings().updateWorldClock(1,
                                    [&](WorldClock& v) { v.caption = QStringLiteral("Before"); });
        ASSERT_TRUE(SaveSettings(settings()).ok);
        before = readFile(settingsPath());
        ASSERT_EQ(before.size(), 969);
    }
    std::unique_ptr<SmallFilesystem> fs;
    QByteArray before;
};

TEST_F(SettingsFaults, FullDiskKeepsThePreviousFile) {
    ASSERT_TRUE(fs->fill());
    settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = QStringLiteral("After"); });
    const FileResult r = SaveSettings(settings());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(readFile(settingsPath()), before);
}

TEST_F(SettingsFaults, ReadOnlyFolderKeepsThePreviousFileAndTheStripStillStarts) {
    ASSERT_TRUE(fs->makeReadOnly());
    settings().updateWorldClock(1, [&](WorldClock& v) { v.caption = QStringLiteral("After"); });
    EXPECT_FALSE(SaveSettings(settings()).ok);
    EXPECT_EQ(readFile(settingsPath()), before);

    // The strip reads what is there, tells the user its start-up save failed, and runs.
    resetState();
    StripWindow* strip = Window<StripWindow>();
    EXPECT_EQ(Control<EventLabel>(strip, "DCap")->text(), QStringLiteral("Before"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].style, vbExclamation);
    EXPECT_TRUE(strip->close()); // the exit save fails quietly and the exit goes on
    EXPECT_EQ(readFile(settingsPath()), before);
}

} // namespace
} // namespace tiku::test
