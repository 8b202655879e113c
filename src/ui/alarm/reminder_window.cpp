#include "ui/alarm/reminder_window.h"
#include "core/alarm/alarm_service.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace tiku {
namespace {
constexpr int kClientW = 5220, kClientH = 1800;
}

ReminderWindow::ReminderWindow() {
    setObjectName(QStringLiteral("AlarmMsgFrm"));
    setWindowTitle(tr("TIKU Pagelume Reminder"));
    // A title bar with no close, minimise or maximise box, and no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(kClientW), tw(kClientH));

    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QSize picture(tw(480), tw(480));
    // The dim picture stays; the bright one over it comes and goes.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twRect(180, 240, 480, 480));
    Image1->setPixmap(warning.pixmap(picture, QIcon::Disabled));
    ExclaimPic = new QLabel(this);
    ExclaimPic->setObjectName(QStringLiteral("ExclaimPic"));
    ExclaimPic->setGeometry(Image1->geometry());
    ExclaimPic->setPixmap(warning.pixmap(picture));

    AlmMessg[0] = new EventLabel(this, QStringLiteral("AlmMessg(0)"));
    AlmMessg[0]->setGeometry(twRect(780, 120, 4320, 960));
    AlmMessg[0]->setFont(BundledFont(Face::Sans, 12, true));
    AlmMessg[0]->setAlignment(Qt::AlignCenter);
    AlmMessg[0]->setWordWrap(true);

    Command1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                               tr("&Stop Alarm"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twRect(780, 1200, 1980, 450));
    TenMinBtn = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload),
                                tr("&5 Minutes More"), this);
    TenMinBtn->setObjectName(QStringLiteral("TenMinBtn"));
    TenMinBtn->setGeometry(twRect(3000, 1200, 2100, 450));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    connect(Timer1, &QTimer::timeout, this, &ReminderWindow::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &ReminderWindow::Command1_Click);
    connect(TenMinBtn, &QPushButton::clicked, this, &ReminderWindow::TenMinBtn_Click);
    connect(AlmMessg[0], &EventLabel::doubleClicked, this, &ReminderWindow::AlmMessg_DblClick);
}

void ReminderWindow::load() {
    takeMessage();
    MakeTopmost(this);
    // Centred on the screen.
    const QRect screen = QApplication::primaryScreen()->geometry();
    const QMargins m = FrameMargins(this);
    const QSize outer(width() + m.left() + m.right(), height() + m.top() + m.bottom());
    move(screen.center().x() - outer.width() / 2, screen.center().y() - outer.height() / 2);
}

void ReminderWindow::takeMessage() {
    AlmMessg[0]->setText(WindowAlarm().message());
}

void ReminderWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    takeMessage();
}

void ReminderWindow::Timer1_Timer() {
    BlinkCount = qint16(BlinkCount + 1);
    const bool even = BlinkCount % 2 == 0;
    ExclaimPic->setVisible(even);
    takeMessage(); // the message may have been edited in the settings window meanwhile
    MakeTopmost(this);
    raise();
    if (even && WindowAlarm().audible()) {
        QApplication::beep();
        PlaySoundFile(ProgramDirPath() + QStringLiteral("alarm.wav"));
    }
}

void ReminderWindow::Command1_Click() {
    Timer1->stop();
    WindowAlarm().cancel();
    Requests().discardAlarmSettings();
    close();
}

void ReminderWindow::TenMinBtn_Click() {
    Timer1->stop();
    Requests().snoozeAlarm();
    close();
}

void ReminderWindow::AlmMessg_DblClick() {
    Timer1->stop();
    WindowAlarm().cancel();
    close();
    Requests().discardAlarmSettings();
    Requests().showAlarmSettings();
}

void ReminderWindow::closeEvent(QCloseEvent* e) {
    // The window offers no close box; a close from the window manager (Alt+F4) stops the alarm
    // rather than leave it half stopped.
    if (e->spontaneous() && Timer1->isActive()) {
        Command1_Click();
        return;
    }
    Timer1->stop();
    QWidget::closeEvent(e);
}

void ReminderWindow::ring() {
    Timer1->start();
    show();
}

} // namespace tiku
