/*
 * Lets the user set one clock's caption, hours and minutes from GMT and DST hour, or, for clock
 * "B", the local zone. openFor picks the clock and shows the window. readStoredSettings copies the
 * stored values into the pending fields and the displays; it runs at first show, on reopening,
 * after a save where following ran, and on activation after another program window was active.
 * Clicks edit only the pending fields and refill the places list for the new offset. apply writes
 * them to the settings, runs the zone following, saves and asks the strip to redraw.
 */
#include "ui/zones/clock_settings_window.h"
#include "core/clocks/places.h"
#include "core/clocks/world_clocks.h"
#include "core/clocks/zone_follow.h"
#include "core/clocks/zone_offset.h"
#include "core/help/help_titles.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "platform/cp1252.h"
#include "platform/dirs.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/own_pictures.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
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
#include <array>

namespace tiku {
namespace {

// Client size in twips, turned into pixels by tw() in the constructor.
constexpr int kClientWidth = 4800;
constexpr int kClientHeight = 4230; // with the line that tells what the clock follows
constexpr int kCaptionMax = 15;

// Captions are stored in Windows-1252; text that has no such byte is refused as it is typed.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid rather than Intermediate, so the line edit refuses an edit that brings in a
    // character outside Windows-1252 instead of letting it stand.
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
    // Returns the label it was given, so a caller can make and style it in one expression;
    // hoursDisplay_ is made first as an AnyButtonLabel and then passed in.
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
    // The text is measured in the label's width with room for 10000 pixels down, so a wrapped text
    // reports the height it needs. The font shrinks by 0.25 pt a step while the text overflows,
    // e.g. from 8.25 pt to 7.5 pt in three steps when 7.5 first fits, and stops at 5.5 pt even if
    // it still overflows.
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
    // The tooltip also serves as the accessible name, since the picture has no text.
    l->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_bubble.png")));
    l->setGeometry(rect);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(tip);
    l->setAccessibleName(tip);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

ClockSettingsWindow::ClockSettingsWindow(Settings& settings, WindowRequests& requests)
    : settings_(settings), requests_(requests) {
    setObjectName(QStringLiteral("SetTimeFrm"));
    // Closing deletes the window, except when closeEvent ignores the close while the DST panel
    // shows.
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
    // Tracks which window of the application has focus; event() uses it to decide whether an
    // activation reloads the stored settings.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            &ClockSettingsWindow::focusWindowChanged);
}

ClockSettingsWindow::~ClockSettingsWindow() = default;

void ClockSettingsWindow::buildSettingsView() {
    const int x = 1860, w = 2700;
    // Every control sits on a column in twips starting at x = 1860 and w = 2700 wide.
    auto* captionHeading = label(this, "ItemLabel(0)", tr("Clock Caption"), twRect(x, 240, w, 240));
    captionBox_ = new QLineEdit(this);
    captionBox_->setObjectName(QStringLiteral("LTxt"));
    captionBox_->setGeometry(twRect(x, 480, w, 330));
    captionBox_->setMaxLength(kCaptionMax);
    captionBox_->setValidator(new Cp1252Validator(captionBox_));
    // Setting the text fires textChanged at once, so onCaptionEdited already runs inside the
    // constructor.
    captionBox_->setText(QStringLiteral("GMT"));
    captionBox_->setToolTip(tr("enter caption, max 15 characters. "));
    captionHeading->setBuddy(captionBox_); // its name for screen readers
    connect(captionBox_, &QLineEdit::textChanged, this, &ClockSettingsWindow::onCaptionEdited);

    localZonePanel_ = new QWidget(this);
    localZonePanel_->setObjectName(QStringLiteral("GMTpanel1"));
    // Reaches 60 twips out on each side of the column and covers the caption heading and box; it
    // is shown and raised only for the local zone.
    localZonePanel_->setGeometry(twRect(x - 60, 180, w + 120, 690));
    localZonePanel_->setAutoFillBackground(true);
    EventLabel* localZoneTitle =
        label(localZonePanel_, "Label3", tr("YOUR LOCAL TIME ZONE"), twRect(60, 30, w, 240));
    QFont bold = localZoneTitle->font();
    bold.setBold(true);
    localZoneTitle->setFont(bold);
    EventLabel* localZoneNote =
        label(localZonePanel_, "Label4",
              tr("ENTER YOUR LOCAL TIME DIFFERENCE SO THAT TIKU CAN SET THE GMT CLOCK FOR "
                 "YOU."),
              twRect(60, 270, w, 390));
    localZoneNote->setWordWrap(true);
    for (EventLabel* l : {localZoneTitle, localZoneNote})
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    localZonePanel_->hide();

    auto* offsetHeading = label(this, "ItemLabel(1)", tr("Hours and Minutes Difference from GMT"),
                                twRect(x, 930, w, 240));
    // An AnyButtonLabel, unlike the minutes and DST displays, so the hours answer to mouse buttons
    // 1 and 2: mouseDown changes the hours and clickedWith refills the places.
    hoursDisplay_ = new AnyButtonLabel(this, QStringLiteral("HourLbl"));
    display(hoursDisplay_, QStringLiteral("00"), twRect(2550, 1200, 660, 390), "#00ff00");
    hoursDisplay_->setToolTip(tr("click left/right mouse buttons to alter hours"));
    EventLabel* colon = label(this, "Label1", QStringLiteral(":"), twRect(3210, 1200, 150, 390));
    colon->setAlignment(Qt::AlignCenter);
    minutesDisplay_ = display(new EventLabel(this, QStringLiteral("MinLbl")), QStringLiteral("00"),
                              twRect(3360, 1200, 660, 390), "#00ff00");
    minutesDisplay_->setToolTip(tr("click to alter minutes"));
    EventLabel* zoneHelpPicture =
        helpPicture(this, "HlpImg2", tr("Get Help About Time Zones"), twRect(4170, 1260, 300, 300));

    auto* dstHeading =
        label(this, "ItemLabel(5)", tr("Summer DST Hour Offset "), twRect(x, 1680, 2280, 240));
    dstHeading->setToolTip(tr("double-click this label for DST Info."));
    EventLabel* dstHelpPicture =
        helpPicture(this, "HelpImg3", tr("Get Help about DST"), twRect(4170, 1650, 300, 300));
    dstHourDisplay_ = display(new EventLabel(this, QStringLiteral("HourOnLbl")),
                              QStringLiteral("0"), twRect(2955, 1950, 660, 360), "#ffff00");
    dstHourDisplay_->setToolTip(tr("click for seasonal adjustments for this location. "));

    auto* placesHeading =
        label(this, "ItemLabel(4)", tr("Some Places in This Zone"), twRect(x, 2400, w, 240));
    placesList_ = new QListWidget(this);
    placesList_->setObjectName(QStringLiteral("CityList"));
    placesList_->setAccessibleName(tr("Places"));
    placesList_->setGeometry(twRect(x, 2640, w, 780));
    placesList_->setStyleSheet(
        QStringLiteral("QListWidget { background: white; color: rgb(0, 0, 128); }"));
    placesList_->setToolTip(tr("you can select a place from here for the clock caption."));
    connect(placesList_, &QListWidget::itemSelectionChanged, this,
            &ClockSettingsWindow::onPlaceChosen);

    dstInfoButton_ = new QPushButton(tr("&DST Info"), this);
    dstInfoButton_->setObjectName(QStringLiteral("Command1"));
    dstInfoButton_->setGeometry(twRect(x, 3510, 1290, 390));
    dstInfoButton_->setToolTip(tr("show DST info file"));
    applyButton_ = new QPushButton(tr("&Apply"), this);
    applyButton_->setObjectName(QStringLiteral("ApplyBtn"));
    applyButton_->setGeometry(twRect(x + w - 1290, 3510, 1290, 390));
    applyButton_->setToolTip(tr("save changes to clock"));
    // Empty until showFollowing fills it from FollowText.
    followLabel_ = label(this, "FollowLbl", QString(), twRect(x, 3960, w, 210));
    followLabel_->setAlignment(Qt::AlignCenter);
    followLabel_->setToolTip(tr("A clock named after a place keeps its summer time by the time "
                                "zone database, until its DST hour is set by hand."));

    // The headings share the size that lets the longest of them fit.
    const std::array<EventLabel*, 4> headings = {captionHeading, offsetHeading, placesHeading,
                                                 dstHeading};
    // Each heading is fitted on its own first, then all take the smallest size found: fitted sizes
    // of 8.25, 8.25, 7.75 and 7.5 leave every heading at 7.5.
    qreal heading = font().pointSizeF();
    for (EventLabel* h : headings) {
        fitText(h);
        heading = qMin(heading, h->font().pointSizeF());
    }
    for (EventLabel* h : headings) {
        QFont f = h->font();
        f.setPointSizeF(heading);
        h->setFont(f);
    }
    fitText(localZoneTitle);
    fitText(localZoneNote);
    // A double-click on any heading opens the DST panel.
    for (EventLabel* h : headings)
        connect(h, &EventLabel::doubleClicked, this, &ClockSettingsWindow::showDstPanel);
    connect(hoursDisplay_, &EventLabel::mouseDown, this, &ClockSettingsWindow::onHoursPressed);
    connect(hoursDisplay_, &AnyButtonLabel::clickedWith, this,
            &ClockSettingsWindow::onHoursClicked);
    connect(minutesDisplay_, &EventLabel::clicked, this, &ClockSettingsWindow::toggleHalfHour);
    connect(dstHourDisplay_, &EventLabel::clicked, this, &ClockSettingsWindow::toggleDstHour);
    connect(zoneHelpPicture, &EventLabel::clicked, this, &ClockSettingsWindow::showZoneHelp);
    connect(dstHelpPicture, &EventLabel::clicked, this, &ClockSettingsWindow::showDstHelp);
    connect(dstInfoButton_, &QPushButton::clicked, this, &ClockSettingsWindow::showDstPanel);
    connect(applyButton_, &QPushButton::clicked, this, &ClockSettingsWindow::apply);
}

void ClockSettingsWindow::load() {
    if (!requests_.reminderShowing()) MakeTopmost(this);
    // The help viewer gets this window's topic ready without coming into view.
    requests_.prepareHelpTopic(kTopicDstInfoFile);
}

void ClockSettingsWindow::playSound(const char* file) {
    // Sound files are taken from the program's directory by name: a.wav for the clicks, b.wav for
    // apply and close.
    PlaySoundFile(ProgramDirPath() + QLatin1String(file));
}

void ClockSettingsWindow::markUnsaved() {
    // Only after a first apply: the tooltip then tells that later edits are not saved yet; before
    // that it keeps the clock's own save tip.
    if (changesApplied_) applyButton_->setToolTip(tr("save new changes"));
}

void ClockSettingsWindow::showPendingHours(HoursFrom from) {
    // The hours count as changed when the number differs, and also on any Whole update with
    // positive hours, so reloading +3 while 3 is shown still scrolls the map and marks the window
    // unsaved.
    const bool changed =
        shownHours_ != pending_.hours || (from == HoursFrom::Whole && pending_.hours > 0);
    shownHours_ = pending_.hours;
    hoursDisplay_->setText(pending_.hourText());
    if (changed) onHoursShownChanged();
}

void ClockSettingsWindow::onCaptionEdited() {
    // The pending caption follows every change of the box, whether typed, set by openFor or taken
    // from the places list.
    pendingCaption_ = captionBox_->text();
    markUnsaved();
    showFollowing();
}

void ClockSettingsWindow::markEditedByHand() {
    zoneEditedByHand_ = true;
    showFollowing();
}

void ClockSettingsWindow::showFollowing() {
    // followLabel_ is still null during buildSettingsView, when the first caption text arrives.
    if (followLabel_)
        followLabel_->setText(FollowText(settings_, clock_, pendingCaption_, zoneEditedByHand_));
}

void ClockSettingsWindow::readStoredSettings() {
    // Reloading drops any unapplied edit: otherWindowActive_ waits for another program window
    // again and the by-hand mark is cleared.
    otherWindowActive_ = false;
    zoneEditedByHand_ = false;
    if (editingLocalZone()) {
        const LocalZone& local = settings_.localZone();
        // The local zone is stored with both values of the opposite sign, so they are flipped here
        // and flipped back in apply: a stored localToGmt of -2 gives a pendingOffset_ of 2.
        pendingDst_ = qint16(-local.localDst);
        pendingOffset_ = 0.0f - local.localToGmt;
        setWindowTitle(tr("Settings for GMT / UTC Clock"));
        applyButton_->setToolTip(tr("save settings for GMT/UTC clock"));
        placesList_->setToolTip(
            tr("Examples only! Clicking has no effect when setting local zone."));
        localZonePanel_->show();
        localZonePanel_->raise();
        mapHintLabel_->setText(
            tr("USE THE SCROLL BAR TO FIND YOUR PRESENT LOCATION ON THE MAP THEN "
               "CLICK ON THAT AREA."));
    } else if (const WorldClockRow* clock = WorldClockById(clock_)) {
        const WorldClock& stored = settings_.worldClock(clock->index);
        pendingOffset_ = stored.offsetHours;
        pendingDst_ = stored.dstHour;
        // clock->number names the clock in the title, while clock->index picks its stored row.
        setWindowTitle(tr("Settings for Clock ") + QString::number(clock->number));
        applyButton_->setToolTip(tr("Save changes to clock ") + QString::number(clock->number));
        // The same window may have been open for the local zone before.
        placesList_->setToolTip(tr("you can select a place from here for the clock caption."));
        localZonePanel_->hide();
        mapHintLabel_->setText(
            tr("IF YOU WISH, USE THE SCROLL BAR TO FIND THE LOCATION ON THE MAP."));
    }
    // The whole hours go to the display first with the half hour cleared; the tests below put the
    // half hour back.
    pending_.hours = WholeHours(pendingOffset_);
    showPendingHours(HoursFrom::Whole);
    pending_.dst = pendingDst_;
    dstHourDisplay_->setText(pending_.dstText());
    pending_.halfHour = false;
    minutesDisplay_->setText(pending_.minuteText());
    // A stored fraction that passes the half-hour test is shown, and kept, as a half hour.
    if (HasHalfHour(pendingOffset_) && pendingOffset_ >= 0) {
        pending_.halfHour = true;
        minutesDisplay_->setText(pending_.minuteText());
        pendingOffset_ = float(pending_.hours) + 0.5f;
    }
    if (HasHalfHour(pendingOffset_) && pendingOffset_ < 0) {
        pending_.halfHour = true;
        minutesDisplay_->setText(pending_.minuteText());
        pendingOffset_ = float(pending_.hours) - 0.5f;
    }
    mapHintLabel_->setFont(font()); // start again from the full size for the new text
    fitText(mapHintLabel_);
    fillPlaces();
    showFollowing();
    if (dstPanel_->isVisible())
        setWindowTitle(tr("DST Information")); // the panel is still in front
}

void ClockSettingsWindow::onHoursPressed(int button) {
    // Any press, even of a button that changes nothing, clears hourSetByMap_, so the next change
    // of the hours scrolls the map.
    hourSetByMap_ = false;
    if (button != 1 && button != 2) return;
    // Only buttons 1 and 2 change the hours, and HoursAfterPress is told whether it was button 2;
    // the offset is then rebuilt from the whole hours and settled with the half-hour flag.
    pending_.hours = HoursAfterPress(pending_.hours, button == 2);
    showPendingHours(HoursFrom::Whole);
    pendingOffset_ = float(pending_.hours);
    settlePendingOffset();
    markEditedByHand();
}

void ClockSettingsWindow::onHoursShownChanged() {
    // The map follows the hours unless the map itself set them.
    if (!hourSetByMap_) scrollMapToHours();
    markUnsaved();
}

void ClockSettingsWindow::onHoursClicked() {
    playSound("a.wav");
    fillPlaces();
}

void ClockSettingsWindow::toggleHalfHour() {
    playSound("a.wav");
    // The offset is rebuilt from the whole hours and the new flag and the places refilled for it;
    // the hours display is left as it is.
    pending_.halfHour = !pending_.halfHour;
    minutesDisplay_->setText(pending_.minuteText());
    pendingOffset_ = float(pending_.hours);
    settlePendingOffset();
    fillPlaces();
    markUnsaved();
    markEditedByHand();
}

void ClockSettingsWindow::toggleDstHour() {
    playSound("a.wav");
    // Only the two values the label offers toggle; another stored hour stays as it is.
    if (pending_.dst == 0 || pending_.dst == 1) {
        pending_.dst = pending_.dst == 0 ? 1 : 0;
        pendingDst_ = pending_.dst;
        dstHourDisplay_->setText(pending_.dstText());
    }
    markUnsaved();
    markEditedByHand();
}

void ClockSettingsWindow::settlePendingOffset() {
    // The pending offset, the whole hours and the half-hour flag go in and a settled offset comes
    // back; apply runs it once more before writing.
    pendingOffset_ = tiku::AnalyseTimeDiff(pendingOffset_, pending_.hours, pending_.halfHour);
}

void ClockSettingsWindow::fillPlaces() {
    // The places shown always match the pending offset, not the stored one, so they change as the
    // hours and half hour are clicked.
    placesList_->clear();
    placesList_->addItems(PlacesFor(pendingOffset_));
}

void ClockSettingsWindow::onPlaceChosen() {
    const QList<QListWidgetItem*> selected = placesList_->selectedItems();
    if (selected.isEmpty()) return; // the list was emptied, nothing was chosen
    // The chosen place reaches the caption through the box, so onCaptionEdited records it; the
    // click sound plays only for a world clock.
    if (!editingLocalZone()) playSound("a.wav");
    captionBox_->setText(selected.first()->text());
}

void ClockSettingsWindow::apply() {
    settlePendingOffset();
    ZoneReading before;
    bool captionChanged = false;
    // The stored offset, DST hour and caption are read before anything is written, so
    // NoteAppliedByHand can compare the old zone with what is applied.
    if (const WorldClockRow* clock = WorldClockById(clock_)) {
        const WorldClock& stored = settings_.worldClock(clock->index);
        before = {stored.offsetHours, stored.dstHour};
        captionChanged = pendingCaption_ != stored.caption;
    }
    if (editingLocalZone()) {
        settings_.updateLocalZone([this](LocalZone& z) {
            z.localDst = qint16(-pendingDst_);
            z.localToGmt = 0.0f - pendingOffset_; // no negative zero in the settings file
        });
    } else if (const WorldClockRow* clock = WorldClockById(clock_)) {
        // A world clock is written whole: caption, offset and DST hour together.
        settings_.setWorldClock(clock->index, {pendingCaption_, pendingOffset_, pendingDst_});
    }
    // A zone set by hand stops the clock following; a new caption that names a place starts
    // it, and the place's zone takes over at once.
    NoteAppliedByHand(settings_, clock_, before, captionChanged, zoneEditedByHand_);
    zoneEditedByHand_ = false; // applied: the stored state tells from here on
    // Kept for later: the window reloads only when FollowZones returned true and the save
    // succeeded.
    const bool followed = FollowZones(settings_);
    // A failure to keep the follow state is reported but does not stop the apply; the settings are
    // still saved below.
    if (FileResult kept = SaveFollowState(settings_); !kept)
        MsgBox(kept.error, vbExclamation, tr("TIKU Pagelume"));
    playSound("b.wav");
    requests_.refreshStripCaptions();
    const FileResult saved = SaveSettings(settings_);
    // The strip face is redrawn for the first letter of the clock id, or a null QChar when none is
    // set, whether or not the save succeeded.
    requests_.redrawStripFace(FaceRedraw::AppliedClock, clock_.isEmpty() ? QChar() : clock_.at(0));
    if (!saved) {
        // The clock shows the new setting, but it was not kept: never claim it was.
        MsgBox(saved.error, vbExclamation, tr("TIKU Pagelume"));
        return;
    }
    // Because of this reload, the displays show the values the following stored instead of the
    // ones typed.
    if (followed) readStoredSettings(); // show what the zone set
    showFollowing();
    applyButton_->setToolTip(tr("settings saved - use the X button to close this window."));
    // From here on, markUnsaved changes the tooltip at the next edit.
    changesApplied_ = true;
}

void ClockSettingsWindow::showZoneHelp() {
    // For the local zone both help pictures open the same topic; for a world clock zone help and
    // DST help differ.
    requests_.showHelp(editingLocalZone() ? kTopicSettingYourOwnTimeZone : kTopicTimeZoneSettings);
}

void ClockSettingsWindow::showDstHelp() {
    requests_.showHelp(editingLocalZone() ? kTopicSettingYourOwnTimeZone
                                          : kTopicDaylightSavingTime);
}

void ClockSettingsWindow::focusWindowChanged(QWindow* w) {
    // Another window of the program became active; switching to another application
    // reports no window and so is no activation.
    if (w && w != windowHandle() && w->type() != Qt::Popup && w->type() != Qt::ToolTip)
        otherWindowActive_ = true;
}

bool ClockSettingsWindow::event(QEvent* e) {
    // Reloads only after the first show, which reloads on its own, and only when another program
    // window was active since the last reload; readStoredSettings clears that flag again.
    if (e->type() == QEvent::WindowActivate && shownOnce_ && otherWindowActive_)
        readStoredSettings();
    return QWidget::event(e);
}

void ClockSettingsWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The first show reads the stored settings; later shows rely on activation or openFor.
    if (!shownOnce_) {
        shownOnce_ = true;
        readStoredSettings();
    }
}

void ClockSettingsWindow::closeEvent(QCloseEvent* e) {
    // While the DST panel is up, the close button closes only the panel: the window stays, reloads
    // the stored settings and gets its own title back.
    if (dstPanel_->isVisible()) {
        dstPanel_->hide();
        readStoredSettings();
        e->ignore();
        return;
    }
    // Only a real close plays b.wav; WA_DeleteOnClose then deletes the window.
    playSound("b.wav");
    e->accept();
}

void ClockSettingsWindow::openFor(const QString& clock, const QString& caption) {
    // Only "B" edits the local zone, and opening it records usedBefore in the strip setup before
    // anything shows.
    const bool local = clock == QLatin1String("B");
    if (local) settings_.updateStrip([](StripSetup& s) { s.usedBefore = true; });
    // clock_ is set before the caption, so the textChanged it fires already reads the new clock in
    // showFollowing.
    clock_ = clock;
    captionBox_->setText(local ? QStringLiteral("GMT / UTC") : caption);
    const bool wasShown = isVisible();
    // On a first show, showEvent reads the settings; the caption set above survives, since
    // readStoredSettings never touches the caption box.
    show();
    raise();
    activateWindow();
    // Already open for another clock: the clock window was active in between, so this is a
    // fresh activation even where the window manager keeps the focus where it is.
    if (wasShown) readStoredSettings();
}

} // namespace tiku
