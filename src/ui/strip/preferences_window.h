// The preferences window: which parts of the clock strip show, second hands, caption colour and
// red background, the daily auto scheduler and the internet connection. Most choices act at
// once; the scheduler time is checked on closing, and everything is saved when it goes.
#pragma once
#include "core/settings/internet_connection.h"

#include <QWidget>
#include <QtGlobal>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tiku {

class EventLabel;

class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
    PreferencesWindow();
    void load();

    // Display buttons press the strip's layout arrows.
    void ClockDispCmd_Click(int index);
    void NormOpt_Click();
    void MinOpt_Click();
    void HelpImg_Click();
    void Black_Click(); // the "White" option
    void Black_MouseMove();
    void Option2_Click(); // the "Black" option
    void TranspCheck_Click();
    void AutoChk_Click();
    void HlpImg2_Click();
    void Frame7_MouseMove();
    void DirectOpt_Click();
    void Proxy_Click();
    void SystemOpt_Click();
    void Text1_Change();
    void HlpImg3_Click();
    void ZoneFollowChk_Click();
    // Writes or removes the login autostart entry; a failure is reported and the box unticked.
    void LoginChk_Click();
    void Form_MouseMove();
    // Returns false when the scheduler time is refused (the window stays open).
    bool Form_QueryUnload();
    void Form_Unload();

    // -1 once the pointer has been over "White": only then does selecting it recolour.
    qint16 WhiteArmed = 0;

    QGroupBox* Frame3 = nullptr;
    QPushButton* ClockDispCmd[5] = {};
    QGroupBox* Frame1 = nullptr;
    QRadioButton* NormOpt = nullptr;
    QRadioButton* MinOpt = nullptr;
    EventLabel* HelpImg = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton* Black = nullptr;   // shows "White"
    QRadioButton* Option2 = nullptr; // shows "Black"
    QCheckBox* TranspCheck = nullptr;
    QGroupBox* Frame7 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* AutCorrTime = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* AutoChk = nullptr;
    QCheckBox* GetCTchk = nullptr;
    EventLabel* HlpImg2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QRadioButton* DirectOpt = nullptr;
    QRadioButton* Proxy = nullptr;
    QRadioButton* SystemOpt = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    EventLabel* HlpImg3 = nullptr;
    QCheckBox* LoginChk = nullptr;
    QPushButton* dummy = nullptr;
    // Off: every zone and DST hour is set by hand.
    QCheckBox* ZoneFollowChk = nullptr;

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

    bool loading_ = false;
};

} // namespace tiku
