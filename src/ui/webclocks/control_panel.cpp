/*
 * Builds the web clocks control panel at fixed twip positions and keeps it in step with the web
 * clocks service. The service's status model drives the status label, the Clear button's
 * visibility and the one-second flashing, while Run, Files and Clear call the service or the
 * window requests. The file setup window and the page writer reach the panel through its public
 * show… methods. Size changes all go through fitToSize, which clamps the height, width and FTP log
 * to the screen and to the FTP state. Closing only hides the panel while the clocks are running.
 */
#include "ui/webclocks/control_panel.h"
#include "core/alarm/alarm_service.h"
#include "core/clocks/clock_service.h"
#include "core/help/help_titles.h"
#include "core/settings/settings.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/region_inputs.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/event_controls.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/own_pictures.h"
#include "platform/second_source.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_placement.h"
#include "ui/common/window_requests.h"
#include "ui/webclocks/trust_question.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace tiku {
namespace {

// The panel's outer width at start. The FTP log gets this width less kLogWidthAllowance, the same
// gap that fitToSize keeps later.
constexpr int kDesignWidth = 6600; // twips, outer
const QColor kDarkBlue(0, 0, 128);
const QColor kRed(255, 0, 0);

// Window and Base are set together, so both plain widgets and text widgets take the colour.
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

// Only the labels the panel changes later keep the returned pointer; the caption labels are owned
// by their parent alone.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(rect);
    return l;
}

} // namespace

ControlPanel::ControlPanel(WebClocksService& webClocks, Settings& settings, SecondSource& seconds,
                           WindowRequests& requests)
    : webClocks_(webClocks), settings_(settings), requests_(requests) {
    setObjectName(QStringLiteral("GeneratorFrm"));
    setWindowTitle(tr("TIKU Pagelume Control Panel"));
    setMouseTracking(true); // a move over the panel closes the pop-up menu
    // A sizable tool window: no minimise or maximise button, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The panel is deleted once a close is accepted. closeEvent refuses the close while the clocks
    // run, so a running panel is only hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    // The default beep; tests replace it to count the beeps.
    beep = [] { QApplication::beep(); };

    runButton_ = new QPushButton(tr("Run"), this);
    runButton_->setObjectName(QStringLiteral("ActivateCheck"));
    runButton_->setCheckable(true);
    runButton_->setGeometry(twRect(60, 60, 840, 375));
    // The mouse press comes before the toggle, so any clearing under way ends before onRunToggled
    // decides what Run means.
    connect(runButton_, &QPushButton::pressed, this, &ControlPanel::onRunPressed);
    // Toggled, not clicked: a box cleared by the writer or the file setup runs the handler too.
    connect(runButton_, &QPushButton::toggled, this, &ControlPanel::onRunToggled);

    statusLabel_ = new EventLabel(this, QStringLiteral("OffLBL"));
    statusLabel_->setGeometry(twRect(960, 60, 1980, 375));
    statusLabel_->setAlignment(Qt::AlignCenter);
    QFont bold = statusLabel_->font();
    bold.setPointSizeF(12);
    bold.setBold(true);
    statusLabel_->setFont(bold);
    statusLabel_->setAutoFillBackground(true);
    QPalette statusPal = statusLabel_->palette();
    statusPal.setColor(QPalette::WindowText, QColor(0, 255, 255));
    statusLabel_->setPalette(statusPal);
    setBackground(statusLabel_, kDarkBlue);
    statusLabel_->setText(webClocks_.status().text());
    // Each status change rewrites the label text. Cleared means the emptied page is done, so the
    // Clear button is no longer offered.
    connect(&webClocks_.status(), &WebClockStatusModel::changed, this, [this] {
        statusLabel_->setText(webClocks_.status().text());
        if (webClocks_.status().state() == WebClockStatus::Cleared) clearArea_->hide();
        // The flashing needs the seconds; at rest the timer sleeps (see flashStatus).
        if (webClocks_.status().state() == WebClockStatus::Stopped && !flashTimer_->isActive())
            flashTimer_->start();
        onStatusChanged();
    });
    connect(statusLabel_, &EventLabel::doubleClicked, this, &ControlPanel::onStatusDoubleClicked);

    filesButton_ = new QPushButton(tr("&Files"), this);
    filesButton_->setObjectName(QStringLiteral("Command1"));
    filesButton_->setGeometry(twRect(3000, 60, 840, 375));
    connect(filesButton_, &QPushButton::clicked, this, &ControlPanel::onFilesClicked);

    clearArea_ = new QWidget(this);
    clearArea_->setObjectName(QStringLiteral("Picture6"));
    clearArea_->setGeometry(twRect(3900, 60, 1800, 375));
    clearButton_ = new QPushButton(tr("Clear Web Clocks"), clearArea_);
    clearButton_->setObjectName(QStringLiteral("ClearBtn"));
    clearButton_->setToolTip(tr("Removes web page clocks and closes any FTP connection."));
    clearButton_->setGeometry(0, 0, tw(1800), tw(375));
    connect(clearButton_, &QPushButton::clicked, this, &ControlPanel::onClearClicked);
    clearArea_->hide();

    auto* helpIcon = new EventLabel(this, QStringLiteral("HelpImg"));
    helpIcon->setGeometry(twRect(5880, 75, 345, 345));
    helpIcon->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_icon.png")));
    helpIcon->setScaledContents(true);
    helpIcon->setToolTip(tr("Get Help"));
    helpIcon->setAccessibleName(tr("Get Help"));
    connect(helpIcon, &EventLabel::clicked, this,
            [this] { requests_.showHelp(kTopicControlPanel); });

    // Two columns in twips: captions at x 60 (1560 wide) and values at x 1680 (3660 wide), on rows
    // 255 twips apart.
    const int labelX = 60, labelW = 1560, valueX = 1680, valueW = 3660;
    makeLabel(this, "Label3", tr("HTML File"), twRect(labelX, 525, labelW, 240));
    pagePathLabel_ = makeLabel(this, "PathLabel", kNoPathSet, twRect(valueX, 525, valueW, 240));
    makeLabel(this, "Label1_0", tr("Clock Graphics"), twRect(labelX, 780, labelW, 240));
    imagePatternLabel_ =
        makeLabel(this, "ImgPathLbl", kNoPathSet, twRect(valueX, 780, valueW, 240));
    makeLabel(this, "Label1_1", tr("FTP Destination"), twRect(labelX, 1035, labelW, 240));
    ftpDestinationLabel_ =
        makeLabel(this, "FTPPathLbl", tr("FTP Not Active"), twRect(valueX, 1035, valueW, 240));
    for (QLabel* l : {pagePathLabel_, imagePatternLabel_, ftpDestinationLabel_})
        l->setStyleSheet(QStringLiteral("QLabel { color: #000080; }"));

    amPmBox_ = new QCheckBox(tr("Am/Pm"), this);
    amPmBox_->setObjectName(QStringLiteral("AMPMcheck"));
    amPmBox_->setGeometry(twRect(5400, 510, 1100, 270));
    // The box is checked before its toggled signal is connected, so the service is told about
    // Am/Pm directly here.
    amPmBox_->setChecked(true);
    webClocks_.setAmPm(true);
    connect(amPmBox_, &QCheckBox::toggled, this, [this](bool on) { webClocks_.setAmPm(on); });

    // Hidden until showFault gets a non-empty reason.
    faultMark_ = makeLabel(this, "ErLbl", QStringLiteral("E"), twRect(5460, 1035, 240, 240));
    faultMark_->setAlignment(Qt::AlignCenter);
    faultMark_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: red; font-weight: bold; }"));
    faultMark_->setToolTip(tr("A possible HTML error occured. Check the results."));
    faultMark_->hide();

    ftpLog_ = new QPlainTextEdit(this);
    ftpLog_->setObjectName(QStringLiteral("FTPLogTxt"));
    ftpLog_->setReadOnly(true);
    ftpLog_->setAccessibleName(tr("FTP Log"));
    ftpLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ftpLog_->setGeometry(twRect(60, 1440, kDesignWidth - kLogWidthAllowance, 600));
    QPalette logPal = ftpLog_->palette();
    logPal.setColor(QPalette::Base, kDarkBlue);
    logPal.setColor(QPalette::Text, QColor(0, 255, 255));
    ftpLog_->setPalette(logPal);
    // Every change trims the log. The nested textChanged from trimLog's own setPlainText rewrites
    // the text only if the size changes again.
    connect(ftpLog_, &QPlainTextEdit::textChanged, this, &ControlPanel::trimLog);

    focusKeeper_ = new QPushButton(QStringLiteral("d"), this);
    focusKeeper_->setObjectName(QStringLiteral("dummy"));
    focusKeeper_->setGeometry(-tw(1500), -tw(1500), tw(300), tw(300)); // off-screen focus keeper

    flashTimer_ = new SecondTimer(seconds, this);
    flashTimer_->setObjectName(QStringLiteral("Timer2"));
    // Started here so that the first tick brings the label to its resting colour. flashStatus then
    // stops the timer unless the status is Stopped.
    flashTimer_->setInterval(1000);
    connect(flashTimer_, &SecondTimer::timeout, this, &ControlPanel::flashStatus);
    flashTimer_->start();

    // The minimum is an outer width, so the frame margins come off before it is applied to the
    // client area.
    setMinimumWidth(
        qMax(1, tw(kPanelMinWidth) - FrameMargins(this).left() - FrameMargins(this).right()));
    setOuterSize(kDesignWidth, kPanelHeight);
}

// Places the panel above the strip when there is room on the strip's screen, then resets it to the
// short form without FTP. For example, with the strip's top 9000 twips below a screen top of 0 and
// a panel height of 2400, the panel's top goes to 6600.
void ControlPanel::load() {
    if (const std::optional<StripPlace> strip = requests_.stripPlace(false)) {
        const int stripTop = toTwips(strip->frame.top());
        const int stripLeft = toTwips(strip->frame.left());
        const int screenTop = strip->screen.isNull() ? 0 : toTwips(strip->screen.top());
        if (stripTop - screenTop > kPanelHeight)
            MoveOuterTw(this, stripLeft, stripTop - kPanelHeight);
        // A strip height under 5 puts the panel's top at that many twips instead.
        if (const qint16 stripHeight = settings_.strip().height; stripHeight < 5)
            MoveOuterTw(this, stripLeft, stripHeight);
    }
    setPanelHeight(kPanelHeight);
    // A final nudge so that the strip does not cover the panel, whatever the moves above did.
    keepClearOfStrip();
    const PageSetup& page = settings_.page();
    imagePatternLabel_->setText(ImagePatternText(page.imagePath, page.imageBase, page.imageExt));
    showPagePath(PagePathText(page.folder, page.fileName));
    setStatus(WebClockStatus::Idle);
}

// ---- Page writer -------------------------------------------------------------------------

void ControlPanel::writeMinute(const ClockReadings& minute) {
    // The page setup is read again on every minute, so changes from the file setup apply at the
    // next write.
    webClocks_.setPageSetup(settings_.page());
    // In the zones as they are now: a zone that changed at this minute shows at once.
    webClocks_.writeMinute(PageLabelsAt(minute.now, settings_), minute.now.date());
}

void ControlPanel::showRefusal(PageCheck check) {
    setRunChecked(false);
    // Only a page that is no HTML loses its path, which leaves Run refusing until the file setup
    // gives a new one; other refusals keep the path.
    if (check == PageCheck::NotHtml) {
        showPagePath(kNoPathSet);
        clearArea_->hide();
        MsgBox(PageRefusalText(check), vbExclamation, PageRefusalTitle(check));
        return;
    }
    MsgBox(PageRefusalText(check), vbCritical, PageRefusalTitle(check));
    clearArea_->hide();
}

// ---- Status and Run ----------------------------------------------------------------------

void ControlPanel::showNoPage(bool halted) {
    showPagePath(kNoPathSet);
    clearArea_->hide();
    if (halted) webClocks_.status().setState(WebClockStatus::Halted);
}

void ControlPanel::showImagePattern(const QString& pattern) {
    imagePatternLabel_->setText(pattern);
}

void ControlPanel::showFtpStarting(const QString& destination) {
    setPanelHeight(kPanelHeightFtp);
    ftpDestinationLabel_->setText(destination);
    ftpLog_->setPlainText(tr("Seeking FTP Connection"));
}

void ControlPanel::pauseForFileSetup() {
    // Only a running writer is paused. Unchecking Run goes through onRunToggled before the status
    // becomes Stopped, and Stopped starts the flashing.
    if (webClocks_.status().state() == WebClockStatus::Running) {
        runButton_->setChecked(false);
        webClocks_.status().setState(WebClockStatus::Stopped);
    }
}

void ControlPanel::showClearFailed() {
    clearArea_->show();
}

void ControlPanel::setStatus(WebClockStatus status) {
    webClocks_.status().setState(status);
}

void ControlPanel::showPagePath(const QString& path) {
    pagePath_ = path;
    pagePathLabel_->setText(path);
}

void ControlPanel::keepClearOfStrip() {
    const std::optional<StripPlace> strip = requests_.stripPlace(false);
    // With no strip, or no screen known for it, the panel stays where it is; it moves only when
    // the computed place differs from its current one.
    if (!strip || strip->screen.isNull()) return;
    const QPoint at = PlaceClearOf(OuterFrame(this), strip->frame, strip->screen);
    if (at != frameGeometry().topLeft()) move(at);
}

void ControlPanel::setRunChecked(bool checked) {
    runButton_->setChecked(checked);
}

void ControlPanel::onRunPressed() {
    webClocks_.endClearing();
}

// setRunChecked calls inside this handler emit toggled again at once; the guard stops that nested
// call from reversing what this call set.
void ControlPanel::onRunToggled() {
    // The handler's own changes to the box (and the writer's, run from here) set everything
    // themselves; running it again for them would undo that.
    if (inRunClick_) return;
    inRunClick_ = true;
    // Takes the focus off Run so that the button does not keep it.
    focusKeeper_->setFocus();
    // While the file setup shows, Run can only end up off.
    if (requests_.fileSetupShowing()) {
        setRunChecked(false);
    } else if (runButton_->isChecked()) {
        QString why;
        // kNoPathSet, or any path that is not a web page, falls to the refusal branch below.
        if (LooksLikePagePath(pagePath_)) {
            clearArea_->hide();
            webClocks_.setPageSetup(settings_.page());
            // The page shows the minute it is written in, as the minute's own write would.
            const QDateTime now = Now();
            // On failure the service explains why in `why`, and Run goes back off.
            if (!webClocks_.run(PageLabelsAt(now, settings_), now.date(), &why)) {
                // A headless writer (or another strip) keeps this page's clocks: it stays theirs.
                setRunChecked(false);
                MsgBox(why, vbExclamation, tr("Cannot Start DHTML"));
            }
        } else {
            setRunChecked(false);
            MsgBox(tr("HTML file not set. Click the 'Files' button to select the web page file."),
                   vbExclamation, tr("Cannot Start DHTML"));
            showPagePath(kNoPathSet);
            clearArea_->hide();
            setStatus(WebClockStatus::Halted);
        }
    } else {
        webClocks_.stop();
        clearArea_->show();
    }
    inRunClick_ = false;
}

void ControlPanel::onFilesClicked() {
    focusKeeper_->setFocus();
    requests_.showFileSetup();
}

void ControlPanel::onClearClicked() {
    // CLEARED (the button then hides) once the emptied page is written and uploaded; a clear
    // that fails offers the button again.
    webClocks_.setPageSetup(settings_.page());
    webClocks_.clear();
}

void ControlPanel::onStatusChanged() {
    requests_.webClocksStatusChanged();
}

// A double-click acknowledges Stopped or Cleared by returning to Idle; other states ignore it.
void ControlPanel::onStatusDoubleClicked() {
    if (webClocks_.status().state() == WebClockStatus::Stopped ||
        webClocks_.status().state() == WebClockStatus::Cleared)
        setStatus(WebClockStatus::Idle);
}

void ControlPanel::flashStatus() {
    // FlashTick takes the running count and the status, and returns the next count and whether
    // this second is red. flashCount_ carries the count to the next tick.
    const FlashStep step = FlashTick(flashCount_, webClocks_.status().state());
    flashCount_ = step.busyTime;
    setBackground(statusLabel_, step.red ? kRed : kDarkBlue);
    // Red seconds beep; blue seconds make sure the label is visible.
    if (step.red)
        beep();
    else
        statusLabel_->setVisible(true);
    // Outside "STOPPED" a tick changes nothing that shows once the label is back at rest: the
    // timer stops here rather than wake the program every second, and starts with the next
    // "STOPPED".
    if (webClocks_.status().state() != WebClockStatus::Stopped) flashTimer_->stop();
}

void ControlPanel::showFault(const QString& why) {
    faultMark_->setToolTip(why);
    faultMark_->setVisible(!why.isEmpty());
}

// ---- FTP log -------------------------------------------------------------------------------

void ControlPanel::addLogLine(const QString& line) {
    // The newest line goes first: a log "B" given "C" becomes "C\nB". The change then runs
    // trimLog.
    ftpLog_->setPlainText(line + QLatin1Char('\n') + ftpLog_->toPlainText());
}

void ControlPanel::trimLog() {
    const QString log = ftpLog_->toPlainText();
    const QString trimmed = TrimmedLog(log);
    if (trimmed.size() != log.size()) ftpLog_->setPlainText(trimmed);
}

// ---- Size --------------------------------------------------------------------------------

void ControlPanel::setOuterSize(int widthTwips, int heightTwips) {
    // Sizes are outer twips: the frame margins are subtracted so that the window, frame included,
    // matches them, with at least one pixel each way.
    const QMargins m = FrameMargins(this);
    resize(qMax(1, tw(widthTwips) - m.left() - m.right()),
           qMax(1, tw(heightTwips) - m.top() - m.bottom()));
    fitToSize();
}

int ControlPanel::panelHeight() const {
    const QMargins m = FrameMargins(this);
    return toTwips(height() + m.top() + m.bottom());
}

int ControlPanel::panelWidth() const {
    const QMargins m = FrameMargins(this);
    return toTwips(width() + m.left() + m.right());
}

void ControlPanel::setPanelHeight(int twips) {
    // The current outer width is kept; only the height changes.
    setOuterSize(panelWidth(), twips);
}

void ControlPanel::mouseMoveEvent(QMouseEvent* e) {
    requests_.closeMenu(); // a move over the panel closes the strip's pop-up menu
    QWidget::mouseMoveEvent(e);
}

void ControlPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    fitToSize();
}

void ControlPanel::fitToSize() {
    // The resize below can deliver a resizeEvent, which calls back here; the guard ends that
    // nesting.
    if (inResize_) return;
    inResize_ = true;
    int h = panelHeight(), w = panelWidth();
    if (w < kPanelMinWidth) w = kPanelMinWidth;
    // Below the log's smallest height the panel snaps back to its short form without FTP.
    if (h < kPanelHeightFtpMin) h = webClocks_.ftpOn() ? kPanelHeightFtpMin : kPanelHeight;
    // The panel never grows past the available area of its screen.
    if (const QScreen* s = screen()) {
        h = qMin(h, toTwips(s->availableGeometry().height()));
        w = qMin(w, toTwips(s->availableGeometry().width()));
    }
    if (h != panelHeight() || w != panelWidth()) {
        const QMargins m = FrameMargins(this);
        resize(qMax(1, tw(w) - m.left() - m.right()), qMax(1, tw(h) - m.top() - m.bottom()));
    }
    h = panelHeight();
    w = panelWidth();
    // The log fills the height left after kLogHeightAllowance; at or below that allowance its
    // height is left as it is.
    if (h > kLogHeightAllowance) ftpLog_->resize(ftpLog_->width(), tw(h - kLogHeightAllowance));
    ftpLog_->resize(tw(w - kLogWidthAllowance), ftpLog_->height());
    requests_.stripLeavesTopBand();
    inResize_ = false;
}

void ControlPanel::closeEvent(QCloseEvent* e) {
    // While the clocks run, the page keeps being written and uploaded without the panel.
    if (webClocks_.status().state() == WebClockStatus::Running) {
        // The updates go on; the panel only steps aside.
        hide();
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace tiku
