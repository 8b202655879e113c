// The web page clocks' status: the control panel's switch that the other windows read. The
// panel's status label only shows it.
#pragma once
#include <QObject>
#include <QString>

namespace tiku {

// The status texts; other windows and the title show them, so they are never translated.
inline const QString kIdle = QStringLiteral("IDLE");
inline const QString kRunning = QStringLiteral("RUNNING");
inline const QString kStopped = QStringLiteral("STOPPED");
inline const QString kHalted = QStringLiteral("HALTED");
inline const QString kCleared = QStringLiteral("CLEARED");

enum class WebClockStatus { Idle, Running, Stopped, Halted, Cleared };

// The status as the status label (and the strip's title) shows it.
QString WebClockStatusText(WebClockStatus status);

class WebClockStatusModel : public QObject {
    Q_OBJECT
public:
    // A new panel starts stopped and is left idle once loaded.
    explicit WebClockStatusModel(QObject* parent = nullptr) : QObject(parent) {}

    WebClockStatus state() const { return state_; }
    // Tells only an actual change, as the label's text change did.
    void setState(WebClockStatus state);
    QString text() const { return WebClockStatusText(state_); }

Q_SIGNALS:
    void changed();

private:
    WebClockStatus state_ = WebClockStatus::Stopped;
};

} // namespace tiku
