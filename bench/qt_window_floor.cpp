// The least a Qt Widgets program does before its first window: the application object, a
// top-level window with seven labels of text in a row, shown. The bench starts it like the
// clock strip and xclock, to show how much of the strip's start-up is the toolkit's own.
// With TIKU_REPORT_FIRST_PAINT set it reports its first paint as the strip does, so the two
// are timed alike.
#include "platform/first_paint_reporter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget strip;
    auto* row = new QHBoxLayout(&strip);
    for (int i = 0; i < 7; ++i)
        row->addWidget(new QLabel(QStringLiteral("12:00"), &strip));
    if (qEnvironmentVariableIsSet("TIKU_REPORT_FIRST_PAINT"))
        strip.installEventFilter(new tiku::FirstPaintReporter("bench_qt_window_floor", &app));
    strip.show();
    return QApplication::exec();
}
