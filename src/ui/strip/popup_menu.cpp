#include "ui/strip/popup_menu.h"
#include "core/clocks/world_clocks.h"
#include "core/settings/settings.h"
#include "core/strip/menu_rules.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <qdrawutil.h>

namespace tiku {
namespace {

constexpr int kMenuW = 2475, kMenuH = 2775; // twips, the whole window
constexpr int kBorderPx = 3;                // the fixed dialog border drawn round the items
constexpr int kItemX = 30, kItemW = 2000, kItemH = 255;
constexpr int kStripW = 340; // the white strip down the right edge

const QColor kNavy(0, 0, 128), kMaroon(128, 0, 0), kDarkGreen(0, 128, 0);

} // namespace

// Counts the menu's own handlers on the stack: the menu must outlive them, so an unload asked
// for meanwhile waits until the outermost one returns.
class PopupMenu::HandlerScope {
public:
    explicit HandlerScope(PopupMenu* menu) : menu_(menu) { ++menu_->handlerDepth_; }
    ~HandlerScope() {
        if (--menu_->handlerDepth_ == 0 && menu_->unloadWhenDone_) {
            menu_->unloadWhenDone_ = false;
            menu_->deleteLater(); // our caller's event handling still runs on it
        }
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    PopupMenu* menu_;
};

PopupMenu::PopupMenu() {
    setObjectName(QStringLiteral("MenuFrm"));
    // No title bar and no taskbar entry; it never takes the keyboard from the strip. Like any
    // X11 menu it bypasses the window manager, which would otherwise stack a window that does
    // not take the focus below the focused strip (mutter does), hiding the menu behind it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_DeleteOnClose); // others close it by name: that unloads it too
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFixedSize(tw(kMenuW), tw(kMenuH));
    buildControls();
}

EventLabel* PopupMenu::item(const char* name, const QString& text, int y, const QColor& highlight,
                            void (PopupMenu::*onClick)()) {
    auto* l = new EventLabel(client_, QLatin1String(name));
    l->setGeometry(twRect(kItemX, y, kItemW, kItemH));
    l->setText(text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setProperty("highlight", highlight);
    connect(l, &EventLabel::clicked, this, [this, onClick] {
        HandlerScope scope(this);
        (this->*onClick)();
    });
    connect(l, &EventLabel::mouseMoved, this, [this, l] { Item_MouseMove(l); });
    return l;
}

void PopupMenu::buildControls() {
    setFont(BundledFont(Face::Sans, 8.25, true));

    client_ = new QWidget(this);
    client_->setGeometry(rect().adjusted(kBorderPx, kBorderPx, -kBorderPx, -kBorderPx));

    Image1 = new EventLabel(client_, QStringLiteral("Image1"));
    Image1->setGeometry(client_->rect());
    connect(Image1, &EventLabel::mouseMoved, this, &PopupMenu::Image1_MouseMove);

    Shape1 = new QWidget(client_);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(client_->width() - tw(kStripW), 0, tw(kStripW), client_->height());
    Shape1->setAutoFillBackground(true);
    QPalette white = Shape1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(white);
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents); // a shape: the area under it reacts

    Xlabel = new QLabel(client_);
    Xlabel->setObjectName(QStringLiteral("Xlabel"));
    QPalette ink = Xlabel->palette();
    ink.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
    Xlabel->setPalette(ink);
    Xlabel->hide();

    const QColor caption = palette().color(QPalette::Active, QPalette::Highlight);
    CalOrUTCItem =
        item("CalOrUTCItem", tr(" Display Calendar"), 37, caption, &PopupMenu::CalOrUTCItem_Click);
    sunlightItem =
        item("sunlightItem", tr(" Daylight Map"), 310, caption, &PopupMenu::sunlightItem_Click);
    AlarmItem = item("AlarmItem", tr(" Alarm Settings"), 600, caption, &PopupMenu::AlarmItem_Click);
    WinWidthLbl = item("WinWidthLbl", tr(" More or Less Clocks"), 880, caption,
                       &PopupMenu::WinWidthLbl_Click);
    SetClockItem = item("SetClockItem", tr(" Settings for this Clock"), 1245, kNavy,
                        &PopupMenu::SetClockItem_Click);
    minimizeItem = item("minimizeItem", tr(" Pagelume Control Panel"), 1530, kMaroon,
                        &PopupMenu::minimizeItem_Click);
    PrefsItem = item("PrefsItem", tr(" Preferences"), 1810, kNavy, &PopupMenu::PrefsItem_Click);
    HelpItem = item("HelpItem", tr(" Get Help"), 2180, kDarkGreen, &PopupMenu::HelpItem_Click);
    ExitItem =
        item("ExitItem", tr(" Exit TIKU Pagelume"), 2460, kMaroon, &PopupMenu::ExitItem_Click);

    auto separator = [this](const char* name, int y) {
        auto* line = new EventLabel(client_, QLatin1String(name));
        line->setGeometry(twRect(kItemX + 20, y, 1960, 45));
        line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        line->setLineWidth(1);
        return line;
    };
    Image4 = separator("Image4", 1170);
    Image3 = separator("Image3", 2100);
    connect(Image3, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        Image3_Click();
    });

    Image6 = new EventLabel(client_, QStringLiteral("Image6"));
    Image6->setGeometry(twRect(2100, 1600, 315, 1050));
    Image6->setPixmap(OwnPixmap(QStringLiteral(":/assets/menu_product.png")));
    Image6->setAccessibleName(QStringLiteral("TIKU"));
    connect(Image6, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        Image6_Click();
    });
    connect(Image6, &EventLabel::mouseMoved, this, &PopupMenu::Image6_MouseMove);

    Image5 = new EventLabel(client_, QStringLiteral("Image5"));
    Image5->setGeometry(twRect(2190, 570, 180, 975));
    Image5->setPixmap(OwnPixmap(QStringLiteral(":/assets/menu_edition.png")));
    Image5->setAccessibleName(QStringLiteral("Pagelume"));
    connect(Image5, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        Image5_Click();
    });
    connect(Image5, &EventLabel::mouseMoved, this, &PopupMenu::Image5_MouseMove);
}

QColor PopupMenu::highlightColour(const EventLabel* item) const {
    return item->property("highlight").value<QColor>();
}

void PopupMenu::open(const MenuOpening& opening) {
    opening_ = opening;
    const int top =
        MenuTopTw(opening.screenBottomTw, kMenuH, opening.stripTopTw, opening.stripHeightTw);
    MoveOuterTw(this, opening.stripLeftTw + qRound(opening.anchorTw), top);
    MakeTopmost(this);
    ResetHighlights();
    WinWidthLbl->setText(WidthItemText(opening.widthToggle));
    CalOrUTCItem->setText(CalOrUtcItemText(opening.calendarShown));
    SetClockItem->setText(SetClockItemText(opening.anchorTw));
    show();
    if (opening.openingButton != Qt::NoButton) TakeOpeningClick(opening.openingButton);
}

void PopupMenu::ResetHighlights() {
    const QColor ink = Xlabel->palette().color(QPalette::WindowText);
    for (EventLabel* l : items()) {
        l->setAutoFillBackground(false);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink);
        l->setPalette(pal);
    }
}

void PopupMenu::Item_MouseMove(EventLabel* item) {
    ResetHighlights();
    QPalette pal = item->palette();
    pal.setColor(QPalette::Window, highlightColour(item));
    pal.setColor(QPalette::WindowText,
                 palette().color(QPalette::Active, QPalette::HighlightedText));
    item->setPalette(pal);
    item->setAutoFillBackground(true);
}

void PopupMenu::Image1_MouseMove() {
    ResetHighlights();
}
void PopupMenu::Image5_MouseMove() {
    ResetHighlights();
}
void PopupMenu::Image6_MouseMove() {
    ResetHighlights();
}

void PopupMenu::Unload() {
    hide();
    if (handlerDepth_ > 0)
        unloadWhenDone_ = true;
    else
        delete this;
}

void PopupMenu::reopen(const MenuOpening& opening) {
    unloadWhenDone_ = false;
    open(opening);
}

void PopupMenu::closeThen(const std::function<void()>& action) {
    Unload(); // waits for this handler to return
    // Queued, so the menu has left the screen before the action opens anything. The strip
    // carries it: an action does not outlive the strip it was chosen on.
    QObject* carrier = opening_.strip;
    QMetaObject::invokeMethod(carrier ? carrier : qApp, action, Qt::QueuedConnection);
}

// ---- the items ----

void PopupMenu::CalOrUTCItem_Click() {
    Settings& settings = WindowSettings();
    settings.updateStrip([](StripSetup& s) { s.calendarShown = !s.calendarShown; });
    Requests().setStripCalendarShown(settings.strip().calendarShown);
    Unload();
}

void PopupMenu::sunlightItem_Click() {
    closeThen([] { Requests().showDaylightMap(); });
}

void PopupMenu::AlarmItem_Click() {
    closeThen([] { Requests().showAlarmSettings(); });
}

void PopupMenu::WinWidthLbl_Click() {
    closeThen([] { Requests().toggleStripWidth(); });
}

void PopupMenu::SetClockItem_Click() {
    const MenuClock clock = MenuClockFor(opening_.anchorTw);
    closeThen([clock] {
        switch (clock.kind) {
        case MenuClockKind::Local:
            Requests().showSystemTime();
            break;
        case MenuClockKind::GmtUtc:
            Requests().showGmtClockSettings();
            break;
        case MenuClockKind::World:
            if (const WorldClockRow* row = WorldClockById(QString(clock.letter)))
                Requests().showClockSettings(QString(clock.letter),
                                             WindowSettings().worldClock(row->index).caption);
            break;
        }
    });
}

void PopupMenu::minimizeItem_Click() {
    closeThen([] { Requests().showControlPanel(); });
}

void PopupMenu::PrefsItem_Click() {
    closeThen([] { Requests().showPreferences(); });
}

void PopupMenu::HelpItem_Click() {
    closeThen([] { Requests().showHelpTopics(); });
}

void PopupMenu::ExitItem_Click() {
    // The strip's exit asks its questions; answering No leaves the program running.
    closeThen([] { Requests().closeStrip(); });
}

// ---- closing without a choice ----

void PopupMenu::Image3_Click() {
    Unload();
}
void PopupMenu::Image5_Click() {
    Unload();
}

void PopupMenu::Image6_Click() {
    closeThen([] { Requests().showAbout(); });
}

void PopupMenu::Form_MouseMove() {
    Unload();
}
void PopupMenu::Form_MouseUp() {
    Unload();
}

void PopupMenu::TakeOpeningClick(Qt::MouseButton button) {
    openingButton_ = button;
    QTimer::singleShot(0, this, [this] { openingButton_ = Qt::NoButton; });
}

void PopupMenu::mouseMoveEvent(QMouseEvent* e) {
    if (openingButton_ != Qt::NoButton && (e->buttons() & openingButton_)) return;
    HandlerScope scope(this);
    Form_MouseMove();
}

void PopupMenu::mouseReleaseEvent(QMouseEvent* e) {
    if (openingButton_ != Qt::NoButton && e->button() == openingButton_) {
        openingButton_ = Qt::NoButton; // the end of the opening click, not a choice
        return;
    }
    HandlerScope scope(this);
    Form_MouseUp();
}

void PopupMenu::Form_Activate() {
    // The keyboard stays with the strip's focus keeper; the menu stays on top all the same.
    Requests().focusStrip();
}

void PopupMenu::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        HandlerScope scope(this);
        Form_Activate();
    }
}

void PopupMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    qDrawWinPanel(&p, rect(), palette(), false);
}

} // namespace tiku
