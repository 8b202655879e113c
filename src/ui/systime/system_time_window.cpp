// The window, its controls and the manual setting; how it shows the time sync service is in
// SystTimeFrm_autoset.cpp.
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
#include "ui/common/window_context.h"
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
constexpr int kText1Typed = 9, kText2Typed = 12;

// Limits what the user types (length, and characters the settings file can hold); text set by
// the program, such as a long running time, is not cut.
class TypedTextValidator : public QValidator {
public:
    TypedTextValidator(int maxLength, bool cp1252Only, QObject* parent)
        : QValidator(parent), maxLength_(maxLength), cp1252Only_(cp1252Only) {}
    State validate(QString& input, int&) const override {
        if (input.size() > maxLength_) return Invalid;
        if (cp1252Only_ && !IsCp1252(input)) return Invalid;
        return Acceptable;
    }

private:
    int maxLength_;
    bool cp1252Only_;
};

template <class W> W* place(W* w, const char* name, QRect rect) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* l = place(new QLabel(text, parent), name, rect);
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
    p->setAccessibleName(p->toolTip());
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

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
    p.drawRect(QRectF(2.5, 1.5, 14, 17));
    p.fillRect(QRectF(4, 3, 11, 4), QColor(200, 0, 0));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int y = 9; y <= 16; y += 2)
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(14.5, y + 0.5));
    return pm;
}

} // namespace

SystemTimeWindow::SystemTimeWindow() : service_(TimeSync()) {
    setObjectName(QStringLiteral("SystTimeFrm"));
    setWindowTitle(tr("Set Local System Time"));
    // A fixed dialog without minimise or maximise button and without a taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(kClientW), tw(kClientH));
    buildControls();
}

SystemTimeWindow::~SystemTimeWindow() = default;

void SystemTimeWindow::buildControls() {
    const QFont small = BundledFont(Face::Sans, 7.5);
    setFont(small);

    Frame1 = place(new QGroupBox(this), "Frame1", twRect(60, 15, 3195, 1455));
    Label1[0] = label(Frame1, "Label1(0)",
                      tr("To manually adjust your computer's clock, enter the new time..."),
                      twRect(90, 120, 3015, 390));
    Text1 = place(new QLineEdit(Frame1), "Text1", twRect(90, 555, 1530, 450));
    Text1->setAccessibleName(tr("New Time"));
    Text1->setAlignment(Qt::AlignCenter);
    QFont big = small;
    big.setPointSizeF(12);
    big.setBold(true);
    Text1->setFont(big);
    colours(Text1, QColor(0, 255, 0), Qt::black);
    Text1->setValidator(new TypedTextValidator(kText1Typed, false, Text1));
    Text1->setToolTip(tr("Click here to enter the time via your keyboard."));
    Text1->installEventFilter(this);
    Command1 = place(new QPushButton(tr("&Keep This Setting"), Frame1), "Command1",
                     twRect(1680, 555, 1425, 450));
    Text2 = place(new QLineEdit(Frame1), "Text2", twRect(90, 1080, 1530, 300));
    Text2->setAccessibleName(tr("Local Clock Caption"));
    colours(Text2, QColor(0, 255, 0), Qt::black);
    Text2->setValidator(new TypedTextValidator(kText2Typed, true, Text2));
    Text2->setToolTip(tr("caption for local clock"));
    HlpImg2 = helpPicture(Frame1, "HlpImg2", twRect(2805, 1080, 300, 300));

    Frame2 = place(new QGroupBox(this), "Frame2", twRect(60, 1485, 3195, 870));
    Label1[1] = label(Frame2, "Label1(1)",
                      tr("or if you have an internet connection you can use the Auto Set and "
                         "Update features."),
                      twRect(90, 90, 3015, 390));
    AutoSetBtn = place(new QPushButton(tr("&AutoSet and Updates"), Frame2), "AutoSetBtn",
                       twRect(90, 495, 2100, 330));
    AutoSetBtn->setToolTip(tr("internet updates"));
    HlpImg3 = helpPicture(Frame2, "HlpImg3", twRect(2805, 510, 300, 300));

    // The status area takes the place of both frames while internet work runs.
    AutoPanel = place(new QWidget(this), "AutoPanel", twRect(0, 0, kClientW, 2370));
    AutoPanel->hide();
    Stat = place(new QListWidget(AutoPanel), "Stat", twRect(60, 45, 3195, 1110));
    Stat->setAccessibleName(tr("Progress"));
    colours(Stat, QColor(128, 0, 0), Qt::white);
    Stat->setSelectionMode(QAbstractItemView::SingleSelection);
    Command2 =
        place(new QPushButton(tr("&Retry"), AutoPanel), "Command2", twRect(60, 1215, 1050, 330));
    Command2->setToolTip(tr("click here to try again if necessary."));
    Command2->installEventFilter(this);
    HelpImg = helpPicture(AutoPanel, "HelpImg", twRect(2955, 1230, 300, 300));
    Label2 = label(AutoPanel, "Label2",
                   tr("Newsflashes, when available, appear here  when using Auto-Set to set the "
                      "system time."),
                   twRect(60, 1605, 3195, 735));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setToolTip(tr("Newsflash Area"));
    WaitLbl = label(AutoPanel, "WaitLbl", tr("WAIT"), twRect(1245, 1170, 1500, 420));
    QFont waitFont = small;
    waitFont.setPointSizeF(16);
    waitFont.setBold(true);
    WaitLbl->setFont(waitFont);
    WaitLbl->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    WaitLbl->setAlignment(Qt::AlignCenter);
    WaitLbl->hide();

    Label3 = label(this, "Label3", tr("PAGELUME"), twRect(90, 2415, 1350, 270));
    QFont brand = small;
    brand.setPointSizeF(9);
    brand.setBold(true);
    brand.setItalic(true);
    Label3->setFont(brand);
    Label3->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Image1 = new EventLabel(this, QStringLiteral("Image1"));
    Image1->setGeometry(twRect(1680, 2400, 300, 300));
    Image1->setPixmap(updatesLogo());
    Image1->setToolTip(tr("double-click for TIKU TIMES and file updates."));
    Image1->setAccessibleName(Image1->toolTip());
    LinkAniImg = new EventLabel(this, QStringLiteral("LinkAniImg"));
    LinkAniImg->setGeometry(twRect(2655, 2400, 600, 300));
    LinkAniImg->setToolTip(tr("double-click to stop transfer"));
    LinkAniImg->setAccessibleName(LinkAniImg->toolTip());
    PictureClip1 = PictureClip(OwnPicture(QStringLiteral(":/assets/linkanim.png")), 6);
    ShowLinkCell(0);

    LinkAniTimer = new QTimer(this);
    LinkAniTimer->setObjectName(QStringLiteral("LinkAniTimer"));
    LinkAniTimer->setInterval(40);

    // The box runs with the program's clocks until the user starts to set a time in it.
    connect(&WindowClocks(), &ClockService::second, this, &SystemTimeWindow::showRunningTime);
    connect(LinkAniTimer, &QTimer::timeout, this, &SystemTimeWindow::LinkAniTimer_Timer);
    connect(Command1, &QPushButton::clicked, this, &SystemTimeWindow::Command1_Click);
    connect(Text2, &QLineEdit::textChanged, this, &SystemTimeWindow::Text2_Change);
    // Typing stops the running display too, for those who reach the box by keyboard.
    connect(Text1, &QLineEdit::textEdited, this, [this] { setTimeRunning(false); });
    connect(HlpImg2, &EventLabel::clicked, this, &SystemTimeWindow::HlpImg2_Click);
    connect(HlpImg3, &EventLabel::clicked, this, &SystemTimeWindow::HlpImg3_Click);
    connect(HelpImg, &EventLabel::mouseDown, this, &SystemTimeWindow::HelpImg_MouseDown);
    connect(AutoSetBtn, &QPushButton::clicked, this, &SystemTimeWindow::AutoSetBtn_Click);
    connect(Command2, &QPushButton::clicked, this, &SystemTimeWindow::Command2_Click);
    connect(LinkAniImg, &EventLabel::doubleClicked, this, &SystemTimeWindow::LinkAniImg_DblClick);
    connect(Image1, &EventLabel::doubleClicked, this, &SystemTimeWindow::Image1_DblClick);
    connect(&service_, &TimeSyncService::progress, this, &SystemTimeWindow::showProgress);
    connect(&service_, &TimeSyncService::finished, this, &SystemTimeWindow::showResult);
}

void SystemTimeWindow::load() {
    // The user's own time sources and update servers, read afresh each time the window opens.
    LoadSourcesFile();
    if (!Requests().reminderShowing()) MakeTopmost(this);
    Text2->setText(Requests().stripLocalCaption(WindowSettings().localZone().caption));
    setTimeRunning(true);
    playSound("b.wav");
    Text1->setText(Now().toString(QStringLiteral("HH:mm:ss")));
    service_.windowOpened();
}

void SystemTimeWindow::showRunningTime(const ClockReadings& readings) {
    if (timeRunning_) Text1->setText(SystemTimeText(readings.now.time()));
}

void SystemTimeWindow::setTimeRunning(bool running) {
    timeRunning_ = running;
    WindowClocks().showSeconds(this, running);
}

void SystemTimeWindow::Text1_Click() {
    setTimeRunning(false);
}

void SystemTimeWindow::Command1_Click() {
    const std::optional<QTime> time = ReadTimeOfDay(Text1->text());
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

void SystemTimeWindow::Text2_Change() {
    const QString caption = Text2->text().trimmed();
    WindowSettings().updateLocalZone([&](LocalZone& z) { z.caption = caption; });
    Requests().showStripLocalCaption(caption);
}

void SystemTimeWindow::HlpImg2_Click() {
    Requests().showHelp(kTopicAdjustingSystemClock);
}

void SystemTimeWindow::HlpImg3_Click() {
    Requests().showHelp(kTopicAutoSetAndUpdates);
}

void SystemTimeWindow::HelpImg_MouseDown(int) {
    Requests().showHelp(kTopicUsingAutoSet);
}

bool SystemTimeWindow::Form_QueryUnload() {
    setTimeRunning(false); // closed, it shows nothing
    LinkAniTimer->stop();
    service_.stop();
    return true;
}

void SystemTimeWindow::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    e->accept();
}

bool SystemTimeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (watched == Text1) Text1_Click();
        if (watched == Command2) Command2_MouseDown(ButtonCode(press->button()));
    }
    return QWidget::eventFilter(watched, event);
}

void SystemTimeWindow::playSound(const char* file) {
    PlaySoundFile(ProgramDirPath() + QLatin1String(file));
}

void SystemTimeWindow::AddStat(const QString& line) {
    Stat->addItem(line);
    Stat->scrollToBottom();
}

QStringList SystemTimeWindow::StatLines() const {
    QStringList lines;
    for (int i = 0; i < Stat->count(); ++i)
        lines << Stat->item(i)->text();
    return lines;
}

void SystemTimeWindow::ShowLinkCell(int cell) {
    const QImage image = PictureClip1.GraphicCell(cell);
    if (!image.isNull()) LinkAniImg->setPixmap(QPixmap::fromImage(image));
}

void SystemTimeWindow::showAutoPanel() {
    AutoPanel->setVisible(true);
}

} // namespace tiku
