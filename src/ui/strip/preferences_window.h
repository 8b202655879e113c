// The preferences window: which parts of the clock strip show, second hands, caption colour and
// red background, the daily auto scheduler and the internet connection. Most choices act at
// once; the scheduler time is checked on closing, and everything is saved when it goes.
#pragma once
#include "core/settings/internet_connection.h"

#include <QWidget>
#include <QtGlobal>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tiku {

class EventLabel;

class Settings;
class WindowRequests;

// The classic form "PrefsFrm".
class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
    PreferencesWindow(Settings& settings, WindowRequests& requests);
    void load();

protected:
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void setConnectionFrameHeight(InternetConnection::Access access);
    // An option of the connection frame chosen: kept, and the frame sized for it.
    void chooseAccess(InternetConnection::Access access);
    void recolourStrip();

    // A display button: the strip's layout as its arrows would set it.
    void onLayoutButton(int index);
    void hideSecondHands();
    void showSecondHands();
    void showSecondsHelp();
    void chooseWhiteCaptions();
    void armWhite(); // the pointer went over "White"
    void chooseBlackCaptions();
    void onRedBackgroundToggled();
    void onSchedulerToggled();
    void showSchedulerHelp();
    // The pointer over the scheduler frame: the strip's scheduler timer follows the setting.
    void followSchedulerSetting();
    void chooseDirect();
    void chooseProxy();
    void chooseSystemDefault();
    void onProxyNameEdited();
    void showConnectionHelp();
    void onZoneFollowToggled();
    // Writes or removes the login autostart entry; a failure is reported and the box unticked.
    void onLoginToggled();
    // Returns false when the scheduler time is refused (the window stays open).
    bool acceptClose();
    void save();

    Settings& settings_;
    WindowRequests& requests_;

    QGroupBox* layoutFrame_ = nullptr;
    std::array<QPushButton*, 5> layoutButtons_{};
    QGroupBox* secondsFrame_ = nullptr;
    QRadioButton* noSecondsOption_ = nullptr;
    QRadioButton* secondsOption_ = nullptr;
    EventLabel* secondsHelp_ = nullptr;
    QGroupBox* captionFrame_ = nullptr;
    QRadioButton* whiteOption_ = nullptr;
    QRadioButton* blackOption_ = nullptr;
    QCheckBox* redBackgroundBox_ = nullptr;
    QGroupBox* schedulerFrame_ = nullptr;
    QLabel* schedulerTimeLabel_ = nullptr;
    QLineEdit* schedulerTimeBox_ = nullptr;
    QLabel* dailyLabel_ = nullptr;
    QCheckBox* schedulerBox_ = nullptr;
    QCheckBox* newsBox_ = nullptr;
    EventLabel* schedulerHelp_ = nullptr;
    QGroupBox* connectionFrame_ = nullptr;
    QRadioButton* directOption_ = nullptr;
    QRadioButton* proxyOption_ = nullptr;
    QRadioButton* systemOption_ = nullptr;
    QLabel* proxyLabel_ = nullptr;
    QLineEdit* proxyNameBox_ = nullptr;
    EventLabel* connectionHelp_ = nullptr;
    QCheckBox* loginBox_ = nullptr;
    QPushButton* focusSink_ = nullptr; // off-screen: takes the focus after a button press
    // Off: every zone and DST hour is set by hand.
    QCheckBox* zoneFollowBox_ = nullptr;

    // -1 once the pointer has been over "White": only then does selecting it recolour.
    qint16 whiteArmed_ = 0;
    bool loading_ = false;
};

} // namespace tiku
