// The clock strip's pointer handling: right-button presses open the pop-up menu at the clicked
// clock, double-clicks open the windows behind the clocks, moves show date tool tips and close
// a pop-up menu that is no longer wanted.
#include "about/AbtFrm.h"
#include "alarm/AlarmFrm.h"
#include "clockwin/ClockFace.h"
#include "clockwin/DatePanel.h"
#include "clockwin/MenuFrm.h"
#include "clockwin/pointer_tips.h"
#include "clockwin/tikufrm.h"
#include "help/help_request.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "platform/window_geometry.h"
#include "state/Module1.h"
#include "state/forms.h"
#include "systime/SystTimeFrm.h"
#include "zones/SetTimeFrm.h"

#include <QEvent>
#include <QMouseEvent>
#include <functional>

namespace tiku {
namespace {

// Compared by exact equality against a button mask, so a press or move with the right button
// chorded with another button (mask 3 or 6) does not count as a right-button one.
constexpr int kRightButton = 2;

// Reports pointer moves of a plain widget (the panel, the window itself), which have no
// signal of their own. The move is taken, so it reaches no parent with another rule.
class MoveWatcher : public QObject {
public:
    // Parenting to the watched widget deletes the watcher along with it, which is why the two
    // watchers created at the end of ConnectPointerHandlers are never deleted by hand.
    MoveWatcher(QWidget* watched, std::function<void(int)> onMove)
        : QObject(watched), onMove_(std::move(onMove)) {
        // Without mouse tracking a widget receives moves only while a button is held, so a plain
        // hover would never close the menu.
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }

protected:
    // Every other event type returns false and goes on to the widget as usual. Only MouseMove is
    // reported and then consumed.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseMove) return false;
        auto* move = static_cast<QMouseEvent*>(e);
        // ButtonMask turns Qt's button flags into the 1 left, 2 right, 4 middle mask that the move
        // handlers and MoveClosesMenu compare against.
        onMove_(ButtonMask(move->buttons()));
        move->accept();
        return true;
    }

private:
    std::function<void(int)> onMove_;
};

// The menu opened by a right-button press survives the pointer moving while that button is
// still down.
void closeMenuUnlessRight(int buttons) {
    // For example, a move with the left button down (1), with both left and right down (3) or with
    // no button down (0) closes the menu. Only 2 keeps it.
    if (buttons != kRightButton) CloseMenu();
}

// A minimized window is restored with showNormal, and any other window is shown. raise and
// activateWindow then put it in front with focus, so a window that is already open is reused
// rather than left behind the strip.
void bringUp(QWidget* w) {
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

// Each call adds another connection per signal and another pair of move watchers, so a second call
// would run every handler twice. Every control pointer used here starts as nullptr and must
// already be built.
void tikufrm::ConnectPointerHandlers() {
    // The weekday row of clocks C-G is one hot area (its double-click opens the about
    // window); the other hot areas lie under their labels, which have handlers of their own.
    Image1->raise();

    // The three helpers fix the handler signature to the signal's shape: (int) for presses and
    // moves, () for double-clicks. A handler of the wrong shape fails to compile.
    auto onPress = [this](EventLabel* c, void (tikufrm::*h)(int)) {
        connect(c, &EventLabel::mouseDown, this, h);
    };
    auto onDouble = [this](EventLabel* c, void (tikufrm::*h)()) {
        connect(c, &EventLabel::doubleClicked, this, h);
    };
    auto onMove = [this](EventLabel* c, void (tikufrm::*h)(int)) {
        connect(c, &EventLabel::mouseMoved, this, h);
    };

    // The clock faces are passed where an EventLabel* is expected, so ClockFace must derive from
    // EventLabel to compile.
    onPress(LC, &tikufrm::LC_MouseDown);
    onDouble(LC, &tikufrm::LC_DblClick);
    onMove(LC, &tikufrm::LC_MouseMove);
    onPress(Image3, &tikufrm::Image3_MouseDown);
    onDouble(Image3, &tikufrm::Image3_DblClick);
    onMove(Image3, &tikufrm::Image3_MouseMove);
    // LocTime alone reacts to a single click rather than a double-click, and it has no press
    // handler, so it opens no menu.
    connect(LocTime, &EventLabel::clicked, this, &tikufrm::LocTime_Click);
    onMove(LocTime, &tikufrm::LocTime_MouseMove);
    onMove(LocDay, &tikufrm::LocDay_MouseMove);
    onDouble(LocCap, &tikufrm::LocCap_DblClick);
    onMove(LocCap, &tikufrm::LocCap_MouseMove);

    onPress(GMTc, &tikufrm::GMTc_MouseDown);
    onDouble(GMTc, &tikufrm::GMTc_DblClick);
    onMove(GMTc, &tikufrm::GMTc_MouseMove);
    onPress(GMTtime, &tikufrm::GMTtime_MouseDown);
    onMove(GMTtime, &tikufrm::GMTtime_MouseMove);
    onPress(Image5, &tikufrm::Image5_MouseDown);
    onDouble(Image5, &tikufrm::Image5_DblClick);
    onMove(Image5, &tikufrm::Image5_MouseMove);
    onMove(BCap, &tikufrm::BCap_MouseMove);

    onPress(CC, &tikufrm::CC_MouseDown);
    onDouble(CC, &tikufrm::CC_DblClick);
    onMove(CC, &tikufrm::CC_MouseMove);
    onPress(DC, &tikufrm::DC_MouseDown);
    onDouble(DC, &tikufrm::DC_DblClick);
    onMove(DC, &tikufrm::DC_MouseMove);
    onPress(EC, &tikufrm::EC_MouseDown);
    onDouble(EC, &tikufrm::EC_DblClick);
    onMove(EC, &tikufrm::EC_MouseMove);
    onPress(FC, &tikufrm::FC_MouseDown);
    onDouble(FC, &tikufrm::FC_DblClick);
    onMove(FC, &tikufrm::FC_MouseMove);
    onPress(GC, &tikufrm::GC_MouseDown);
    onDouble(GC, &tikufrm::GC_DblClick);
    onMove(GC, &tikufrm::GC_MouseMove);

    onPress(CTime, &tikufrm::CTime_MouseDown);
    onDouble(CTime, &tikufrm::CTime_DblClick);
    onMove(CTime, &tikufrm::CTime_MouseMove);
    onPress(DTime, &tikufrm::DTime_MouseDown);
    onDouble(DTime, &tikufrm::DTime_DblClick);
    onMove(DTime, &tikufrm::DTime_MouseMove);
    onPress(ETime, &tikufrm::ETime_MouseDown);
    onDouble(ETime, &tikufrm::ETime_DblClick);
    onMove(ETime, &tikufrm::ETime_MouseMove);
    onPress(FTime, &tikufrm::FTime_MouseDown);
    onDouble(FTime, &tikufrm::FTime_DblClick);
    onMove(FTime, &tikufrm::FTime_MouseMove);
    onPress(GTime, &tikufrm::GTime_MouseDown);
    onDouble(GTime, &tikufrm::GTime_DblClick);
    onMove(GTime, &tikufrm::GTime_MouseMove);

    onMove(CCap, &tikufrm::CCap_MouseMove);
    onMove(DCap, &tikufrm::DCap_MouseMove);
    onDouble(ECap, &tikufrm::ECap_DblClick);
    onMove(ECap, &tikufrm::ECap_MouseMove);
    onMove(FCap, &tikufrm::FCap_MouseMove);
    onDouble(GCap, &tikufrm::GCap_DblClick);
    onMove(GCap, &tikufrm::GCap_MouseMove);
    onDouble(Image1, &tikufrm::Image1_DblClick);
    onMove(Image1, &tikufrm::Image1_MouseMove);

    // DateFrame is a DatePanel with signals of its own, so it is connected directly rather than
    // through the EventLabel helpers.
    connect(DateFrame, &DatePanel::mouseDown, this, &tikufrm::DateFrame_MouseDown);
    connect(DateFrame, &DatePanel::mouseMoved, this, &tikufrm::DateFrame_MouseMove);
    onPress(DateLbl, &tikufrm::DateLbl_MouseDown);
    onDouble(DateLbl, &tikufrm::DateLbl_DblClick);
    onMove(DateLbl, &tikufrm::DateLbl_MouseMove);
    onPress(DayLbl, &tikufrm::DayLbl_MouseDown);
    onDouble(DayLbl, &tikufrm::DayLbl_DblClick);
    onMove(DayLbl, &tikufrm::DayLbl_MouseMove);
    onPress(YrLbl, &tikufrm::YrLbl_MouseDown);
    onDouble(YrLbl, &tikufrm::YrLbl_DblClick);
    onMove(YrLbl, &tikufrm::YrLbl_MouseMove);
    onDouble(MonthLbl, &tikufrm::MonthLbl_DblClick);
    onMove(MonthLbl, &tikufrm::MonthLbl_MouseMove);
    onDouble(Image4, &tikufrm::Image4_DblClick);

    // The panel and the window have no mouseMoved signal, so their moves come through an event
    // filter instead.
    new MoveWatcher(Cpanel, [this](int buttons) { Cpanel_MouseMove(buttons); });
    new MoveWatcher(this, [this](int buttons) { Form_MouseMove(buttons); });
}

// ---- shared actions ----

void tikufrm::openMenuAt(float anchor, int button) {
    // Left, middle and chorded presses do nothing here, so every MouseDown handler ignores all but
    // a right-button-only press.
    if (button != kRightButton) return;
    // The anchor is stored before OpenMenu runs. For example, a right press on DC stores 3100.
    MenuAnchorX = anchor;
    OpenMenu();
}

void tikufrm::openWorldClockSettings(const char* letter, const EventLabel* caption) {
    // Passes the clock letter together with the caption's current text. For example, a CC
    // double-click passes "C" and whatever CCap shows at that moment.
    OpenClockSettings(QLatin1String(letter), caption->text());
}

void tikufrm::hideCalendar() {
    DateFrame->hide();
    // The calendar uses two states: 0 when hidden, set here, and -1 when shown, set by
    // Image5_DblClick.
    CalendarShown = 0;
}

// ---- the local clock ----

void tikufrm::LC_MouseDown(int button) {
    // The local clock anchors at the strip's left edge, 0 twips.
    openMenuAt(0, button);
}
void tikufrm::LC_DblClick() {
    bringUp(Form<SystTimeFrm>());
}
// The tool tip is rebuilt from the current time on every move, so it never shows a stale time.
void tikufrm::LC_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
    LC->setToolTip(LocalTimeTip(Now()));
}

void tikufrm::Image3_MouseDown(int button) {
    openMenuAt(100, button);
}
void tikufrm::Image3_DblClick() {
    ShowHelpTopics();
}
void tikufrm::Image3_MouseMove(int buttons) {
    Image3->setToolTip(LongDateTip(Now().date()));
    closeMenuUnlessRight(buttons);
}

void tikufrm::LocTime_Click() {
    ShowHelpTopics();
}
// Unlike the faces, the digital local time closes the menu even while the right button is held.
void tikufrm::LocTime_MouseMove(int) {
    CloseMenu();
}
// Moving over the local weekday never closes the menu; it only refreshes the short date tip.
void tikufrm::LocDay_MouseMove(int) {
    LocDay->setToolTip(ShortDateTip(Now().date()));
}
void tikufrm::LocCap_DblClick() {
    MakeNotTopmost(this);
}
void tikufrm::LocCap_MouseMove(int) {
    CloseMenu();
}

// ---- the GMT/UTC column ----

void tikufrm::GMTc_MouseDown(int button) {
    // Every control in the GMT/UTC column anchors at 1100 twips, as do the calendar page controls
    // below.
    openMenuAt(1100, button);
}
void tikufrm::GMTc_DblClick() {
    OpenGmtClockSettings();
}
void tikufrm::GMTc_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::GMTtime_MouseDown(int button) {
    openMenuAt(1100, button);
}
void tikufrm::GMTtime_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::Image5_MouseDown(int button) {
    openMenuAt(1100, button);
}
void tikufrm::Image5_DblClick() {
    // Shown here and hidden by any of the calendar page double-clicks, each of which goes through
    // hideCalendar.
    DateFrame->show();
    CalendarShown = -1;
}
void tikufrm::Image5_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::BCap_MouseMove(int) {
    CloseMenu();
}

// ---- the world clocks C-G ----

void tikufrm::CC_MouseDown(int button) {
    // Each world clock's face and digital time share one anchor: C 2100, D 3100, E 3300, F 5080
    // and G 5200.
    openMenuAt(2100, button);
}
void tikufrm::CC_DblClick() {
    // A face double-click opens its own clock's settings, while a double-click on the matching
    // digital time opens the help topics instead.
    openWorldClockSettings("C", CCap);
}
void tikufrm::CC_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::DC_MouseDown(int button) {
    openMenuAt(3100, button);
}
void tikufrm::DC_DblClick() {
    openWorldClockSettings("D", DCap);
}
void tikufrm::DC_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::EC_MouseDown(int button) {
    openMenuAt(3300, button);
}
void tikufrm::EC_DblClick() {
    openWorldClockSettings("E", ECap);
}
void tikufrm::EC_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::FC_MouseDown(int button) {
    openMenuAt(5080, button);
}
void tikufrm::FC_DblClick() {
    openWorldClockSettings("F", FCap);
}
void tikufrm::FC_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::GC_MouseDown(int button) {
    openMenuAt(5200, button);
}
void tikufrm::GC_DblClick() {
    openWorldClockSettings("G", GCap);
}
void tikufrm::GC_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}

void tikufrm::CTime_MouseDown(int button) {
    openMenuAt(2100, button);
}
void tikufrm::CTime_DblClick() {
    ShowHelpTopics();
}
void tikufrm::CTime_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::DTime_MouseDown(int button) {
    openMenuAt(3100, button);
}
void tikufrm::DTime_DblClick() {
    ShowHelpTopics();
}
void tikufrm::DTime_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::ETime_MouseDown(int button) {
    openMenuAt(3300, button);
}
void tikufrm::ETime_DblClick() {
    ShowHelpTopics();
}
void tikufrm::ETime_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::FTime_MouseDown(int button) {
    openMenuAt(5080, button);
}
void tikufrm::FTime_DblClick() {
    ShowHelpTopics();
}
void tikufrm::FTime_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::GTime_MouseDown(int button) {
    openMenuAt(5200, button);
}
void tikufrm::GTime_DblClick() {
    ShowHelpTopics();
}
void tikufrm::GTime_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}

// Captions close the menu on any move, even with the right button down.
void tikufrm::CCap_MouseMove(int) {
    CloseMenu();
}
void tikufrm::DCap_MouseMove(int) {
    CloseMenu();
}
void tikufrm::ECap_DblClick() {
    // The E and G captions both open the alarm window. The C, D and F captions have no
    // double-click action.
    bringUp(Form<AlarmFrm>());
}
void tikufrm::ECap_MouseMove(int) {
    CloseMenu();
}
void tikufrm::FCap_MouseMove(int) {
    CloseMenu();
}
void tikufrm::GCap_DblClick() {
    bringUp(Form<AlarmFrm>());
}
void tikufrm::GCap_MouseMove(int) {
    CloseMenu();
}
void tikufrm::Image1_DblClick() {
    // Image1 was raised above the weekday labels during connection, so this double-click fires
    // anywhere on that row.
    bringUp(Form<AbtFrm>());
}
void tikufrm::Image1_MouseMove(int) {
    CloseMenu();
}

// ---- the calendar page ----

void tikufrm::DateFrame_MouseDown(int button) {
    openMenuAt(1100, button);
}
// The calendar frame closes the menu on any move, while the labels on it keep a menu opened by a
// right-button drag.
void tikufrm::DateFrame_MouseMove(int) {
    CloseMenu();
}
void tikufrm::DateLbl_MouseDown(int button) {
    openMenuAt(1100, button);
}
void tikufrm::DateLbl_DblClick() {
    hideCalendar();
}
void tikufrm::DateLbl_MouseMove(int buttons) {
    closeMenuUnlessRight(buttons);
}
void tikufrm::DayLbl_MouseDown(int button) {
    openMenuAt(1100, button);
}
void tikufrm::DayLbl_DblClick() {
    hideCalendar();
}
void tikufrm::DayLbl_MouseMove(int buttons) {
    DateLbl->setToolTip(MonthYearTip(Now().date()));
    closeMenuUnlessRight(buttons);
}
void tikufrm::YrLbl_MouseDown(int button) {
    openMenuAt(1100, button);
}
void tikufrm::YrLbl_DblClick() {
    hideCalendar();
}
void tikufrm::YrLbl_MouseMove(int) {
    // Moving over the year label never closes the menu, and the same holds for the month label
    // below.
    YrLbl->setToolTip(WeekdayMonthDayTip(Now().date()));
}
void tikufrm::MonthLbl_DblClick() {
    hideCalendar();
}
void tikufrm::MonthLbl_MouseMove(int) {
    MonthLbl->setToolTip(WeekdayDayYearTip(Now().date()));
}
void tikufrm::Image4_DblClick() {
    // Image4 reacts only to a double-click. It has no press or move handler, so it neither opens
    // nor closes the menu.
    hideCalendar();
}

// ---- the panel and the window ----

void tikufrm::Cpanel_MouseMove(int buttons) {
    // The panel follows the faces' rule, so a right-button drag across it keeps the menu open.
    closeMenuUnlessRight(buttons);
}
void tikufrm::Form_MouseMove(int) {
    // Any move over the bare window closes the menu, whatever buttons are held.
    CloseMenu();
}
void tikufrm::Form_KeyPress() {
    CloseMenu();
}
void tikufrm::Form_GotFocus() {
    CloseMenu();
}

void tikufrm::keyPressEvent(QKeyEvent* e) {
    // The menu is closed before the key goes on to QWidget's default handling.
    Form_KeyPress();
    QWidget::keyPressEvent(e);
}

void tikufrm::focusInEvent(QFocusEvent* e) {
    // Gaining focus closes the menu first, then lets the default focus handling run.
    Form_GotFocus();
    QWidget::focusInEvent(e);
}

} // namespace tiku
