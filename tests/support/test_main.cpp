// Test entry point: a QApplication on the offscreen platform, then GoogleTest. The real clock
// setter is guarded: a test that reaches it fails and the machine's clock stays as it is.
#include "platform/system_clock.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tiku::GuardRealSystemClock([](const QString& what) {
        ADD_FAILURE() << "a test reached the real system clock: " << what.toStdString();
    });
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
