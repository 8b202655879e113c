// A window's first paint as a moment to act on: FirstPaintWatch runs a job once the watched
// window's first paint has been handed to the window system (the program's start-up leaves what
// the first frame does not need until then), and FirstPaintReporter, an opt-in timing hook for
// scripts/bench, prints "<name> first paint <ns>" with the monotonic clock at that moment.
// Header-only, so the bench's bare Qt window reports the very same moment without linking any of
// the program.
#pragma once
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

namespace tiku {

// Install it as an event filter on the window. Of several watches on one window, the one
// installed last runs first.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(std::function<void()> job, QObject* parent)
        : QObject(parent), job_(std::move(job)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so it runs after the painting and the flush that follows it.
            QTimer::singleShot(0, this, &FirstPaintWatch::run);
        }
        return false;
    }

    // The job now, unless it has run already (for a window that may never be painted); the watch
    // goes once it has run.
    void run() {
        if (!job_) return;
        const std::function<void()> job = std::exchange(job_, nullptr);
        job();
        deleteLater();
    }

private:
    std::function<void()> job_;
};

class FirstPaintReporter : public FirstPaintWatch {
public:
    // `name` names the reporter in its line; it must outlive the reporter (a literal).
    FirstPaintReporter(const char* name, QObject* parent)
        : FirstPaintWatch(
              [name] {
                  const auto ns = std::chrono::steady_clock::now().time_since_epoch();
                  std::fprintf(stderr, "%s first paint %lld\n", name,
                               static_cast<long long>(std::chrono::nanoseconds(ns).count()));
              },
              parent) {}
};

} // namespace tiku
