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
#include "ui/common/window_context.h"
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

constexpr int kWidth = 4425, kHeight = 2760;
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

bool isTopmost(const QWidget* w) {
    if (const QWindow* h = w->windowHandle()) return h->flags() & Qt::WindowStaysOnTopHint;
    return w->windowFlags() & Qt::WindowStaysOnTopHint;
}

const QColor kPanel(64, 64, 64);
const QColor kLightGrey(192, 192, 192);

} // namespace

AboutWindow::AboutWindow() {
    setObjectName(QStringLiteral("AbtFrm"));
    // No caption, no control box, no taskbar entry; the border is drawn by the window itself.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(kWidth), tw(kHeight));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPanel);
    setPalette(pal);
    setMouseTracking(true);

    const QFont name = BundledFont(Face::Serif, 27.75, true, true);
    // The grey one first, 45 twips lower, so the blue one lies over its shadow.
    Label2[1] = label(this, "Label2(1)", QStringLiteral("TIKU"), twRect(300, 165 + 45, 2700, 780),
                      name, kLightGrey);
    Label2[0] = label(this, "Label2(0)", QStringLiteral("TIKU"), twRect(300, 165, 2700, 780), name,
                      QColor(0, 0, 128));
    Label5[0] = label(this, "Label5(0)", QStringLiteral("PAGELUME"), twRect(390, 960, 2400, 270),
                      BundledFont(Face::Sans, 8.25, true, true), QColor(255, 0, 0));
    const QFont slogan = BundledFont(Face::Sans, 12, true);
    Label7 = label(this, "Label7", tr("World Clocks for Web Pages"), twRect(135, 1485, 4200, 405),
                   slogan, kLightGrey);
    Label3 = label(this, "Label3", tr("World Clocks for Web Pages"), twRect(120, 1470, 4200, 405),
                   slogan, QColor(0, 0, 0));
    for (QLabel* l : {Label7, Label3})
        l->setAlignment(Qt::AlignCenter);
    Label1 = label(this, "Label1", QStringLiteral("v.1.00.1"), twRect(3390, 1950, 900, 210),
                   BundledFont(Face::Sans, 6), kLightGrey);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label6 = label(this, "Label6", Maker().website, twRect(240, 2220, 3945, 300),
                   BundledFont(Face::Sans, 8.25, true), QColor(255, 255, 255));
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setAutoFillBackground(true);
    QPalette blue = Label6->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 160));
    Label6->setPalette(blue);

    // Clicks anywhere on the panel close it; the globe's box lies above this cover.
    Image2 = new EventLabel(this, QStringLiteral("Image2"));
    Image2->setGeometry(rect());

    GlobeClip = PictureClip(OwnPicture(QStringLiteral(":/assets/globe.png")), kGlobeCells, 1);
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twRect(3240, 210, 900, 900));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setFrameShape(QFrame::Box);
    Animage = new EventLabel(Picture1, QStringLiteral("Animage"));
    Animage->setGeometry(Picture1->rect());
    Animage->setAlignment(Qt::AlignCenter);

    animtime = new QTimer(this);
    animtime->setObjectName(QStringLiteral("animtime"));
    animtime->setInterval(100);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(6000);
    Timer1->setSingleShot(true);

    connect(animtime, &QTimer::timeout, this, &AboutWindow::animtime_Timer);
    connect(Timer1, &QTimer::timeout, this, &AboutWindow::Timer1_Timer);
    connect(Animage, &EventLabel::clicked, this, &AboutWindow::Animage_Click);
    connect(Image2, &EventLabel::clicked, this, &AboutWindow::Image2_Click);
    connect(Image2, &EventLabel::mouseMoved, this, &AboutWindow::Form_MouseMove);
    connect(Animage, &EventLabel::mouseMoved, this, &AboutWindow::Form_MouseMove);
    animtime->start();
    Timer1->start();

    // Centred on the screen.
    const QRect screen = QApplication::primaryScreen()->geometry();
    move(screen.center() - rect().center());
}

void AboutWindow::load() {
    Requests().stripLeavesTopBand();
    Requests().controlPanelLeavesTopBand();
    MakeTopmost(this);
    // Read the settings file again, saving first: choices made since the last save (the map's
    // colour, the calendar, the FTP setup) would otherwise be thrown away by the reload.
    if (FileResult saved = SaveSettings(WindowSettings()); saved)
        LoadSettings(WindowSettings());
    else
        MsgBox(saved.error, vbExclamation, tr("TIKU Pagelume"));
    FrameCount = 10;
    Animage->setPixmap(QPixmap::fromImage(GlobeClip.GraphicCell(FrameCount)));
}

void AboutWindow::animtime_Timer() {
    FrameCount = qint16(FrameCount + 1);
    if (FrameCount > kGlobeCells - 1) FrameCount = 0;
    Animage->setPixmap(QPixmap::fromImage(GlobeClip.GraphicCell(FrameCount)));
}

void AboutWindow::Form_GotFocus() {
    const QString base = TimeSync().updateServerBase();
    if (base.size() > 10) Label6->setText(base + QStringLiteral("tiku.htm"));
}

void AboutWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Form_GotFocus();
}

void AboutWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_GotFocus();
}

void AboutWindow::Form_MouseMove() {
    if (isTopmost(this)) MakeNotTopmost(this);
}

void AboutWindow::Timer1_Timer() {
    close();
}
void AboutWindow::Animage_Click() {
    close();
}
void AboutWindow::Image2_Click() {
    close();
}

void AboutWindow::Form_QueryUnload() {
    MakeNotTopmost(this);
}

void AboutWindow::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    animtime->stop();
    Timer1->stop();
    Requests().bringStripForward();
}

void AboutWindow::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    Form_Unload();
    e->accept();
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame: a light edge round the panel and a dark shadow under the globe's box.
    p.setPen(QPen(kLightGrey, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(32, 32, 32), 1));
    p.drawRect(rect().adjusted(2, 2, -3, -3));
    p.fillRect(Picture1->geometry().translated(tw(60), tw(60)), QColor(16, 16, 16));
}

} // namespace tiku
