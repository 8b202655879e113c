// The reminder that rings: always on top, flashing, and sounding each second when audible.
#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace tiku {

class AlarmService;
class EventLabel;

class ReminderWindow : public QWidget {
    Q_OBJECT
public:
    ReminderWindow();
    void load();
    // The alarm rang: the reminder flashes (and sounds when audible) and shows.
    void ring();

    void Timer1_Timer();
    // Stop Alarm.
    void Command1_Click();
    // 5 Minutes More.
    void TenMinBtn_Click();
    void AlmMessg_DblClick();

    qint16 BlinkCount = 0;

    EventLabel* AlmMessg[1] = {nullptr};
    QPushButton* Command1 = nullptr;
    QPushButton* TenMinBtn = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* ExclaimPic = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void takeMessage();
};

} // namespace tiku
