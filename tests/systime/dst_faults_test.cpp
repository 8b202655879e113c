// "dst.txt" on a full or read-only disk, fetched from the update server on loopback by the
// logo's retrieval: the save, made once all four files have arrived and matched the signed list,
// fails, the old file stays byte for byte, the retrieval ends in "bad link", and nothing is left
// behind.
#include "app/windows.h"
#include "core/timesync/updates.h"
#include "platform/atomic_file.h"
#include "support/fault_fs.h"
#include "updates_fixture.h"

#include <QTimer>
#include <memory>

namespace tiku::test {
namespace {

class DstFaults : public UpdatesTest {
protected:
    void SetUp() override {
        UpdatesTest::SetUp();
        fs = std::make_unique<SmallFilesystem>(128);
        if (!fs->mounted()) GTEST_SKIP() << "mounting a small file system needs root";
        OverrideUserDataDir(fs->path());
        ASSERT_TRUE(WriteFileAtomically(dst(), *DstRecord(QStringLiteral("old rules"))));
        before = readFile(dst());
        ASSERT_EQ(before.size(), 32767);
        serveUpdates(QByteArray("NEW RULES ") + QByteArray(600, 'x'), "head",
                     "a newsletter with news", "GIF89a picture");
    }
    QString dst() const { return UserDataDirPath() + QStringLiteral("dst.txt"); }

    void retrievalFailsOn(bool (SmallFilesystem::*fault)()) {
        ASSERT_TRUE((fs.get()->*fault)());
        SystemTimeWindow* w = Window<SystemTimeWindow>();
        w->show();
        service().setUpdatesArmed(true);
        settle([&] { QTest::mouseDClick(Control<EventLabel>(w, "Image1"), Qt::LeftButton); });

        EXPECT_EQ(readFile(dst()), before);
        ASSERT_FALSE(StatusLines(w).isEmpty());
        EXPECT_EQ(StatusLines(w).last(), QStringLiteral("bad link"));
        EXPECT_FALSE(StatusLines(w).contains(QStringLiteral("RETRIEVAL COMPLETE")));
        EXPECT_TRUE(failed());
        EXPECT_EQ(shownCell(w), 5);
        EXPECT_FALSE(Control<QTimer>(w, "LinkAniTimer")->isActive());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(LoadedWindow<NewsletterWindow>());
        // Nothing is saved before every file has been checked; the failed save ends it there.
        EXPECT_EQ(requests().filter(QStringLiteral("x__c51")),
                  QStringList({QStringLiteral("GET /u1/x__c51/manifest.txt"),
                               QStringLiteral("GET /u1/x__c51/dst.txt"),
                               QStringLiteral("GET /u1/x__c51/head2.txt"),
                               QStringLiteral("GET /u1/x__c51/news2.txt"),
                               QStringLiteral("GET /u1/x__c51/picc2.gif")}));
        QStringList left = QDir(UserDataDirPath()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("ballast"));
        left.removeAll(QStringLiteral("update-manifest-accepted.txt")); // where it still fitted
        EXPECT_EQ(left, QStringList{QStringLiteral("dst.txt")}) << "no temporary file is left";
    }

    std::unique_ptr<SmallFilesystem> fs;
    QByteArray before;
};

TEST_F(DstFaults, FullDiskKeepsTheOldFileAndSaysBadLink) {
    retrievalFailsOn(&SmallFilesystem::fill);
}

TEST_F(DstFaults, ReadOnlyDiskKeepsTheOldFileAndSaysBadLink) {
    retrievalFailsOn(&SmallFilesystem::makeReadOnly);
}

} // namespace
} // namespace tiku::test
