// A tick at the start of every wall-clock minute, for a process that has nothing else to do:
// one wake-up a minute, on time after the clock is set or the machine resumes.
#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tiku {

// No signals of its own (a plain callback), so that a program built from the core alone need
// not carry the meta-objects of every other class in it.
class WallMinuteTimer : public QObject {
public:
    // tick runs at the start of a minute, and also at once when the clock has been set (the
    // minute may have changed then); the receiver compares the minute itself.
    explicit WallMinuteTimer(std::function<void()> tick, QObject* parent = nullptr);
    ~WallMinuteTimer() override;

    // False when the system offers no wall-clock timer (the ticks then never come).
    bool ok() const { return fd_ >= 0; }

private:
    void arm();
    void onReadable();

    std::function<void()> tick_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tiku
