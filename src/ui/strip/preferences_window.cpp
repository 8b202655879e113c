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
#include "ui/common/window_context.h"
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

constexpr int kClientW = 6300;
constexpr int kFrame4Top = 2580, kBottomMargin = 120;
constexpr int kZoneRowGap = 60, kZoneRowH = 270; // the zone preference, under the frames
// The login check box sits under the zone preference; both move with the connection frame.
constexpr int kLoginGap = 45, kLoginH = 270;
constexpr int kProxyNameMax = 30;

// Text the settings file can hold: Windows-1252 only.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return IsCp1252(input) ? Acceptable : Invalid;
    }
};

// Classic frames: the title sits on the frame's line, as the classic style draws it.
QGroupBox* frame(QWidget* parent, const QString& title) {
    static QPointer<QStyle> classic = [] {
        QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style) style->setParent(qApp);
        return QPointer<QStyle>(style);
    }();
    auto* box = new QGroupBox(title, parent);
    if (classic) box->setStyle(classic);
    return box;
}

template <class W> W* place(W* w, const char* name, const QRect& rect) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
    return place(new QLabel(text, parent), name, rect);
}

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
    QObject::connect(b, &QAbstractButton::toggled, form, [form, handler](bool on) {
        if (on) (form->*handler)();
    });
}

// Check boxes act on every change of their value.
void onChange(QCheckBox* b, PreferencesWindow* form, void (PreferencesWindow::*handler)()) {
    QObject::connect(b, &QAbstractButton::toggled, form, [form, handler] { (form->*handler)(); });
}

} // namespace

PreferencesWindow::PreferencesWindow() {
    setObjectName(QStringLiteral("PrefsFrm"));
    setWindowTitle(tr("TIKU Pagelume Preferences"));
    // No minimise or maximise button, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFixedWidth(tw(kClientW));
    buildControls();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void PreferencesWindow::buildControls() {
    setFont(BundledFont(Face::Sans, 8.25));
    Frame3 = place(frame(this, tr("Clocks to Display")), "Frame3", twRect(120, 60, 2280, 2400));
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
        auto* cmd = new QPushButton(tr(b.text), Frame3);
        cmd->setObjectName(QStringLiteral("ClockDispCmd(%1)").arg(b.index));
        cmd->setGeometry(twRect(180, y, 1920, 360));
        connect(cmd, &QPushButton::clicked, this, [this, i = b.index] { ClockDispCmd_Click(i); });
        ClockDispCmd[b.index] = cmd;
        y += 420;
    }

    Frame1 = place(frame(this, tr("Analogue Clocks to Show Seconds")), "Frame1",
                   twRect(2520, 60, 3660, 600));
    NormOpt = place(new QRadioButton(tr("No"), Frame1), "NormOpt", twRect(240, 255, 900, 270));
    NormOpt->setToolTip(tr("Second Hands Not Shown"));
    NormOpt->setChecked(true);
    MinOpt = place(new QRadioButton(tr("Yes"), Frame1), "MinOpt", twRect(1260, 255, 900, 270));
    MinOpt->setToolTip(tr("Second Hands Shown"));
    HelpImg = helpImage(Frame1, "HelpImg", twRect(3300, 240, 270, 240));

    // One ampersand shows: the other makes it a plain character.
    Frame5 = place(frame(this, tr("Clock Captions && Clock Window Background")), "Frame5",
                   twRect(2520, 750, 3660, 600));
    Black = place(new QRadioButton(tr("White"), Frame5), "Black", twRect(240, 255, 1000, 270));
    Black->setToolTip(tr("White captions"));
    Black->setMouseTracking(true);
    Black->installEventFilter(this);
    Option2 = place(new QRadioButton(tr("Black"), Frame5), "Option2", twRect(1320, 255, 1000, 270));
    Option2->setToolTip(tr("Black captions"));
    Option2->setChecked(true);
    TranspCheck =
        place(new QCheckBox(tr("Red"), Frame5), "TranspCheck", twRect(2400, 255, 800, 270));

    Frame7 = place(frame(this, tr("Auto Scheduler")), "Frame7", twRect(2520, 1440, 3660, 1020));
    Frame7->setToolTip(tr("Using the auto-sheduler is only recommended if you have a permanent "
                          "internet connection."));
    Frame7->setMouseTracking(true);
    Frame7->installEventFilter(this);
    Label2 = label(Frame7, "Label2", tr("Auto-correct at"), twRect(240, 315, 1200, 270));
    AutCorrTime = place(new QLineEdit(QStringLiteral("05:45"), Frame7), "AutCorrTime",
                        twRect(1440, 285, 660, 315));
    QFont bold = AutCorrTime->font();
    bold.setBold(true);
    AutCorrTime->setFont(bold);
    AutCorrTime->setMaxLength(8);
    AutCorrTime->setToolTip(tr("local time (24hr clock)"));
    AutCorrTime->setEnabled(false);
    Label3 = label(Frame7, "Label3", tr("daily"), twRect(2160, 315, 480, 270));
    AutoChk = place(new QCheckBox(Frame7), "AutoChk", twRect(2640, 315, 300, 270));
    AutoChk->setToolTip(tr("Auto-scheduling is activated when checked"));
    AutoChk->setAccessibleName(AutoChk->toolTip());
    GetCTchk = place(new QCheckBox(tr("Get TIKU TIMES automatically also"), Frame7), "GetCTchk",
                     twRect(240, 675, 3000, 270));
    GetCTchk->setToolTip(tr("Check to get TIKU TIMES and DST updates automatically also."));
    GetCTchk->setEnabled(false);
    HlpImg2 = helpImage(Frame7, "HlpImg2", twRect(3300, 300, 270, 240));

    Frame4 = place(frame(this, tr("Internet Connection")), "Frame4",
                   twRect(120, kFrame4Top, 6060, kPlainFrameHeightTw));
    DirectOpt =
        place(new QRadioButton(tr("Direct"), Frame4), "DirectOpt", twRect(240, 270, 1200, 270));
    DirectOpt->setToolTip(tr("connect directly to internet"));
    Proxy = place(new QRadioButton(tr("Proxy"), Frame4), "Proxy", twRect(1560, 270, 1200, 270));
    Proxy->setToolTip(tr("connect via proxy server"));
    SystemOpt =
        place(new QRadioButton(tr("System"), Frame4), "SystemOpt", twRect(2880, 270, 1200, 270));
    SystemOpt->setToolTip(tr("use system defaults"));
    HlpImg3 = helpImage(Frame4, "HlpImg3", twRect(5640, 255, 270, 240));
    Label1 =
        label(Frame4, "Label1", tr("Proxy Server Configuration..."), twRect(240, 750, 2400, 270));
    Text1 = place(new QLineEdit(QStringLiteral("www.proxy."), Frame4), "Text1",
                  twRect(2640, 720, 2880, 315));
    Text1->setMaxLength(kProxyNameMax);
    Text1->setValidator(new Cp1252Validator(Text1));
    Text1->setToolTip(tr("only required if you connect via a proxy server"));

    ZoneFollowChk = place(new QCheckBox(tr("Summer time follows the time zone database"), this),
                          "ZoneFollowChk", twRect(240, 0, 5700, kZoneRowH));
    ZoneFollowChk->setToolTip(tr("When checked, the local clock and world clocks named after a "
                                 "place change their summer time by themselves."));
    LoginChk = place(new QCheckBox(tr("Start TIKU Pagelume when I log in"), this), "LoginChk",
                     twRect(240, kFrame4Top, 5000, kLoginH));
    LoginChk->setToolTip(tr("The scheduler and the web page clocks only work while TIKU Pagelume "
                            "runs."));

    // The design: proxy name box cut off.
    setConnectionFrameHeight(InternetConnection::Access::SystemDefault);

    dummy = place(new QPushButton(this), "dummy", twRect(-3000, -3000, 300, 300)); // off-screen

    onSelect(NormOpt, this, &PreferencesWindow::NormOpt_Click);
    onSelect(MinOpt, this, &PreferencesWindow::MinOpt_Click);
    onSelect(Black, this, &PreferencesWindow::Black_Click);
    onSelect(Option2, this, &PreferencesWindow::Option2_Click);
    onChange(TranspCheck, this, &PreferencesWindow::TranspCheck_Click);
    onChange(AutoChk, this, &PreferencesWindow::AutoChk_Click);
    onSelect(DirectOpt, this, &PreferencesWindow::DirectOpt_Click);
    onSelect(Proxy, this, &PreferencesWindow::Proxy_Click);
    onSelect(SystemOpt, this, &PreferencesWindow::SystemOpt_Click);
    connect(Text1, &QLineEdit::textChanged, this, &PreferencesWindow::Text1_Change);
    connect(LoginChk, &QCheckBox::toggled, this, &PreferencesWindow::LoginChk_Click);
    connect(HelpImg, &EventLabel::clicked, this, &PreferencesWindow::HelpImg_Click);
    connect(HlpImg2, &EventLabel::clicked, this, &PreferencesWindow::HlpImg2_Click);
    connect(HlpImg3, &EventLabel::clicked, this, &PreferencesWindow::HlpImg3_Click);
    connect(ZoneFollowChk, &QCheckBox::clicked, this, &PreferencesWindow::ZoneFollowChk_Click);
}

void PreferencesWindow::load() {
    Requests().showStrip();
    // The stored colours are already on the strip: selecting them here applies nothing, since
    // re-applying would only wipe the hands off the faces.
    loading_ = true;
    const StripSetup& setup = WindowSettings().strip();
    if (setup.captionColour == 0) Option2->setChecked(true);
    if (setup.captionColour == 1) Black->setChecked(true);
    WhiteArmed = 0;
    if (setup.redBackground) TranspCheck->setChecked(true);
    loading_ = false;
    if (setup.secondHandsShown)
        MinOpt->setChecked(true);
    else
        NormOpt->setChecked(true);
    Settings& settings = WindowSettings();
    AutoChk->setChecked(settings.timeSync().autoEnabled.isOn());
    GetCTchk->setChecked(settings.timeSync().autoGetNews.isOn());
    settings.updateTimeSync([](TimeSyncSetup& t) { t.autoTime = AutoTimeShown(t.autoTime); });
    AutCorrTime->setText(*settings.timeSync().autoTime);
    // A number the file holds beyond the three selects no option.
    using Access = InternetConnection::Access;
    const Access access = settings.connection().access;
    if (access == Access::SystemDefault) SystemOpt->setChecked(true);
    if (access == Access::NamedProxy) Proxy->setChecked(true);
    if (access == Access::Direct) DirectOpt->setChecked(true);
    settings.updateConnection(
        [](InternetConnection& c) { c.proxyName = ProxyNameShown(c.proxyName); });
    Text1->setText(settings.connection().proxyName);
    ZoneFollowChk->setChecked(WindowSettings().zoneFollowing().follow);
    const QSignalBlocker quiet(LoginChk);
    LoginChk->setChecked(AutostartEnabled());
}

void PreferencesWindow::ZoneFollowChk_Click() {
    const bool follow = ZoneFollowChk->isChecked();
    WindowSettings().updateZoneFollowing([follow](ZoneFollowing& f) { f.follow = follow; });
    // Turned on, the clocks take their zones at the next tick.
    if (FileResult kept = SaveFollowState(WindowSettings()); !kept)
        MsgBox(kept.error, vbExclamation, tr("TIKU Pagelume Preferences"));
}

// ---- display ----

void PreferencesWindow::ClockDispCmd_Click(int index) {
    static constexpr StripLayout kLayouts[] = {
        StripLayout::NoAnalogue, StripLayout::AnalogueDigital, StripLayout::AnalogueOnly,
        StripLayout::ShowDays, StripLayout::NoDays};
    if (index >= 0 && index < int(std::size(kLayouts))) Requests().setStripLayout(kLayouts[index]);
    dummy->setFocus();
}

void PreferencesWindow::NormOpt_Click() {
    WindowSettings().updateStrip([](StripSetup& s) { s.secondHandsShown = false; });
}
void PreferencesWindow::MinOpt_Click() {
    WindowSettings().updateStrip([](StripSetup& s) { s.secondHandsShown = true; });
}
void PreferencesWindow::HelpImg_Click() {
    Requests().showHelp(kTopicShowSeconds);
}

void PreferencesWindow::recolourStrip() {
    Requests().recolourStrip();
}

void PreferencesWindow::Black_Click() {
    if (WhiteArmed != -1 || loading_) return;
    WindowSettings().updateStrip([](StripSetup& s) { s.captionColour = 1; });
    recolourStrip();
}

void PreferencesWindow::Black_MouseMove() {
    WhiteArmed = -1;
}

void PreferencesWindow::Option2_Click() {
    if (loading_) return;
    WindowSettings().updateStrip([](StripSetup& s) { s.captionColour = 0; });
    recolourStrip();
}

void PreferencesWindow::TranspCheck_Click() {
    if (loading_) return;
    const bool red = TranspCheck->isChecked();
    WindowSettings().updateStrip([red](StripSetup& s) { s.redBackground = red; });
    recolourStrip();
}

// ---- auto scheduler ----

void PreferencesWindow::AutoChk_Click() {
    const bool on = AutoChk->isChecked();
    GetCTchk->setEnabled(on);
    AutCorrTime->setEnabled(on);
}

void PreferencesWindow::HlpImg2_Click() {
    Requests().showHelp(kTopicAutoSheduling);
}

void PreferencesWindow::Frame7_MouseMove() {
    Requests().runSchedulerTimer(WindowSettings().timeSync().autoEnabled.isOn());
}

// ---- internet connection ----

void PreferencesWindow::setConnectionFrameHeight(InternetConnection::Access access) {
    const int height = ConnectionFrameHeightTw(access);
    Frame4->setFixedHeight(tw(height));
    const int zoneTop = kFrame4Top + height + kZoneRowGap;
    ZoneFollowChk->move(tw(240), tw(zoneTop));
    const int loginTop = zoneTop + kZoneRowH + kLoginGap;
    LoginChk->move(LoginChk->x(), tw(loginTop));
    // The window ends below the last row, so a short frame leaves no empty band.
    setFixedHeight(tw(loginTop + kLoginH + kBottomMargin));
}

void PreferencesWindow::chooseAccess(InternetConnection::Access access) {
    WindowSettings().updateConnection([access](InternetConnection& c) { c.access = access; });
    setConnectionFrameHeight(access);
}

void PreferencesWindow::DirectOpt_Click() {
    chooseAccess(InternetConnection::Access::Direct);
}

void PreferencesWindow::Proxy_Click() {
    chooseAccess(InternetConnection::Access::NamedProxy);
}

void PreferencesWindow::SystemOpt_Click() {
    chooseAccess(InternetConnection::Access::SystemDefault);
}

void PreferencesWindow::Text1_Change() {
    const QString name = Text1->text().trimmed();
    WindowSettings().updateConnection([&](InternetConnection& c) { c.proxyName = name; });
}
void PreferencesWindow::HlpImg3_Click() {
    Requests().showHelp(kTopicInternetConnection);
}

// ---- starting at login ----

void PreferencesWindow::LoginChk_Click() {
    const bool on = LoginChk->isChecked();
    const FileResult done = SetAutostart(on, QCoreApplication::applicationFilePath());
    if (!done) {
        const QSignalBlocker quiet(LoginChk);
        LoginChk->setChecked(AutostartEnabled());
        MsgBox(done.error, vbExclamation, tr("TIKU Pagelume Preferences"));
    }
    dummy->setFocus();
}

// ---- the window ----

void PreferencesWindow::Form_MouseMove() {
    Requests().closeMenu();
}

void PreferencesWindow::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove();
    QWidget::mouseMoveEvent(e);
}

bool PreferencesWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        if (watched == Black)
            Black_MouseMove();
        else if (watched == Frame7)
            Frame7_MouseMove();
    }
    return QWidget::eventFilter(watched, e);
}

bool PreferencesWindow::Form_QueryUnload() {
    WhiteArmed = 0;
    AutCorrTime->setText(AutCorrTime->text().trimmed());
    const std::optional<QString> time = AutoTimeFromBox(AutCorrTime->text());
    WindowSettings().updateTimeSync(
        [&](TimeSyncSetup& t) { t.autoTime = time ? *time : DefaultAutoTime(); });
    if (!time) MsgBox(AutoTimeRefusalText(), vbInformation, AutoTimeRefusalTitle());
    const bool enabled = AutoChk->isChecked();
    WindowSettings().updateTimeSync([&](TimeSyncSetup& t) {
        t.autoEnabled = enabled;
        t.autoGetNews = GetCTchk->isChecked();
    });
    Requests().runSchedulerTimer(enabled);
    return time.has_value();
}

void PreferencesWindow::Form_Unload() {
    if (FileResult saved = SaveSettings(WindowSettings()); !saved)
        MsgBox(saved.error, vbExclamation, tr("TIKU Pagelume Preferences"));
}

void PreferencesWindow::closeEvent(QCloseEvent* e) {
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

} // namespace tiku
