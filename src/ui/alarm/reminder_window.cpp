/*
 * Shows the reminder that flashes while the alarm rings. ring() starts a 500 ms timer and shows
 * the window. Each tick blinks the bright warning picture, rereads the message from the
 * AlarmService and keeps the window topmost; every second tick also sounds if the alarm is
 * audible. Stop cancels the alarm and discards the settings window, five minutes more asks for a
 * snooze, and a double click on the message cancels and reopens the settings. Each of these stops
 * the timer, whose activity is what ringing() reports.
 */
#include "ui/alarm/reminder_window.h"
#include "core/alarm/alarm_service.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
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

ReminderWindow::ReminderWindow(AlarmService& alarm, WindowRequests& requests)
    : alarm_(alarm), requests_(requests) {
    setObjectName(QStringLiteral("AlarmMsgFrm"));
    setWindowTitle(tr("TIKU Pagelume Reminder"));
    // A title bar with no close, minimise or maximise box, and no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(kClientW), tw(kClientH));

    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QSize picture(tw(480), tw(480));
    // The dim picture stays; the bright one over it comes and goes.
    auto* dimPicture = new QLabel(this);
    dimPicture->setObjectName(QStringLiteral("Image1"));
    dimPicture->setGeometry(twRect(180, 240, 480, 480));
    dimPicture->setPixmap(warning.pixmap(picture, QIcon::Disabled));
    brightPicture_ = new QLabel(this);
    brightPicture_->setObjectName(QStringLiteral("ExclaimPic"));
    brightPicture_->setGeometry(dimPicture->geometry());
    brightPicture_->setPixmap(warning.pixmap(picture));

    messageLabel_ = new EventLabel(this, QStringLiteral("AlmMessg(0)"));
    messageLabel_->setGeometry(twRect(780, 120, 4320, 960));
    messageLabel_->setFont(BundledFont(Face::Sans, 12, true));
    messageLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setWordWrap(true);

    auto* stopButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                       tr("&Stop Alarm"), this);
    stopButton->setObjectName(QStringLiteral("Command1"));
    stopButton->setGeometry(twRect(780, 1200, 1980, 450));
    auto* moreButton = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload),
                                       tr("&5 Minutes More"), this);
    moreButton->setObjectName(QStringLiteral("TenMinBtn"));
    moreButton->setGeometry(twRect(3000, 1200, 2100, 450));

    flashTimer_ = new QTimer(this);
    flashTimer_->setObjectName(QStringLiteral("Timer1"));
    flashTimer_->setInterval(500);

    connect(flashTimer_, &QTimer::timeout, this, &ReminderWindow::flash);
    connect(stopButton, &QPushButton::clicked, this, &ReminderWindow::stopAlarm);
    connect(moreButton, &QPushButton::clicked, this, &ReminderWindow::fiveMinutesMore);
    connect(messageLabel_, &EventLabel::doubleClicked, this, &ReminderWindow::resetAlarm);
}

void ReminderWindow::load() {
    takeMessage();
    MakeTopmost(this);
    // Centred on the screen.
    const QRect screen = QApplication::primaryScreen()->geometry();
    // Unlike the frameless about panel, this window has a title bar. Its frame margins are added
    // so that the whole outer window is centred on the primary screen.
    const QMargins m = FrameMargins(this);
    const QSize outer(width() + m.left() + m.right(), height() + m.top() + m.bottom());
    move(screen.center().x() - outer.width() / 2, screen.center().y() - outer.height() / 2);
}

void ReminderWindow::takeMessage() {
    messageLabel_->setText(alarm_.message());
}

void ReminderWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    takeMessage();
}

void ReminderWindow::flash() {
    flashes_ = qint16(flashes_ + 1);
    // Even ticks show the bright picture and odd ones hide it, so it is on for half a second and
    // off for half a second. The first tick, count 1, hides it.
    const bool even = flashes_ % 2 == 0;
    brightPicture_->setVisible(even);
    takeMessage(); // the message may have been edited in the settings window meanwhile
    MakeTopmost(this);
    raise();
    // Sound plays only on even ticks, so at most once a second.
    if (even && alarm_.audible()) {
        QApplication::beep();
        PlaySoundFile(ProgramDirPath() + QStringLiteral("alarm.wav"));
    }
}

void ReminderWindow::stopAlarm() {
    flashTimer_->stop();
    alarm_.cancel();
    requests_.discardAlarmSettings();
    // The timer is stopped first, so closeEvent takes its plain path and does not stop the alarm a
    // second time.
    close();
}

void ReminderWindow::fiveMinutesMore() {
    flashTimer_->stop();
    requests_.snoozeAlarm();
    close();
}

void ReminderWindow::resetAlarm() {
    flashTimer_->stop();
    alarm_.cancel();
    close();
    // Unlike stopAlarm, the settings window is asked for again after it has been discarded.
    requests_.discardAlarmSettings();
    requests_.showAlarmSettings();
}

void ReminderWindow::closeEvent(QCloseEvent* e) {
    // The window offers no close box; a close from the window manager (Alt+F4) stops the alarm
    // rather than leave it half stopped.
    if (e->spontaneous() && flashTimer_->isActive()) {
        stopAlarm();
        return;
    }
    flashTimer_->stop();
    QWidget::closeEvent(e);
}

void ReminderWindow::ring() {
    // The first flash comes 500 ms after ring(); until then the bright picture shows as it was
    // built.
    flashTimer_->start();
    show();
}

bool ReminderWindow::ringing() const {
    return flashTimer_->isActive();
}

} // namespace tiku
