/*
 * Builds and runs the control panel for the web page clocks: a Run toggle, a status label, a Files
 * button, a Clear button, the page, image and FTP path labels, an Am/Pm box, an error mark and a
 * newest-first FTP log. The buttons hand their work to the WebClocks() service. The panel reacts
 * to the service's shared status model, and while the status is STOPPED a one-second timer flashes
 * the status label. The free functions at the end let other windows reach the panel, and
 * ConnectWebClocksToPanel routes the service's signals into it. All positions and sizes are given
 * in twips and converted to pixels, and the inRunClick_ and inResize_ flags stop the Run and
 * resize handlers from re-entering themselves.
 */
#include "webclocks/GeneratorFrm.h"
#include "clockwin/menu_control.h"
#include "clockwin/strip_window.h"
#include "core/alarm/alarm_service.h"
#include "core/clocks/clock_service.h"
#include "core/help/help_titles.h"
#include "core/settings/settings.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/region_inputs.h"
#include "core/webclocks/web_clocks_service.h"
#include "help/help_request.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "state/forms.h"
#include "ui/window_context.h"
#include "ui/window_placement.h"
#include "webclocks/FileFrm.h"
#include "webclocks/trust_question.h"
#include "webclocks/web_clock_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace tiku {
namespace {

// The outer width the panel opens at. The log's width at construction is this width less
// kLogWidthAllowance.
constexpr int kDesignWidth = 6600; // twips, outer
const QColor kDarkBlue(0, 0, 128);
const QColor kRed(255, 0, 0);

// Sets both the Window and Base roles, so a label (which paints Window) and an edit box (which
// paints Base) both take the colour.
void setBackground(QWidget* w, const QColor& colour) {
    // The flashing sets the colour every second; an unchanged one must not repaint the panel.
    if (w->palette().color(QPalette::Window) == colour &&
        w->palette().color(QPalette::Base) == colour)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
}

// The label is a child of parent, so Qt deletes it with the panel. rect is already in pixels,
// because callers pass it through twRect.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(rect);
    return l;
}

} // namespace

GeneratorFrm::GeneratorFrm() {
    setObjectName(QStringLiteral("GeneratorFrm"));
    setWindowTitle(tr("TIKU Pagelume Control Panel"));
    setMouseTracking(true); // a move over the panel closes the pop-up menu
    // A sizable tool window: no minimise or maximise button, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // An accepted close destroys the panel. closeEvent ignores the close while the page is
    // running, so a running panel is only hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    // The flash's sound goes through this member, so Timer2_Timer calls beep() rather than
    // QApplication directly.
    beep = [] { QApplication::beep(); };

    // A checkable push button serves as the Run toggle. pressed fires on mouse press, before
    // toggled, so endClearing runs before the run handler sees the new state.
    ActivateCheck = new QPushButton(tr("Run"), this);
    ActivateCheck->setObjectName(QStringLiteral("ActivateCheck"));
    ActivateCheck->setCheckable(true);
    ActivateCheck->setGeometry(twRect(60, 60, 840, 375));
    connect(ActivateCheck, &QPushButton::pressed, this, &GeneratorFrm::ActivateCheck_MouseDown);
    // Toggled, not clicked: a box cleared by the writer or the file setup runs the handler too.
    connect(ActivateCheck, &QPushButton::toggled, this, &GeneratorFrm::ActivateCheck_Click);

    OffLBL = new EventLabel(this, QStringLiteral("OffLBL"));
    OffLBL->setGeometry(twRect(960, 60, 1980, 375));
    OffLBL->setAlignment(Qt::AlignCenter);
    QFont bold = OffLBL->font();
    bold.setPointSizeF(12);
    bold.setBold(true);
    OffLBL->setFont(bold);
    // Without auto-fill, a label never paints its Window colour, and the background that
    // setBackground sets would not show.
    OffLBL->setAutoFillBackground(true);
    QPalette statusPal = OffLBL->palette();
    statusPal.setColor(QPalette::WindowText, QColor(0, 255, 255));
    OffLBL->setPalette(statusPal);
    setBackground(OffLBL, kDarkBlue);
    OffLBL->setText(Status().text());
    // Every status change refreshes the label text and the strip's title. CLEARED also hides the
    // Clear button, and STOPPED wakes the flash timer if it had stopped itself.
    connect(&Status(), &WebClockStatusModel::changed, this, [this] {
        OffLBL->setText(Status().text());
        if (Status().state() == WebClockStatus::Cleared) Picture6->hide();
        // The flashing needs the seconds; at rest the timer sleeps (see Timer2_Timer).
        if (Status().state() == WebClockStatus::Stopped && !Timer2->isActive()) Timer2->start();
        OffLBL_Change();
    });
    connect(OffLBL, &EventLabel::doubleClicked, this, &GeneratorFrm::OffLBL_DblClick);

    Command1 = new QPushButton(tr("&Files"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twRect(3000, 60, 840, 375));
    connect(Command1, &QPushButton::clicked, this, &GeneratorFrm::Command1_Click);

    // Picture6 is a container for ClearBtn: hiding or showing it hides or shows the button. It is
    // shown when Run is turned off or a clear fails, and hidden on a refusal, on start and on
    // CLEARED.
    Picture6 = new QWidget(this);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    Picture6->setGeometry(twRect(3900, 60, 1800, 375));
    ClearBtn = new QPushButton(tr("Clear Web Clocks"), Picture6);
    ClearBtn->setObjectName(QStringLiteral("ClearBtn"));
    ClearBtn->setToolTip(tr("Removes web page clocks and closes any FTP connection."));
    ClearBtn->setGeometry(0, 0, tw(1800), tw(375));
    connect(ClearBtn, &QPushButton::clicked, this, &GeneratorFrm::ClearBtn_Click);
    Picture6->hide();

    HelpImg = new EventLabel(this, QStringLiteral("HelpImg"));
    HelpImg->setGeometry(twRect(5880, 75, 345, 345));
    HelpImg->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_icon.png")));
    HelpImg->setScaledContents(true);
    HelpImg->setToolTip(tr("Get Help"));
    HelpImg->setAccessibleName(tr("Get Help"));
    connect(HelpImg, &EventLabel::clicked, this, [] { RequestHelp(kTopicControlPanel); });

    // Two columns in twips: captions from 60, 1560 wide, and values from 1680, 3660 wide. The rows
    // sit at 525, 780 and 1035, 255 twips apart.
    const int labelX = 60, labelW = 1560, valueX = 1680, valueW = 3660;
    Label3 = makeLabel(this, "Label3", tr("HTML File"), twRect(labelX, 525, labelW, 240));
    PathLabel = makeLabel(this, "PathLabel", kNoPathSet, twRect(valueX, 525, valueW, 240));
    Label1_0 = makeLabel(this, "Label1_0", tr("Clock Graphics"), twRect(labelX, 780, labelW, 240));
    ImgPathLbl = makeLabel(this, "ImgPathLbl", kNoPathSet, twRect(valueX, 780, valueW, 240));
    Label1_1 =
        makeLabel(this, "Label1_1", tr("FTP Destination"), twRect(labelX, 1035, labelW, 240));
    FTPPathLbl =
        makeLabel(this, "FTPPathLbl", tr("FTP Not Active"), twRect(valueX, 1035, valueW, 240));
    for (QLabel* l : {PathLabel, ImgPathLbl, FTPPathLbl})
        l->setStyleSheet(QStringLiteral("QLabel { color: #000080; }"));

    AMPMcheck = new QCheckBox(tr("Am/Pm"), this);
    AMPMcheck->setObjectName(QStringLiteral("AMPMcheck"));
    AMPMcheck->setGeometry(twRect(5400, 510, 1100, 270));
    // The toggled connection is not made yet when the box is checked, so the service is told the
    // initial Am/Pm state directly.
    AMPMcheck->setChecked(true);
    WebClocks().setAmPm(true);
    connect(AMPMcheck, &QCheckBox::toggled, this, [](bool on) { WebClocks().setAmPm(on); });

    // The mark stays hidden until ShowFault receives a non-empty reason.
    ErLbl = makeLabel(this, "ErLbl", QStringLiteral("E"), twRect(5460, 1035, 240, 240));
    ErLbl->setAlignment(Qt::AlignCenter);
    ErLbl->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: red; font-weight: bold; }"));
    ErLbl->setToolTip(tr("A possible HTML error occured. Check the results."));
    ErLbl->hide();

    // Read-only, and AddLogLine puts each new line on top. Form_Resize later sets its height and
    // width from the panel's size, less the two allowances.
    FTPLogTxt = new QPlainTextEdit(this);
    FTPLogTxt->setObjectName(QStringLiteral("FTPLogTxt"));
    FTPLogTxt->setReadOnly(true);
    FTPLogTxt->setAccessibleName(tr("FTP Log"));
    FTPLogTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FTPLogTxt->setGeometry(twRect(60, 1440, kDesignWidth - kLogWidthAllowance, 600));
    QPalette logPal = FTPLogTxt->palette();
    logPal.setColor(QPalette::Base, kDarkBlue);
    logPal.setColor(QPalette::Text, QColor(0, 255, 255));
    FTPLogTxt->setPalette(logPal);
    connect(FTPLogTxt, &QPlainTextEdit::textChanged, this, &GeneratorFrm::FTPLogTxt_Change);

    // A button placed off-screen at negative coordinates. The Run and Files handlers give it focus
    // so the clicked button does not keep the focus.
    dummy = new QPushButton(QStringLiteral("d"), this);
    dummy->setObjectName(QStringLiteral("dummy"));
    dummy->setGeometry(-tw(1500), -tw(1500), tw(300), tw(300)); // off-screen focus keeper

    // Ticks each second. Timer2_Timer stops it whenever the status is not STOPPED, and the status
    // handler restarts it.
    Timer2 = new SecondTimer(WindowSeconds(), this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &SecondTimer::timeout, this, &GeneratorFrm::Timer2_Timer);
    Timer2->start();

    // The minimum outer width in twips, converted to a client width by removing the frame margins,
    // and never below 1 pixel.
    setMinimumWidth(
        qMax(1, tw(kPanelMinWidth) - FrameMargins(this).left() - FrameMargins(this).right()));
    setOuterSize(kDesignWidth, kPanelHeight);
}

// Places the panel against the loaded strip window, sizes it, moves it clear of the strip and
// fills its labels from the saved page setup.
void GeneratorFrm::Form_Load() {
    if (const QWidget* strip = LoadedStripWindow()) {
        const int stripTop = OuterTopTw(strip);
        const int stripLeft = OuterLeftTw(strip);
        const int screenTop =
            strip->screen() ? toTwips(strip->screen()->availableGeometry().top()) : 0;
        // Only when the space between the screen's top and the strip's top is larger than the
        // panel's height does the panel move so that its bottom meets the strip's top.
        if (stripTop - screenTop > kPanelHeight)
            MoveOuterTw(this, stripLeft, stripTop - kPanelHeight);
        // A stored strip height below 5 then sets the panel's top to that value at the strip's
        // left, replacing the move above.
        if (const qint16 stripHeight = WindowSettings().strip().height; stripHeight < 5)
            MoveOuterTw(this, stripLeft, stripHeight);
    }
    // The height is set before keepClearOfStrip, so the clearance is worked out from the panel's
    // final frame.
    SetPanelHeight(kPanelHeight);
    keepClearOfStrip();
    const PageSetup& page = WindowSettings().page();
    ImgPathLbl->setText(ImagePatternText(page.imagePath, page.imageBase, page.imageExt));
    showPagePath(PagePathText(page.folder, page.fileName));
    // Setting IDLE goes through the status model, so the label text and the strip title update
    // through the changed signal.
    setStatus(WebClockStatus::Idle);
}

// ---- Page writer -------------------------------------------------------------------------

WebClockStatusModel& GeneratorFrm::Status() {
    // The model belongs to the service, so every panel instance shares it. A freshly built panel
    // shows whatever state the service already holds.
    return WebClocks().status();
}

// The current page setup is passed to the service before each write, so changes made in the file
// setup apply from the next minute.
void GeneratorFrm::DoDHTML(const ClockReadings& minute) {
    WebClocks().setPageSetup(WindowSettings().page());
    // In the zones as they are now: a zone that changed at this minute shows at once.
    WebClocks().writeMinute(PageLabelsAt(minute.now, WindowSettings()), minute.now.date());
}

// Unchecking Run runs ActivateCheck_Click unless it is already active, and its unchecked branch
// shows Picture6. Picture6 is therefore hidden only after the uncheck.
void GeneratorFrm::ShowRefusal(PageCheck check) {
    setRunChecked(false);
    if (check == PageCheck::NotHtml) {
        showPagePath(kNoPathSet);
        Picture6->hide();
        MsgBox(PageRefusalText(check), vbExclamation, PageRefusalTitle(check));
        return;
    }
    MsgBox(PageRefusalText(check), vbCritical, PageRefusalTitle(check));
    Picture6->hide();
}

// ---- Status and Run ----------------------------------------------------------------------

void GeneratorFrm::setStatus(WebClockStatus status) {
    Status().setState(status);
}

// pagePath_ is what the Run handler tests with LooksLikePagePath, so the member and the label are
// always set together.
void GeneratorFrm::showPagePath(const QString& path) {
    pagePath_ = path;
    PathLabel->setText(path);
}

void GeneratorFrm::keepClearOfStrip() {
    const QWidget* strip = LoadedStripWindow();
    if (!strip || !strip->screen()) return;
    const QPoint at =
        PlaceClearOf(OuterFrame(this), OuterFrame(strip), strip->screen()->availableGeometry());
    // Moves only when the position differs, which avoids a needless move event.
    if (at != frameGeometry().topLeft()) move(at);
}

// Changing the state emits toggled, which runs ActivateCheck_Click unless the inRunClick_ flag is
// set.
void GeneratorFrm::setRunChecked(bool checked) {
    ActivateCheck->setChecked(checked);
}

void GeneratorFrm::ActivateCheck_MouseDown() {
    WebClocks().endClearing();
}

// Has three branches: an open file setup refuses the Run, a checked box validates the path and
// starts the writer, and an unchecked box stops the writer and offers Clear. Every branch ends by
// clearing inRunClick_.
void GeneratorFrm::ActivateCheck_Click() {
    // The handler's own changes to the box (and the writer's, run from here) set everything
    // themselves; running it again for them would undo that.
    if (inRunClick_) return;
    inRunClick_ = true;
    dummy->setFocus();
    // Only a file setup window that is already loaded is checked, and none is created here.
    const FileFrm* files = Loaded<FileFrm>();
    if (files && files->isVisible()) {
        setRunChecked(false);
    } else if (ActivateCheck->isChecked()) {
        QString why;
        if (LooksLikePagePath(pagePath_)) {
            Picture6->hide();
            WebClocks().setPageSetup(WindowSettings().page());
            // The page shows the minute it is written in, as the minute's own write would.
            const QDateTime now = Now();
            if (!WebClocks().run(PageLabelsAt(now, WindowSettings()), now.date(), &why)) {
                // A headless writer (or another strip) keeps this page's clocks: it stays theirs.
                setRunChecked(false);
                MsgBox(why, vbExclamation, tr("Cannot Start DHTML"));
            }
        } else {
            setRunChecked(false);
            MsgBox(tr("HTML file not set. Click the 'Files' button to select the web page file."),
                   vbExclamation, tr("Cannot Start DHTML"));
            showPagePath(kNoPathSet);
            Picture6->hide();
            setStatus(WebClockStatus::Halted);
        }
    } else {
        WebClocks().stop();
        Picture6->show();
    }
    inRunClick_ = false;
}

// Form<FileFrm>() builds the file setup window if none is loaded, then brings it to the front.
void GeneratorFrm::Command1_Click() {
    dummy->setFocus();
    FileFrm* files = Form<FileFrm>();
    files->show();
    files->raise();
}

void GeneratorFrm::ClearBtn_Click() {
    // CLEARED (the button then hides) once the emptied page is written and uploaded; a clear
    // that fails offers the button again.
    WebClocks().setPageSetup(WindowSettings().page());
    WebClocks().clear();
}

// For example, with the status text "RUNNING" and an armed alarm, the strip's title becomes "TIKU
// Pagelume - DHTML RUNNING (Alarm Set)". Without a loaded strip window, nothing happens.
void GeneratorFrm::OffLBL_Change() {
    QWidget* strip = LoadedStripWindow();
    if (!strip) return;
    QString title = QStringLiteral("TIKU Pagelume - DHTML ") + Status().text();
    if (WindowAlarm().armed()) title += QStringLiteral(" (Alarm Set)");
    strip->setWindowTitle(title);
}

// Only STOPPED and CLEARED return to IDLE, and the next tick then finds the status is not STOPPED
// and stops the timer.
void GeneratorFrm::OffLBL_DblClick() {
    if (Status().state() == WebClockStatus::Stopped || Status().state() == WebClockStatus::Cleared)
        setStatus(WebClockStatus::Idle);
}

// FlashTick works out the next step from the BusyTime carried over from the last tick and the
// current state. A red step sounds a beep, and a blue step makes sure the label is visible.
void GeneratorFrm::Timer2_Timer() {
    const FlashStep step = FlashTick(BusyTime, Status().state());
    BusyTime = step.busyTime;
    setBackground(OffLBL, step.red ? kRed : kDarkBlue);
    if (step.red)
        beep();
    else
        OffLBL->setVisible(true);
    // Outside "STOPPED" a tick changes nothing that shows once the label is back at rest: the
    // timer stops here rather than wake the program every second, and starts with the next
    // "STOPPED".
    if (Status().state() != WebClockStatus::Stopped) Timer2->stop();
}

// ---- The panel as other windows reach it ----------------------------------------------------

QWidget* PanelWindow() {
    // Builds the panel if none is loaded. LoadedPanelWindow returns null instead.
    return Form<GeneratorFrm>();
}

QWidget* LoadedPanelWindow() {
    return Loaded<GeneratorFrm>();
}

void KeepPanelClearOfStrip() {
    if (GeneratorFrm* panel = Loaded<GeneratorFrm>()) panel->keepClearOfStrip();
}

// The service is the context object, so these connections end with it. Each handler calls
// Form<GeneratorFrm>(), so a panel that has been closed and deleted is rebuilt when the service
// next reports.
void ConnectWebClocksToPanel(WebClocksService& service) {
    QObject::connect(&service, &WebClocksService::logLine, &service,
                     [](const QString& line) { Form<GeneratorFrm>()->AddLogLine(line); });
    // The red mark while a write or upload fails, its reason in the tool tip.
    QObject::connect(&service, &WebClocksService::faultChanged, &service,
                     [&service] { Form<GeneratorFrm>()->ShowFault(service.fault()); });
    QObject::connect(&service, &WebClocksService::pageRefused, &service,
                     [](PageCheck check) { Form<GeneratorFrm>()->ShowRefusal(check); });
    QObject::connect(&service, &WebClocksService::clearFailed, &service,
                     [] { Form<GeneratorFrm>()->Picture6->show(); });
    // The clock window and later saves see the caption the page shows.
    QObject::connect(
        &service, &WebClocksService::firstCaptionDefaulted, &service, [](const QString& caption) {
            // The caption goes to world clock 0 in the settings.
            WindowSettings().updateWorldClock(0, [&](WorldClock& c) { c.caption = caption; });
        });
    // A server not trusted yet: the user decides, after the transfer's handler has returned.
    service.setAsking(true);
    // The user's answer is passed straight back to the service, and the queued connection defers
    // the dialog until the emitting code has returned.
    QObject::connect(
        &service, &WebClocksService::trustQuestion, &service,
        [&service](const TrustQuestion& question) { service.answerTrust(AskToTrust(question)); },
        Qt::QueuedConnection);
}

// Builds the panel if needed. LoadedPanelStatus returns null when no panel exists.
WebClockStatusModel& PanelStatus() {
    return Form<GeneratorFrm>()->Status();
}

WebClockStatusModel* LoadedPanelStatus() {
    GeneratorFrm* panel = Loaded<GeneratorFrm>();
    return panel ? &panel->Status() : nullptr;
}

void WritePanelPage(const ClockReadings& minute) {
    Form<GeneratorFrm>()->DoDHTML(minute);
}

bool ClearPanelPageAtExit() {
    // Loading the panel here is what a closed panel's clocks do at exit: a new panel is idle.
    Form<GeneratorFrm>();
    WebClocks().setPageSetup(WindowSettings().page());
    return WebClocks().clearAtExit();
}

// An empty reason hides the mark, and any other reason shows it with the reason as its tool tip.
void GeneratorFrm::ShowFault(const QString& why) {
    ErLbl->setToolTip(why);
    ErLbl->setVisible(!why.isEmpty());
}

// ---- FTP log -------------------------------------------------------------------------------

void GeneratorFrm::AddLogLine(const QString& line) {
    // The new line goes on top. Setting the text fires textChanged, which trims the log through
    // FTPLogTxt_Change.
    FTPLogTxt->setPlainText(line + QLatin1Char('\n') + FTPLogTxt->toPlainText());
}

void GeneratorFrm::FTPLogTxt_Change() {
    const QString log = FTPLogTxt->toPlainText();
    const QString trimmed = TrimmedLog(log);
    // The text is reset only when trimming shortened it. The textChanged that setPlainText fires
    // then finds the sizes equal and stops.
    if (trimmed.size() != log.size()) FTPLogTxt->setPlainText(trimmed);
}

// ---- Size --------------------------------------------------------------------------------

void GeneratorFrm::setOuterSize(int widthTwips, int heightTwips) {
    // The outer size in twips is converted to a client size by removing the frame margins.
    // Form_Resize is called directly so the clamps and the log's size apply at once, even before
    // the window is shown.
    const QMargins m = FrameMargins(this);
    resize(qMax(1, tw(widthTwips) - m.left() - m.right()),
           qMax(1, tw(heightTwips) - m.top() - m.bottom()));
    Form_Resize();
}

// The outer height in twips, frame included. PanelWidth does the same for the width.
int GeneratorFrm::PanelHeight() const {
    const QMargins m = FrameMargins(this);
    return toTwips(height() + m.top() + m.bottom());
}

int GeneratorFrm::PanelWidth() const {
    const QMargins m = FrameMargins(this);
    return toTwips(width() + m.left() + m.right());
}

void GeneratorFrm::SetPanelHeight(int twips) {
    setOuterSize(PanelWidth(), twips);
}

void GeneratorFrm::Form_MouseMove() {
    CloseMenu();
}

void GeneratorFrm::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove();
    QWidget::mouseMoveEvent(e);
}

void GeneratorFrm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

// The resize() calls below fire resizeEvent, which would re-enter this method without the
// inResize_ guard.
void GeneratorFrm::Form_Resize() {
    if (inResize_) return;
    inResize_ = true;
    int h = PanelHeight(), w = PanelWidth();
    if (w < kPanelMinWidth) w = kPanelMinWidth;
    // Below the log's smallest height the panel snaps back to its short form without FTP.
    if (h < kPanelHeightFtpMin) h = WebClocks().ftpOn() ? kPanelHeightFtpMin : kPanelHeight;
    if (const QScreen* s = screen()) {
        // The panel is never larger than the available area of its screen.
        h = qMin(h, toTwips(s->availableGeometry().height()));
        w = qMin(w, toTwips(s->availableGeometry().width()));
    }
    if (h != PanelHeight() || w != PanelWidth()) {
        const QMargins m = FrameMargins(this);
        resize(qMax(1, tw(w) - m.left() - m.right()), qMax(1, tw(h) - m.top() - m.bottom()));
    }
    h = PanelHeight();
    w = PanelWidth();
    // The log's height is set only when the panel is taller than the allowance, which keeps the
    // height positive. Its width always follows the panel's width.
    if (h > kLogHeightAllowance) FTPLogTxt->resize(FTPLogTxt->width(), tw(h - kLogHeightAllowance));
    FTPLogTxt->resize(tw(w - kLogWidthAllowance), FTPLogTxt->height());
    if (QWidget* strip = LoadedStripWindow()) MakeNotTopmost(strip);
    inResize_ = false;
}

void GeneratorFrm::closeEvent(QCloseEvent* e) {
    // Ignoring the close keeps WA_DeleteOnClose from destroying the panel. An accepted close
    // deletes it, and Form<GeneratorFrm>() builds a new one later.
    if (Status().state() == WebClockStatus::Running) {
        // The updates go on; the panel only steps aside.
        hide();
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace tiku
