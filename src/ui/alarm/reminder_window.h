// The reminder that rings (classic form AlarmMsgFrm): always on top, flashing, and sounding each
// second when audible.
#pragma once
#include <QWidget>

class QLabel;
class QTimer;

namespace tiku {

class AlarmService;
class EventLabel;
class WindowRequests;

class ReminderWindow : public QWidget {
    Q_OBJECT
public:
    ReminderWindow(AlarmService& alarm, WindowRequests& requests);
    void load();
    // The alarm rang: the reminder flashes (and sounds when audible) and shows.
    void ring();
    bool ringing() const;
    // One flash of the ring: each second one (of two) shows the bright picture and sounds.
    void flash();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void takeMessage();
    void stopAlarm();
    void fiveMinutesMore();
    // The message double-clicked: the alarm stops and its settings window opens afresh.
    void resetAlarm();

    AlarmService& alarm_;
    WindowRequests& requests_;
    qint16 flashes_ = 0;

    EventLabel* messageLabel_ = nullptr;
    QLabel* brightPicture_ = nullptr;
    QTimer* flashTimer_ = nullptr;
};

} // namespace tiku
