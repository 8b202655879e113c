/*
 * Shows a world map picture with a night-shading picture laid over it as its child, which slides
 * sideways with the GMT hour and up or down with the month. The constructor builds the pictures
 * and starts a one-second timer; each tick lets AdvanceMapTick count the seconds, and only on the
 * seconds it passes does the shading read the GMT hour from the clock service. load must follow
 * construction: it shows the strip, applies the stored colour and place and sets the shading at
 * once. Place and colour live in the settings, because the window is deleted when closed. The
 * colour palette is made on first use and recolours the map through its signal.
 */
#include "ui/daymap/daylight_map_window.h"
#include "core/clocks/clock_service.h"
#include "core/daylight/daylight_rules.h"
#include "core/settings/settings.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "platform/own_pictures.h"
#include "platform/second_source.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"
#include "ui/daymap/map_palette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>

namespace tiku {
namespace {

// Outer size in twips, used both to size the window and to tell the placement rule how much room
// it needs.
constexpr int kOuterW = 3000, kOuterH = 1485;

} // namespace

DaylightMapWindow::DaylightMapWindow(Settings& settings, SecondSource& seconds,
                                     ClockService& clocks, WindowRequests& requests)
    : settings_(settings), clocks_(clocks), requests_(requests) {
    setObjectName(QStringLiteral("SunlightFrm"));
    setWindowTitle(tr("Daylight Map"));
    // Fixed tool-window border, no minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Each close deletes the window, so nothing kept in its members survives to the next opening.
    setAttribute(Qt::WA_DeleteOnClose);
    // Tracking lets mouseMoveEvent fire with no button held, so merely passing the pointer over
    // the window closes the pop-up menu.
    setMouseTracking(true);
    SetOuterWidthTw(this, kOuterW);
    SetOuterHeightTw(this, kOuterH);

    mapPicture_ = new QLabel(this);
    mapPicture_->setObjectName(QStringLiteral("Picture1"));
    mapPicture_->setGeometry(twRect(20, 15, 2985, 1365));
    mapPicture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without auto-fill the palette's Window colour would not be painted behind the pixmap, and
    // setMapBackground would change nothing visible.
    mapPicture_->setAutoFillBackground(true);
    mapPicture_->setPixmap(OwnPixmap(QStringLiteral(":/assets/world_map.png")));
    // The default until load applies a stored colour.
    setMapBackground(QColor(0, 0, 128));

    // A child of the picture, so its coordinates are the picture's own and it is clipped to it; it
    // is larger than the picture, and moving it changes which part of the shading shows.
    nightShading_ = new EventLabel(mapPicture_, QStringLiteral("NightOverlay"));
    nightShading_->setGeometry(twRect(0, 0, 6480, 2325));
    nightShading_->setPixmap(OwnPixmap(QStringLiteral(":/assets/night_shading.png")));
    // The map shows through the clear parts of the shading pixmap.
    nightShading_->setAttribute(Qt::WA_TranslucentBackground);

    directionLabel_ = new EventLabel(this, QStringLiteral("msglbl"));
    directionLabel_->setText(QStringLiteral("<<<< "));
    QFont small = directionLabel_->font();
    small.setPointSizeF(6);
    directionLabel_->setFont(small);
    directionLabel_->setToolTip(tr("daylight and darkness advance westward."));
    directionLabel_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 110); padding: 0 1px; }"));
    // Sized after its font and text are set, so the box fits the small text.
    directionLabel_->adjustSize();
    directionLabel_->move(tw(60), tw(840));

    secondTimer_ = new SecondTimer(seconds, this);
    secondTimer_->setObjectName(QStringLiteral("Timer1"));
    secondTimer_->setInterval(1000);

    connect(secondTimer_, &SecondTimer::timeout, this, &DaylightMapWindow::tick);
    connect(nightShading_, &EventLabel::mouseDown, this, &DaylightMapWindow::onShadingPressed);
    // Moving the pointer over the map closes the pop-up menu.
    connect(nightShading_, &EventLabel::mouseMoved, this, [this] { requests_.closeMenu(); });
    connect(directionLabel_, &EventLabel::doubleClicked, this, &DaylightMapWindow::openPalette);
    // Started here, so ticks already arrive before load is called.
    secondTimer_->start();
}

void DaylightMapWindow::load() {
    requests_.showStrip();
    // showStrip comes first so that the strip is loaded and has a frame to read.
    const QRect strip = requests_.stripPlace(true)->frame;
    const DaylightMapSetup& setup = settings_.daylightMap();
    // A stored colour of 0 leaves the default background.
    if (setup.backColour != 0) setMapBackground(FromRgbLong(setup.backColour));
    // The map stays under the ringing reminder.
    if (!requests_.reminderShowing()) MakeTopmost(this);
    const QRect screen = QApplication::primaryScreen()->geometry();
    // Every argument is in twips, so the placement rule works in one unit whatever the screen's
    // pixel density.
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
    QPalette pal = mapPicture_->palette();
    pal.setColor(QPalette::Window, colour);
    mapPicture_->setPalette(pal);
}

QColor DaylightMapWindow::mapBackground() const {
    return mapPicture_->palette().color(QPalette::Window);
}

// Only the vertical position changes; tick moves the shading sideways, so month and hour never
// overwrite each other.
void DaylightMapWindow::setShadingTop(int twips) {
    nightShading_->move(nightShading_->x(), tw(twips));
}

void DaylightMapWindow::refreshShading() {
    secondsCounted_ = 59;
    tick();
}

void DaylightMapWindow::tick() {
    if (!AdvanceMapTick(&secondsCounted_)) return;
    // Moved only when the place differs, so the seconds that change nothing cause no repaint.
    const int shadingLeft = ShadingLeftForHour(clocks_.current().gmt.time.hour);
    if (nightShading_->x() != tw(shadingLeft))
        nightShading_->move(tw(shadingLeft), nightShading_->y());
}

void DaylightMapWindow::onActivated() {
    requests_.closeMenu();
    setShadingTop(ShadingTopForMonth(Now().date().month()));
    refreshShading();
}

void DaylightMapWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // ActivationChange arrives on both gaining and losing activation; only gaining it refreshes
    // the shading.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) onActivated();
}

void DaylightMapWindow::onShadingPressed(int button) {
    if (button == 2) openPalette();
    // Every press on the shading places it afresh, whichever button was used; button 2 also opens
    // the palette.
    refreshShading();
}

MapPalette* DaylightMapWindow::palette() const {
    return palette_;
}

// palette_ is a QPointer and the palette deletes itself on close, so after a close it is null and
// the next opening builds and connects a new one.
void DaylightMapWindow::openPalette() {
    // The map's own palette, placed over the map; its choice recolours the map at once.
    if (!palette_) {
        palette_ = new MapPalette(settings_, requests_);
        connect(palette_, &MapPalette::colourChosen, this, &DaylightMapWindow::setMapBackground);
    }
    palette_->openOver(OuterLeftTw(this), OuterTopTw(this));
}

void DaylightMapWindow::mouseMoveEvent(QMouseEvent* e) {
    requests_.closeMenu(); // the pointer over the window
    QWidget::mouseMoveEvent(e);
}

// Kept as the outer top-left corner in twips, the same form load hands to DaylightMapPlace.
void DaylightMapWindow::rememberPlace() {
    settings_.updateDaylightMap([this](DaylightMapSetup& m) {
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
    // The palette has no parent, so it is closed here rather than left on screen without its map.
    if (palette_) palette_->close();
    QWidget::closeEvent(e);
}

} // namespace tiku
