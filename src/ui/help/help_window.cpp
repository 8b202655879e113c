/*
 * Builds and runs the help viewer: a bar of five buttons, a read-only title line with a filler to
 * its right, and the topic text below, all placed in twips. showTopic fills the title and text,
 * and topic_ and previousTopic_ together form a one-step history that takeTopic and goBack update.
 * Every resize and window-state change runs layOut, which stretches the controls to the window and
 * keeps a minimum size by resizing and laying out again. Closing only hides the window. Activation
 * restores it, unrolls it and raises it to the top band, unless a reminder is showing.
 */
#include "ui/help/help_window.h"
#include "core/help/help_topics.h"
#include "core/help/maker_contact.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "platform/x11_windows.h"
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
// The title strip starts where the bar ends (330), and the text starts where the title ends (330 +
// 300 = 630). The filler is 315 wide, so the title box (5965) and the filler together make the
// full width of 6280.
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

HelpWindow::HelpWindow(WindowRequests& requests) : requests_(requests) {
    setObjectName(QStringLiteral("TKHlpFrm"));
    setWindowTitle(tr(" TIKU Pagelume Help"));
    setWindowFlags(Qt::Window);
    // An ordinary window with a taskbar entry, raised over the strip when opened from it.
    LeaveProgramWindowGroup(this);
    setWindowIcon(QIcon(OwnPixmap(QStringLiteral(":/assets/help_icon.png"))));
    buildControls();
}

void HelpWindow::buildControls() {
    buttonBar_ = new QWidget(this);
    buttonBar_->setObjectName(QStringLiteral("HelpBtnBar"));
    buttonBar_->setAutoFillBackground(true);
    buttonBar_->setGeometry(twRect(0, 0, 6280, kBarHeight));

    topicsButton_ =
        barButton(buttonBar_, "TopicsCmd", tr("&Topics"), tr("Index of Topics"), 30, 780);
    boldButton_ =
        barButton(buttonBar_, "BoldNormCmd", tr("B&old"), tr("Bold or Normal Font"), 840, 780);
    backButton_ =
        barButton(buttonBar_, "HlpBackCmd", tr("<  &Back"), tr("Previous Topic"), 1650, 900);
    // Back stays disabled until the first showTopic call, because before that there is no earlier
    // topic.
    backButton_->setEnabled(false);
    rollButton_ = barButton(buttonBar_, "HlpRollupCmd", tr("&Rollup"),
                            tr("Help Window Roll-up/down"), 2580, 1080);
    printButton_ =
        barButton(buttonBar_, "PrintCmd", tr("&Print"), tr("Print Current Topic"), 3690, 780);
    connect(topicsButton_, &QPushButton::clicked, this, &HelpWindow::showTopicList);
    connect(boldButton_, &QPushButton::clicked, this, &HelpWindow::toggleBold);
    connect(backButton_, &QPushButton::clicked, this, &HelpWindow::goBack);
    connect(rollButton_, &QPushButton::clicked, this, &HelpWindow::toggleRolledUp);
    connect(printButton_, &QPushButton::clicked, this, &HelpWindow::printTopic);

    QPalette tipColours = palette();
    tipColours.setColor(QPalette::Base, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Window, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Text, tipColours.color(QPalette::ToolTipText));

    titleBox_ = new QLineEdit(this);
    titleBox_->setAccessibleName(tr("Topic Title"));
    titleBox_->setObjectName(QStringLiteral("HelpTitleTxt"));
    titleBox_->setReadOnly(true);
    titleBox_->setFocusPolicy(Qt::ClickFocus);
    titleBox_->setFont(BundledFont(Face::Serif, 12, true));
    titleBox_->setPalette(tipColours);
    titleBox_->setGeometry(twRect(0, kTitleTop, 5965, kTitleHeight));

    // Closes the gap between the title's right end and the window edge.
    titleFiller_ = new QWidget(this);
    titleFiller_->setObjectName(QStringLiteral("Picture1"));
    titleFiller_->setPalette(tipColours);
    titleFiller_->setAutoFillBackground(true);
    titleFiller_->setGeometry(twRect(5965, kTitleTop, kPictureWidth, kTitleHeight));

    textBox_ = new HelpTextBox(this);
    textBox_->setAccessibleName(tr("Help Text"));
    textBox_->setObjectName(QStringLiteral("HelpTxt"));
    textBox_->setFont(BundledFont(Face::Sans, 9.75));
    QPalette white = textBox_->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    textBox_->setPalette(white);
    textBox_->setGeometry(twRect(0, kTextTop, 6280, 4200));

    // Takes the keyboard focus after button presses; outside the visible area.
    focusSink_ = new QPushButton(QStringLiteral("x"), this);
    focusSink_->setObjectName(QStringLiteral("Dummy"));
    // At -900 twips the 300-twip button ends at -600, which is wholly outside the client area, yet
    // it can still take focus.
    focusSink_->setGeometry(twRect(-900, -900, 300, 300));
    focusSink_->setAutoDefault(false);
}

// Sets the start position and size, then shows the welcome text under an empty title and lays out
// the controls.
void HelpWindow::load() {
    if (!requests_.reminderShowing()) MakeTopmost(this);
    MoveOuterTw(this, 300, 1200);
    ResizeOuterTw(this, 6400, 5000);
    titleBox_->clear();
    textBox_->setText(HelpWelcomeText());
    layOut();
}

bool HelpWindow::isNormalState() const {
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void HelpWindow::showTopic(const QString& title) {
    // Back is enabled on every call, including calls from goBack. previousTopic_ is not touched
    // here, so callers keep the history.
    backButton_->setEnabled(true);
    topic_ = title;
    titleBox_->setText(title);
    titleBox_->setCursorPosition(0);
    textBox_->setText(HelpPageText(title));
}

void HelpWindow::takeTopic(const QString& title) {
    // Example: while A is shown, a request for B leaves previousTopic_ as A and topic_ as B.
    previousTopic_ = topic_;
    showTopic(title);
}

void HelpWindow::showTopicList() {
    focusSink_->setFocus();
    requests_.showHelpTopics();
}

void HelpWindow::toggleBold() {
    QFont f = textBox_->font();
    buttons_.bold = !buttons_.bold;
    f.setBold(buttons_.bold);
    textBox_->setFont(f);
    boldButton_->setText(buttons_.bold ? tr("N&ormal") : tr("B&old"));
    if (buttons_.bold) focusSink_->setFocus();
}

void HelpWindow::goBack() {
    // Back swaps the two topics, so repeated presses alternate. With A before B, Back shows A and
    // keeps B, and the next Back shows B again.
    const QString kept = topic_;
    showTopic(previousTopic_);
    previousTopic_ = kept;
    focusSink_->setFocus();
}

void HelpWindow::toggleRolledUp() {
    // Minimised, maximised and full-screen windows do not roll.
    if (!isNormalState()) return;
    if (!buttons_.rolledUp) {
        unrolledHeightTw_ = OuterHeightTw(this);
        // The rolled height of 750 twips is just above layOut's 740-twip minimum, so layOut does
        // not enlarge the rolled-up window.
        ResizeOuterTw(this, OuterWidthTw(this), 750);
    } else {
        // A remembered height under 1000 twips, for example 900, rolls down to 2000 instead.
        ResizeOuterTw(this, OuterWidthTw(this),
                      unrolledHeightTw_ < 1000 ? 2000 : unrolledHeightTw_);
    }
    buttons_.rolledUp = !buttons_.rolledUp;
    rollButton_->setText(buttons_.rolledUp ? tr("&Rolldown") : tr("&Rollup"));
    layOut();
    focusSink_->setFocus();
}

void HelpWindow::unroll() {
    if (buttons_.rolledUp) toggleRolledUp();
}

void HelpWindow::printTopic() {
    const HelpPrintJob job{titleBox_->text(), textBox_->text(), programIcon(), MakerContactLine()};
    QString pdf;
    // The factory fills pdf only when it writes a file instead of printing. A non-empty path after
    // a successful print therefore means the topic was saved as a PDF. A null printer and a failed
    // print both lead to the error message.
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
    // The application's icon is used when one is set; otherwise the viewer's own help icon is
    // used.
    if (!QApplication::windowIcon().isNull()) return QApplication::windowIcon();
    return windowIcon();
}

void HelpWindow::comeForward() {
    if (isMinimized()) showNormal();
    unroll();
    if (!requests_.reminderShowing()) {
        const QWindow* h = windowHandle();
        // With no native window yet, the window counts as not on top and is made topmost.
        if (!h || !(h->flags() & Qt::WindowStaysOnTopHint)) MakeTopmost(this);
    }
}

void HelpWindow::layOut() {
    const bool minimised = windowState() & Qt::WindowMinimized;
    const int width = OuterWidthTw(this);
    const int height = OuterHeightTw(this);
    // Raising a size resizes the window again and the layout follows from the new size; the
    // guard stops the round when a window manager refuses the new size.
    if (isNormalState() && width < 4600 && raising_ < 2) {
        ++raising_;
        ResizeOuterTw(this, 4640, height);
        layOut();
        --raising_;
        return;
    }
    int textHeight = toTwips(textBox_->height());
    // The text gets the outer height less 800 twips, so 5000 gives 4200, the constructor's height.
    // A minimised window, or one 800 twips high or less, keeps the text box's present height.
    if (!minimised && height > 800) textHeight = height - 800;
    if (!minimised && height < 740 && raising_ < 2) {
        ++raising_;
        // A window under 740 twips high is made 3000 high. The rolled-up height of 750 is just
        // above this limit.
        ResizeOuterTw(this, width, 3000);
        layOut();
        --raising_;
        return;
    }
    // Each control width is the outer width less 120 twips. The title loses a further 315 twips,
    // which leaves room for the filler placed at its right end.
    textBox_->setGeometry(twRect(0, kTextTop, width - 120, textHeight));
    buttonBar_->resize(tw(width - 120), tw(kBarHeight));
    titleBox_->resize(tw(width - 435), tw(kTitleHeight));
    titleFiller_->move(titleBox_->width(), tw(kTitleTop));
    rollButton_->setEnabled(isNormalState());
    // The text box may reach below the window's bottom edge on a thick window frame.
    if (!minimised && height > 800)
        textBox_->setHiddenBottom(textBox_->geometry().bottom() + 1 - this->height());
}

bool HelpWindow::event(QEvent* e) {
    // Every activation runs comeForward before the normal event handling.
    if (e->type() == QEvent::WindowActivate) comeForward();
    return QWidget::event(e);
}

void HelpWindow::closeEvent(QCloseEvent* e) {
    // Help is never unloaded: it only hides and keeps its topic, history and looks.
    hide();
    e->ignore();
}

void HelpWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOut();
}

void HelpWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Minimising, maximising or restoring changes isNormalState, which decides the minimum width
    // and whether the roll button is enabled.
    if (e->type() == QEvent::WindowStateChange) layOut();
}

} // namespace tiku
