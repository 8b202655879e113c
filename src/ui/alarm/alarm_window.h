// The alarm settings window (classic form AlarmFrm): it arms and cancels the program's
// AlarmService. The window stays loaded (hidden) while the alarm is armed; unloading it cancels
// the alarm.
#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tiku {

class AlarmService;
class EventLabel;
class WindowRequests;

class AlarmWindow : public QWidget {
    Q_OBJECT
public:
    AlarmWindow(AlarmService& alarm, WindowRequests& requests);
    ~AlarmWindow() override;
    void load();

    // Five minutes more: a timed alarm of five minutes, set as the Set button sets it.
    void snooze();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void chooseTimed();
    void chooseAtTime();
    // The time of day as two digits each, as leaving its boxes shows it.
    void padHour();
    void padMinute();
    // Set: arms the alarm from the entries and hides the window.
    void arm();
    void cancelAlarm();
    // Returns false when the close is refused (the window is then only hidden).
    bool confirmClose();
    // Discarding the window: the strip's title loses its alarm mark, the reminder closes.
    void discard();

    AlarmService& alarm_;
    WindowRequests& requests_;

    QRadioButton* timedChoice_ = nullptr;
    QLineEdit* hoursFromNowBox_ = nullptr;
    QLineEdit* minutesFromNowBox_ = nullptr;
    QRadioButton* atTimeChoice_ = nullptr;
    QLineEdit* atHourBox_ = nullptr;
    QLineEdit* atMinuteBox_ = nullptr;
    EventLabel* helpIcon_ = nullptr;
    QLineEdit* messageBox_ = nullptr;
    QRadioButton* audibleChoice_ = nullptr;
    QPushButton* setButton_ = nullptr;
    QPushButton* cancelAlarmButton_ = nullptr;
    bool unloaded_ = false;
};

} // namespace tiku
