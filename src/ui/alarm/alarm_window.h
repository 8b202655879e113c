// The alarm settings window: it arms and cancels the program's AlarmService. The window stays
// loaded (hidden) while the alarm is armed; unloading it cancels the alarm.
#pragma once
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tiku {

class EventLabel;

class AlarmWindow : public QWidget {
    Q_OBJECT
public:
    AlarmWindow();
    ~AlarmWindow() override;
    void load();

    // Set: arms the alarm from the entries and hides the window.
    void Command1_Click();
    // Cancel Alarm.
    void Command2_Click();
    void Timed_Click();
    void Timeset_Click();
    void HrTxt_Change();
    void MinTxt_Change();
    void TimHrTxt_Change();
    void TimMinTxt_Change();
    void TimHrTxt_LostFocus();
    void TimMinTxt_LostFocus();
    void HelpImg_Click();
    // Returns false when the close is refused (the window is then only hidden).
    bool Form_QueryUnload();
    void Form_Resize();
    // Five minutes more: a timed alarm of five minutes, set as the Set button sets it.
    void snooze();

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Timed = nullptr;
    QLabel* Label1[2] = {nullptr, nullptr};
    QLineEdit* HrTxt = nullptr;
    QLineEdit* MinTxt = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QRadioButton* Timeset = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TimHrTxt = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* TimMinTxt = nullptr;
    QLabel* Label4 = nullptr;
    EventLabel* HelpImg = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text1 = nullptr;
    QRadioButton* soundOn = nullptr;
    QRadioButton* soundOff = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Discarding the window: the strip's title loses its alarm mark, the reminder closes.
    void Form_Unload();

    bool unloaded_ = false;
};

// Closes the settings window, if loaded, and discards it at once. Not for its own handlers.

} // namespace tiku
