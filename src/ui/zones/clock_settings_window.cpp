#include "ui/zones/clock_settings_window.h"
#include "core/clocks/places.h"
#include "core/clocks/world_clocks.h"
#include "core/clocks/zone_follow.h"
#include "core/clocks/zone_offset.h"
#include "core/help/help_titles.h"
#include "core/settings/settings_file.h"
#include "platform/cp1252.h"
#include "platform/dirs.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/own_pictures.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"
#include "ui/zones/zone_controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>
#include <QWindow>

namespace tiku {
namespace {

constexpr int kClientWidth = 4800;
constexpr int kClientHeight = 4230; // with the line that tells what the clock follows
constexpr int kCaptionMax = 15;

// Captions are stored in Windows-1252; text that has no such byte is refused as it is typed.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return IsCp1252(input) ? Acceptable : Invalid;
    }
};

EventLabel* label(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* l = new EventLabel(parent, QLatin1String(name));
    l->setText(text);
    l->setGeometry(rect);
    return l;
}

// The green or yellow on black figures of the hours, minutes and DST hour.
EventLabel* display(EventLabel* l, const QString& text, QRect rect, const char* ink) {
    l->setText(text);
    l->setGeometry(rect);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(BundledFont(Face::Mono, 14, true));
    l->setStyleSheet(QStringLiteral("QLabel { background: black; color: %1; border: 1px inset "
                                    "grey; }")
                         .arg(QLatin1String(ink)));
    return l;
}

// Shrinks a label's font until its text fits the label (the sizes are fixed in twips, the
// fonts are the system's).
void fitText(QLabel* l) {
    QFont f = l->font();
    const int flags = l->wordWrap() ? int(Qt::TextWordWrap) : 0;
    while (f.pointSizeF() > 5.5) {
        const QRect need =
            QFontMetrics(f).boundingRect(QRect(0, 0, l->width(), 10000), flags, l->text());
        if (need.width() <= l->width() && need.height() <= l->height()) break;
        f.setPointSizeF(f.pointSizeF() - 0.25);
    }
    l->setFont(f);
}

EventLabel* helpPicture(QWidget* parent, const char* name, const QString& tip, QRect rect) {
    auto* l = new EventLabel(parent, QLatin1String(name));
    l->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_bubble.png")));
    l->setGeometry(rect);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(tip);
    l->setAccessibleName(tip);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

ClockSettingsWindow::ClockSettingsWindow() {
    setObjectName(QStringLiteral("SetTimeFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog border without minimise or maximise, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(tw(kClientWidth), tw(kClientHeight));
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    buildSettingsView();
    buildMap();
    buildDstPanel();
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            &ClockSettingsWindow::focusWindowChanged);
}

ClockSettingsWindow::~ClockSettingsWindow() = default;

void ClockSettingsWindow::buildSettingsView() {
    const int x = 1860, w = 2700;
    ItemLabel[0] = label(this, "ItemLabel(0)", tr("Clock Caption"), twRect(x, 240, w, 240));
    LTxt = new QLineEdit(this);
    LTxt->setObjectName(QStringLiteral("LTxt"));
    LTxt->setGeometry(twRect(x, 480, w, 330));
    LTxt->setMaxLength(kCaptionMax);
    LTxt->setValidator(new Cp1252Validator(LTxt));
    LTxt->setText(QStringLiteral("GMT"));
    LTxt->setToolTip(tr("enter caption, max 15 characters. "));
    ItemLabel[0]->setBuddy(LTxt); // its name for screen readers
    connect(LTxt, &QLineEdit::textChanged, this, &ClockSettingsWindow::LTxt_Change);

    GMTpanel1 = new QWidget(this);
    GMTpanel1->setObjectName(QStringLiteral("GMTpanel1"));
    GMTpanel1->setGeometry(twRect(x - 60, 180, w + 120, 690));
    GMTpanel1->setAutoFillBackground(true);
    Label3 = label(GMTpanel1, "Label3", tr("YOUR LOCAL TIME ZONE"), twRect(60, 30, w, 240));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label4 = label(GMTpanel1, "Label4",
                   tr("ENTER YOUR LOCAL TIME DIFFERENCE SO THAT TIKU CAN SET THE GMT CLOCK FOR "
                      "YOU."),
                   twRect(60, 270, w, 390));
    Label4->setWordWrap(true);
    for (EventLabel* l : {Label3, Label4})
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    GMTpanel1->hide();

    ItemLabel[1] = label(this, "ItemLabel(1)", tr("Hours and Minutes Difference from GMT"),
                         twRect(x, 930, w, 240));
    HourLbl = new AnyButtonLabel(this, QStringLiteral("HourLbl"));
    display(HourLbl, QStringLiteral("00"), twRect(2550, 1200, 660, 390), "#00ff00");
    HourLbl->setToolTip(tr("click left/right mouse buttons to alter hours"));
    Label1 = label(this, "Label1", QStringLiteral(":"), twRect(3210, 1200, 150, 390));
    Label1->setAlignment(Qt::AlignCenter);
    MinLbl = display(new EventLabel(this, QStringLiteral("MinLbl")), QStringLiteral("00"),
                     twRect(3360, 1200, 660, 390), "#00ff00");
    MinLbl->setToolTip(tr("click to alter minutes"));
    HlpImg2 =
        helpPicture(this, "HlpImg2", tr("Get Help About Time Zones"), twRect(4170, 1260, 300, 300));

    ItemLabel[5] =
        label(this, "ItemLabel(5)", tr("Summer DST Hour Offset "), twRect(x, 1680, 2280, 240));
    ItemLabel[5]->setToolTip(tr("double-click this label for DST Info."));
    HelpImg3 =
        helpPicture(this, "HelpImg3", tr("Get Help about DST"), twRect(4170, 1650, 300, 300));
    HourOnLbl = display(new EventLabel(this, QStringLiteral("HourOnLbl")), QStringLiteral("0"),
                        twRect(2955, 1950, 660, 360), "#ffff00");
    HourOnLbl->setToolTip(tr("click for seasonal adjustments for this location. "));

    ItemLabel[4] =
        label(this, "ItemLabel(4)", tr("Some Places in This Zone"), twRect(x, 2400, w, 240));
    CityList = new QListWidget(this);
    CityList->setObjectName(QStringLiteral("CityList"));
    CityList->setAccessibleName(tr("Places"));
    CityList->setGeometry(twRect(x, 2640, w, 780));
    CityList->setStyleSheet(
        QStringLiteral("QListWidget { background: white; color: rgb(0, 0, 128); }"));
    CityList->setToolTip(tr("you can select a place from here for the clock caption."));
    connect(CityList, &QListWidget::itemSelectionChanged, this,
            &ClockSettingsWindow::CityList_Click);

    Command1 = new QPushButton(tr("&DST Info"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twRect(x, 3510, 1290, 390));
    Command1->setToolTip(tr("show DST info file"));
    ApplyBtn = new QPushButton(tr("&Apply"), this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    ApplyBtn->setGeometry(twRect(x + w - 1290, 3510, 1290, 390));
    ApplyBtn->setToolTip(tr("save changes to clock"));
    FollowLbl = label(this, "FollowLbl", QString(), twRect(x, 3960, w, 210));
    FollowLbl->setAlignment(Qt::AlignCenter);
    FollowLbl->setToolTip(tr("A clock named after a place keeps its summer time by the time zone "
                             "database, until its DST hour is set by hand."));

    // The headings share the size that lets the longest of them fit.
    qreal heading = font().pointSizeF();
    for (int i : {0, 1, 4, 5}) {
        fitText(ItemLabel[i]);
        heading = qMin(heading, ItemLabel[i]->font().pointSizeF());
    }
    for (int i : {0, 1, 4, 5}) {
        QFont f = ItemLabel[i]->font();
        f.setPointSizeF(heading);
        ItemLabel[i]->setFont(f);
    }
    fitText(Label3);
    fitText(Label4);
    for (int i : {0, 1, 4, 5})
        connect(ItemLabel[i], &EventLabel::doubleClicked, this,
                [this, i] { ItemLabel_DblClick(i); });
    connect(HourLbl, &EventLabel::mouseDown, this, &ClockSettingsWindow::HourLbl_MouseDown);
    connect(HourLbl, &AnyButtonLabel::clickedWith, this, &ClockSettingsWindow::HourLbl_Click);
    connect(MinLbl, &EventLabel::clicked, this, &ClockSettingsWindow::MinLbl_Click);
    connect(HourOnLbl, &EventLabel::clicked, this, &ClockSettingsWindow::HourOnLbl_Click);
    connect(HlpImg2, &EventLabel::clicked, this, &ClockSettingsWindow::HlpImg2_Click);
    connect(HelpImg3, &EventLabel::clicked, this, &ClockSettingsWindow::HelpImg3_Click);
    connect(Command1, &QPushButton::clicked, this, &ClockSettingsWindow::Command1_Click);
    connect(ApplyBtn, &QPushButton::clicked, this, &ClockSettingsWindow::ApplyBtn_Click);
}

void ClockSettingsWindow::load() {
    if (!Requests().reminderShowing()) MakeTopmost(this);
    // The help viewer gets this window's topic ready without coming into view.
    Requests().prepareHelpTopic(kTopicDstInfoFile);
}

void ClockSettingsWindow::playSound(const char* file) {
    PlaySoundFile(ProgramDirPath() + QLatin1String(file));
}

void ClockSettingsWindow::markUnsaved() {
    if (ChangesApplied) ApplyBtn->setToolTip(tr("save new changes"));
}

void ClockSettingsWindow::showPendingHours(HoursFrom from) {
    const bool changed =
        shownHours_ != pending_.hours || (from == HoursFrom::Whole && pending_.hours > 0);
    shownHours_ = pending_.hours;
    HourLbl->setText(pending_.hourText());
    if (changed) HourLbl_Change();
}

void ClockSettingsWindow::LTxt_Change() {
    pendingCaption = LTxt->text();
    markUnsaved();
    ShowFollowing();
}

void ClockSettingsWindow::markEditedByHand() {
    zoneEditedByHand_ = true;
    ShowFollowing();
}

void ClockSettingsWindow::ShowFollowing() {
    if (FollowLbl)
        FollowLbl->setText(
            FollowText(WindowSettings(), clockId, pendingCaption, zoneEditedByHand_));
}

void ClockSettingsWindow::Form_Activate() {
    otherWindowActive_ = false;
    zoneEditedByHand_ = false;
    if (editingLocalZone()) {
        const LocalZone& local = WindowSettings().localZone();
        pendingDst = qint16(-local.localDst);
        pendingOffset = 0.0f - local.localToGmt;
        setWindowTitle(tr("Settings for GMT / UTC Clock"));
        ApplyBtn->setToolTip(tr("save settings for GMT/UTC clock"));
        CityList->setToolTip(tr("Examples only! Clicking has no effect when setting local zone."));
        GMTpanel1->show();
        GMTpanel1->raise();
        InfoDisply->setText(tr("USE THE SCROLL BAR TO FIND YOUR PRESENT LOCATION ON THE MAP THEN "
                               "CLICK ON THAT AREA."));
    } else if (const WorldClockRow* clock = WorldClockById(clockId)) {
        const WorldClock& stored = WindowSettings().worldClock(clock->index);
        pendingOffset = stored.offsetHours;
        pendingDst = stored.dstHour;
        setWindowTitle(tr("Settings for Clock ") + QString::number(clock->number));
        ApplyBtn->setToolTip(tr("Save changes to clock ") + QString::number(clock->number));
        // The same window may have been open for the local zone before.
        CityList->setToolTip(tr("you can select a place from here for the clock caption."));
        GMTpanel1->hide();
        InfoDisply->setText(tr("IF YOU WISH, USE THE SCROLL BAR TO FIND THE LOCATION ON THE MAP."));
    }
    pending_.hours = WholeHours(pendingOffset);
    showPendingHours(HoursFrom::Whole);
    pending_.dst = pendingDst;
    HourOnLbl->setText(pending_.dstText());
    pending_.halfHour = false;
    MinLbl->setText(pending_.minuteText());
    // A stored fraction that passes the half-hour test is shown, and kept, as a half hour.
    if (HasHalfHour(pendingOffset) && pendingOffset >= 0) {
        pending_.halfHour = true;
        MinLbl->setText(pending_.minuteText());
        pendingOffset = float(pending_.hours) + 0.5f;
    }
    if (HasHalfHour(pendingOffset) && pendingOffset < 0) {
        pending_.halfHour = true;
        MinLbl->setText(pending_.minuteText());
        pendingOffset = float(pending_.hours) - 0.5f;
    }
    InfoDisply->setFont(font()); // start again from the full size for the new text
    fitText(InfoDisply);
    DoCityList();
    ShowFollowing();
    if (DSPanel->isVisible()) setWindowTitle(tr("DST Information")); // the panel is still in front
}

void ClockSettingsWindow::HourLbl_MouseDown(int button) {
    hourSetByMap = false;
    if (button != 1 && button != 2) return;
    pending_.hours = HoursAfterPress(pending_.hours, button == 2);
    showPendingHours(HoursFrom::Whole);
    pendingOffset = float(pending_.hours);
    AnalyseTimeDiff();
    markEditedByHand();
}

void ClockSettingsWindow::HourLbl_Change() {
    if (!hourSetByMap) AutoScrollMap();
    markUnsaved();
}

void ClockSettingsWindow::HourLbl_Click() {
    playSound("a.wav");
    DoCityList();
}

void ClockSettingsWindow::MinLbl_Click() {
    playSound("a.wav");
    pending_.halfHour = !pending_.halfHour;
    MinLbl->setText(pending_.minuteText());
    pendingOffset = float(pending_.hours);
    AnalyseTimeDiff();
    DoCityList();
    markUnsaved();
    markEditedByHand();
}

void ClockSettingsWindow::HourOnLbl_Click() {
    playSound("a.wav");
    // Only the two values the label offers toggle; another stored hour stays as it is.
    if (pending_.dst == 0 || pending_.dst == 1) {
        pending_.dst = pending_.dst == 0 ? 1 : 0;
        pendingDst = pending_.dst;
        HourOnLbl->setText(pending_.dstText());
    }
    markUnsaved();
    markEditedByHand();
}

void ClockSettingsWindow::AnalyseTimeDiff() {
    pendingOffset = tiku::AnalyseTimeDiff(pendingOffset, pending_.hours, pending_.halfHour);
}

void ClockSettingsWindow::DoCityList() {
    CityList->clear();
    CityList->addItems(PlacesFor(pendingOffset));
}

void ClockSettingsWindow::CityList_Click() {
    const QList<QListWidgetItem*> selected = CityList->selectedItems();
    if (selected.isEmpty()) return; // the list was emptied, nothing was chosen
    if (!editingLocalZone()) playSound("a.wav");
    LTxt->setText(selected.first()->text());
}

void ClockSettingsWindow::ApplyBtn_Click() {
    AnalyseTimeDiff();
    ZoneReading before;
    bool captionChanged = false;
    Settings& settings = WindowSettings();
    if (const WorldClockRow* clock = WorldClockById(clockId)) {
        const WorldClock& stored = settings.worldClock(clock->index);
        before = {stored.offsetHours, stored.dstHour};
        captionChanged = pendingCaption != stored.caption;
    }
    if (editingLocalZone()) {
        settings.updateLocalZone([this](LocalZone& z) {
            z.localDst = qint16(-pendingDst);
            z.localToGmt = 0.0f - pendingOffset; // no negative zero in the settings file
        });
    } else if (const WorldClockRow* clock = WorldClockById(clockId)) {
        settings.setWorldClock(clock->index, {pendingCaption, pendingOffset, pendingDst});
    }
    // A zone set by hand stops the clock following; a new caption that names a place starts
    // it, and the place's zone takes over at once.
    NoteAppliedByHand(settings, clockId, before, captionChanged, zoneEditedByHand_);
    zoneEditedByHand_ = false; // applied: the stored state tells from here on
    const bool followed = FollowZones(settings);
    if (FileResult kept = SaveFollowState(settings); !kept)
        MsgBox(kept.error, vbExclamation, tr("TIKU Pagelume"));
    playSound("b.wav");
    Requests().refreshStripCaptions();
    const FileResult saved = SaveSettings(settings);
    Requests().redrawStripFace(FaceRedraw::AppliedClock,
                               clockId.isEmpty() ? QChar() : clockId.at(0));
    if (!saved) {
        // The clock shows the new setting, but it was not kept: never claim it was.
        MsgBox(saved.error, vbExclamation, tr("TIKU Pagelume"));
        return;
    }
    if (followed) Form_Activate(); // show what the zone set
    ShowFollowing();
    ApplyBtn->setToolTip(tr("settings saved - use the X button to close this window."));
    ChangesApplied = -1;
}

void ClockSettingsWindow::HlpImg2_Click() {
    Requests().showHelp(editingLocalZone() ? kTopicSettingYourOwnTimeZone : kTopicTimeZoneSettings);
}

void ClockSettingsWindow::HelpImg3_Click() {
    Requests().showHelp(editingLocalZone() ? kTopicSettingYourOwnTimeZone
                                           : kTopicDaylightSavingTime);
}

void ClockSettingsWindow::focusWindowChanged(QWindow* w) {
    // Another window of the program became active; switching to another application
    // reports no window and so is no activation.
    if (w && w != windowHandle() && w->type() != Qt::Popup && w->type() != Qt::ToolTip)
        otherWindowActive_ = true;
}

bool ClockSettingsWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && shownOnce_ && otherWindowActive_) Form_Activate();
    return QWidget::event(e);
}

void ClockSettingsWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        Form_Activate();
    }
}

void ClockSettingsWindow::closeEvent(QCloseEvent* e) {
    if (DSPanel->isVisible()) {
        DSPanel->hide();
        Form_Activate();
        e->ignore();
        return;
    }
    playSound("b.wav");
    e->accept();
}

void ClockSettingsWindow::openFor(const QString& clock, const QString& caption) {
    const bool local = clock == QLatin1String("B");
    if (local) WindowSettings().updateStrip([](StripSetup& s) { s.usedBefore = true; });
    clockId = clock;
    LTxt->setText(local ? QStringLiteral("GMT / UTC") : caption);
    const bool wasShown = isVisible();
    show();
    raise();
    activateWindow();
    // Already open for another clock: the clock window was active in between, so this is a
    // fresh activation even where the window manager keeps the focus where it is.
    if (wasShown) Form_Activate();
}

} // namespace tiku
