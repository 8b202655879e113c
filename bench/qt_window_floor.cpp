// The least a Qt Widgets program does before its first window: the application object, a
// top-level window with seven labels of text in a row, shown. The bench starts it like the
// clock strip and xclock, to show how much of the strip's start-up is the toolkit's own.
// With TIKU_REPORT_FIRST_PAINT set it reports its first paint as the strip does, so the two
// are timed alike.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

// The strip's own reporter (src/app/main.cpp) in the same words: the monotonic clock once the
// first paint has been handed to the window system.
class FirstPaintReporter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                const auto ns = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(stderr, "bench_qt_window_floor first paint %lld\n",
                             static_cast<long long>(std::chrono::nanoseconds(ns).count()));
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget strip;
    auto* row = new QHBoxLayout(&strip);
    for (int i = 0; i < 7; ++i)
        row->addWidget(new QLabel(QStringLiteral("12:00"), &strip));
    if (qEnvironmentVariableIsSet("TIKU_REPORT_FIRST_PAINT"))
        strip.installEventFilter(new FirstPaintReporter(&app));
    strip.show();
    return QApplication::exec();
}
