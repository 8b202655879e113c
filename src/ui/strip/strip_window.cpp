#include "ui/strip/strip_window.h"
#include "core/alarm/alarm_service.h"
#include "core/clocks/clock_service.h"
#include "core/clocks/world_clocks.h"
#include "core/clocks/zone_follow.h"
#include "core/settings/settings_file.h"
#include "core/strip/strip_title.h"
#include "core/timesync/auto_scheduler.h"
#include "core/webclocks/web_clock_status.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/dirs.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/own_pictures.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/date_panel.h"

#include "platform/second_source.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>

namespace tiku {
namespace {

constexpr int kFaceX[7] = {75, 1140, 2250, 3315, 4400, 5460, 6530};
constexpr int kFaceY = 30, kFaceW = 915, kFaceH = 885;
constexpr int kCaptionY = 1000, kCaptionH = 240;
constexpr int kTimeY = 1275, kDayY = 1620, kDigitalW = 720, kDigitalH = 285;

// "Small Fonts" of the layout: the sans face at the same point size.
QFont smallFont(double points) {
    return BundledFont(Face::Sans, points);
}

EventLabel* makeLabel(QWidget* parent, const char* name, QRect rect) {
    auto* l = new EventLabel(parent, QLatin1String(name));
    l->setGeometry(rect);
    return l;
}

EventLabel* digitalLabel(QWidget* parent, const char* name, int x, int y, const QColor& ink) {
    auto* l = makeLabel(parent, name, twRect(x, y, kDigitalW, kDigitalH));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(BundledFont(Face::Mono, 8.25, true));
    l->setStyleSheet(QStringLiteral("QLabel { background: black; color: %1; border: 1px inset "
                                    "grey; }")
                         .arg(ink.name()));
    return l;
}

EventLabel* arrow(QWidget* parent, const char* name, int x, int y, const char* picture) {
    auto* a = makeLabel(parent, name, twRect(x, y, 105, 255));
    a->setPixmap(OwnPixmap(QStringLiteral(":/assets/%1").arg(QLatin1String(picture))));
    a->setAlignment(Qt::AlignCenter);
    return a;
}

} // namespace

StripWindow::StripWindow() {
    setObjectName(QStringLiteral("tikufrm"));
    setWindowTitle(QStringLiteral(" TIKU Pagelume"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAutoFillBackground(true);
    buildControls();
    // The strip's first place, before the stored one is applied.
    move(tw(1500), tw(330));
    ConnectPointerHandlers();
}

StripWindow::~StripWindow() = default;

void StripWindow::buildControls() {
    Cpanel = new QWidget(this);
    Cpanel->setObjectName(QStringLiteral("Cpanel"));
    Cpanel->setAutoFillBackground(true);
    Cpanel->setGeometry(twRect(0, 0, 7605, 2445));

    // Hot areas first, so the labels they overlap stay above them.
    Image1 = makeLabel(Cpanel, "Image1", twRect(2340, 1650, 5055, 225));
    Image3 = makeLabel(Cpanel, "Image3", twRect(180, 1230, 735, 705));
    Image5 = makeLabel(Cpanel, "Image5", twRect(1140, 60, 945, 1995));

    // The local clock, the GMT/UTC clock, then the world clocks of the table.
    const char* faceNames[7] = {"LC", "GMTc"};
    const char* capNames[7] = {"LocCap", "BCap"};
    const char* timeNames[7] = {"LocTime", "GMTtime"};
    const char* dayNames[7] = {"LocDay", "GMTDay"};
    for (size_t c = 0; c < kWorldClocks.size(); ++c) {
        faceNames[2 + c] = kWorldClocks[c].face;
        capNames[2 + c] = kWorldClocks[c].captionLabel;
        timeNames[2 + c] = kWorldClocks[c].timeLabel;
        dayNames[2 + c] = kWorldClocks[c].dayLabel;
    }
    ClockFace** faceSlots[7] = {&LC, &GMTc, &CC, &DC, &EC, &FC, &GC};
    EventLabel** capSlots[7] = {&LocCap, &BCap, &CCap, &DCap, &ECap, &FCap, &GCap};
    EventLabel** timeSlots[7] = {&LocTime, &GMTtime, &CTime, &DTime, &ETime, &FTime, &GTime};
    EventLabel** daySlots[7] = {&LocDay, &GMTDay, &CDay, &DDay, &EDay, &FDay, &GDay};

    for (int i = 0; i < 7; ++i) {
        const int x = kFaceX[i];
        auto* face = new ClockFace(Cpanel, QLatin1String(faceNames[i]));
        face->setGeometry(twRect(x, kFaceY, kFaceW, kFaceH));
        if (i == 0) face->useDrawnDial(); // the others get theirs at load
        *faceSlots[i] = face;

        auto* cap =
            makeLabel(Cpanel, capNames[i], twRect(x - 60, kCaptionY, kFaceW + 120, kCaptionH));
        cap->setAlignment(Qt::AlignCenter);
        cap->setFont(smallFont(6.75));
        cap->setAttribute(Qt::WA_TranslucentBackground);
        *capSlots[i] = cap;

        const int dx = x + (kFaceW - kDigitalW) / 2;
        *timeSlots[i] = digitalLabel(Cpanel, timeNames[i], dx, kTimeY, QColor(0, 255, 0));
        *daySlots[i] = digitalLabel(Cpanel, dayNames[i], dx, kDayY, QColor(255, 0, 0));
        if (i >= 2) worldClocks_[size_t(i - 2)] = {face, cap, *timeSlots[i], *daySlots[i]};
    }
    LocTime->setText(shownLocalTime_); // design texts, replaced by the first pass
    LocDay->setText(QStringLiteral("Day"));

    upgrey = arrow(Cpanel, "upgrey", 30, 0, "upgrey.png");
    upgrey->setAutoFillBackground(true);
    upgreen = arrow(Cpanel, "upgreen", 30, 915, "upgreen.png");
    dngreen = arrow(Cpanel, "dngreen", 30, 920, "dngreen.png");
    dngreen->hide();
    upred = arrow(Cpanel, "upred", 30, 1635, "upred.png");
    dnred = arrow(Cpanel, "dnred", 30, 1275, "dnred.png");
    dnred->hide();
    connect(upgrey, &EventLabel::mouseDown, this, &StripWindow::upgrey_MouseDown);
    connect(upgreen, &EventLabel::mouseDown, this, &StripWindow::upgreen_MouseDown);
    connect(dngreen, &EventLabel::mouseDown, this, &StripWindow::dngreen_MouseDown);
    connect(upred, &EventLabel::mouseDown, this, &StripWindow::upred_MouseDown);
    connect(dnred, &EventLabel::mouseDown, this, &StripWindow::dnred_MouseDown);

    // The calendar page over the GMT/UTC column.
    DateFrame = new DatePanel(Cpanel);
    DateFrame->setGeometry(twRect(1140, -30, 975, 2025));
    Image4 = makeLabel(DateFrame, "Image4", twRect(0, 0, 930, 1995));
    DateLbl = makeLabel(DateFrame, "DateLbl", twRect(90, 60, 795, 555));
    DateLbl->setFont(BundledFont(Face::Serif, 26.25, true));
    DateLbl->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    DayLbl = makeLabel(DateFrame, "DayLbl", twRect(60, 680, 825, 285));
    DayLbl->setFont(smallFont(6.75));
    MonthLbl = makeLabel(DateFrame, "MonthLbl", twRect(30, 1042, 915, 285));
    MonthLbl->setFont(smallFont(6));
    YrLbl = makeLabel(DateFrame, "YrLbl", twRect(60, 1360, 855, 255));
    YrLbl->setFont(smallFont(6.75));
    Xlbl = makeLabel(DateFrame, "Xlbl", twRect(80, 1670, 825, 225));
    Xlbl->setFont(BundledFont(Face::Sans, 9.75, true));
    Xlbl->setText(QStringLiteral("TIKU"));
    for (EventLabel* l : {DateLbl, DayLbl, MonthLbl, YrLbl, Xlbl})
        l->setAlignment(Qt::AlignCenter);
    for (EventLabel* l : {MonthLbl, YrLbl, Xlbl})
        l->setStyleSheet(QStringLiteral("QLabel { color: palette(shadow); }"));

    Keepfcs = new QPushButton(Cpanel);
    Keepfcs->setObjectName(QStringLiteral("Keepfcs"));
    Keepfcs->setGeometry(twRect(1890, 2940, 300, 300)); // below the visible area

    connectClocks();
    // On the second source, so that its minute costs no wake-up of its own beside the clocks'.
    ACTTimer = new SecondTimer(WindowSeconds(), this);
    ACTTimer->setObjectName(QStringLiteral("ACTTimer"));
    ACTTimer->setInterval(60000);
    // The daily auto scheduler looks at the time once a minute.
    connect(ACTTimer, &SecondTimer::timeout, this, [] { TimeSyncScheduler().tick(Now().time()); });

    // The clock settings window's Apply pushes the world clock captions here.
}

void StripWindow::load() {
    for (EventLabel* l : {GMTDay, CDay, DDay, EDay, FDay, GDay})
        l->clear();
    DoCalDate();
    Settings& settings = WindowSettings();
    const bool firstStart = !QFile::exists(settings.filePath());
    LoadSettings(settings);
    StartZoneFollowing(settings, firstStart);
    WebClocks().setFtpOn(false); // every start begins with FTP off
    WebClocks().endClearing();
    settings.updateStrip([](StripSetup& s) {
        if (s.width < 5490) s.width = 5495;
        if (s.height < 840) s.height = 2290;
    });
    showLocalCaption(settings.localZone().caption);
    ApplyFaceLayout();
    SetWindowHeight(settings.strip().height); // the resize handler loads the control panel
    widthToggle_ =
        settings.strip().width > 7500 ? WidthToggle::LessClocks : WidthToggle::MoreClocks;
    SetOuterWidthTw(this, settings.strip().width);
    MoveOuterTw(this, settings.strip().left, settings.strip().top);
    ColChg();
    if (!settings.strip().calendarShown) DateFrame->hide();
    for (ClockFace* f : faces())
        if (f != LC) f->useDrawnDial();
    SetWindowHeight(settings.strip().height);
    const int h = settings.strip().height;
    if (h < 1540) {
        upgreen->hide();
        dngreen->show();
    }
    if (h > 1840 && h < 2040) dnred->show();
    if (h > 2041) dnred->hide();
    if (h < 990) dnred->show();
    LastMinute = -1;
    UpdateCaptions();
    if (settings.timeSync().autoEnabled.isOn()) ACTTimer->start();
    Requests().showControlPanelBesideStrip();
}

void StripWindow::playSound(const char* file) {
    PlaySoundFile(ProgramDirPath() + QLatin1String(file));
}

void StripWindow::RequestFaceRedraw(FaceRedraw redraw, QChar clock) {
    faceRedraw_ = redraw;
    redrawClock_ = clock;
    WindowClocks().tickSoon(); // the next second's pass draws it, as when every second had one
}

void StripWindow::OpenMenuAt(float anchorTw, Qt::MouseButton openingButton) {
    menuAnchorTw_ = anchorTw;
    MenuOpening opening;
    opening.anchorTw = anchorTw;
    opening.stripLeftTw = OuterLeftTw(this);
    opening.stripTopTw = OuterTopTw(this);
    opening.stripHeightTw = OuterHeightTw(this);
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    opening.screenBottomTw = toTwips(shownOn->geometry().bottom() + 1);
    opening.widthToggle = widthToggle_;
    opening.calendarShown = DateFrame->isVisible();
    opening.strip = this;
    opening.openingButton = openingButton;
    Requests().openMenu(opening);
}

void StripWindow::setPanelTop(int twips) {
    panelTopTw_ = twips;
    Cpanel->move(0, tw(twips));
}

int StripWindow::panelTop() const {
    return panelTopTw_;
}

void StripWindow::SetWindowHeight(int twips) {
    SetOuterHeightTw(this, twips);
    Form_Resize();
}

void StripWindow::ApplyFaceLayout() {
    if (WindowSettings().strip().analogHidden) {
        setPanelTop(-950);
        upgreen->hide();
        dngreen->show();
    } else {
        setPanelTop(20);
    }
    if (FileResult saved = SaveSettings(WindowSettings()); !saved)
        MsgBox(saved.error, vbExclamation, tr("TIKU Pagelume"));
}

void StripWindow::upgrey_MouseDown(int) {
    Settings& settings = WindowSettings();
    if (!settings.strip().analogHidden) {
        const int h = OuterHeightTw(this);
        settings.updateStrip([h](StripSetup& s) { s.height = qint16(h <= 1840 ? 970 : h - 960); });
        SetWindowHeight(settings.strip().height);
        settings.updateStrip([](StripSetup& s) { s.analogHidden = true; });
        if (OuterHeightTw(this) < 990) dnred->show();
        ApplyFaceLayout();
    }
    playSound("b.wav");
}

void StripWindow::dngreen_MouseDown(int) {
    dnred->show();
    if (!WindowSettings().strip().analogHidden) {
        SetWindowHeight(1930);
    } else {
        setPanelTop(panelTop() + 960);
        SetWindowHeight(OuterHeightTw(this) + 960);
        WindowSettings().updateStrip([](StripSetup& s) { s.analogHidden = false; });
        if (OuterHeightTw(this) > 2040) dnred->hide();
        ApplyFaceLayout();
    }
    upgreen->show();
    dngreen->hide();
    playSound("b.wav");
}

void StripWindow::upgreen_MouseDown(int) {
    SetWindowHeight(1530);
    dngreen->show();
    upgreen->hide();
}

void StripWindow::dnred_MouseDown(int) {
    SetWindowHeight(!WindowSettings().strip().analogHidden ? 2275 : 1315);
    dnred->hide();
    playSound("b.wav");
}

void StripWindow::upred_MouseDown(int) {
    SetWindowHeight(!WindowSettings().strip().analogHidden ? 1940 : 960);
    dnred->show();
    playSound("b.wav");
}

void StripWindow::setLayout(StripLayout layout) {
    switch (layout) {
    case StripLayout::AnalogueOnly: // faces back, then faces and captions only
        dngreen_MouseDown(1);
        upgreen_MouseDown(1);
        break;
    case StripLayout::AnalogueDigital:
        dngreen_MouseDown(1);
        break;
    case StripLayout::NoAnalogue:
        upgrey_MouseDown(1);
        break;
    case StripLayout::ShowDays:
        dnred_MouseDown(1);
        break;
    case StripLayout::NoDays:
        upred_MouseDown(1);
        break;
    }
}

void StripWindow::recolour() {
    ColChg();
    // A new background wipes the hands: have the next pass draw them all again.
    RequestFaceRedraw(FaceRedraw::AllFaces);
}

void StripWindow::runSchedulerTimer(bool on) {
    // Only a timer that changes state is touched: restarting it would delay its next tick.
    if (on && !ACTTimer->isActive())
        ACTTimer->start();
    else if (!on && ACTTimer->isActive())
        ACTTimer->stop();
}

void StripWindow::showCalendar(bool shown) {
    DateFrame->setVisible(shown);
}

void StripWindow::takeFocus() {
    activateWindow();
    Keepfcs->setFocus();
}

void StripWindow::ChangeWinwidth() {
    if (WindowSettings().strip().width < 7601) {
        SetOuterWidthTw(this, 7625);
        widthToggle_ = WidthToggle::LessClocks;
    } else {
        SetOuterWidthTw(this, 5495);
        widthToggle_ = WidthToggle::MoreClocks;
    }
    Keepfcs->setFocus();
    const qint16 width = qint16(OuterWidthTw(this));
    WindowSettings().updateStrip([width](StripSetup& s) { s.width = width; });
}

QColor StripWindow::surfaceColour() const {
    return palette().color(QPalette::Window);
}

void StripWindow::ColChg() {
    const StripSetup& setup = WindowSettings().strip();
    const QColor ink = setup.captionColour > 0 ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor back =
        setup.redBackground ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Button);
    for (QWidget* w : {static_cast<QWidget*>(this), Cpanel, static_cast<QWidget*>(DateFrame),
                       static_cast<QWidget*>(upgrey)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, back);
        w->setPalette(pal);
    }
    for (ClockFace* f : faces())
        f->setBackground(back);
    for (EventLabel* l : {LocCap, BCap, CCap, DCap, ECap, FCap, GCap}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink);
        l->setPalette(pal);
    }
}

void StripWindow::UpdateCaptions() {
    if (WindowSettings().worldClock(0).caption.isEmpty())
        WindowSettings().updateWorldClock(
            0, [](WorldClock& c) { c.caption = QStringLiteral("WELCOME"); });
    if (localCaption_.isEmpty()) showLocalCaption(QStringLiteral("LOCAL"));
    BCap->setText(QStringLiteral("GMT / UTC"));
    ShowWorldCaptions();
}

void StripWindow::showLocalCaption(const QString& caption) {
    localCaption_ = caption;
    LocCap->setText(caption);
}

void StripWindow::ShowWorldCaptions() {
    for (const WorldClockRow& c : kWorldClocks)
        worldClocks_[size_t(c.index)].caption->setText(
            WindowSettings().worldClock(c.index).caption);
}

void StripWindow::Form_Resize() {
    const qint16 height = qint16(OuterHeightTw(this));
    WindowSettings().updateStrip([height](StripSetup& s) { s.height = height; });
    showTitle(StripTitleChange::Resized, Requests().webClockStatus());
}

void StripWindow::showTitle(StripTitleChange change, std::optional<WebClockStatus> status) {
    setWindowTitle(StripTitleAfter(change, windowTitle(),
                                   status ? WebClockStatusText(*status) : QString(),
                                   WindowAlarm().armed()));
}

void StripWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

bool StripWindow::Form_QueryUnload(bool askQuestions) {
    if (askQuestions) {
        if (Requests().webClockStatus() == WebClockStatus::Running &&
            MsgBox(tr("TIKU Pagelume is is updating web page clocks in real time. If you exit "
                      "now the web page clocks will be removed. Are you sure you want to exit?"),
                   vbYesNo | vbCritical, tr("Warning")) == vbNo)
            return false;
        if (AlarmService& alarm = WindowAlarm(); alarm.armed()) {
            alarm.pause(); // so it cannot ring while the question is open
            if (MsgBox(tr("A reminder alarm has been set in TIKU Pagelume.  If you exit now that "
                          "alarm will not occur. Are you sure you want to exit?  If you click "
                          "'Yes' the alarm will NOT occur."),
                       vbYesNo | vbCritical, tr("Warning")) == vbNo) {
                alarm.resume();
                return false;
            }
        }
        if (Requests().newsletterShowing() &&
            MsgBox(tr("If you exitn now your TIKU TIMES will be lost, you could print it by "
                      "double-clicking PRINT in the top right-hand corner.  Are you sure you "
                      "want to exit?"),
                   vbYesNo | vbExclamation, tr("Be Careful")) == vbNo)
            return false;
    }
    if (isMinimized()) showNormal();
    Settings& settings = WindowSettings();
    settings.updateLocalZone([this](LocalZone& z) { z.caption = localCaption_; });
    settings.updateStrip([this](StripSetup& s) {
        s.top = OuterTopTw(this);
        s.left = OuterLeftTw(this);
        s.height = qint16(OuterHeightTw(this));
        s.width = qint16(OuterWidthTw(this));
    });
    Requests().clearWebClocksAtExit(); // reports its own failures; the exit goes on regardless
    return true;
}

void StripWindow::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    WindowSettings().updateStrip([](StripSetup& s) { s.usedBefore = true; });
    // A failed save at exit loses the changes but must not keep the program running; the
    // reason still goes to the error stream for whoever started it.
    if (FileResult saved = SaveSettings(WindowSettings()); !saved)
        qWarning("%s", qPrintable(saved.error));
    disconnectClocks();
    ACTTimer->stop();
    // The emptied page still going up to the server is let finish (its time-out bounds it).
    WebClocks().afterUpload(qApp, [] { QCoreApplication::quit(); });
}

void StripWindow::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (painted_) return;
    painted_ = true;
    // Now the window manager has framed the strip: the panel shown with it moves clear of it.
    Requests().keepPanelClearOfStrip();
}

void StripWindow::closeEvent(QCloseEvent* e) {
    if (unloaded_) {
        e->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

void StripWindow::ExitWithoutQuestions() {
    if (unloaded_) return;
    // Nobody may be there to answer: a message on the way out (a page that can no longer be
    // cleared, say) goes to the error stream instead of waiting in a modal box.
    MsgBoxHandler previous = SetMsgBoxHandler([](const MsgBoxCall& call) {
        qWarning("%s: %s", qPrintable(call.title), qPrintable(call.text));
        return (call.style & 0x0F) == vbYesNo ? int(vbYes) : int(vbOK);
    });
    Form_QueryUnload(false);
    Form_Unload();
    SetMsgBoxHandler(std::move(previous));
}

} // namespace tiku
