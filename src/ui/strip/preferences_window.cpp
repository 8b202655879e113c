/*
 * Builds the preferences window from classic controls placed in twips and ties each control to a
 * handler. Most handlers write straight into the shared settings or ask the strip, through the
 * window requests, to act. load fills the controls from the settings; a loading flag and an arming
 * flag keep that filling from applying caption colours again. Closing checks the auto-correct
 * time, stores the scheduler choices and saves the settings file, and a refused time keeps the
 * window open. The connection frame's height follows the chosen access and moves the rows below it
 * and the window's bottom edge with it.
 */
#include "ui/strip/preferences_window.h"
#include "core/help/help_titles.h"
#include "core/settings/settings_file.h"
#include "core/strip/prefs_rules.h"
#include "platform/autostart.h"
#include "platform/cp1252.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "ui/common/window_requests.h"

#include "platform/second_source.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QValidator>
#include <iterator>

namespace tiku {
namespace {

// Twips: the window's fixed width, converted by tw.
constexpr int kClientW = 6300;
// The connection frame's top. The login box is first placed here and then moved below the frame by
// setConnectionFrameHeight.
constexpr int kFrame4Top = 2580, kBottomMargin = 120;
constexpr int kZoneRowGap = 60, kZoneRowH = 270; // the zone preference, under the frames
// The login check box sits under the zone preference; both move with the connection frame.
constexpr int kLoginGap = 45, kLoginH = 270;
// setMaxLength caps the proxy name box at this many characters.
constexpr int kProxyNameMax = 30;

// Text the settings file can hold: Windows-1252 only.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit refuse the edit outright, so a character outside the code page
    // is refused as it is typed or pasted.
    State validate(QString& input, int&) const override {
        return IsCp1252(input) ? Acceptable : Invalid;
    }
};

// Classic frames: the title sits on the frame's line, as the classic style draws it.
QGroupBox* frame(QWidget* parent, const QString& title) {
    // Created once for every frame and parented to the application, so it lasts as long as the
    // application. If the style cannot be created the pointer is null and the boxes keep the
    // application's style.
    static QPointer<QStyle> classic = [] {
        QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style) style->setParent(qApp);
        return QPointer<QStyle>(style);
    }();
    auto* box = new QGroupBox(title, parent);
    if (classic) box->setStyle(classic);
    return box;
}

// Names and places a widget and returns it with its own type, so construction, naming and placing
// fit in one expression.
template <class W> W* place(W* w, const char* name, const QRect& rect) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
    return place(new QLabel(text, parent), name, rect);
}

// The caller connects the picture's clicked signal to the help topic it opens.
EventLabel* helpImage(QWidget* parent, const char* name, const QRect& rect) {
    auto* img = place(new EventLabel(parent), name, rect);
    img->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_bubble.png")));
    img->setToolTip(PreferencesWindow::tr("Get Help"));
    img->setAccessibleName(img->toolTip());
    img->setCursor(Qt::PointingHandCursor);
    return img;
}

// Option buttons act when they become selected, by the user or by the program.
void onSelect(QAbstractButton* b, PreferencesWindow* form, void (PreferencesWindow::*handler)()) {
    // toggled fires for the button that turns off as well as for the one that turns on; only the
    // on edge calls the handler, so each selection runs one handler, whether it came from a click
    // or from setChecked.
    QObject::connect(b, &QAbstractButton::toggled, form, [form, handler](bool on) {
        if (on) (form->*handler)();
    });
}

// Check boxes act on every change of their value.
void onChange(QCheckBox* b, PreferencesWindow* form, void (PreferencesWindow::*handler)()) {
    // Both edges call the handler, including changes made by setChecked in load; the red box's
    // handler is guarded by loading_, and the scheduler box's only enables the boxes that go with
    // it.
    QObject::connect(b, &QAbstractButton::toggled, form, [form, handler] { (form->*handler)(); });
}

} // namespace

PreferencesWindow::PreferencesWindow(Settings& settings, WindowRequests& requests)
    : settings_(settings), requests_(requests) {
    setObjectName(QStringLiteral("PrefsFrm"));
    setWindowTitle(tr("TIKU Pagelume Preferences"));
    // No minimise or maximise button, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFixedWidth(tw(kClientW));
    buildControls();
    // The height was already set in buildControls, so the window is centred at its real size on
    // the primary screen's free area. Without a primary screen the window keeps its default place.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void PreferencesWindow::buildControls() {
    setFont(BundledFont(Face::Sans, 8.25));
    layoutFrame_ =
        place(frame(this, tr("Clocks to Display")), "Frame3", twRect(120, 60, 2280, 2400));
    // index is both the slot in layoutButtons_ and the number given to onLayoutButton. The rows
    // are in screen order, so y goes 270, 690, 1110, 1530, 1950 twips while the indices run 2, 1,
    // 0, 3, 4.
    const struct {
        int index;
        const char* text;
    } buttons[] = {{2, QT_TR_NOOP("Analogue Only")},
                   {1, QT_TR_NOOP("Analogue Digital")},
                   {0, QT_TR_NOOP("No Analogue")},
                   {3, QT_TR_NOOP(" Show Days")},
                   {4, QT_TR_NOOP("No Days")}};
    int y = 270;
    for (const auto& b : buttons) {
        auto* cmd = new QPushButton(tr(b.text), layoutFrame_);
        cmd->setObjectName(QStringLiteral("ClockDispCmd(%1)").arg(b.index));
        cmd->setGeometry(twRect(180, y, 1920, 360));
        // The index is captured by value, one per button.
        connect(cmd, &QPushButton::clicked, this, [this, i = b.index] { onLayoutButton(i); });
        layoutButtons_[b.index] = cmd;
        y += 420;
    }

    secondsFrame_ = place(frame(this, tr("Analogue Clocks to Show Seconds")), "Frame1",
                          twRect(2520, 60, 3660, 600));
    noSecondsOption_ =
        place(new QRadioButton(tr("No"), secondsFrame_), "NormOpt", twRect(240, 255, 900, 270));
    noSecondsOption_->setToolTip(tr("Second Hands Not Shown"));
    // These defaults are set before the handlers are connected at the end, so setting them runs no
    // handler.
    noSecondsOption_->setChecked(true);
    secondsOption_ =
        place(new QRadioButton(tr("Yes"), secondsFrame_), "MinOpt", twRect(1260, 255, 900, 270));
    secondsOption_->setToolTip(tr("Second Hands Shown"));
    secondsHelp_ = helpImage(secondsFrame_, "HelpImg", twRect(3300, 240, 270, 240));

    // One ampersand shows: the other makes it a plain character.
    captionFrame_ = place(frame(this, tr("Clock Captions && Clock Window Background")), "Frame5",
                          twRect(2520, 750, 3660, 600));
    whiteOption_ =
        place(new QRadioButton(tr("White"), captionFrame_), "Black", twRect(240, 255, 1000, 270));
    whiteOption_->setToolTip(tr("White captions"));
    // Mouse tracking lets moves with no button held reach the event filter, where a move over the
    // white option arms it.
    whiteOption_->setMouseTracking(true);
    whiteOption_->installEventFilter(this);
    blackOption_ = place(new QRadioButton(tr("Black"), captionFrame_), "Option2",
                         twRect(1320, 255, 1000, 270));
    blackOption_->setToolTip(tr("Black captions"));
    blackOption_->setChecked(true);
    redBackgroundBox_ =
        place(new QCheckBox(tr("Red"), captionFrame_), "TranspCheck", twRect(2400, 255, 800, 270));

    schedulerFrame_ =
        place(frame(this, tr("Auto Scheduler")), "Frame7", twRect(2520, 1440, 3660, 1020));
    schedulerFrame_->setToolTip(
        tr("Using the auto-sheduler is only recommended if you have a permanent "
           "internet connection."));
    // Moves over the scheduler frame reach the event filter the same way, which calls
    // followSchedulerSetting.
    schedulerFrame_->setMouseTracking(true);
    schedulerFrame_->installEventFilter(this);
    schedulerTimeLabel_ =
        label(schedulerFrame_, "Label2", tr("Auto-correct at"), twRect(240, 315, 1200, 270));
    schedulerTimeBox_ = place(new QLineEdit(QStringLiteral("05:45"), schedulerFrame_),
                              "AutCorrTime", twRect(1440, 285, 660, 315));
    QFont bold = schedulerTimeBox_->font();
    bold.setBold(true);
    schedulerTimeBox_->setFont(bold);
    schedulerTimeBox_->setMaxLength(8);
    schedulerTimeBox_->setToolTip(tr("local time (24hr clock)"));
    // The time and news boxes stay disabled until onSchedulerToggled follows the scheduler box.
    schedulerTimeBox_->setEnabled(false);
    dailyLabel_ = label(schedulerFrame_, "Label3", tr("daily"), twRect(2160, 315, 480, 270));
    schedulerBox_ = place(new QCheckBox(schedulerFrame_), "AutoChk", twRect(2640, 315, 300, 270));
    schedulerBox_->setToolTip(tr("Auto-scheduling is activated when checked"));
    schedulerBox_->setAccessibleName(schedulerBox_->toolTip());
    newsBox_ = place(new QCheckBox(tr("Get TIKU TIMES automatically also"), schedulerFrame_),
                     "GetCTchk", twRect(240, 675, 3000, 270));
    newsBox_->setToolTip(tr("Check to get TIKU TIMES and DST updates automatically also."));
    newsBox_->setEnabled(false);
    schedulerHelp_ = helpImage(schedulerFrame_, "HlpImg2", twRect(3300, 300, 270, 240));

    connectionFrame_ = place(frame(this, tr("Internet Connection")), "Frame4",
                             twRect(120, kFrame4Top, 6060, kPlainFrameHeightTw));
    directOption_ = place(new QRadioButton(tr("Direct"), connectionFrame_), "DirectOpt",
                          twRect(240, 270, 1200, 270));
    directOption_->setToolTip(tr("connect directly to internet"));
    proxyOption_ = place(new QRadioButton(tr("Proxy"), connectionFrame_), "Proxy",
                         twRect(1560, 270, 1200, 270));
    proxyOption_->setToolTip(tr("connect via proxy server"));
    systemOption_ = place(new QRadioButton(tr("System"), connectionFrame_), "SystemOpt",
                          twRect(2880, 270, 1200, 270));
    systemOption_->setToolTip(tr("use system defaults"));
    connectionHelp_ = helpImage(connectionFrame_, "HlpImg3", twRect(5640, 255, 270, 240));
    proxyLabel_ = label(connectionFrame_, "Label1", tr("Proxy Server Configuration..."),
                        twRect(240, 750, 2400, 270));
    proxyNameBox_ = place(new QLineEdit(QStringLiteral("www.proxy."), connectionFrame_), "Text1",
                          twRect(2640, 720, 2880, 315));
    proxyNameBox_->setMaxLength(kProxyNameMax);
    proxyNameBox_->setValidator(new Cp1252Validator(proxyNameBox_));
    proxyNameBox_->setToolTip(tr("only required if you connect via a proxy server"));

    // Placed at the top for now; setConnectionFrameHeight sets its real row below the connection
    // frame.
    zoneFollowBox_ = place(new QCheckBox(tr("Summer time follows the time zone database"), this),
                           "ZoneFollowChk", twRect(240, 0, 5700, kZoneRowH));
    zoneFollowBox_->setToolTip(tr("When checked, the local clock and world clocks named after a "
                                  "place change their summer time by themselves."));
    loginBox_ = place(new QCheckBox(tr("Start TIKU Pagelume when I log in"), this), "LoginChk",
                      twRect(240, kFrame4Top, 5000, kLoginH));
    loginBox_->setToolTip(tr("The scheduler and the web page clocks only work while TIKU Pagelume "
                             "runs."));

    // The design: proxy name box cut off.
    setConnectionFrameHeight(InternetConnection::Access::SystemDefault);

    // A button placed off the window at negative twips; the handlers give it the focus to take the
    // keyboard off the control just used.
    focusSink_ =
        place(new QPushButton(this), "dummy", twRect(-3000, -3000, 300, 300)); // off-screen

    // Connected only after every default is set, so the setChecked calls above ran no handler.
    onSelect(noSecondsOption_, this, &PreferencesWindow::hideSecondHands);
    onSelect(secondsOption_, this, &PreferencesWindow::showSecondHands);
    onSelect(whiteOption_, this, &PreferencesWindow::chooseWhiteCaptions);
    onSelect(blackOption_, this, &PreferencesWindow::chooseBlackCaptions);
    onChange(redBackgroundBox_, this, &PreferencesWindow::onRedBackgroundToggled);
    onChange(schedulerBox_, this, &PreferencesWindow::onSchedulerToggled);
    onSelect(directOption_, this, &PreferencesWindow::chooseDirect);
    onSelect(proxyOption_, this, &PreferencesWindow::chooseProxy);
    onSelect(systemOption_, this, &PreferencesWindow::chooseSystemDefault);
    // textChanged also fires for setText, so load's setText stores the trimmed name.
    connect(proxyNameBox_, &QLineEdit::textChanged, this, &PreferencesWindow::onProxyNameEdited);
    connect(loginBox_, &QCheckBox::toggled, this, &PreferencesWindow::onLoginToggled);
    connect(secondsHelp_, &EventLabel::clicked, this, &PreferencesWindow::showSecondsHelp);
    connect(schedulerHelp_, &EventLabel::clicked, this, &PreferencesWindow::showSchedulerHelp);
    connect(connectionHelp_, &EventLabel::clicked, this, &PreferencesWindow::showConnectionHelp);
    // clicked, unlike toggled, does not fire for load's setChecked, so only a user's click saves
    // the follow state.
    connect(zoneFollowBox_, &QCheckBox::clicked, this, &PreferencesWindow::onZoneFollowToggled);
}

void PreferencesWindow::load() {
    // The strip is shown before the controls are filled.
    requests_.showStrip();
    // The stored colours are already on the strip: selecting them here applies nothing, since
    // re-applying would only wipe the hands off the faces.
    loading_ = true;
    // A caption colour of 0 selects black and 1 selects white; any other value leaves the black
    // option set in the constructor.
    const StripSetup& setup = settings_.strip();
    if (setup.captionColour == 0) blackOption_->setChecked(true);
    if (setup.captionColour == 1) whiteOption_->setChecked(true);
    // Disarmed after loading, so a later white selection applies only once a mouse move over the
    // white option has armed it again.
    whiteArmed_ = 0;
    if (setup.redBackground) redBackgroundBox_->setChecked(true);
    loading_ = false;
    // Outside the loading flag: selecting an option runs its handler, which writes the same value
    // back. An option already checked does not toggle, so it runs nothing.
    if (setup.secondHandsShown)
        secondsOption_->setChecked(true);
    else
        noSecondsOption_->setChecked(true);
    Settings& settings = settings_;
    // A change to the scheduler box runs onSchedulerToggled, which enables the time and news boxes
    // to match.
    schedulerBox_->setChecked(settings.timeSync().autoEnabled.isOn());
    newsBox_->setChecked(settings.timeSync().autoGetNews.isOn());
    // The stored time is first normalised through AutoTimeShown, so the box and the settings hold
    // the same text.
    settings.updateTimeSync([](TimeSyncSetup& t) { t.autoTime = AutoTimeShown(t.autoTime); });
    schedulerTimeBox_->setText(*settings.timeSync().autoTime);
    // A number the file holds beyond the three selects no option.
    using Access = InternetConnection::Access;
    // Selecting an option runs chooseAccess, which stores the same access again and sizes the
    // frame for it.
    const Access access = settings.connection().access;
    if (access == Access::SystemDefault) systemOption_->setChecked(true);
    if (access == Access::NamedProxy) proxyOption_->setChecked(true);
    if (access == Access::Direct) directOption_->setChecked(true);
    // Normalised and stored before it is shown; the setText that follows also stores its trimmed
    // text through onProxyNameEdited.
    settings.updateConnection(
        [](InternetConnection& c) { c.proxyName = ProxyNameShown(c.proxyName); });
    proxyNameBox_->setText(settings.connection().proxyName);
    zoneFollowBox_->setChecked(settings_.zoneFollowing().follow);
    // The blocker lasts to the end of load, so showing the system's login state does not call
    // SetAutostart.
    const QSignalBlocker quiet(loginBox_);
    loginBox_->setChecked(AutostartEnabled());
}

void PreferencesWindow::onZoneFollowToggled() {
    const bool follow = zoneFollowBox_->isChecked();
    // Only the follow state is saved here, not the whole settings file. A failed save shows the
    // error and leaves the new value in memory.
    settings_.updateZoneFollowing([follow](ZoneFollowing& f) { f.follow = follow; });
    // Turned on, the clocks take their zones at the next tick.
    if (FileResult kept = SaveFollowState(settings_); !kept)
        MsgBox(kept.error, vbExclamation, tr("TIKU Pagelume Preferences"));
}

// ---- display ----

void PreferencesWindow::onLayoutButton(int index) {
    // Indexed by the button index: "Analogue Only" has index 2 and gives AnalogueOnly. An index
    // outside 0 to 4 changes nothing, and the focus still moves to the sink.
    static constexpr StripLayout kLayouts[] = {
        StripLayout::NoAnalogue, StripLayout::AnalogueDigital, StripLayout::AnalogueOnly,
        StripLayout::ShowDays, StripLayout::NoDays};
    if (index >= 0 && index < int(std::size(kLayouts))) requests_.setStripLayout(kLayouts[index]);
    focusSink_->setFocus();
}

void PreferencesWindow::hideSecondHands() {
    // Only stored; nothing asks the strip to redraw here.
    settings_.updateStrip([](StripSetup& s) { s.secondHandsShown = false; });
}
void PreferencesWindow::showSecondHands() {
    settings_.updateStrip([](StripSetup& s) { s.secondHandsShown = true; });
}
void PreferencesWindow::showSecondsHelp() {
    requests_.showHelp(kTopicShowSeconds);
}

void PreferencesWindow::recolourStrip() {
    requests_.recolourStrip();
}

// A white selection counts only when a mouse move over the white option has armed it since load or
// the last close, and not while loading. Otherwise the option shows white and the stored colour
// stays as it was.
void PreferencesWindow::chooseWhiteCaptions() {
    if (whiteArmed_ != -1 || loading_) return;
    settings_.updateStrip([](StripSetup& s) { s.captionColour = 1; });
    recolourStrip();
}

void PreferencesWindow::armWhite() {
    // -1 is the armed state that chooseWhiteCaptions checks for; 0 is disarmed.
    whiteArmed_ = -1;
}

void PreferencesWindow::chooseBlackCaptions() {
    // Black needs no arming, only the loading guard.
    if (loading_) return;
    settings_.updateStrip([](StripSetup& s) { s.captionColour = 0; });
    recolourStrip();
}

void PreferencesWindow::onRedBackgroundToggled() {
    if (loading_) return;
    const bool red = redBackgroundBox_->isChecked();
    settings_.updateStrip([red](StripSetup& s) { s.redBackground = red; });
    recolourStrip();
}

// ---- auto scheduler ----

void PreferencesWindow::onSchedulerToggled() {
    // Only enables the dependent boxes; the checked state is stored by acceptClose.
    const bool on = schedulerBox_->isChecked();
    newsBox_->setEnabled(on);
    schedulerTimeBox_->setEnabled(on);
}

void PreferencesWindow::showSchedulerHelp() {
    requests_.showHelp(kTopicAutoSheduling);
}

void PreferencesWindow::followSchedulerSetting() {
    // Passes the stored on or off, not the box's unsaved state, each time the mouse moves over the
    // scheduler frame.
    requests_.runSchedulerTimer(settings_.timeSync().autoEnabled.isOn());
}

// ---- internet connection ----

void PreferencesWindow::setConnectionFrameHeight(InternetConnection::Access access) {
    // With a frame height of H twips, the zone row starts at 2640 + H, the login row at 2955 + H,
    // and the window is 3345 + H high.
    const int height = ConnectionFrameHeightTw(access);
    connectionFrame_->setFixedHeight(tw(height));
    const int zoneTop = kFrame4Top + height + kZoneRowGap;
    zoneFollowBox_->move(tw(240), tw(zoneTop));
    const int loginTop = zoneTop + kZoneRowH + kLoginGap;
    // The login box keeps its x and moves only down or up.
    loginBox_->move(loginBox_->x(), tw(loginTop));
    // The window ends below the last row, so a short frame leaves no empty band.
    setFixedHeight(tw(loginTop + kLoginH + kBottomMargin));
}

void PreferencesWindow::chooseAccess(InternetConnection::Access access) {
    // Stored first; then the frame, the rows below it and the window resize to match.
    settings_.updateConnection([access](InternetConnection& c) { c.access = access; });
    setConnectionFrameHeight(access);
}

void PreferencesWindow::chooseDirect() {
    chooseAccess(InternetConnection::Access::Direct);
}

void PreferencesWindow::chooseProxy() {
    chooseAccess(InternetConnection::Access::NamedProxy);
}

void PreferencesWindow::chooseSystemDefault() {
    chooseAccess(InternetConnection::Access::SystemDefault);
}

void PreferencesWindow::onProxyNameEdited() {
    // Trimmed before storing; an empty name is stored as it is.
    const QString name = proxyNameBox_->text().trimmed();
    settings_.updateConnection([&](InternetConnection& c) { c.proxyName = name; });
}
void PreferencesWindow::showConnectionHelp() {
    requests_.showHelp(kTopicInternetConnection);
}

// ---- starting at login ----

void PreferencesWindow::onLoginToggled() {
    const bool on = loginBox_->isChecked();
    const FileResult done = SetAutostart(on, QCoreApplication::applicationFilePath());
    // On failure the box goes back to the system's actual state with its signals blocked, so it
    // does not call this handler again, and then the error is shown.
    if (!done) {
        const QSignalBlocker quiet(loginBox_);
        loginBox_->setChecked(AutostartEnabled());
        MsgBox(done.error, vbExclamation, tr("TIKU Pagelume Preferences"));
    }
    focusSink_->setFocus();
}

// ---- the window ----

void PreferencesWindow::mouseMoveEvent(QMouseEvent* e) {
    // Any move over the window's own surface closes the strip's menu before the base handling.
    requests_.closeMenu();
    QWidget::mouseMoveEvent(e);
}

bool PreferencesWindow::eventFilter(QObject* watched, QEvent* e) {
    // The filter is installed only on the white option and the scheduler frame, so only those two
    // are checked. Returning the base result lets the event go on as usual.
    if (e->type() == QEvent::MouseMove) {
        if (watched == whiteOption_)
            armWhite();
        else if (watched == schedulerFrame_)
            followSchedulerSetting();
    }
    return QWidget::eventFilter(watched, e);
}

bool PreferencesWindow::acceptClose() {
    // Closing disarms white, as load does.
    whiteArmed_ = 0;
    // The box shows the trimmed text whether or not it is accepted.
    schedulerTimeBox_->setText(schedulerTimeBox_->text().trimmed());
    const std::optional<QString> time = AutoTimeFromBox(schedulerTimeBox_->text());
    settings_.updateTimeSync(
        [&](TimeSyncSetup& t) { t.autoTime = time ? *time : DefaultAutoTime(); });
    // A refused time stores the default and shows a notice. The scheduler choices below are still
    // stored and applied, and only the false result keeps the window open.
    if (!time) MsgBox(AutoTimeRefusalText(), vbInformation, AutoTimeRefusalTitle());
    const bool enabled = schedulerBox_->isChecked();
    settings_.updateTimeSync([&](TimeSyncSetup& t) {
        t.autoEnabled = enabled;
        t.autoGetNews = newsBox_->isChecked();
    });
    // The timer follows the box's state now that it is stored.
    requests_.runSchedulerTimer(enabled);
    return time.has_value();
}

void PreferencesWindow::save() {
    // A failed save shows the error but does not stop the close.
    if (FileResult saved = SaveSettings(settings_); !saved)
        MsgBox(saved.error, vbExclamation, tr("TIKU Pagelume Preferences"));
}

void PreferencesWindow::closeEvent(QCloseEvent* e) {
    // An ignored close keeps the window and its controls, so the time can be corrected; an
    // accepted close saves and then deletes the window.
    if (!acceptClose()) {
        e->ignore();
        return;
    }
    save();
    e->accept();
}

} // namespace tiku
