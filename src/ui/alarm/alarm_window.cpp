#include "ui/alarm/alarm_window.h"
#include "core/alarm/alarm_rules.h"
#include "core/alarm/alarm_service.h"
#include "core/help/help_titles.h"
#include "core/webclocks/web_clock_status.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/own_pictures.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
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
    if (box->text() != r.text) box->setText(r.text);
    if (r.defaulted) box->selectAll();
}

} // namespace

AlarmWindow::AlarmWindow() {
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
    Form_Unload();
}

void AlarmWindow::buildControls() {
    setFont(BundledFont(Face::Sans, 8.25));

    Frame1 = place(new QGroupBox(tr("Alarm Time"), this), "Frame1", twRect(120, 60, 5460, 1560));
    Timed = place(new QRadioButton(Frame1), "Timed", twRect(150, 345, 270, 270));
    Timed->setToolTip(tr("choose timed alarm"));
    Timed->setChecked(true);
    Label1[0] = label(Frame1, "Label1(0)", tr("Set the alarm for"), twRect(420, 345, 1410, 270));
    HrTxt = entry(Frame1, "HrTxt", QStringLiteral("0"), 2, twRect(1830, 330, 375, 300),
                  tr("enter hours from now (max. 99)"));
    Label1[1] = label(Frame1, "Label1(1)", tr("hour(s) and"), twRect(2265, 345, 1035, 270));
    MinTxt = entry(Frame1, "MinTxt", QStringLiteral("30"), 2, twRect(3300, 330, 375, 300),
                   tr("enter minutes"));
    Label2 = label(Frame1, "Label2", tr("minutes from now."), twRect(3750, 345, 1650, 270));
    Label6 = label(Frame1, "Label6", tr("or.."), twRect(420, 720, 600, 270));
    Timeset = place(new QRadioButton(Frame1), "Timeset", twRect(150, 1095, 270, 270));
    Timeset->setToolTip(tr("choose actual time"));
    // The row's text has no action: clicking it must not disturb a pending alarm.
    Label3 = label(Frame1, "Label3", tr("Set the alarm for"), twRect(420, 1095, 1410, 270));
    TimHrTxt = entry(Frame1, "TimHrTxt", QStringLiteral("12"), 2, twRect(1830, 1080, 375, 300),
                     tr("enter time hours (24 hour clock)"));
    TimHrTxt->setEnabled(false);
    Label7 = label(Frame1, "Label7", QStringLiteral(":"), twRect(2235, 1095, 90, 270));
    TimMinTxt = entry(Frame1, "TimMinTxt", QStringLiteral("00"), 2, twRect(2340, 1080, 375, 300),
                      tr("enter time minutes"));
    TimMinTxt->setEnabled(false);
    Label4 = label(Frame1, "Label4", tr("local time"), twRect(2790, 1095, 1200, 270));
    HelpImg = new EventLabel(Frame1, QStringLiteral("HelpImg"));
    HelpImg->setGeometry(twRect(4920, 1020, 360, 360));
    HelpImg->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_icon.png")));
    HelpImg->setScaledContents(true);
    HelpImg->setToolTip(tr("Get Help About Alarm"));
    HelpImg->setAccessibleName(HelpImg->toolTip());
    HelpImg->setCursor(Qt::PointingHandCursor);

    Frame2 =
        place(new QGroupBox(tr("Alarm Action"), this), "Frame2", twRect(120, 1740, 5460, 1320));
    Label5 = label(Frame2, "Label5", tr("Message"), twRect(150, 360, 870, 270));
    Text1 = entry(Frame2, "Text1", tr("This is your alarm message."), 70,
                  twRect(1020, 330, 4290, 300), tr("you can enter a message here"));
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    soundOn = place(new QRadioButton(tr("Audible Alarm"), Frame2), "soundOn",
                    twRect(1020, 780, 1800, 300));
    soundOn->setToolTip(tr("audible alarm"));
    soundOn->setChecked(true);
    soundOff =
        place(new QRadioButton(tr("No Sound"), Frame2), "soundOff", twRect(3000, 780, 1500, 300));
    soundOff->setToolTip(tr("no audible alarm"));
    // The reminder says and sounds what is chosen here, read from the alarm as it rings.
    WindowAlarm().setMessage(Text1->text());
    WindowAlarm().setAudible(soundOn->isChecked());
    connect(Text1, &QLineEdit::textChanged, this,
            [](const QString& text) { WindowAlarm().setMessage(text); });
    connect(soundOn, &QRadioButton::toggled, this, [](bool on) { WindowAlarm().setAudible(on); });

    Command1 = place(new QPushButton(tr("&Set"), this), "Command1", twRect(1200, 3180, 1500, 405));
    Command1->setToolTip(tr("completes alarm setting procedure"));
    Command2 = place(new QPushButton(tr("&Cancel Alarm"), this), "Command2",
                     twRect(3000, 3180, 1500, 405));
    Command2->setToolTip(tr("cancels a previously set alarm."));

    connect(Timed, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Timed_Click();
    });
    connect(Timeset, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Timeset_Click();
    });
    connect(HrTxt, &QLineEdit::textChanged, this, &AlarmWindow::HrTxt_Change);
    connect(MinTxt, &QLineEdit::textChanged, this, &AlarmWindow::MinTxt_Change);
    connect(TimHrTxt, &QLineEdit::textChanged, this, &AlarmWindow::TimHrTxt_Change);
    connect(TimMinTxt, &QLineEdit::textChanged, this, &AlarmWindow::TimMinTxt_Change);
    TimHrTxt->installEventFilter(this);
    TimMinTxt->installEventFilter(this);
    connect(HelpImg, &EventLabel::clicked, this, &AlarmWindow::HelpImg_Click);
    connect(Command1, &QPushButton::clicked, this, &AlarmWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &AlarmWindow::Command2_Click);
}

void AlarmWindow::load() {
    Requests().showStrip();
    Requests().systemTimeLeavesTopBand();
}

void AlarmWindow::Timed_Click() {
    HrTxt->setEnabled(true);
    MinTxt->setEnabled(true);
    TimHrTxt->setEnabled(false);
    TimMinTxt->setEnabled(false);
}

void AlarmWindow::Timeset_Click() {
    Timed->setChecked(false);
    HrTxt->setEnabled(false);
    MinTxt->setEnabled(false);
    TimHrTxt->setEnabled(true);
    TimMinTxt->setEnabled(true);
}

void AlarmWindow::HrTxt_Change() {
    applyRepair(HrTxt, RepairHrTxt(HrTxt->text()));
}
void AlarmWindow::MinTxt_Change() {
    applyRepair(MinTxt, RepairMinTxt(MinTxt->text()));
}
void AlarmWindow::TimHrTxt_Change() {
    applyRepair(TimHrTxt, RepairTimHrTxt(TimHrTxt->text()));
}
void AlarmWindow::TimMinTxt_Change() {
    applyRepair(TimMinTxt, RepairTimMinTxt(TimMinTxt->text()));
}
void AlarmWindow::TimHrTxt_LostFocus() {
    TimHrTxt->setText(TwoDigits(TimHrTxt->text()));
}
void AlarmWindow::TimMinTxt_LostFocus() {
    TimMinTxt->setText(TwoDigits(TimMinTxt->text()));
}

bool AlarmWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == TimHrTxt)
            TimHrTxt_LostFocus();
        else if (watched == TimMinTxt)
            TimMinTxt_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void AlarmWindow::HelpImg_Click() {
    Requests().showHelp(kTopicAlarmClock);
}

void AlarmWindow::Command1_Click() {
    if (Timed->isChecked()) {
        WindowAlarm().armAfter(TimedAlarmMinutes(HrTxt->text(), MinTxt->text()));
    } else {
        // Set by its access key leaves the focus in the box: format as leaving it would, or
        // "7:00" would never match the local clock's "07:00".
        TimHrTxt_LostFocus();
        TimMinTxt_LostFocus();
        WindowAlarm().armAt(ActualAlarmTime(TimHrTxt->text(), TimMinTxt->text()));
    }
    Requests().alarmArmedFromWindow();
    hide();
    PlaySoundFile(ProgramDirPath() + QStringLiteral("b.wav"));
}

void AlarmWindow::Command2_Click() {
    WindowAlarm().cancel();
    close();
    MsgBox(tr("You have cancelled the alarm. No alarm will occur."), vbInformation,
           tr("TIKU Pagelume Alarm"));
}

bool AlarmWindow::Form_QueryUnload() {
    AlarmService& alarm = WindowAlarm();
    if (!alarm.armed()) return true;
    alarm.pause(); // it must not ring while the question is open
    if (MsgBox(tr("A reminder alarm has been set.  Do you want to cancel the alarm?  If you click "
                  "' Yes ' the alarm will NOT occur."),
               vbYesNo | vbCritical, tr("Warning")) == vbNo) {
        alarm.resume();
        hide();
        return false;
    }
    return true;
}

void AlarmWindow::closeEvent(QCloseEvent* e) {
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

void AlarmWindow::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    WindowAlarm().cancel();
    // Only windows that exist are touched: this also runs while the program is ending.
    Requests().alarmWindowDiscarded();
    Requests().closeReminder();
}

void AlarmWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void AlarmWindow::Form_Resize() {
    Requests().fitHelpAboveAlarm();
}

void AlarmWindow::snooze() {
    Timed->setChecked(true);
    // Five minutes means five minutes: hours left from the last alarm would add to them.
    HrTxt->setText(QStringLiteral("0"));
    MinTxt->setText(QStringLiteral("5"));
    Command1_Click();
}

} // namespace tiku
