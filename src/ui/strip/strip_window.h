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
#include <memory>
#include <optional>

class QPushButton;

namespace tiku {

class AlarmService;
class AutoScheduler;
class ClockFace;
class ClockService;
class DatePanel;
class EventLabel;
class HandPixels;
class SecondSource;
class SecondTimer;
class Settings;
class WebClocksService;
struct ClockReadings;
struct StripPointer;

// The classic form "tikufrm".
class StripWindow : public QWidget {
    Q_OBJECT
public:
    StripWindow(Settings& settings, SecondSource& seconds, ClockService& clocks,
                AlarmService& alarm, WebClocksService& webClocks, AutoScheduler& scheduler,
                WindowRequests& requests);
    ~StripWindow() override;
    void load();

    // What the program asks of the strip (through its Windows object).
    void showToday();    // the calendar page shows today's date
    void showCaptions(); // the stored captions, with the defaults where none is stored
    void toggleWidth();  // more or fewer clocks, as the pop-up menu's width item does
    // The local clock's caption as the strip shows it; the exit keeps what is shown.
    const QString& localCaption() const { return localCaption_; }
    void showLocalCaption(const QString& caption);
    // The title after `change`, with the web clocks' status when the control panel is loaded.
    void showTitle(StripTitleChange change, std::optional<WebClockStatus> status);
    void setLayout(StripLayout layout); // as the arrows do it
    void recolour();                    // the stored colours, every hand redrawn
    void runSchedulerTimer(bool on);
    void showCalendar(bool shown);
    void takeFocus(); // the focus keeper takes the keyboard
    // The next pass draws faces afresh: `clock` ('B'..'G') names the applied clock's face.
    void redrawFaces(FaceRedraw redraw, QChar clock = {});
    FaceRedraw pendingFaceRedraw() const { return faceRedraw_; }
    // What the pop-up menu's width item offers now.
    WidthToggle widthToggleOffered() const { return widthToggle_; }
    // Opens the pop-up menu at `anchorTw` twips from the strip's left edge; the anchor also
    // tells the menu which clock it was opened for.
    // `openingButton`: the button whose press opened it, when one did (its release is no choice).
    void openMenuAt(float anchorTw, Qt::MouseButton openingButton = Qt::NoButton);
    float menuAnchorTw() const { return menuAnchorTw_; }
    // Session end and termination signals: the exit path without questions.
    void exitWithoutQuestions();

    // Finds the pixels of every hand the faces will show, ahead of the minutes that need them
    // (the program's start does it once the strip's first frame is shown).
    void prepareHands();

    // One tick of the program's clocks, as the second source gives it each second: the zones
    // followed, the clocks read, and this strip's pass drawn from the readings. Public so that
    // tests and benchmarks can step the clocks without waiting for a second.
    void tickClocks();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    // The controls of world clock C..G, in the order of kWorldClocks (core/clocks/world_clocks.h).
    struct WorldClockControls {
        ClockFace* face;
        EventLabel* caption;
        EventLabel* time;
        EventLabel* day;
    };

    void buildControls();
    // Faces in drawing order: local, GMT/UTC, C..G.
    std::array<ClockFace*, 7> faces() const;
    // The captions of the world clocks C..G as they are stored.
    void showWorldCaptions();
    // The stored caption colour and background on the strip and its faces.
    void applyColours();
    // The strip follows the program's clocks from its construction until its unload.
    void connectClocks();
    void disconnectClocks();
    // The clocks tick every second while the faces show second hands.
    void followSecondHands();
    // A new minute of the clocks: the web page's clocks are rewritten while running.
    void minuteStarted(const ClockReadings& readings);
    // The one-second pass: the readings on the faces, the digital labels and the calendar.
    void drawPass(const ClockReadings& readings);
    void showCalendarDate(const QDate& today);
    void applyFaceLayout();
    void clearFaces();
    void setPanelTop(int twips);
    int panelTop() const;
    // Sets the outer height in twips and records it, as every height change does.
    void setHeightTw(int twips);
    void recordHeight(); // the height kept in the settings and the title brought up to date
    void playSound(const char* file);
    QColor surfaceColour() const;

    // The layout arrows, pressed with the pointer.
    void hideFaces();
    void showTimes();
    void hideTimes();
    void showDays();
    void hideDays();

    // Returns false when the user keeps the program running.
    bool confirmExit(bool askQuestions = true);
    void unload();

    // ==== Pointer handling (strip_window_pointer.cpp) ====
    // A right-button press (button 2 exactly) opens the pop-up menu at its clock;
    // double-clicks open the windows; moves show date tool tips and close the menu.
    void connectPointer(); // once, at the end of construction
    // What a control does, as its row in kStripPointer (strip_pointer.h) says.
    void pointerPressed(const StripPointer& row, int button);
    void pointerOpened(const StripPointer& row);
    void pointerMoved(const StripPointer& row, int buttons);

    Settings& settings_;
    SecondSource& seconds_;
    ClockService& clocks_;
    AlarmService& alarm_;
    WebClocksService& webClocks_;
    AutoScheduler& scheduler_;
    WindowRequests& requests_;

    QWidget* panel_ = nullptr; // everything moves with it when the faces hide
    ClockFace* localFace_ = nullptr;
    ClockFace* gmtFace_ = nullptr;
    EventLabel* localCaptionLabel_ = nullptr;
    EventLabel* gmtCaptionLabel_ = nullptr;
    EventLabel* localTimeLabel_ = nullptr;
    EventLabel* gmtTimeLabel_ = nullptr;
    EventLabel* localDayLabel_ = nullptr;
    EventLabel* gmtDayLabel_ = nullptr;
    std::array<WorldClockControls, 5> worldClocks_{};
    // The calendar page over the GMT/UTC column.
    DatePanel* calendarPage_ = nullptr;
    EventLabel* calendarPicture_ = nullptr;
    EventLabel* calendarDayLabel_ = nullptr; // the day of the month
    EventLabel* calendarWeekdayLabel_ = nullptr;
    EventLabel* calendarMonthLabel_ = nullptr;
    EventLabel* calendarYearLabel_ = nullptr;
    EventLabel* calendarBrandLabel_ = nullptr;
    EventLabel* hideFacesArrow_ = nullptr;
    EventLabel* hideTimesArrow_ = nullptr;
    EventLabel* showTimesArrow_ = nullptr;
    EventLabel* hideDaysArrow_ = nullptr;
    EventLabel* showDaysArrow_ = nullptr;
    // Hot areas under the labels.
    EventLabel* weekdayRowArea_ = nullptr;
    EventLabel* localClockArea_ = nullptr;
    EventLabel* gmtColumnArea_ = nullptr;
    QPushButton* focusKeeper_ = nullptr;
    SecondTimer* schedulerTimer_ = nullptr;
    std::shared_ptr<HandPixels> handPixels_; // shared by the faces

    // Drawing state kept between passes.
    qint16 lastMinute_ = -1;
    qint16 lastHour_ = 0;
    qint16 secondHandX_ = -999;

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
    FaceRedraw faceRedraw_ = FaceRedraw::None;
    QChar redrawClock_; // the face of FaceRedraw::AppliedClock
    WidthToggle widthToggle_ = WidthToggle::MoreClocks;
    float menuAnchorTw_ = 0;
};

} // namespace tiku
