#include "ui/help/help_window.h"
#include "core/help/help_topics.h"
#include "core/help/maker_contact.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "platform/x11_windows.h"
#include "platform/x11_windows.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"
#include "ui/help/help_print.h"
#include "ui/help/help_text_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace tiku {
namespace {

// Client layout in twips: the button bar, the title strip under it, then the text.
constexpr int kBarHeight = 330, kButtonTop = 15, kButtonHeight = 300;
constexpr int kTitleTop = 330, kTitleHeight = 300;
constexpr int kTextTop = 630;
constexpr int kPictureWidth = 315;

QPushButton* barButton(QWidget* bar, const char* name, const QString& text, const QString& tip,
                       int left, int width) {
    auto* b = new QPushButton(text, bar);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setGeometry(twRect(left, kButtonTop, width, kButtonHeight));
    b->setAutoDefault(false);
    return b;
}

} // namespace

HelpWindow::HelpWindow() {
    setObjectName(QStringLiteral("TKHlpFrm"));
    setWindowTitle(tr(" TIKU Pagelume Help"));
    setWindowFlags(Qt::Window);
    // An ordinary window with a taskbar entry, raised over the strip when opened from it.
    LeaveProgramWindowGroup(this);
    setWindowIcon(QIcon(OwnPixmap(QStringLiteral(":/assets/help_icon.png"))));
    buildControls();
}

void HelpWindow::buildControls() {
    HelpBtnBar = new QWidget(this);
    HelpBtnBar->setObjectName(QStringLiteral("HelpBtnBar"));
    HelpBtnBar->setAutoFillBackground(true);
    HelpBtnBar->setGeometry(twRect(0, 0, 6280, kBarHeight));

    TopicsCmd = barButton(HelpBtnBar, "TopicsCmd", tr("&Topics"), tr("Index of Topics"), 30, 780);
    BoldNormCmd =
        barButton(HelpBtnBar, "BoldNormCmd", tr("B&old"), tr("Bold or Normal Font"), 840, 780);
    HlpBackCmd =
        barButton(HelpBtnBar, "HlpBackCmd", tr("<  &Back"), tr("Previous Topic"), 1650, 900);
    HlpBackCmd->setEnabled(false);
    HlpRollupCmd = barButton(HelpBtnBar, "HlpRollupCmd", tr("&Rollup"),
                             tr("Help Window Roll-up/down"), 2580, 1080);
    PrintCmd =
        barButton(HelpBtnBar, "PrintCmd", tr("&Print"), tr("Print Current Topic"), 3690, 780);
    connect(TopicsCmd, &QPushButton::clicked, this, &HelpWindow::TopicsCmd_Click);
    connect(BoldNormCmd, &QPushButton::clicked, this, &HelpWindow::BoldNormCmd_Click);
    connect(HlpBackCmd, &QPushButton::clicked, this, &HelpWindow::HlpBackCmd_Click);
    connect(HlpRollupCmd, &QPushButton::clicked, this, &HelpWindow::HlpRollupCmd_Click);
    connect(PrintCmd, &QPushButton::clicked, this, &HelpWindow::PrintCmd_Click);

    QPalette tipColours = palette();
    tipColours.setColor(QPalette::Base, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Window, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Text, tipColours.color(QPalette::ToolTipText));

    HelpTitleTxt = new QLineEdit(this);
    HelpTitleTxt->setAccessibleName(tr("Topic Title"));
    HelpTitleTxt->setObjectName(QStringLiteral("HelpTitleTxt"));
    HelpTitleTxt->setReadOnly(true);
    HelpTitleTxt->setFocusPolicy(Qt::ClickFocus);
    HelpTitleTxt->setFont(BundledFont(Face::Serif, 12, true));
    HelpTitleTxt->setPalette(tipColours);
    HelpTitleTxt->setGeometry(twRect(0, kTitleTop, 5965, kTitleHeight));

    // Closes the gap between the title's right end and the window edge.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPalette(tipColours);
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(twRect(5965, kTitleTop, kPictureWidth, kTitleHeight));

    HelpTxt = new HelpTextBox(this);
    HelpTxt->setAccessibleName(tr("Help Text"));
    HelpTxt->setObjectName(QStringLiteral("HelpTxt"));
    HelpTxt->setFont(BundledFont(Face::Sans, 9.75));
    QPalette white = HelpTxt->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    HelpTxt->setPalette(white);
    HelpTxt->setGeometry(twRect(0, kTextTop, 6280, 4200));

    // Takes the keyboard focus after button presses; outside the visible area.
    Dummy = new QPushButton(QStringLiteral("x"), this);
    Dummy->setObjectName(QStringLiteral("Dummy"));
    Dummy->setGeometry(twRect(-900, -900, 300, 300));
    Dummy->setAutoDefault(false);
}

void HelpWindow::load() {
    if (!Requests().reminderShowing()) MakeTopmost(this);
    MoveOuterTw(this, 300, 1200);
    ResizeOuterTw(this, 6400, 5000);
    HelpTitleTxt->clear();
    HelpTxt->setText(HelpWelcomeText());
    Form_Resize();
}

bool HelpWindow::isNormalState() const {
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool HelpWindow::IsRolledUp() const {
    return buttons_.rolledUp;
}

void HelpWindow::ShowTopic(const QString& title) {
    HlpBackCmd->setEnabled(true);
    ThisTopic = title;
    HelpTitleTxt->setText(title);
    HelpTitleTxt->setCursorPosition(0);
    HelpTxt->setText(HelpPageText(title));
}

void HelpWindow::takeTopic(const QString& title) {
    LastTopic = ThisTopic;
    ShowTopic(title);
}

void HelpWindow::TopicsCmd_Click() {
    Dummy->setFocus();
    Requests().showHelpTopics();
}

void HelpWindow::BoldNormCmd_Click() {
    QFont f = HelpTxt->font();
    buttons_.bold = !buttons_.bold;
    f.setBold(buttons_.bold);
    HelpTxt->setFont(f);
    BoldNormCmd->setText(buttons_.bold ? tr("N&ormal") : tr("B&old"));
    if (buttons_.bold) Dummy->setFocus();
}

void HelpWindow::HlpBackCmd_Click() {
    const QString kept = ThisTopic;
    ShowTopic(LastTopic);
    LastTopic = kept;
    Dummy->setFocus();
}

void HelpWindow::HlpRollupCmd_Click() {
    if (!isNormalState()) return;
    if (!buttons_.rolledUp) {
        HlpHeightSet = OuterHeightTw(this);
        ResizeOuterTw(this, OuterWidthTw(this), 750);
    } else {
        ResizeOuterTw(this, OuterWidthTw(this), HlpHeightSet < 1000 ? 2000 : HlpHeightSet);
    }
    buttons_.rolledUp = !buttons_.rolledUp;
    HlpRollupCmd->setText(buttons_.rolledUp ? tr("&Rolldown") : tr("&Rollup"));
    Form_Resize();
    Dummy->setFocus();
}

void HelpWindow::PrintCmd_Click() {
    const HelpPrintJob job{HelpTitleTxt->text(), HelpTxt->text(), programIcon(),
                           MakerContactLine()};
    QString pdf;
    const std::unique_ptr<PrintJob> printer = MakeHelpPrinter(job.title, &pdf);
    if (printer && PrintHelpTopic(*printer, job)) {
        if (!pdf.isEmpty())
            MsgBox(tr("No printer is set up on this computer, so the help topic '%1' was saved "
                      "as a PDF file:\n%2")
                       .arg(job.title, QDir::toNativeSeparators(pdf)),
                   vbInformation, tr("TIKU Pagelume Help"));
        return;
    }
    MsgBox(tr("There was an error printing this help topic '%1'. Check that a printer is set up "
              "and ready, then try again.")
               .arg(job.title),
           vbExclamation, tr("TIKU Pagelume Help"));
}

QIcon HelpWindow::programIcon() const {
    if (!QApplication::windowIcon().isNull()) return QApplication::windowIcon();
    return windowIcon();
}

void HelpWindow::Form_Activate() {
    if (isMinimized()) showNormal();
    if (IsRolledUp()) HlpRollupCmd_Click();
    if (!Requests().reminderShowing()) {
        const QWindow* h = windowHandle();
        if (!h || !(h->flags() & Qt::WindowStaysOnTopHint)) MakeTopmost(this);
    }
}

void HelpWindow::Form_Resize() {
    const bool minimised = windowState() & Qt::WindowMinimized;
    const int width = OuterWidthTw(this);
    const int height = OuterHeightTw(this);
    // Raising a size resizes the window again and the layout follows from the new size; the
    // guard stops the round when a window manager refuses the new size.
    if (isNormalState() && width < 4600 && raising_ < 2) {
        ++raising_;
        ResizeOuterTw(this, 4640, height);
        Form_Resize();
        --raising_;
        return;
    }
    int textHeight = toTwips(HelpTxt->height());
    if (!minimised && height > 800) textHeight = height - 800;
    if (!minimised && height < 740 && raising_ < 2) {
        ++raising_;
        ResizeOuterTw(this, width, 3000);
        Form_Resize();
        --raising_;
        return;
    }
    HelpTxt->setGeometry(twRect(0, kTextTop, width - 120, textHeight));
    HelpBtnBar->resize(tw(width - 120), tw(kBarHeight));
    HelpTitleTxt->resize(tw(width - 435), tw(kTitleHeight));
    Picture1->move(HelpTitleTxt->width(), tw(kTitleTop));
    HlpRollupCmd->setEnabled(isNormalState());
    // The text box may reach below the window's bottom edge on a thick window frame.
    if (!minimised && height > 800)
        HelpTxt->setHiddenBottom(HelpTxt->geometry().bottom() + 1 - this->height());
}

bool HelpWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(e);
}

void HelpWindow::closeEvent(QCloseEvent* e) {
    // Help is never unloaded: it only hides and keeps its topic, history and looks.
    hide();
    e->ignore();
}

void HelpWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void HelpWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

} // namespace tiku
