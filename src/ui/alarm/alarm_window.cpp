/*
 * Builds the alarm settings window, whose entries arm an AlarmService either some hours and
 * minutes from now or at a local time of day. The message and sound choices are pushed into the
 * service as they change. Each time box repairs its text on every change, and the time-of-day
 * boxes are padded to two digits when they lose focus. Set arms the alarm and hides the window
 * rather than closing it, because closing or destroying it runs discard(), which cancels the alarm
 * and closes the reminder. A close while the alarm is armed pauses it and asks first; refusing
 * resumes it and only hides the window.
 */
#include "ui/alarm/alarm_window.h"
#include "core/alarm/alarm_rules.h"
#include "core/alarm/alarm_service.h"
#include "core/help/help_titles.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/own_pictures.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace tiku {
namespace {

constexpr int kClientW = 5700, kClientH = 3720;

// Names and positions a widget and returns it as its own type, so the caller can go on configuring
// it.
template <class W> W* place(W* w, const char* name, QRect rect) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect rect) {
    return place(new QLabel(text, parent), name, rect);
}

QLineEdit* entry(QWidget* parent, const char* name, const QString& text, int maxLength, QRect rect,
                 const QString& tip) {
    // A maximum length of 2 on the time boxes keeps their text to two characters before the repair
    // functions see it.
    auto* e = place(new QLineEdit(parent), name, rect);
    e->setMaxLength(maxLength);
    e->setText(text);
    e->setAlignment(Qt::AlignCenter);
    e->setToolTip(tip);
    return e;
}

// Shows the repaired text; a replaced entry is selected, so the next key types over it rather
// than after it (typing "3" into a box just repaired to "1" must not give "13").
void applyRepair(QLineEdit* box, const EntryRepair& r) {
    // setText emits textChanged again, which runs the repair once more. Comparing first stops that
    // repeat once the text no longer changes.
    if (box->text() != r.text) box->setText(r.text);
    if (r.defaulted) box->selectAll();
}

} // namespace

AlarmWindow::AlarmWindow(AlarmService& alarm, WindowRequests& requests)
    : alarm_(alarm), requests_(requests) {
    setObjectName(QStringLiteral("AlarmFrm"));
    setWindowTitle(tr("TIKU Pagelume - Alarm Settings"));
    // A tool window: no maximise button and no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(kClientW), tw(kClientH));
    buildControls();
}

AlarmWindow::~AlarmWindow() {
    discard();
}

void AlarmWindow::buildControls() {
    setFont(BundledFont(Face::Sans, 8.25));

    // Both time choices sit in this one group box, so Qt's auto-exclusive radio buttons let only
    // one of them be checked.
    auto* timeGroup =
        place(new QGroupBox(tr("Alarm Time"), this), "Frame1", twRect(120, 60, 5460, 1560));
    timedChoice_ = place(new QRadioButton(timeGroup), "Timed", twRect(150, 345, 270, 270));
    timedChoice_->setToolTip(tr("choose timed alarm"));
    timedChoice_->setChecked(true);
    label(timeGroup, "Label1(0)", tr("Set the alarm for"), twRect(420, 345, 1410, 270));
    hoursFromNowBox_ = entry(timeGroup, "HrTxt", QStringLiteral("0"), 2,
                             twRect(1830, 330, 375, 300), tr("enter hours from now (max. 99)"));
    label(timeGroup, "Label1(1)", tr("hour(s) and"), twRect(2265, 345, 1035, 270));
    minutesFromNowBox_ = entry(timeGroup, "MinTxt", QStringLiteral("30"), 2,
                               twRect(3300, 330, 375, 300), tr("enter minutes"));
    label(timeGroup, "Label2", tr("minutes from now."), twRect(3750, 345, 1650, 270));
    label(timeGroup, "Label6", tr("or.."), twRect(420, 720, 600, 270));
    atTimeChoice_ = place(new QRadioButton(timeGroup), "Timeset", twRect(150, 1095, 270, 270));
    atTimeChoice_->setToolTip(tr("choose actual time"));
    // The row's text has no action: clicking it must not disturb a pending alarm.
    label(timeGroup, "Label3", tr("Set the alarm for"), twRect(420, 1095, 1410, 270));
    atHourBox_ = entry(timeGroup, "TimHrTxt", QStringLiteral("12"), 2, twRect(1830, 1080, 375, 300),
                       tr("enter time hours (24 hour clock)"));
    // The time-of-day boxes start disabled because the timed choice starts checked; chooseAtTime
    // enables them.
    atHourBox_->setEnabled(false);
    label(timeGroup, "Label7", QStringLiteral(":"), twRect(2235, 1095, 90, 270));
    atMinuteBox_ = entry(timeGroup, "TimMinTxt", QStringLiteral("00"), 2,
                         twRect(2340, 1080, 375, 300), tr("enter time minutes"));
    atMinuteBox_->setEnabled(false);
    label(timeGroup, "Label4", tr("local time"), twRect(2790, 1095, 1200, 270));
    helpIcon_ = new EventLabel(timeGroup, QStringLiteral("HelpImg"));
    helpIcon_->setGeometry(twRect(4920, 1020, 360, 360));
    helpIcon_->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_icon.png")));
    helpIcon_->setScaledContents(true);
    helpIcon_->setToolTip(tr("Get Help About Alarm"));
    helpIcon_->setAccessibleName(helpIcon_->toolTip());
    helpIcon_->setCursor(Qt::PointingHandCursor);

    auto* actionGroup =
        place(new QGroupBox(tr("Alarm Action"), this), "Frame2", twRect(120, 1740, 5460, 1320));
    label(actionGroup, "Label5", tr("Message"), twRect(150, 360, 870, 270));
    messageBox_ = entry(actionGroup, "Text1", tr("This is your alarm message."), 70,
                        twRect(1020, 330, 4290, 300), tr("you can enter a message here"));
    messageBox_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    audibleChoice_ = place(new QRadioButton(tr("Audible Alarm"), actionGroup), "soundOn",
                           twRect(1020, 780, 1800, 300));
    audibleChoice_->setToolTip(tr("audible alarm"));
    audibleChoice_->setChecked(true);
    auto* silentChoice = place(new QRadioButton(tr("No Sound"), actionGroup), "soundOff",
                               twRect(3000, 780, 1500, 300));
    silentChoice->setToolTip(tr("no audible alarm"));
    // The reminder says and sounds what is chosen here, read from the alarm as it rings.
    alarm_.setMessage(messageBox_->text());
    alarm_.setAudible(audibleChoice_->isChecked());
    connect(messageBox_, &QLineEdit::textChanged, this,
            [this](const QString& text) { alarm_.setMessage(text); });
    connect(audibleChoice_, &QRadioButton::toggled, this,
            [this](bool on) { alarm_.setAudible(on); });

    setButton_ =
        place(new QPushButton(tr("&Set"), this), "Command1", twRect(1200, 3180, 1500, 405));
    setButton_->setToolTip(tr("completes alarm setting procedure"));
    cancelAlarmButton_ = place(new QPushButton(tr("&Cancel Alarm"), this), "Command2",
                               twRect(3000, 3180, 1500, 405));
    cancelAlarmButton_->setToolTip(tr("cancels a previously set alarm."));

    // Only the button that turns on acts; the other button's toggled(false) is ignored, so each
    // switch runs one of chooseTimed or chooseAtTime.
    connect(timedChoice_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseTimed();
    });
    connect(atTimeChoice_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseAtTime();
    });
    // Each box repairs what is typed into it as it changes.
    const auto repairing = [this](QLineEdit* box, EntryRepair (*repair)(const QString&)) {
        connect(box, &QLineEdit::textChanged, this,
                [box, repair](const QString& text) { applyRepair(box, repair(text)); });
    };
    // Each repair function takes the typed text and returns the text to show, and whether that
    // text was replaced by a default.
    repairing(hoursFromNowBox_, RepairHoursFromNow);
    repairing(minutesFromNowBox_, RepairMinutesFromNow);
    repairing(atHourBox_, RepairAtHour);
    repairing(atMinuteBox_, RepairAtMinute);
    // Focus-out on these two boxes is caught in eventFilter, which pads them to two digits.
    atHourBox_->installEventFilter(this);
    atMinuteBox_->installEventFilter(this);
    connect(helpIcon_, &EventLabel::clicked, this,
            [this] { requests_.showHelp(kTopicAlarmClock); });
    connect(setButton_, &QPushButton::clicked, this, &AlarmWindow::arm);
    connect(cancelAlarmButton_, &QPushButton::clicked, this, &AlarmWindow::cancelAlarm);
}

void AlarmWindow::load() {
    requests_.showStrip();
    requests_.systemTimeLeavesTopBand();
}

void AlarmWindow::chooseTimed() {
    hoursFromNowBox_->setEnabled(true);
    minutesFromNowBox_->setEnabled(true);
    atHourBox_->setEnabled(false);
    atMinuteBox_->setEnabled(false);
}

void AlarmWindow::chooseAtTime() {
    timedChoice_->setChecked(false);
    hoursFromNowBox_->setEnabled(false);
    minutesFromNowBox_->setEnabled(false);
    atHourBox_->setEnabled(true);
    atMinuteBox_->setEnabled(true);
}

void AlarmWindow::padHour() {
    // TwoDigits gives the two-digit form, so "7" becomes "07" and matches the local clock, as the
    // note in arm() describes.
    atHourBox_->setText(TwoDigits(atHourBox_->text()));
}
void AlarmWindow::padMinute() {
    atMinuteBox_->setText(TwoDigits(atMinuteBox_->text()));
}

bool AlarmWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == atHourBox_)
            padHour();
        else if (watched == atMinuteBox_)
            padMinute();
    }
    // The event is passed on unchanged, so the box still loses focus as usual.
    return QWidget::eventFilter(watched, event);
}

void AlarmWindow::arm() {
    if (timedChoice_->isChecked()) {
        // TimedAlarmMinutes combines the hours and minutes into one count of minutes, which is
        // armed relative to now.
        alarm_.armAfter(TimedAlarmMinutes(hoursFromNowBox_->text(), minutesFromNowBox_->text()));
    } else {
        // Set by its access key leaves the focus in the box: format as leaving it would, or
        // "7:00" would never match the local clock's "07:00".
        padHour();
        padMinute();
        alarm_.armAt(ActualAlarmTime(atHourBox_->text(), atMinuteBox_->text()));
    }
    // The window is hidden, not closed: closing would go through confirmClose and discard, which
    // would cancel the alarm just armed.
    requests_.alarmArmedFromWindow();
    hide();
    // The confirmation sound plays from the program's directory after the window is hidden.
    PlaySoundFile(ProgramDirPath() + QStringLiteral("b.wav"));
}

void AlarmWindow::cancelAlarm() {
    // The alarm is cancelled before close(), so confirmClose finds it unarmed and lets the window
    // close without asking; discard then runs as on any close.
    alarm_.cancel();
    close();
    MsgBox(tr("You have cancelled the alarm. No alarm will occur."), vbInformation,
           tr("TIKU Pagelume Alarm"));
}

bool AlarmWindow::confirmClose() {
    // An unarmed alarm lets the window close without a question.
    if (!alarm_.armed()) return true;
    alarm_.pause(); // it must not ring while the question is open
    if (MsgBox(tr("A reminder alarm has been set.  Do you want to cancel the alarm?  If you click "
                  "' Yes ' the alarm will NOT occur."),
               vbYesNo | vbCritical, tr("Warning")) == vbNo) {
        // No keeps the alarm: it resumes, and the window is hidden instead of closed, so it stays
        // loaded while the alarm is armed.
        alarm_.resume();
        hide();
        return false;
    }
    // Yes lets the close go on, and discard() in closeEvent then cancels the alarm.
    return true;
}

void AlarmWindow::closeEvent(QCloseEvent* e) {
    if (!confirmClose()) {
        e->ignore();
        return;
    }
    discard();
    e->accept();
}

void AlarmWindow::discard() {
    // unloaded_ makes this run once: after a close, the destructor's call returns here.
    if (unloaded_) return;
    unloaded_ = true;
    alarm_.cancel();
    // Only windows that exist are touched: this also runs while the program is ending.
    requests_.alarmWindowDiscarded();
    requests_.closeReminder();
}

void AlarmWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Each resize asks for the help window to be fitted above this one again.
    requests_.fitHelpAboveAlarm();
}

void AlarmWindow::snooze() {
    // If the time-of-day choice was on, checking this switches back through chooseTimed, which
    // enables the hour and minute boxes.
    timedChoice_->setChecked(true);
    // Five minutes means five minutes: hours left from the last alarm would add to them.
    hoursFromNowBox_->setText(QStringLiteral("0"));
    minutesFromNowBox_->setText(QStringLiteral("5"));
    // The new texts pass through the same repairs as typing; arm() then sets the alarm and hides
    // the window just as the Set button does.
    arm();
}

} // namespace tiku
