// Test entry point: a QApplication on the offscreen platform, then GoogleTest. The real clock
// setter is guarded: a test that reaches it fails and the machine's clock stays as it is.
#include "platform/fonts.h"
#include "platform/system_clock.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
