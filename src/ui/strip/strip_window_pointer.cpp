// The clock strip's pointer handling: right-button presses open the pop-up menu at the clicked
// clock, double-clicks open the windows behind the clocks, moves show date tool tips and close
// a pop-up menu that is no longer wanted.
#include "core/clocks/world_clocks.h"
#include "core/settings/settings.h"
#include "core/strip/pointer_tips.h"
#include "core/strip/strip_pointer.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/date_panel.h"
#include "ui/strip/strip_window.h"

#include <QEvent>
#include <QMouseEvent>
#include <functional>

namespace tiku {
namespace {

constexpr int kRightButton = 2;

QString nameOf(const StripPointer& row) {
    return QString(QLatin1String(row.control.data(), qsizetype(row.control.size())));
}

// Reports pointer moves of a plain widget (the panel, the window itself), which have no
// signal of their own. The move is taken, so it reaches no parent with another rule.
class MoveWatcher : public QObject {
public:
    MoveWatcher(QWidget* watched, std::function<void(int)> onMove)
        : QObject(watched), onMove_(std::move(onMove)) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseMove) return false;
        auto* move = static_cast<QMouseEvent*>(e);
        onMove_(ButtonMask(move->buttons()));
        move->accept();
        return true;
    }

private:
    std::function<void(int)> onMove_;
};

} // namespace

void StripWindow::connectPointer() {
    // The weekday row of clocks C-G is one hot area (its double-click opens the about
    // window); the other hot areas lie under their labels, which have handlers of their own.
    weekdayRowArea_->raise();

    for (const StripPointer& row : kStripPointer) {
        QWidget* c = row.control == "tikufrm" ? this : findChild<QWidget*>(nameOf(row));
        Q_ASSERT(c);
        auto press = [this, &row](int button) { pointerPressed(row, button); };
        auto open = [this, &row] { pointerOpened(row); };
        auto move = [this, &row](int buttons) { pointerMoved(row, buttons); };
        if (auto* label = qobject_cast<EventLabel*>(c)) {
            if (row.menuAnchor) connect(label, &EventLabel::mouseDown, this, press);
            if (row.open != StripOpen::Nothing)
                connect(label, row.openOnClick ? &EventLabel::clicked : &EventLabel::doubleClicked,
                        this, open);
            if (row.move != StripMove::Keep) connect(label, &EventLabel::mouseMoved, this, move);
        } else if (auto* page = qobject_cast<DatePanel*>(c)) {
            if (row.menuAnchor) connect(page, &DatePanel::mouseDown, this, press);
            connect(page, &DatePanel::mouseMoved, this, move);
        } else {
            // The panel and the window itself have no move signal of their own.
            new MoveWatcher(c, move);
        }
    }

    // The date tool tips, brought up to date as the pointer moves over them.
    auto tip = [this](EventLabel* over, EventLabel* shows, auto text) {
        connect(over, &EventLabel::mouseMoved, this, [shows, text] { shows->setToolTip(text()); });
    };
    tip(localFace_, localFace_, [] { return LocalTimeTip(Now()); });
    tip(localClockArea_, localClockArea_, [] { return LongDateTip(Now().date()); });
    tip(localDayLabel_, localDayLabel_, [] { return ShortDateTip(Now().date()); });
    tip(calendarWeekdayLabel_, calendarDayLabel_, [] { return MonthYearTip(Now().date()); });
    tip(calendarYearLabel_, calendarYearLabel_, [] { return WeekdayMonthDayTip(Now().date()); });
    tip(calendarMonthLabel_, calendarMonthLabel_, [] { return WeekdayDayYearTip(Now().date()); });
}

void StripWindow::pointerPressed(const StripPointer& row, int button) {
    if (button != kRightButton || !row.menuAnchor) return;
    openMenuAt(*row.menuAnchor, Qt::RightButton);
}

void StripWindow::pointerOpened(const StripPointer& row) {
    switch (row.open) {
    case StripOpen::Nothing:
        break;
    case StripOpen::SetTimeWindow:
        requests_.showSystemTime();
        break;
    case StripOpen::HelpTopics:
        requests_.showHelpTopics();
        break;
    case StripOpen::LeaveTopmost:
        MakeNotTopmost(this);
        break;
    case StripOpen::LocalZoneSettings:
        requests_.showGmtClockSettings();
        break;
    case StripOpen::ShowCalendar:
        calendarPage_->show();
        settings_.updateStrip([](StripSetup& s) { s.calendarShown = true; });
        break;
    case StripOpen::WorldClockSettings:
        for (const WorldClockRow& c : kWorldClocks)
            if (c.id == row.clock)
                requests_.showClockSettings(QString(QLatin1Char(row.clock)),
                                            settings_.worldClock(c.index).caption);
        break;
    case StripOpen::AlarmWindow:
        requests_.showAlarmSettings();
        break;
    case StripOpen::AboutWindow:
        requests_.showAbout();
        break;
    case StripOpen::HideCalendar:
        calendarPage_->hide();
        settings_.updateStrip([](StripSetup& s) { s.calendarShown = false; });
        break;
    }
}

void StripWindow::pointerMoved(const StripPointer& row, int buttons) {
    if (MoveClosesMenu(row.move, buttons)) requests_.closeMenu();
}

void StripWindow::keyPressEvent(QKeyEvent* e) {
    requests_.closeMenu();
    QWidget::keyPressEvent(e);
}

void StripWindow::focusInEvent(QFocusEvent* e) {
    requests_.closeMenu();
    QWidget::focusInEvent(e);
}

} // namespace tiku
