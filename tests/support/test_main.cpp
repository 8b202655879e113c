// Test entry point: a QApplication on the offscreen platform, then GoogleTest. The real clock
// setter is guarded: a test that reaches it fails and the machine's clock stays as it is.
#include "platform/fonts.h"
#include "platform/system_clock.h"
#include "support/seams.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Tests without the common fixture install seams too: each test starts and ends with the
// program's own.
class SeamsPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { seams_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { seams_.reset(); }
    std::optional<tiku::test::TestSeams> seams_;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tiku::GuardRealSystemClock([](const QString& what) {
        ADD_FAILURE() << "a test reached the real system clock: " << what.toStdString();
    });
    QApplication app(argc, argv);
    if (!tiku::RegisterBundledFonts()) {
        std::fprintf(stderr, "the program's own fonts cannot be registered\n");
        return 1;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamsPerTest);
    return RUN_ALL_TESTS();
}
