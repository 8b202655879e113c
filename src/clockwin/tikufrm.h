// The clock strip: seven analogue clocks with captions, digital times and weekdays, the
// layout arrows, the calendar panel and the one-second drawing pass.
#pragma once
#include "platform/second_source.h"
#include <QWidget>
#include <array>
#include <optional>

class QPushButton;
class QTimer;

namespace tiku {

class ClockFace;
class EventLabel;
class DatePanel;

class tikufrm : public QWidget {
    Q_OBJECT
public:
    tikufrm();
    ~tikufrm() override;
    void Form_Load();

    // Public routines other windows call.
    void ColChg();
    void ChangeWinwidth();
    void UpdateCaptions();
    void DoCalDate();

    // Layout arrows; the preferences window presses them with the left button.
    void upgrey_MouseDown(int button);
    void upgreen_MouseDown(int button);
    void dngreen_MouseDown(int button);
    void upred_MouseDown(int button);
    void dnred_MouseDown(int button);

    // The one-second pass and its trigger for the web page writer.
    void Timer1_Timer();
    void DrawHands();
    void LocTime_Change();
    // The local time ("hh:mm") LocTime shows: the design text until the first pass.
    const QString& ShownLocalTime() const { return shownLocalTime_; }
    // Brings clocks that follow a time zone up to date (tikufrm_zones.cpp); called by the tick.
    void FollowZoneChanges();

    void Form_Resize();
    // Returns false when the user keeps the program running.
    bool Form_QueryUnload(bool askQuestions = true);
    void Form_Unload();
    // Session end and termination signals: the exit path without questions.
    void ExitWithoutQuestions();

    // Sets the outer height in twips and records it, as every height change does.
    void SetWindowHeight(int twips);

    // Controls, named as the window's design names them.
    QWidget* Cpanel = nullptr;
    ClockFace *LC = nullptr, *GMTc = nullptr, *CC = nullptr, *DC = nullptr, *EC = nullptr,
              *FC = nullptr, *GC = nullptr;
    EventLabel *LocCap = nullptr, *BCap = nullptr, *CCap = nullptr, *DCap = nullptr,
               *ECap = nullptr, *FCap = nullptr, *GCap = nullptr;
    EventLabel *LocTime = nullptr, *GMTtime = nullptr, *CTime = nullptr, *DTime = nullptr,
               *ETime = nullptr, *FTime = nullptr, *GTime = nullptr;
    EventLabel *LocDay = nullptr, *GMTDay = nullptr, *CDay = nullptr, *DDay = nullptr,
               *EDay = nullptr, *FDay = nullptr, *GDay = nullptr;
    DatePanel* DateFrame = nullptr;
    EventLabel *DateLbl = nullptr, *DayLbl = nullptr, *MonthLbl = nullptr, *YrLbl = nullptr,
               *Xlbl = nullptr, *Image4 = nullptr;
    EventLabel *upgrey = nullptr, *upgreen = nullptr, *dngreen = nullptr, *upred = nullptr,
               *dnred = nullptr;
    EventLabel *Image1 = nullptr, *Image3 = nullptr, *Image5 = nullptr;
    QPushButton* Keepfcs = nullptr;
    SecondTimer* Timer1 = nullptr;
    QTimer* ACTTimer = nullptr;

    // Drawing state kept between passes.
    qint16 LastMinute = -1;
    qint16 LastHour = 0;
    qint16 SecondHandX = -999;
    qint16 SecondHandY = 0;

    // Faces in drawing order L, B, C, D, E, F, G.
    std::array<ClockFace*, 7> faces() const { return {LC, GMTc, CC, DC, EC, FC, GC}; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void ApplyFaceLayout();
    void ClearFaces();
    void setPanelTop(int twips);
    int panelTop() const;
    void playSound(const char* file);
    QColor surfaceColour() const;

    int panelTopTw_ = 0; // twips are finer than pixels: keep what was set
    QString shownLocalTime_ = QStringLiteral("12:00");
    // What the digital times and weekdays were last computed from (date, hour, minute, zones).
    using LabelInputs = std::array<double, 15>;
    std::optional<LabelInputs> labelInputs_;
    bool unloaded_ = false;

    // ==== Pointer handling (tikufrm_pointer.cpp) ====
    // A right-button press (button 2 exactly) sets MenuAnchorX and opens the pop-up menu;
    // double-clicks open the windows; moves show date tool tips and close the menu.
public:
    void ConnectPointerHandlers(); // once, at the end of construction

    void LC_MouseDown(int button);
    void LC_DblClick();
    void LC_MouseMove(int buttons);
    void Image3_MouseDown(int button);
    void Image3_DblClick();
    void Image3_MouseMove(int buttons);
    void LocTime_Click();
    void LocTime_MouseMove(int buttons);
    void LocDay_MouseMove(int buttons);
    void LocCap_DblClick();
    void LocCap_MouseMove(int buttons);

    void GMTc_MouseDown(int button);
    void GMTc_DblClick(); // also the pop-up menu's local zone item
    void GMTc_MouseMove(int buttons);
    void GMTtime_MouseDown(int button);
    void GMTtime_MouseMove(int buttons);
    void Image5_MouseDown(int button);
    void Image5_DblClick();
    void Image5_MouseMove(int buttons);
    void BCap_MouseMove(int buttons);

    void CC_MouseDown(int button);
    void CC_DblClick();
    void CC_MouseMove(int buttons);
    void DC_MouseDown(int button);
    void DC_DblClick();
    void DC_MouseMove(int buttons);
    void EC_MouseDown(int button);
    void EC_DblClick();
    void EC_MouseMove(int buttons);
    void FC_MouseDown(int button);
    void FC_DblClick();
    void FC_MouseMove(int buttons);
    void GC_MouseDown(int button);
    void GC_DblClick();
    void GC_MouseMove(int buttons);

    void CTime_MouseDown(int button);
    void CTime_DblClick();
    void CTime_MouseMove(int buttons);
    void DTime_MouseDown(int button);
    void DTime_DblClick();
    void DTime_MouseMove(int buttons);
    void ETime_MouseDown(int button);
    void ETime_DblClick();
    void ETime_MouseMove(int buttons);
    void FTime_MouseDown(int button);
    void FTime_DblClick();
    void FTime_MouseMove(int buttons);
    void GTime_MouseDown(int button);
    void GTime_DblClick();
    void GTime_MouseMove(int buttons);

    void CCap_MouseMove(int buttons);
    void DCap_MouseMove(int buttons);
    void ECap_DblClick();
    void ECap_MouseMove(int buttons);
    void FCap_MouseMove(int buttons);
    void GCap_DblClick();
    void GCap_MouseMove(int buttons);
    void Image1_DblClick();
    void Image1_MouseMove(int buttons);

    void DateFrame_MouseDown(int button);
    void DateFrame_MouseMove(int buttons);
    void DateLbl_MouseDown(int button);
    void DateLbl_DblClick();
    void DateLbl_MouseMove(int buttons);
    void DayLbl_MouseDown(int button);
    void DayLbl_DblClick();
    void DayLbl_MouseMove(int buttons);
    void YrLbl_MouseDown(int button);
    void YrLbl_DblClick();
    void YrLbl_MouseMove(int buttons);
    void MonthLbl_DblClick();
    void MonthLbl_MouseMove(int buttons);
    void Image4_DblClick();

    void Cpanel_MouseMove(int buttons);
    void Form_MouseMove(int buttons);
    void Form_KeyPress();
    void Form_GotFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void openMenuAt(float anchor, int button);
    void openWorldClockSettings(const char* letter, const EventLabel* caption);
    void hideCalendar();
    // ==== end of pointer handling ====
};

} // namespace tiku
