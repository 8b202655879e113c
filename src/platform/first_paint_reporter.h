// Opt-in timing hook for scripts/bench: prints "<name> first paint <ns>" with the monotonic clock
// once the watched window's first paint has been handed to the window system, then does nothing
// more. Header-only, so the bench's bare Qt window reports the very same moment without linking
// any of the program.
#pragma once
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace tiku {

class FirstPaintReporter : public QObject {
public:
    // `name` names the reporter in its line; it must outlive the reporter (a literal).
    FirstPaintReporter(const char* name, QObject* parent) : QObject(parent), name_(name) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so it runs after the painting and the flush that follows it.
            QTimer::singleShot(0, this, [name = name_] {
                const auto ns = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(stderr, "%s first paint %lld\n", name,
                             static_cast<long long>(std::chrono::nanoseconds(ns).count()));
            });
        }
        return false;
    }

private:
    const char* name_;
};

} // namespace tiku
