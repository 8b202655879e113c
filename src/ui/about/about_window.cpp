/*
 * Builds a borderless about panel: fixed labels lie under a click-catching cover, and a globe
 * picture is cut into kGlobeCells frames. globeTimer_ steps the globe every 100 ms, and
 * single-shot closeTimer_ closes the window after six seconds. load() pushes the strip and control
 * panel out of the topmost band, puts this window there, and saves then reloads the settings file.
 * A click on the cover or the globe closes the window, and a mouse move over either drops it from
 * the topmost band. The web address label is refreshed from the time sync service whenever the
 * window is shown or activated. closeEvent stops the timers and brings the strip forward the first
 * time only.
 */
#include "ui/about/about_window.h"
#include "core/help/maker_contact.h"
#include "core/settings/settings_file.h"
#include "core/timesync/time_sync_service.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <initializer_list>

namespace tiku {
namespace {

// The window's size in the units tw() takes; every layout number passed to tw and twRect below
// uses the same units.
constexpr int kWidth = 4425, kHeight = 2760;
// The globe picture is cut into this many cells in one row. At one cell per 100 ms tick, a full
// turn takes 1.2 s, so the globe turns five times before the six-second close.
constexpr int kGlobeCells = 12;

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect rect, const QFont& f,
              const QColor& ink) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(rect);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ink);
    l->setPalette(pal);
    return l;
}

// A native window's flags are read when one exists; before that, the widget's own flags are read.
bool isTopmost(const QWidget* w) {
    if (const QWindow* h = w->windowHandle()) return h->flags() & Qt::WindowStaysOnTopHint;
    return w->windowFlags() & Qt::WindowStaysOnTopHint;
}

const QColor kPanel(64, 64, 64);
const QColor kLightGrey(192, 192, 192);

} // namespace

AboutWindow::AboutWindow(Settings& settings, TimeSyncService& timeSync, WindowRequests& requests)
    : settings_(settings), timeSync_(timeSync), requests_(requests) {
    setObjectName(QStringLiteral("AbtFrm"));
    // No caption, no control box, no taskbar entry; the border is drawn by the window itself.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // The window is deleted after it closes, so its timers and its unloaded_ flag go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(kWidth), tw(kHeight));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPanel);
    setPalette(pal);
    setMouseTracking(true);

    const QFont name = BundledFont(Face::Serif, 27.75, true, true);
    // The grey one first, 45 twips lower, so the blue one lies over its shadow.
    nameShadowLabel_ = label(this, "Label2(1)", QStringLiteral("TIKU"),
                             twRect(300, 165 + 45, 2700, 780), name, kLightGrey);
    nameLabel_ = label(this, "Label2(0)", QStringLiteral("TIKU"), twRect(300, 165, 2700, 780), name,
                       QColor(0, 0, 128));
    productLabel_ =
        label(this, "Label5(0)", QStringLiteral("PAGELUME"), twRect(390, 960, 2400, 270),
              BundledFont(Face::Sans, 8.25, true, true), QColor(255, 0, 0));
    const QFont slogan = BundledFont(Face::Sans, 12, true);
    sloganShadowLabel_ = label(this, "Label7", tr("World Clocks for Web Pages"),
                               twRect(135, 1485, 4200, 405), slogan, kLightGrey);
    sloganLabel_ = label(this, "Label3", tr("World Clocks for Web Pages"),
                         twRect(120, 1470, 4200, 405), slogan, QColor(0, 0, 0));
    // Both slogan lines are centred in the same width, so the shadow keeps its offset of 15 units
    // right and down.
    for (QLabel* l : {sloganShadowLabel_, sloganLabel_})
        l->setAlignment(Qt::AlignCenter);
    versionLabel_ = label(this, "Label1", QStringLiteral("v.1.00.1"), twRect(3390, 1950, 900, 210),
                          BundledFont(Face::Sans, 6), kLightGrey);
    versionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    webAddressLabel_ = label(this, "Label6", Maker().website, twRect(240, 2220, 3945, 300),
                             BundledFont(Face::Sans, 8.25, true), QColor(255, 255, 255));
    webAddressLabel_->setAlignment(Qt::AlignCenter);
    // Only this label fills its background: the dark blue band behind the white address text.
    webAddressLabel_->setAutoFillBackground(true);
    QPalette blue = webAddressLabel_->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 160));
    webAddressLabel_->setPalette(blue);

    // Clicks anywhere on the panel close it; the globe's box lies above this cover.
    panelCover_ = new EventLabel(this, QStringLiteral("Image2"));
    // The cover is created after the labels, so it lies above them and takes their clicks over the
    // whole client area.
    panelCover_->setGeometry(rect());

    globeClip_ = PictureClip(OwnPicture(QStringLiteral(":/assets/globe.png")), kGlobeCells, 1);
    // The globe's box is created after the cover, so it lies above it and its clicks reach
    // globeImage_.
    globeFrame_ = new QFrame(this);
    globeFrame_->setObjectName(QStringLiteral("Picture1"));
    globeFrame_->setGeometry(twRect(3240, 210, 900, 900));
    globeFrame_->setAutoFillBackground(true);
    QPalette white = globeFrame_->palette();
    white.setColor(QPalette::Window, Qt::white);
    globeFrame_->setPalette(white);
    globeFrame_->setFrameShape(QFrame::Box);
    globeImage_ = new EventLabel(globeFrame_, QStringLiteral("Animage"));
    globeImage_->setGeometry(globeFrame_->rect());
    globeImage_->setAlignment(Qt::AlignCenter);

    globeTimer_ = new QTimer(this);
    globeTimer_->setObjectName(QStringLiteral("animtime"));
    globeTimer_->setInterval(100);
    closeTimer_ = new QTimer(this);
    closeTimer_->setObjectName(QStringLiteral("Timer1"));
    closeTimer_->setInterval(6000);
    // Single shot: it fires once, six seconds after construction, whether or not load() has run.
    closeTimer_->setSingleShot(true);

    connect(globeTimer_, &QTimer::timeout, this, &AboutWindow::turnGlobe);
    connect(closeTimer_, &QTimer::timeout, this, &QWidget::close);
    connect(globeImage_, &EventLabel::clicked, this, &QWidget::close);
    connect(panelCover_, &EventLabel::clicked, this, &QWidget::close);
    // Moving the mouse over the cover or the globe takes the panel out of the topmost band, so
    // other windows can come in front of it.
    connect(panelCover_, &EventLabel::mouseMoved, this, &AboutWindow::leaveTopBand);
    connect(globeImage_, &EventLabel::mouseMoved, this, &AboutWindow::leaveTopBand);
    globeTimer_->start();
    closeTimer_->start();

    // Centred on the screen.
    const QRect screen = QApplication::primaryScreen()->geometry();
    // rect() is the client area. With no frame that is the whole window, so its centre lands on
    // the primary screen's centre.
    move(screen.center() - rect().center());
}

void AboutWindow::load() {
    requests_.stripLeavesTopBand();
    requests_.controlPanelLeavesTopBand();
    MakeTopmost(this);
    // Read the settings file again, saving first: choices made since the last save (the map's
    // colour, the calendar, the FTP setup) would otherwise be thrown away by the reload.
    if (FileResult saved = SaveSettings(settings_); saved)
        LoadSettings(settings_);
    else
        MsgBox(saved.error, vbExclamation, tr("TIKU Pagelume"));
    // The globe starts at cell 10 of 0..11, so the first two ticks show cells 11 and then 0.
    globeCell_ = 10;
    showGlobeCell();
}

void AboutWindow::turnGlobe() {
    // Steps through 0 to 11 and wraps: from 11 the next cell is 0.
    globeCell_ = qint16(globeCell_ + 1);
    if (globeCell_ > kGlobeCells - 1) globeCell_ = 0;
    showGlobeCell();
}

void AboutWindow::showGlobeCell() {
    globeImage_->setPixmap(QPixmap::fromImage(globeClip_.GraphicCell(globeCell_)));
}

void AboutWindow::showWebAddress() {
    const QString base = timeSync_.updateServerBase();
    // A base of 10 characters or fewer, empty included, leaves the label showing the maker's
    // website. A longer base is shown with "tiku.htm" appended.
    if (base.size() > 10) webAddressLabel_->setText(base + QStringLiteral("tiku.htm"));
}

void AboutWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    showWebAddress();
}

void AboutWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Checked again each time the window becomes active, so a base the service has changed
    // meanwhile is shown.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) showWebAddress();
}

void AboutWindow::leaveTopBand() {
    if (isTopmost(this)) MakeNotTopmost(this);
}

void AboutWindow::closeEvent(QCloseEvent* e) {
    // The window leaves the topmost band on every close, even a repeated one; the rest runs only
    // once.
    MakeNotTopmost(this);
    if (!unloaded_) {
        unloaded_ = true;
        globeTimer_->stop();
        closeTimer_->stop();
        requests_.bringStripForward();
    }
    // The close is never refused.
    e->accept();
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame: a light edge round the panel and a dark shadow under the globe's box.
    p.setPen(QPen(kLightGrey, 1));
    // Shrunk by one pixel so the one-pixel pen's rectangle stays inside the widget; the second
    // rectangle lies two pixels further in.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(32, 32, 32), 1));
    p.drawRect(rect().adjusted(2, 2, -3, -3));
    // This is painted on the window beneath its children. The globe's white box covers most of it,
    // leaving a dark band offset by tw(60) to the right and below.
    p.fillRect(globeFrame_->geometry().translated(tw(60), tw(60)), QColor(16, 16, 16));
}

} // namespace tiku
