// The window, its controls and the manual setting; how it shows the time sync service is in
// system_time_window_autoset.cpp.
#include "ui/systime/system_time_window.h"
#include "core/clocks/clock_service.h"
#include "core/help/help_titles.h"
#include "core/settings/settings.h"
#include "core/timesync/date_time_text.h"
#include "core/timesync/time_sources.h"
#include "core/timesync/time_sync_service.h"
#include "platform/cp1252.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/own_pictures.h"
#include "platform/sound.h"
#include "platform/system_clock.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

namespace tiku {
namespace {

// The design's 3405 x 3060 twips are the outer size; this is the client area inside a small
// dialog frame.
constexpr int kClientW = 3315, kClientH = 2715;
// These are the most characters the user can type in the time box and in the caption box.
constexpr int kTimeTyped = 9, kCaptionTyped = 12;

// Limits what the user types (length, and characters the settings file can hold); text set by
// the program, such as a long running time, is not cut.
class TypedTextValidator : public QValidator {
public:
    TypedTextValidator(int maxLength, bool cp1252Only, QObject* parent)
        : QValidator(parent), maxLength_(maxLength), cp1252Only_(cp1252Only) {}
    State validate(QString& input, int&) const override {
        // Returning Invalid rejects the edit outright. With a limit of 9, a ninth character is
        // taken and a tenth is refused.
        if (input.size() > maxLength_) return Invalid;
        // Only the caption box is limited to cp1252 characters; the time box takes any characters.
        if (cp1252Only_ && !IsCp1252(input)) return Invalid;
        return Acceptable;
    }

private:
    int maxLength_;
    bool cp1252Only_;
};

// The template returns the widget's own type, so callers keep a QPushButton*, QLineEdit* and so
// on.
template <class W> W* place(W* w, const char* name, QRect rect) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* l = place(new QLabel(text, parent), name, rect);
    // Every label made here shows plain, word-wrapped text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

EventLabel* helpPicture(QWidget* parent, const char* name, QRect rect) {
    auto* p = new EventLabel(parent, QLatin1String(name));
    p->setGeometry(rect);
    p->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_bubble.png")));
    p->setAlignment(Qt::AlignCenter);
    p->setToolTip(QObject::tr("Get Help"));
    // The accessible name repeats the tooltip, so screen readers announce the same words.
    p->setAccessibleName(p->toolTip());
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

// Text and Base are the roles that the line edits and the list draw their text and background
// with.
void colours(QWidget* w, const QColor& text, const QColor& base) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, base);
    w->setPalette(p);
}

// The updates logo: a small folded newsletter page.
QPixmap updatesLogo() {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(250, 250, 240));
    // The half-pixel offsets put the 1-pixel pen lines on whole pixels, so the page edge stays
    // sharp.
    p.drawRect(QRectF(2.5, 1.5, 14, 17));
    p.fillRect(QRectF(4, 3, 11, 4), QColor(200, 0, 0));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // Lines are drawn at y 9, 11, 13 and 15, four text lines under the red headline bar.
    for (int y = 9; y <= 16; y += 2)
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(14.5, y + 0.5));
    return pm;
}

} // namespace

SystemTimeWindow::SystemTimeWindow(TimeSyncService& timeSync, ClockService& clocks,
                                   Settings& settings, WindowRequests& requests)
    : timeSync_(timeSync), clocks_(clocks), settings_(settings), requests_(requests) {
    setObjectName(QStringLiteral("SystTimeFrm"));
    setWindowTitle(tr("Set Local System Time"));
    // A fixed dialog without minimise or maximise button and without a taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The fixed size is the client area, not the outer size of the design.
    setFixedSize(tw(kClientW), tw(kClientH));
    buildControls();
}

SystemTimeWindow::~SystemTimeWindow() = default;

void SystemTimeWindow::buildControls() {
    const QFont small = BundledFont(Face::Sans, 7.5);
    setFont(small);

    manualFrame_ = place(new QGroupBox(this), "Frame1", twRect(60, 15, 3195, 1455));
    manualHintLabel_ = label(manualFrame_, "Label1(0)",
                             tr("To manually adjust your computer's clock, enter the new time..."),
                             twRect(90, 120, 3015, 390));
    timeBox_ = place(new QLineEdit(manualFrame_), "Text1", twRect(90, 555, 1530, 450));
    timeBox_->setAccessibleName(tr("New Time"));
    timeBox_->setAlignment(Qt::AlignCenter);
    QFont big = small;
    big.setPointSizeF(12);
    big.setBold(true);
    timeBox_->setFont(big);
    colours(timeBox_, QColor(0, 255, 0), Qt::black);
    timeBox_->setValidator(new TypedTextValidator(kTimeTyped, false, timeBox_));
    timeBox_->setToolTip(tr("Click here to enter the time via your keyboard."));
    // The event filter catches a mouse press on the box and stops the running time.
    timeBox_->installEventFilter(this);
    keepButton_ = place(new QPushButton(tr("&Keep This Setting"), manualFrame_), "Command1",
                        twRect(1680, 555, 1425, 450));
    captionBox_ = place(new QLineEdit(manualFrame_), "Text2", twRect(90, 1080, 1530, 300));
    captionBox_->setAccessibleName(tr("Local Clock Caption"));
    colours(captionBox_, QColor(0, 255, 0), Qt::black);
    captionBox_->setValidator(new TypedTextValidator(kCaptionTyped, true, captionBox_));
    captionBox_->setToolTip(tr("caption for local clock"));
    manualHelpPicture_ = helpPicture(manualFrame_, "HlpImg2", twRect(2805, 1080, 300, 300));

    internetFrame_ = place(new QGroupBox(this), "Frame2", twRect(60, 1485, 3195, 870));
    internetHintLabel_ =
        label(internetFrame_, "Label1(1)",
              tr("or if you have an internet connection you can use the Auto Set and "
                 "Update features."),
              twRect(90, 90, 3015, 390));
    autoSetButton_ = place(new QPushButton(tr("&AutoSet and Updates"), internetFrame_),
                           "AutoSetBtn", twRect(90, 495, 2100, 330));
    autoSetButton_->setToolTip(tr("internet updates"));
    internetHelpPicture_ = helpPicture(internetFrame_, "HlpImg3", twRect(2805, 510, 300, 300));

    // The status area takes the place of both frames while internet work runs.
    statusPanel_ = place(new QWidget(this), "AutoPanel", twRect(0, 0, kClientW, 2370));
    statusPanel_->hide();
    statusList_ = place(new QListWidget(statusPanel_), "Stat", twRect(60, 45, 3195, 1110));
    statusList_->setAccessibleName(tr("Progress"));
    colours(statusList_, QColor(128, 0, 0), Qt::white);
    statusList_->setSelectionMode(QAbstractItemView::SingleSelection);
    retryButton_ =
        place(new QPushButton(tr("&Retry"), statusPanel_), "Command2", twRect(60, 1215, 1050, 330));
    retryButton_->setToolTip(tr("click here to try again if necessary."));
    // The filter sees presses on Retry and passes the mouse button to onRetryPressed(); the click
    // itself still reaches onRetryClicked().
    retryButton_->installEventFilter(this);
    autoSetHelpPicture_ = helpPicture(statusPanel_, "HelpImg", twRect(2955, 1230, 300, 300));
    newsflashLabel_ =
        label(statusPanel_, "Label2",
              tr("Newsflashes, when available, appear here  when using Auto-Set to set the "
                 "system time."),
              twRect(60, 1605, 3195, 735));
    newsflashLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    newsflashLabel_->setToolTip(tr("Newsflash Area"));
    // The wait label sits beside Retry and between the list and the newsflash area, hidden until
    // work runs.
    waitLabel_ = label(statusPanel_, "WaitLbl", tr("WAIT"), twRect(1245, 1170, 1500, 420));
    QFont waitFont = small;
    waitFont.setPointSizeF(16);
    waitFont.setBold(true);
    waitLabel_->setFont(waitFont);
    waitLabel_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    waitLabel_->setAlignment(Qt::AlignCenter);
    waitLabel_->hide();

    brandLabel_ = label(this, "Label3", tr("PAGELUME"), twRect(90, 2415, 1350, 270));
    QFont brand = small;
    brand.setPointSizeF(9);
    brand.setBold(true);
    brand.setItalic(true);
    brandLabel_->setFont(brand);
    brandLabel_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    updatesLogo_ = new EventLabel(this, QStringLiteral("Image1"));
    updatesLogo_->setGeometry(twRect(1680, 2400, 300, 300));
    updatesLogo_->setPixmap(updatesLogo());
    updatesLogo_->setToolTip(tr("double-click for TIKU TIMES and file updates."));
    updatesLogo_->setAccessibleName(updatesLogo_->toolTip());
    linkPicture_ = new EventLabel(this, QStringLiteral("LinkAniImg"));
    linkPicture_->setGeometry(twRect(2655, 2400, 600, 300));
    linkPicture_->setToolTip(tr("double-click to stop transfer"));
    linkPicture_->setAccessibleName(linkPicture_->toolTip());
    // The strip is cut into 6 cells; the first one shows until the animation runs.
    linkCells_ = PictureClip(OwnPicture(QStringLiteral(":/assets/linkanim.png")), 6);
    showLinkCell(0);

    linkTimer_ = new QTimer(this);
    linkTimer_->setObjectName(QStringLiteral("LinkAniTimer"));
    // The link animation advances one cell every 40 ms.
    linkTimer_->setInterval(40);

    // The box runs with the program's clocks until the user starts to set a time in it.
    connect(&clocks_, &ClockService::second, this, &SystemTimeWindow::showRunningTime);
    connect(linkTimer_, &QTimer::timeout, this, &SystemTimeWindow::animateLink);
    connect(keepButton_, &QPushButton::clicked, this, &SystemTimeWindow::keepTypedTime);
    connect(captionBox_, &QLineEdit::textChanged, this, &SystemTimeWindow::onCaptionEdited);
    // Typing stops the running display too, for those who reach the box by keyboard.
    connect(timeBox_, &QLineEdit::textEdited, this, [this] { setTimeRunning(false); });
    connect(manualHelpPicture_, &EventLabel::clicked, this,
            [this] { requests_.showHelp(kTopicAdjustingSystemClock); });
    connect(internetHelpPicture_, &EventLabel::clicked, this,
            [this] { requests_.showHelp(kTopicAutoSetAndUpdates); });
    // Any button.
    connect(autoSetHelpPicture_, &EventLabel::mouseDown, this,
            [this] { requests_.showHelp(kTopicUsingAutoSet); });
    connect(autoSetButton_, &QPushButton::clicked, this, &SystemTimeWindow::autoSet);
    connect(retryButton_, &QPushButton::clicked, this, &SystemTimeWindow::onRetryClicked);
    connect(linkPicture_, &EventLabel::doubleClicked, this, &SystemTimeWindow::stopTransfer);
    connect(updatesLogo_, &EventLabel::doubleClicked, this, &SystemTimeWindow::requestUpdates);
    connect(&timeSync_, &TimeSyncService::progress, this, &SystemTimeWindow::showProgress);
    connect(&timeSync_, &TimeSyncService::finished, this, &SystemTimeWindow::showResult);
}

void SystemTimeWindow::load() {
    // The user's own time sources and update servers, read afresh each time the window opens.
    LoadSourcesFile();
    // The window is made topmost only while no reminder is showing.
    if (!requests_.reminderShowing()) MakeTopmost(this);
    // setText emits textChanged, so loading also runs onCaptionEdited(), which writes the caption
    // back to the settings and to the strip.
    captionBox_->setText(requests_.stripLocalCaption(settings_.localZone().caption));
    // Running is switched on before the first text is set, and the box shows the time at once
    // instead of waiting for the next second tick; "HH:mm:ss" is 8 characters, within the typed
    // limit.
    setTimeRunning(true);
    playSound("b.wav");
    timeBox_->setText(Now().toString(QStringLiteral("HH:mm:ss")));
    // The service is told the window is open only after the window is fully set up.
    timeSync_.windowOpened();
}

void SystemTimeWindow::showRunningTime(const ClockReadings& readings) {
    // Each second tick replaces the box text only while the time runs, so a time being typed is
    // not overwritten.
    if (timeRunning_) timeBox_->setText(SystemTimeText(readings.now.time()));
}

void SystemTimeWindow::setTimeRunning(bool running) {
    timeRunning_ = running;
    // The clock service is told whether this window wants second ticks.
    clocks_.showSeconds(this, running);
}

void SystemTimeWindow::stopRunningTime() {
    setTimeRunning(false);
}

void SystemTimeWindow::keepTypedTime() {
    // An empty result means the text could not be read as a time of day, and nothing is changed.
    const std::optional<QTime> time = ReadTimeOfDay(timeBox_->text());
    if (!time) {
        MsgBox(tr("There is a problem with the way you have entered the new time."), vbOKOnly,
               tr("System Time Not Changed"));
        return;
    }
    // The system's time service may ask the user first; the answer comes when it is given.
    SystemClock::SetTimeOfDay(*time, SystemClock::DayChoice::Today, this,
                              [this](const QString& refusal) {
                                  if (!refusal.isEmpty()) {
                                      MsgBox(refusal, vbExclamation, tr("System Time Not Changed"));
                                      return;
                                  }
                                  close();
                                  playSound("b.wav");
                              });
}

void SystemTimeWindow::onCaptionEdited() {
    const QString caption = captionBox_->text().trimmed();
    // Every edit writes the trimmed caption straight to the settings; for example "  Home " is
    // stored as "Home".
    settings_.updateLocalZone([&](LocalZone& z) { z.caption = caption; });
    requests_.showStripLocalCaption(caption);
}

void SystemTimeWindow::stopWork() {
    setTimeRunning(false); // closed, it shows nothing
    // The animation stops before the service does, so no frame advances after the work is stopped.
    linkTimer_->stop();
    timeSync_.stop();
}

void SystemTimeWindow::closeEvent(QCloseEvent* e) {
    stopWork();
    e->accept();
}

bool SystemTimeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (watched == timeBox_) stopRunningTime();
        // The press is only observed: the filter never consumes it, so the button still gets its
        // click.
        if (watched == retryButton_) onRetryPressed(ButtonCode(press->button()));
    }
    return QWidget::eventFilter(watched, event);
}

void SystemTimeWindow::playSound(const char* file) {
    // Sound files are looked up in the program's directory by name.
    PlaySoundFile(ProgramDirPath() + QLatin1String(file));
}

void SystemTimeWindow::addStatusLine(const QString& line) {
    statusList_->addItem(line);
    // Scrolling after each line keeps the newest progress line in view.
    statusList_->scrollToBottom();
}

void SystemTimeWindow::showLinkCell(int cell) {
    const QImage image = linkCells_.GraphicCell(cell);
    // A cell that gives a null image leaves the picture unchanged.
    if (!image.isNull()) linkPicture_->setPixmap(QPixmap::fromImage(image));
}

void SystemTimeWindow::showAutoPanel() {
    // The frames are not hidden; the panel is laid over them.
    statusPanel_->setVisible(true);
}

} // namespace tiku
