#include "ui/daymap/daylight_map_window.h"
#include "core/clocks/clock_service.h"
#include "core/daylight/daylight_rules.h"
#include "core/settings/settings.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"
#include "ui/daymap/map_palette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>

namespace tiku {
namespace {

constexpr int kOuterW = 3000, kOuterH = 1485;

} // namespace

DaylightMapWindow::DaylightMapWindow() {
    setObjectName(QStringLiteral("SunlightFrm"));
    setWindowTitle(tr("Daylight Map"));
    // Fixed tool-window border, no minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    SetOuterWidthTw(this, kOuterW);
    SetOuterHeightTw(this, kOuterH);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twRect(20, 15, 2985, 1365));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setAutoFillBackground(true);
    Picture1->setPixmap(OwnPixmap(QStringLiteral(":/assets/world_map.png")));
    setMapBackground(QColor(0, 0, 128));

    NightOverlay = new EventLabel(Picture1, QStringLiteral("NightOverlay"));
    NightOverlay->setGeometry(twRect(0, 0, 6480, 2325));
    NightOverlay->setPixmap(OwnPixmap(QStringLiteral(":/assets/night_shading.png")));
    NightOverlay->setAttribute(Qt::WA_TranslucentBackground);

    msglbl = new EventLabel(this, QStringLiteral("msglbl"));
    msglbl->setText(QStringLiteral("<<<< "));
    QFont small = msglbl->font();
    small.setPointSizeF(6);
    msglbl->setFont(small);
    msglbl->setToolTip(tr("daylight and darkness advance westward."));
    msglbl->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 110); padding: 0 1px; }"));
    msglbl->adjustSize();
    msglbl->move(tw(60), tw(840));

    Timer1 = new SecondTimer(WindowSeconds(), this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    connect(Timer1, &SecondTimer::timeout, this, &DaylightMapWindow::Timer1_Timer);
    connect(NightOverlay, &EventLabel::mouseDown, this, &DaylightMapWindow::NightOverlay_MouseDown);
    connect(NightOverlay, &EventLabel::mouseMoved, this, &DaylightMapWindow::Form_MouseMove);
    connect(msglbl, &EventLabel::doubleClicked, this, &DaylightMapWindow::msglbl_DblClick);
    Timer1->start();
}

void DaylightMapWindow::load() {
    Requests().showStrip();
    const QRect strip = Requests().stripPlace(true)->frame;
    const DaylightMapSetup& setup = WindowSettings().daylightMap();
    if (setup.backColour != 0) setMapBackground(FromRgbLong(setup.backColour));
    if (!Requests().reminderShowing()) MakeTopmost(this);
    const QRect screen = QApplication::primaryScreen()->geometry();
    const QPoint place = DaylightMapPlace(
        QPoint(setup.left, setup.top), QSize(toTwips(screen.width()), toTwips(screen.height())),
        QSize(kOuterW, kOuterH), QPoint(toTwips(strip.left()), toTwips(strip.top())));
    MoveOuterTw(this, place.x(), place.y());
    // The month is also placed here, not only on activation: a window manager may show the map
    // without activating it.
    setShadingTop(ShadingTopForMonth(Now().date().month()));
    refreshShading();
}

void DaylightMapWindow::setMapBackground(const QColor& colour) {
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, colour);
    Picture1->setPalette(pal);
}

QColor DaylightMapWindow::mapBackground() const {
    return Picture1->palette().color(QPalette::Window);
}

void DaylightMapWindow::setShadingTop(int twips) {
    NightOverlay->move(NightOverlay->x(), tw(twips));
}

void DaylightMapWindow::refreshShading() {
    TickCount = 59;
    Timer1_Timer();
}

void DaylightMapWindow::Timer1_Timer() {
    if (!AdvanceMapTick(&TickCount)) return;
    GmtHour = WindowClocks().current().gmt.time.hour;
    WantedLeft = qint16(ShadingLeftForHour(GmtHour));
    if (NightOverlay->x() != tw(WantedLeft)) NightOverlay->move(tw(WantedLeft), NightOverlay->y());
}

void DaylightMapWindow::Form_Activate() {
    Requests().closeMenu();
    setShadingTop(ShadingTopForMonth(Now().date().month()));
    refreshShading();
}

void DaylightMapWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void DaylightMapWindow::NightOverlay_MouseDown(int button) {
    if (button == 2) openPalette();
    refreshShading();
}

void DaylightMapWindow::msglbl_DblClick() {
    openPalette();
}

MapPalette* DaylightMapWindow::palette() const {
    return palette_;
}

void DaylightMapWindow::openPalette() {
    // The map's own palette, placed over the map; its choice recolours the map at once.
    if (!palette_) {
        palette_ = new MapPalette();
        connect(palette_, &MapPalette::colourChosen, this, &DaylightMapWindow::setMapBackground);
    }
    palette_->openOver(OuterLeftTw(this), OuterTopTw(this));
}

void DaylightMapWindow::Form_MouseMove() {
    Requests().closeMenu();
}

void DaylightMapWindow::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove();
    QWidget::mouseMoveEvent(e);
}

void DaylightMapWindow::rememberPlace() {
    WindowSettings().updateDaylightMap([this](DaylightMapSetup& m) {
        m.left = OuterLeftTw(this);
        m.top = OuterTopTw(this);
    });
}

void DaylightMapWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Kept up to date while shown, so that the place is saved even when the program ends with
    // the map still open (the end closes no window through its close handler).
    if (isVisible()) rememberPlace();
}

void DaylightMapWindow::closeEvent(QCloseEvent* e) {
    rememberPlace();
    if (palette_) palette_->close();
    QWidget::closeEvent(e);
}

} // namespace tiku
