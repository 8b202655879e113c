#include "ui/webclocks/control_panel.h"
#include "core/alarm/alarm_service.h"
#include "core/clocks/clock_service.h"
#include "core/help/help_titles.h"
#include "core/settings/settings.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/region_inputs.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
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

constexpr int kDesignWidth = 6600; // twips, outer
const QColor kDarkBlue(0, 0, 128);
const QColor kRed(255, 0, 0);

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

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(rect);
    return l;
}

} // namespace

ControlPanel::ControlPanel() {
    setObjectName(QStringLiteral("GeneratorFrm"));
    setWindowTitle(tr("TIKU Pagelume Control Panel"));
    setMouseTracking(true); // a move over the panel closes the pop-up menu
    // A sizable tool window: no minimise or maximise button, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    beep = [] { QApplication::beep(); };

    ActivateCheck = new QPushButton(tr("Run"), this);
    ActivateCheck->setObjectName(QStringLiteral("ActivateCheck"));
    ActivateCheck->setCheckable(true);
    ActivateCheck->setGeometry(twRect(60, 60, 840, 375));
    connect(ActivateCheck, &QPushButton::pressed, this, &ControlPanel::ActivateCheck_MouseDown);
    // Toggled, not clicked: a box cleared by the writer or the file setup runs the handler too.
    connect(ActivateCheck, &QPushButton::toggled, this, &ControlPanel::ActivateCheck_Click);

    OffLBL = new EventLabel(this, QStringLiteral("OffLBL"));
    OffLBL->setGeometry(twRect(960, 60, 1980, 375));
    OffLBL->setAlignment(Qt::AlignCenter);
    QFont bold = OffLBL->font();
    bold.setPointSizeF(12);
    bold.setBold(true);
    OffLBL->setFont(bold);
    OffLBL->setAutoFillBackground(true);
    QPalette statusPal = OffLBL->palette();
    statusPal.setColor(QPalette::WindowText, QColor(0, 255, 255));
    OffLBL->setPalette(statusPal);
    setBackground(OffLBL, kDarkBlue);
    OffLBL->setText(Status().text());
    connect(&Status(), &WebClockStatusModel::changed, this, [this] {
        OffLBL->setText(Status().text());
        if (Status().state() == WebClockStatus::Cleared) Picture6->hide();
        // The flashing needs the seconds; at rest the timer sleeps (see Timer2_Timer).
        if (Status().state() == WebClockStatus::Stopped && !Timer2->isActive()) Timer2->start();
        OffLBL_Change();
    });
    connect(OffLBL, &EventLabel::doubleClicked, this, &ControlPanel::OffLBL_DblClick);

    Command1 = new QPushButton(tr("&Files"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twRect(3000, 60, 840, 375));
    connect(Command1, &QPushButton::clicked, this, &ControlPanel::Command1_Click);

    Picture6 = new QWidget(this);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    Picture6->setGeometry(twRect(3900, 60, 1800, 375));
    ClearBtn = new QPushButton(tr("Clear Web Clocks"), Picture6);
    ClearBtn->setObjectName(QStringLiteral("ClearBtn"));
    ClearBtn->setToolTip(tr("Removes web page clocks and closes any FTP connection."));
    ClearBtn->setGeometry(0, 0, tw(1800), tw(375));
    connect(ClearBtn, &QPushButton::clicked, this, &ControlPanel::ClearBtn_Click);
    Picture6->hide();

    HelpImg = new EventLabel(this, QStringLiteral("HelpImg"));
    HelpImg->setGeometry(twRect(5880, 75, 345, 345));
    HelpImg->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_icon.png")));
    HelpImg->setScaledContents(true);
    HelpImg->setToolTip(tr("Get Help"));
    HelpImg->setAccessibleName(tr("Get Help"));
    connect(HelpImg, &EventLabel::clicked, this, [] { Requests().showHelp(kTopicControlPanel); });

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
    AMPMcheck->setChecked(true);
    WebClocks().setAmPm(true);
    connect(AMPMcheck, &QCheckBox::toggled, this, [](bool on) { WebClocks().setAmPm(on); });

    ErLbl = makeLabel(this, "ErLbl", QStringLiteral("E"), twRect(5460, 1035, 240, 240));
    ErLbl->setAlignment(Qt::AlignCenter);
    ErLbl->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: red; font-weight: bold; }"));
    ErLbl->setToolTip(tr("A possible HTML error occured. Check the results."));
    ErLbl->hide();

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
    connect(FTPLogTxt, &QPlainTextEdit::textChanged, this, &ControlPanel::FTPLogTxt_Change);

    dummy = new QPushButton(QStringLiteral("d"), this);
    dummy->setObjectName(QStringLiteral("dummy"));
    dummy->setGeometry(-tw(1500), -tw(1500), tw(300), tw(300)); // off-screen focus keeper

    Timer2 = new SecondTimer(WindowSeconds(), this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &SecondTimer::timeout, this, &ControlPanel::Timer2_Timer);
    Timer2->start();

    setMinimumWidth(
        qMax(1, tw(kPanelMinWidth) - FrameMargins(this).left() - FrameMargins(this).right()));
    setOuterSize(kDesignWidth, kPanelHeight);
}

void ControlPanel::load() {
    if (const std::optional<StripPlace> strip = Requests().stripPlace(false)) {
        const int stripTop = toTwips(strip->frame.top());
        const int stripLeft = toTwips(strip->frame.left());
        const int screenTop = strip->screen.isNull() ? 0 : toTwips(strip->screen.top());
        if (stripTop - screenTop > kPanelHeight)
            MoveOuterTw(this, stripLeft, stripTop - kPanelHeight);
        if (const qint16 stripHeight = WindowSettings().strip().height; stripHeight < 5)
            MoveOuterTw(this, stripLeft, stripHeight);
    }
    SetPanelHeight(kPanelHeight);
    keepClearOfStrip();
    const PageSetup& page = WindowSettings().page();
    ImgPathLbl->setText(ImagePatternText(page.imagePath, page.imageBase, page.imageExt));
    showPagePath(PagePathText(page.folder, page.fileName));
    setStatus(WebClockStatus::Idle);
}

// ---- Page writer -------------------------------------------------------------------------

WebClockStatusModel& ControlPanel::Status() {
    return WebClocks().status();
}

void ControlPanel::DoDHTML(const ClockReadings& minute) {
    WebClocks().setPageSetup(WindowSettings().page());
    // In the zones as they are now: a zone that changed at this minute shows at once.
    WebClocks().writeMinute(PageLabelsAt(minute.now, WindowSettings()), minute.now.date());
}

void ControlPanel::ShowRefusal(PageCheck check) {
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

void ControlPanel::showNoPage(bool halted) {
    showPagePath(kNoPathSet);
    Picture6->hide();
    if (halted) Status().setState(WebClockStatus::Halted);
}

void ControlPanel::showImagePattern(const QString& pattern) {
    ImgPathLbl->setText(pattern);
}

void ControlPanel::showFtpStarting(const QString& destination) {
    SetPanelHeight(kPanelHeightFtp);
    FTPPathLbl->setText(destination);
    FTPLogTxt->setPlainText(tr("Seeking FTP Connection"));
}

void ControlPanel::pauseForFileSetup() {
    if (Status().state() == WebClockStatus::Running) {
        ActivateCheck->setChecked(false);
        Status().setState(WebClockStatus::Stopped);
    }
}

void ControlPanel::showClearFailed() {
    Picture6->show();
}

void ControlPanel::setStatus(WebClockStatus status) {
    Status().setState(status);
}

void ControlPanel::showPagePath(const QString& path) {
    pagePath_ = path;
    PathLabel->setText(path);
}

void ControlPanel::keepClearOfStrip() {
    const std::optional<StripPlace> strip = Requests().stripPlace(false);
    if (!strip || strip->screen.isNull()) return;
    const QPoint at = PlaceClearOf(OuterFrame(this), strip->frame, strip->screen);
    if (at != frameGeometry().topLeft()) move(at);
}

void ControlPanel::setRunChecked(bool checked) {
    ActivateCheck->setChecked(checked);
}

void ControlPanel::ActivateCheck_MouseDown() {
    WebClocks().endClearing();
}

void ControlPanel::ActivateCheck_Click() {
    // The handler's own changes to the box (and the writer's, run from here) set everything
    // themselves; running it again for them would undo that.
    if (inRunClick_) return;
    inRunClick_ = true;
    dummy->setFocus();
    if (Requests().fileSetupShowing()) {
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

void ControlPanel::Command1_Click() {
    dummy->setFocus();
    Requests().showFileSetup();
}

void ControlPanel::ClearBtn_Click() {
    // CLEARED (the button then hides) once the emptied page is written and uploaded; a clear
    // that fails offers the button again.
    WebClocks().setPageSetup(WindowSettings().page());
    WebClocks().clear();
}

void ControlPanel::OffLBL_Change() {
    Requests().webClocksStatusChanged();
}

void ControlPanel::OffLBL_DblClick() {
    if (Status().state() == WebClockStatus::Stopped || Status().state() == WebClockStatus::Cleared)
        setStatus(WebClockStatus::Idle);
}

void ControlPanel::Timer2_Timer() {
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

void ControlPanel::ShowFault(const QString& why) {
    ErLbl->setToolTip(why);
    ErLbl->setVisible(!why.isEmpty());
}

// ---- FTP log -------------------------------------------------------------------------------

void ControlPanel::AddLogLine(const QString& line) {
    FTPLogTxt->setPlainText(line + QLatin1Char('\n') + FTPLogTxt->toPlainText());
}

void ControlPanel::FTPLogTxt_Change() {
    const QString log = FTPLogTxt->toPlainText();
    const QString trimmed = TrimmedLog(log);
    if (trimmed.size() != log.size()) FTPLogTxt->setPlainText(trimmed);
}

// ---- Size --------------------------------------------------------------------------------

void ControlPanel::setOuterSize(int widthTwips, int heightTwips) {
    const QMargins m = FrameMargins(this);
    resize(qMax(1, tw(widthTwips) - m.left() - m.right()),
           qMax(1, tw(heightTwips) - m.top() - m.bottom()));
    Form_Resize();
}

int ControlPanel::PanelHeight() const {
    const QMargins m = FrameMargins(this);
    return toTwips(height() + m.top() + m.bottom());
}

int ControlPanel::PanelWidth() const {
    const QMargins m = FrameMargins(this);
    return toTwips(width() + m.left() + m.right());
}

void ControlPanel::SetPanelHeight(int twips) {
    setOuterSize(PanelWidth(), twips);
}

void ControlPanel::Form_MouseMove() {
    Requests().closeMenu();
}

void ControlPanel::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove();
    QWidget::mouseMoveEvent(e);
}

void ControlPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void ControlPanel::Form_Resize() {
    if (inResize_) return;
    inResize_ = true;
    int h = PanelHeight(), w = PanelWidth();
    if (w < kPanelMinWidth) w = kPanelMinWidth;
    // Below the log's smallest height the panel snaps back to its short form without FTP.
    if (h < kPanelHeightFtpMin) h = WebClocks().ftpOn() ? kPanelHeightFtpMin : kPanelHeight;
    if (const QScreen* s = screen()) {
        h = qMin(h, toTwips(s->availableGeometry().height()));
        w = qMin(w, toTwips(s->availableGeometry().width()));
    }
    if (h != PanelHeight() || w != PanelWidth()) {
        const QMargins m = FrameMargins(this);
        resize(qMax(1, tw(w) - m.left() - m.right()), qMax(1, tw(h) - m.top() - m.bottom()));
    }
    h = PanelHeight();
    w = PanelWidth();
    if (h > kLogHeightAllowance) FTPLogTxt->resize(FTPLogTxt->width(), tw(h - kLogHeightAllowance));
    FTPLogTxt->resize(tw(w - kLogWidthAllowance), FTPLogTxt->height());
    Requests().stripLeavesTopBand();
    inResize_ = false;
}

void ControlPanel::closeEvent(QCloseEvent* e) {
    if (Status().state() == WebClockStatus::Running) {
        // The updates go on; the panel only steps aside.
        hide();
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace tiku
