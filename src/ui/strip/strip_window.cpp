/*
 * Builds and runs the clock strip: seven clock faces in a row (local, GMT/UTC, then five world
 * clocks), each with a caption and green time and red day labels, plus arrows that hide or show
 * rows, a calendar page and a once-a-minute scheduler timer. The constructor builds everything;
 * load() then applies the stored settings, sizes and colours. Every height change goes through
 * setHeightTw or resizeEvent into recordHeight, which writes the outer height in twips back to the
 * strip settings. Closing runs confirmExit then unload, which saves, stops the clocks and timer,
 * and quits once the web clock upload ends.
 */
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
#include "ui/common/window_requests.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/date_panel.h"
#include "ui/strip/digital_label.h"
#include "ui/strip/hand_pixels.h"

#include "platform/second_source.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>

namespace tiku {
namespace {

// Left edges, in the twips that twRect takes, of the seven faces: index 0 is the local clock, 1
// GMT/UTC, 2..6 the world clocks. Face 0 spans 75..990, so neighbours sit 150 to 195 twips apart.
constexpr int kFaceX[7] = {75, 1140, 2250, 3315, 4400, 5460, 6530};
constexpr int kFaceY = 30, kFaceW = 915, kFaceH = 885;
constexpr int kCaptionY = 1000, kCaptionH = 240;
constexpr int kTimeY = 1275, kDayY = 1620, kDigitalW = 720, kDigitalH = 285;

// "Small Fonts" of the layout: the sans face at the same point size.
QFont smallFont(double points) {
    return BundledFont(Face::Sans, points);
}

// The label is created with `parent`, so Qt deletes it with the parent; callers keep only the raw
// pointer.
EventLabel* makeLabel(QWidget* parent, const char* name, QRect rect) {
    auto* l = new EventLabel(parent, QLatin1String(name));
    l->setGeometry(rect);
    return l;
}

// Every digital label has the same 720 x 285 size; only its place and ink colour vary.
EventLabel* digitalLabel(QWidget* parent, const char* name, int x, int y, const QColor& ink) {
    auto* l = new DigitalLabel(parent, QLatin1String(name), ink);
    l->setGeometry(twRect(x, y, kDigitalW, kDigitalH));
    return l;
}

// Arrows are 105 x 255 labels showing the named picture from the ":/assets/" resources, centred.
EventLabel* arrow(QWidget* parent, const char* name, int x, int y, const char* picture) {
    auto* a = makeLabel(parent, name, twRect(x, y, 105, 255));
    a->setPixmap(OwnPixmap(QStringLiteral(":/assets/%1").arg(QLatin1String(picture))));
    a->setAlignment(Qt::AlignCenter);
    return a;
}

} // namespace

// Only references are kept, so every service passed in must outlive the window.
StripWindow::StripWindow(Settings& settings, SecondSource& seconds, ClockService& clocks,
                         AlarmService& alarm, WebClocksService& webClocks, AutoScheduler& scheduler,
                         WindowRequests& requests)
    : settings_(settings), seconds_(seconds), clocks_(clocks), alarm_(alarm), webClocks_(webClocks),
      scheduler_(scheduler), requests_(requests) {
    setObjectName(QStringLiteral("tikufrm"));
    setWindowTitle(QStringLiteral(" TIKU Pagelume"));
    // A tool window with a title, a close button and a minimise button, and no maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAutoFillBackground(true);
    buildControls();
    // The strip's first place, before the stored one is applied.
    move(tw(1500), tw(330));
    connectPointer();
}

StripWindow::~StripWindow() = default;

// Same order as kFaceX: local, GMT/UTC, then the world clocks by table index. All seven are null
// until buildControls has run.
std::array<ClockFace*, 7> StripWindow::faces() const {
    return {localFace_,           gmtFace_,
            worldClocks_[0].face, worldClocks_[1].face,
            worldClocks_[2].face, worldClocks_[3].face,
            worldClocks_[4].face};
}

void StripWindow::buildControls() {
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Cpanel"));
    panel_->setAutoFillBackground(true);
    // The panel is taller than the faces' row; setPanelTop slides it up to hide that row instead
    // of removing the faces.
    panel_->setGeometry(twRect(0, 0, 7605, 2445));

    // Hot areas first, so the labels they overlap stay above them.
    weekdayRowArea_ = makeLabel(panel_, "Image1", twRect(2340, 1650, 5055, 225));
    localClockArea_ = makeLabel(panel_, "Image3", twRect(180, 1230, 735, 705));
    gmtColumnArea_ = makeLabel(panel_, "Image5", twRect(1140, 60, 945, 1995));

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
    // The world clocks' controls are kept in worldClocks_ only.
    ClockFace* worldFace = nullptr;
    EventLabel *worldCaption = nullptr, *worldTime = nullptr, *worldDay = nullptr;
    // For the world clocks all five slots point at the same local variables, overwritten each
    // pass; their pointers survive only through the worldClocks_ copy at the end of the loop body.
    ClockFace** faceSlots[7] = {&localFace_, &gmtFace_};
    EventLabel** capSlots[7] = {&localCaptionLabel_, &gmtCaptionLabel_};
    EventLabel** timeSlots[7] = {&localTimeLabel_, &gmtTimeLabel_};
    EventLabel** daySlots[7] = {&localDayLabel_, &gmtDayLabel_};
    for (int i = 2; i < 7; ++i) {
        faceSlots[i] = &worldFace;
        capSlots[i] = &worldCaption;
        timeSlots[i] = &worldTime;
        daySlots[i] = &worldDay;
    }

    // One size for all seven: the hands' pixels are found once for them all.
    handPixels_ = std::make_shared<HandPixels>();
    // Face i sits at kFaceX[i]; its caption, time and day labels are placed beneath it in the same
    // column.
    for (int i = 0; i < 7; ++i) {
        const int x = kFaceX[i];
        auto* face = new ClockFace(panel_, QLatin1String(faceNames[i]));
        face->shareHandPixels(handPixels_);
        face->setGeometry(twRect(x, kFaceY, kFaceW, kFaceH));
        if (i == 0) face->useDrawnDial(); // the others get theirs at load
        *faceSlots[i] = face;

        // The caption is 60 twips wider than the face on each side: for the first face, x = 15 and
        // width 1035.
        auto* cap =
            makeLabel(panel_, capNames[i], twRect(x - 60, kCaptionY, kFaceW + 120, kCaptionH));
        cap->setAlignment(Qt::AlignCenter);
        cap->setFont(smallFont(6.75));
        cap->setAttribute(Qt::WA_TranslucentBackground);
        *capSlots[i] = cap;

        // Centres the 720-wide digital label under the 915-wide face: (915 - 720) / 2 = 97 by
        // integer division, so the first face's labels start at 75 + 97 = 172.
        const int dx = x + (kFaceW - kDigitalW) / 2;
        *timeSlots[i] = digitalLabel(panel_, timeNames[i], dx, kTimeY, QColor(0, 255, 0));
        *daySlots[i] = digitalLabel(panel_, dayNames[i], dx, kDayY, QColor(255, 0, 0));
        if (i >= 2) worldClocks_[size_t(i - 2)] = {face, cap, *timeSlots[i], *daySlots[i]};
    }
    localTimeLabel_->setText(shownLocalTime_); // design texts, replaced by the first pass
    localDayLabel_->setText(QStringLiteral("Day"));

    // This arrow alone fills its background, and applyColours later gives it the strip's
    // background colour.
    hideFacesArrow_ = arrow(panel_, "upgrey", 30, 0, "upgrey.png");
    hideFacesArrow_->setAutoFillBackground(true);
    hideTimesArrow_ = arrow(panel_, "upgreen", 30, 915, "upgreen.png");
    // The show arrows start hidden; load() and the arrow handlers switch each show/hide pair
    // according to the strip's height.
    showTimesArrow_ = arrow(panel_, "dngreen", 30, 920, "dngreen.png");
    showTimesArrow_->hide();
    hideDaysArrow_ = arrow(panel_, "upred", 30, 1635, "upred.png");
    showDaysArrow_ = arrow(panel_, "dnred", 30, 1275, "dnred.png");
    showDaysArrow_->hide();
    connect(hideFacesArrow_, &EventLabel::mouseDown, this, &StripWindow::hideFaces);
    connect(hideTimesArrow_, &EventLabel::mouseDown, this, &StripWindow::hideTimes);
    connect(showTimesArrow_, &EventLabel::mouseDown, this, &StripWindow::showTimes);
    connect(hideDaysArrow_, &EventLabel::mouseDown, this, &StripWindow::hideDays);
    connect(showDaysArrow_, &EventLabel::mouseDown, this, &StripWindow::showDays);

    // The calendar page over the GMT/UTC column.
    calendarPage_ = new DatePanel(panel_);
    // The page starts 30 twips above the panel's top and covers the GMT/UTC column's face and
    // labels.
    calendarPage_->setGeometry(twRect(1140, -30, 975, 2025));
    calendarPicture_ = makeLabel(calendarPage_, "Image4", twRect(0, 0, 930, 1995));
    calendarDayLabel_ = makeLabel(calendarPage_, "DateLbl", twRect(90, 60, 795, 555));
    calendarDayLabel_->setFont(BundledFont(Face::Serif, 26.25, true));
    calendarDayLabel_->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    calendarWeekdayLabel_ = makeLabel(calendarPage_, "DayLbl", twRect(60, 680, 825, 285));
    calendarWeekdayLabel_->setFont(smallFont(6.75));
    calendarMonthLabel_ = makeLabel(calendarPage_, "MonthLbl", twRect(30, 1042, 915, 285));
    calendarMonthLabel_->setFont(smallFont(6));
    calendarYearLabel_ = makeLabel(calendarPage_, "YrLbl", twRect(60, 1360, 855, 255));
    calendarYearLabel_->setFont(smallFont(6.75));
    calendarBrandLabel_ = makeLabel(calendarPage_, "Xlbl", twRect(80, 1670, 825, 225));
    calendarBrandLabel_->setFont(BundledFont(Face::Sans, 9.75, true));
    calendarBrandLabel_->setText(QStringLiteral("TIKU"));
    for (EventLabel* l : {calendarDayLabel_, calendarWeekdayLabel_, calendarMonthLabel_,
                          calendarYearLabel_, calendarBrandLabel_})
        l->setAlignment(Qt::AlignCenter);
    for (EventLabel* l : {calendarMonthLabel_, calendarYearLabel_, calendarBrandLabel_})
        l->setStyleSheet(QStringLiteral("QLabel { color: palette(shadow); }"));

    focusKeeper_ = new QPushButton(panel_);
    focusKeeper_->setObjectName(QStringLiteral("Keepfcs"));
    // At y 2940 it lies below the panel's 2445 twips, so it can hold the focus without being seen;
    // takeFocus and toggleWidth move the focus to it.
    focusKeeper_->setGeometry(twRect(1890, 2940, 300, 300)); // below the visible area

    connectClocks();
    // On the second source, so that its minute costs no wake-up of its own beside the clocks'.
    schedulerTimer_ = new SecondTimer(seconds_, this);
    schedulerTimer_->setObjectName(QStringLiteral("ACTTimer"));
    // 60000 ms: one tick a minute, counted by the shared second source rather than a separate
    // timer.
    schedulerTimer_->setInterval(60000);
    // The daily auto scheduler looks at the time once a minute.
    connect(schedulerTimer_, &SecondTimer::timeout, this,
            [this] { scheduler_.tick(Now().time()); });

    // The clock settings window's Apply pushes the world clock captions here.
}

// Called once the controls exist; it reads the settings file, so nothing before it reflects stored
// choices.
void StripWindow::load() {
    gmtDayLabel_->clear();
    for (const WorldClockControls& c : worldClocks_)
        c.day->clear();
    showToday();
    Settings& settings = settings_;
    // Checked before LoadSettings, so a missing file marks a first start for zone following.
    const bool firstStart = !QFile::exists(settings.filePath());
    LoadSettings(settings);
    StartZoneFollowing(settings, firstStart);
    webClocks_.setFtpOn(false); // every start begins with FTP off
    webClocks_.endClearing();
    // Sizes too small to be usable are replaced: a stored 0 x 0 strip becomes 5495 wide and 2290
    // high.
    settings.updateStrip([](StripSetup& s) {
        if (s.width < 5490) s.width = 5495;
        if (s.height < 840) s.height = 2290;
    });
    showLocalCaption(settings.localZone().caption);
    applyFaceLayout();
    setHeightTw(settings.strip().height); // the resize handler loads the control panel
    // Over 7500 twips the strip already shows all seven clocks, so the menu's toggle offers fewer.
    widthToggle_ =
        settings.strip().width > 7500 ? WidthToggle::LessClocks : WidthToggle::MoreClocks;
    SetOuterWidthTw(this, settings.strip().width);
    MoveOuterTw(this, settings.strip().left, settings.strip().top);
    applyColours();
    if (!settings.strip().calendarShown) calendarPage_->hide();
    // The local face got its drawn dial in buildControls; the other six get theirs here.
    for (ClockFace* f : faces())
        if (f != localFace_) f->useDrawnDial();
    setHeightTw(settings.strip().height);
    const int h = settings.strip().height;
    // Arrow states follow the stored height: below 1540 the times row is hidden, so its show arrow
    // appears. A height of exactly 2040 or 2041 leaves the show-days arrow as it is; the default
    // 2290 hides it.
    if (h < 1540) {
        hideTimesArrow_->hide();
        showTimesArrow_->show();
    }
    if (h > 1840 && h < 2040) showDaysArrow_->show();
    if (h > 2041) showDaysArrow_->hide();
    if (h < 990) showDaysArrow_->show();
    lastMinute_ = -1;
    showCaptions();
    // The timer runs only when automatic time sync is on; runSchedulerTimer toggles it later.
    if (settings.timeSync().autoEnabled.isOn()) schedulerTimer_->start();
    requests_.showControlPanelBesideStrip();
}

void StripWindow::prepareHands() {
    // The hand pixels are computed from the local face's picture and shared by all seven faces,
    // which have the same size.
    handPixels_->prepare(localFace_->image());
}

void StripWindow::playSound(const char* file) {
    PlaySoundFile(ProgramDirPath() + QLatin1String(file));
}

// Only the latest request is kept; a second call before the next pass replaces the first.
void StripWindow::redrawFaces(FaceRedraw redraw, QChar clock) {
    faceRedraw_ = redraw;
    redrawClock_ = clock;
    clocks_.tickSoon(); // the next second's pass draws it, as when every second had one
}

void StripWindow::openMenuAt(float anchorTw, Qt::MouseButton openingButton) {
    menuAnchorTw_ = anchorTw;
    MenuOpening opening;
    opening.anchorTw = anchorTw;
    opening.stripLeftTw = OuterLeftTw(this);
    opening.stripTopTw = OuterTopTw(this);
    opening.stripHeightTw = OuterHeightTw(this);
    // A window not yet on a screen falls back to the primary screen.
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    opening.screenTopTw = toTwips(shownOn->geometry().top());
    // QRect::bottom() is the last row inside, so 1 is added to get the edge below the screen.
    opening.screenBottomTw = toTwips(shownOn->geometry().bottom() + 1);
    opening.widthToggle = widthToggle_;
    opening.calendarShown = calendarPage_->isVisible();
    opening.strip = this;
    opening.openingButton = openingButton;
    requests_.openMenu(opening);
}

// The value is kept in twips so panelTop() returns it exactly, with no rounding from pixels. At
// -950 the faces (y 30, height 885) end 35 twips above the window's top.
void StripWindow::setPanelTop(int twips) {
    panelTopTw_ = twips;
    panel_->move(0, tw(twips));
}

int StripWindow::panelTop() const {
    return panelTopTw_;
}

void StripWindow::setHeightTw(int twips) {
    SetOuterHeightTw(this, twips);
    recordHeight();
}

// The layout change is saved to file at once; a failed save is shown in a message box and the
// layout stays as applied.
void StripWindow::applyFaceLayout() {
    if (settings_.strip().analogHidden) {
        setPanelTop(-950);
        hideTimesArrow_->hide();
        showTimesArrow_->show();
    } else {
        setPanelTop(20);
    }
    if (FileResult saved = SaveSettings(settings_); !saved)
        MsgBox(saved.error, vbExclamation, tr("TIKU Pagelume"));
}

void StripWindow::hideFaces() {
    Settings& settings = settings_;
    if (!settings.strip().analogHidden) {
        const int h = OuterHeightTw(this);
        // The face row costs 960 twips: a 2290 strip becomes 1330, but anything at or below 1840
        // goes to 970 so the times row stays visible.
        settings.updateStrip([h](StripSetup& s) { s.height = qint16(h <= 1840 ? 970 : h - 960); });
        setHeightTw(settings.strip().height);
        settings.updateStrip([](StripSetup& s) { s.analogHidden = true; });
        if (OuterHeightTw(this) < 990) showDaysArrow_->show();
        applyFaceLayout();
    }
    // The sound plays even when the faces were already hidden.
    playSound("b.wav");
}

void StripWindow::showTimes() {
    showDaysArrow_->show();
    if (!settings_.strip().analogHidden) {
        setHeightTw(1930);
    } else {
        // Brings the panel down by the 960 twips hideFaces took; applyFaceLayout then settles its
        // top at 20. From 1330 high the strip returns to 2290, above 2040, so the show-days arrow
        // hides again.
        setPanelTop(panelTop() + 960);
        setHeightTw(OuterHeightTw(this) + 960);
        settings_.updateStrip([](StripSetup& s) { s.analogHidden = false; });
        if (OuterHeightTw(this) > 2040) showDaysArrow_->hide();
        applyFaceLayout();
    }
    hideTimesArrow_->show();
    showTimesArrow_->hide();
    playSound("b.wav");
}

// Unlike the other arrows, this changes no setting and plays no sound; the new height reaches the
// settings through recordHeight.
void StripWindow::hideTimes() {
    setHeightTw(1530);
    showTimesArrow_->show();
    hideTimesArrow_->hide();
}

void StripWindow::showDays() {
    // The heights differ by the 960-twip face row: 2275 with faces, 1315 without.
    setHeightTw(!settings_.strip().analogHidden ? 2275 : 1315);
    showDaysArrow_->hide();
    playSound("b.wav");
}

void StripWindow::hideDays() {
    setHeightTw(!settings_.strip().analogHidden ? 1940 : 960);
    showDaysArrow_->show();
    playSound("b.wav");
}

void StripWindow::setLayout(StripLayout layout) {
    switch (layout) {
    // showTimes first restores the faces and times if hidden, then hideTimes cuts the strip to
    // 1530, leaving faces and captions.
    case StripLayout::AnalogueOnly: // faces back, then faces and captions only
        showTimes();
        hideTimes();
        break;
    case StripLayout::AnalogueDigital:
        showTimes();
        break;
    case StripLayout::NoAnalogue:
        hideFaces();
        break;
    case StripLayout::ShowDays:
        showDays();
        break;
    case StripLayout::NoDays:
        hideDays();
        break;
    }
}

void StripWindow::recolour() {
    applyColours();
    // A new background wipes the hands: have the next pass draw them all again.
    redrawFaces(FaceRedraw::AllFaces);
}

void StripWindow::runSchedulerTimer(bool on) {
    // Only a timer that changes state is touched: restarting it would delay its next tick.
    if (on && !schedulerTimer_->isActive())
        schedulerTimer_->start();
    else if (!on && schedulerTimer_->isActive())
        schedulerTimer_->stop();
}

void StripWindow::showCalendar(bool shown) {
    calendarPage_->setVisible(shown);
}

// Activating the window first lets the off-screen button take the keyboard focus.
void StripWindow::takeFocus() {
    activateWindow();
    focusKeeper_->setFocus();
}

void StripWindow::toggleWidth() {
    // Decides from the stored width, not the window's: below 7601 the strip widens to 7625,
    // otherwise shrinks to 5495.
    if (settings_.strip().width < 7601) {
        SetOuterWidthTw(this, 7625);
        widthToggle_ = WidthToggle::LessClocks;
    } else {
        SetOuterWidthTw(this, 5495);
        widthToggle_ = WidthToggle::MoreClocks;
    }
    focusKeeper_->setFocus();
    // The width actually reached is stored, which may differ from the one asked for.
    const qint16 width = qint16(OuterWidthTw(this));
    settings_.updateStrip([width](StripSetup& s) { s.width = width; });
}

QColor StripWindow::surfaceColour() const {
    return palette().color(QPalette::Window);
}

void StripWindow::applyColours() {
    const StripSetup& setup = settings_.strip();
    // A positive captionColour gives white caption ink; zero or negative gives black.
    const QColor ink = setup.captionColour > 0 ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor back =
        setup.redBackground ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Button);
    // The background goes on the window, the panel, the calendar page, the hide-faces arrow and
    // every face; only the captions take the ink, not the digital labels.
    for (QWidget* w : {static_cast<QWidget*>(this), panel_, static_cast<QWidget*>(calendarPage_),
                       static_cast<QWidget*>(hideFacesArrow_)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, back);
        w->setPalette(pal);
    }
    for (ClockFace* f : faces())
        f->setBackground(back);
    auto inkOn = [&ink](EventLabel* l) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink);
        l->setPalette(pal);
    };
    inkOn(localCaptionLabel_);
    inkOn(gmtCaptionLabel_);
    for (const WorldClockControls& c : worldClocks_)
        inkOn(c.caption);
}

void StripWindow::showCaptions() {
    // An empty first world clock caption is filled with "WELCOME" in the settings themselves, so
    // it is saved; "LOCAL" below only reaches the screen and localCaption_.
    if (settings_.worldClock(0).caption.isEmpty())
        settings_.updateWorldClock(0, [](WorldClock& c) { c.caption = QStringLiteral("WELCOME"); });
    if (localCaption_.isEmpty()) showLocalCaption(QStringLiteral("LOCAL"));
    gmtCaptionLabel_->setText(QStringLiteral("GMT / UTC"));
    showWorldCaptions();
}

void StripWindow::showLocalCaption(const QString& caption) {
    localCaption_ = caption;
    localCaptionLabel_->setText(caption);
}

void StripWindow::showWorldCaptions() {
    // Each row's index picks both the label in worldClocks_ and the settings entry, so table order
    // does not matter.
    for (const WorldClockRow& c : kWorldClocks)
        worldClocks_[size_t(c.index)].caption->setText(settings_.worldClock(c.index).caption);
}

// Both setHeightTw and every resize end here, so the stored height always follows the window's
// outer height.
void StripWindow::recordHeight() {
    const qint16 height = qint16(OuterHeightTw(this));
    settings_.updateStrip([height](StripSetup& s) { s.height = height; });
    showTitle(StripTitleChange::Resized, requests_.webClockStatus());
}

void StripWindow::showTitle(StripTitleChange change, std::optional<WebClockStatus> status) {
    // The new title is built from the current one, the web clock status text (empty when there is
    // none) and whether the alarm is armed.
    setWindowTitle(StripTitleAfter(
        change, windowTitle(), status ? WebClockStatusText(*status) : QString(), alarm_.armed()));
}

void StripWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    recordHeight();
}

// With askQuestions, each of up to three warnings can cancel the exit by a No. Only after them is
// the strip's state copied into the settings; the file itself is written by unload.
bool StripWindow::confirmExit(bool askQuestions) {
    if (askQuestions) {
        if (requests_.webClockStatus() == WebClockStatus::Running &&
            MsgBox(tr("TIKU Pagelume is is updating web page clocks in real time. If you exit "
                      "now the web page clocks will be removed. Are you sure you want to exit?"),
                   vbYesNo | vbCritical, tr("Warning")) == vbNo)
            return false;
        if (AlarmService& alarm = alarm_; alarm.armed()) {
            alarm.pause(); // so it cannot ring while the question is open
            if (MsgBox(tr("A reminder alarm has been set in TIKU Pagelume.  If you exit now that "
                          "alarm will not occur. Are you sure you want to exit?  If you click "
                          "'Yes' the alarm will NOT occur."),
                       vbYesNo | vbCritical, tr("Warning")) == vbNo) {
                alarm.resume();
                return false;
            }
        }
        if (requests_.newsletterShowing() &&
            MsgBox(tr("If you exitn now your TIKU TIMES will be lost, you could print it by "
                      "double-clicking PRINT in the top right-hand corner.  Are you sure you "
                      "want to exit?"),
                   vbYesNo | vbExclamation, tr("Be Careful")) == vbNo)
            return false;
    }
    // Restored before the geometry is read below.
    if (isMinimized()) showNormal();
    Settings& settings = settings_;
    settings.updateLocalZone([this](LocalZone& z) { z.caption = localCaption_; });
    settings.updateStrip([this](StripSetup& s) {
        s.top = OuterTopTw(this);
        s.left = OuterLeftTw(this);
        s.height = qint16(OuterHeightTw(this));
        s.width = qint16(OuterWidthTw(this));
    });
    requests_.clearWebClocksAtExit(); // reports its own failures; the exit goes on regardless
    return true;
}

void StripWindow::unload() {
    // Runs once: a close event after it is accepted at once by closeEvent.
    if (unloaded_) return;
    unloaded_ = true;
    // usedBefore is set just before the save so it is stored with everything else.
    settings_.updateStrip([](StripSetup& s) { s.usedBefore = true; });
    // A failed save at exit loses the changes but must not keep the program running; the
    // reason still goes to the error stream for whoever started it.
    if (FileResult saved = SaveSettings(settings_); !saved) qWarning("%s", qPrintable(saved.error));
    disconnectClocks();
    schedulerTimer_->stop();
    // The emptied page still going up to the server is let finish (its time-out bounds it).
    webClocks_.afterUpload(qApp, [] { QCoreApplication::quit(); });
}

void StripWindow::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // Only the first paint acts; later paints do just the default painting.
    if (painted_) return;
    painted_ = true;
    // Now the window manager has framed the strip: the panel shown with it moves clear of it.
    requests_.keepPanelClearOfStrip();
}

void StripWindow::closeEvent(QCloseEvent* e) {
    if (unloaded_) {
        e->accept();
        return;
    }
    // Asks the exit questions; a No leaves the window open by ignoring the close.
    if (!confirmExit()) {
        e->ignore();
        return;
    }
    unload();
    e->accept();
}

void StripWindow::exitWithoutQuestions() {
    if (unloaded_) return;
    // Nobody may be there to answer: a message on the way out (a page that can no longer be
    // cleared, say) goes to the error stream instead of waiting in a modal box.
    MsgBoxHandler previous = SetMsgBoxHandler([](const MsgBoxCall& call) {
        qWarning("%s: %s", qPrintable(call.title), qPrintable(call.text));
        return (call.style & 0x0F) == vbYesNo ? int(vbYes) : int(vbOK);
    });
    confirmExit(false);
    unload();
    // The earlier handler is put back only after unload, so messages raised while saving also go
    // to the error stream.
    SetMsgBoxHandler(std::move(previous));
}

} // namespace tiku
