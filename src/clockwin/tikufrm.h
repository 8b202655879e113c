// The clock strip: seven analogue clocks with captions, digital times and weekdays, the
// layout arrows, the calendar panel and the one-second drawing pass.
#pragma once
#include <QWidget>
#include <array>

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
    QTimer* Timer1 = nullptr;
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
    bool unloaded_ = false;
};

} // namespace tiku
