// The clock strip: seven analogue clocks with captions, digital times and weekdays, the
// layout arrows, the calendar panel and the one-second drawing pass.
#pragma once
#include "core/strip/menu_rules.h"
#include "core/strip/strip_title.h"
#include "core/webclocks/web_clock_status.h"
#include "ui/common/window_requests.h"
#include <QDate>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QPushButton;

namespace tiku {

class ClockFace;
class EventLabel;
class DatePanel;
class SecondTimer;
struct ClockReadings;
struct StripPointer;

class StripWindow : public QWidget {
    Q_OBJECT
public:
    StripWindow();
    ~StripWindow() override;
    void load();

    // Public routines other windows call.
    void ColChg();
    void ChangeWinwidth();
    void UpdateCaptions();
    void DoCalDate();
    // The local clock's caption as the strip shows it; the exit keeps what is shown.
    const QString& localCaption() const { return localCaption_; }
    void showLocalCaption(const QString& caption);
    // The title after `change`, with the web clocks' status when the control panel is loaded.
    void showTitle(StripTitleChange change, std::optional<WebClockStatus> status);

    // What other windows ask of the strip (through the program's Windows object).
    void setLayout(StripLayout layout); // as the arrows do it
    void recolour();                    // the stored colours, every hand redrawn
    void runSchedulerTimer(bool on);
    void showCalendar(bool shown);
    void takeFocus(); // the focus keeper takes the keyboard

    // Layout arrows, pressed with the pointer.
    void upgrey_MouseDown(int button);
    void upgreen_MouseDown(int button);
    void dngreen_MouseDown(int button);
    void upred_MouseDown(int button);
    void dnred_MouseDown(int button);

    // One tick of the program's clocks, as the second source gives it each second: the zones
    // followed, the clocks read, and this strip's pass drawn from the readings.
    void Timer1_Timer();
    // The one-second pass: the readings on the faces, the digital labels and the calendar.
    void DrawHands(const ClockReadings& readings);

    void Form_Resize();
    // Returns false when the user keeps the program running.
    bool Form_QueryUnload(bool askQuestions = true);
    void Form_Unload();
    // Session end and termination signals: the exit path without questions.
    void ExitWithoutQuestions();

    // Sets the outer height in twips and records it, as every height change does.
    void SetWindowHeight(int twips);

    // The next pass draws faces afresh: `clock` ('B'..'G') names the applied clock's face.
    void RequestFaceRedraw(FaceRedraw redraw, QChar clock = {});
    FaceRedraw PendingFaceRedraw() const { return faceRedraw_; }
    // What the pop-up menu's width item offers now.
    WidthToggle WidthToggleOffered() const { return widthToggle_; }
    // Opens the pop-up menu at `anchorTw` twips from the strip's left edge; the anchor also
    // tells the menu which clock it was opened for.
    // `openingButton`: the button whose press opened it, when one did (its release is no choice).
    void OpenMenuAt(float anchorTw, Qt::MouseButton openingButton = Qt::NoButton);
    float MenuAnchorTw() const { return menuAnchorTw_; }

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
    SecondTimer* ACTTimer = nullptr;

    // Drawing state kept between passes.
    qint16 LastMinute = -1;
    qint16 LastHour = 0;
    qint16 SecondHandX = -999;
    qint16 SecondHandY = 0;

    // Faces in drawing order L, B, C, D, E, F, G.
    std::array<ClockFace*, 7> faces() const { return {LC, GMTc, CC, DC, EC, FC, GC}; }

    // The controls of world clock C..G, in the order of kWorldClocks (core/clocks/world_clocks.h).
    struct WorldClockControls {
        ClockFace* face;
        EventLabel* caption;
        EventLabel* time;
        EventLabel* day;
    };
    const std::array<WorldClockControls, 5>& worldClocks() const { return worldClocks_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The captions of the world clocks C..G as they are stored.
    void ShowWorldCaptions();
    void buildControls();
    // The strip follows the program's clocks from its construction until its unload.
    void connectClocks();
    void disconnectClocks();
    // The clocks tick every second while the faces show second hands.
    void followSecondHands();
    // A new minute of the clocks: the web page's clocks are rewritten while running.
    void minuteStarted(const ClockReadings& readings);
    void showCalendarDate(const QDate& today);
    void ApplyFaceLayout();
    void ClearFaces();
    void setPanelTop(int twips);
    int panelTop() const;
    void playSound(const char* file);
    QColor surfaceColour() const;

    int panelTopTw_ = 0; // twips are finer than pixels: keep what was set
    QString shownLocalTime_ = QStringLiteral("12:00"); // the design text until the first pass
    QString localCaption_;
    QDate calendarDate_; // the day the calendar shows
    // The digital times and weekdays last shown: GMT/UTC's, then C..G's, time before day.
    using LabelTexts = std::array<QString, 12>;
    std::optional<LabelTexts> shownLabels_;
    bool unloaded_ = false;
    bool painted_ = false;
    bool secondHandsShown_ = false; // as the settings say, kept by followSecondHands
    std::array<WorldClockControls, 5> worldClocks_{};
    FaceRedraw faceRedraw_ = FaceRedraw::None;
    QChar redrawClock_; // the face of FaceRedraw::AppliedClock
    WidthToggle widthToggle_ = WidthToggle::MoreClocks;
    float menuAnchorTw_ = 0;

    // ==== Pointer handling (tikufrm_pointer.cpp) ====
    // A right-button press (button 2 exactly) opens the pop-up menu at its clock;
    // double-clicks open the windows; moves show date tool tips and close the menu.
public:
    void ConnectPointerHandlers(); // once, at the end of construction

    void GMTc_DblClick(); // also the pop-up menu's local zone item
    void Form_KeyPress();
    void Form_GotFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    // What a control does, as its row in kStripPointer (strip_pointer.h) says.
    void pointerPressed(const StripPointer& row, int button);
    void pointerOpened(const StripPointer& row);
    void pointerMoved(const StripPointer& row, int buttons);
    // ==== end of pointer handling ====
};

} // namespace tiku
