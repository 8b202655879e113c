/*
 * Shows the strip's popup menu as a frameless, non-activating tool window of fixed twip size, its
 * clickable labels highlighting under the mouse beside separators and pictures. OpenMenu reopens a
 * menu whose handler is running or replaces an older one; Form_Load places it at the strip's
 * anchor and sets item texts from the strip's state. Each handler runs inside a HandlerScope, so
 * an Unload from within one only hides the menu and the outermost scope deletes it. Most choices
 * unload first and queue their action on the strip, so the menu is gone before anything opens.
 */
#include "clockwin/MenuFrm.h"
#include "about/AbtFrm.h"
#include "alarm/AlarmFrm.h"
#include "clockwin/DatePanel.h"
#include "clockwin/PrefsFrm.h"
#include "clockwin/menu_rules.h"
#include "clockwin/tikufrm.h"
#include "core/clocks/world_clocks.h"
#include "core/settings/settings.h"
#include "daymap/SunlightFrm.h"
#include "help/help_request.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "state/forms.h"
#include "systime/SystTimeFrm.h"
#include "ui/window_context.h"
#include "webclocks/web_clock_panel.h"
#include "zones/clock_settings.h"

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

// Where the strip opened the menu, in twips from its left edge; it names the clock too.
float anchorTw() {
    const tikufrm* strip = Loaded<tikufrm>();
    // Without a loaded strip the anchor is 0.
    return strip ? strip->MenuAnchorTw() : 0.0f;
}

// All layout below is in twips, turned into pixels by tw and twRect when the controls are built.
constexpr int kMenuW = 2475, kMenuH = 2775; // twips, the whole window
constexpr int kBorderPx = 3;                // the fixed dialog border drawn round the items
constexpr int kItemX = 30, kItemW = 2000, kItemH = 255;
constexpr int kStripW = 340; // the white strip down the right edge

const QColor kNavy(0, 0, 128), kMaroon(128, 0, 0), kDarkGreen(0, 128, 0);

// A minimised window is restored rather than just shown, then raised and activated.
void bringUp(QWidget* w) {
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

// Counts the menu's own handlers on the stack: the menu must outlive them, so an unload asked
// for meanwhile waits until the outermost one returns.
class MenuFrm::HandlerScope {
public:
    explicit HandlerScope(MenuFrm* menu) : menu_(menu) { ++menu_->handlerDepth_; }
    ~HandlerScope() {
        // Only the outermost scope deletes, and only if Unload asked during a handler; the flag is
        // cleared so the deletion is scheduled once.
        if (--menu_->handlerDepth_ == 0 && menu_->unloadWhenDone_) {
            menu_->unloadWhenDone_ = false;
            menu_->deleteLater(); // our caller's event handling still runs on it
        }
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    // A plain pointer: the menu outlives every scope because its deletion waits for the last one
    // to end.
    MenuFrm* menu_;
};

MenuFrm::MenuFrm() {
    setObjectName(QStringLiteral("MenuFrm"));
    // No title bar and no taskbar entry; it never takes the keyboard from the strip. Like any
    // X11 menu it bypasses the window manager, which would otherwise stack a window that does
    // not take the focus below the focused strip (mutter does), hiding the menu behind it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_DeleteOnClose); // others close it by name: that unloads it too
    // Showing the menu does not take activation away from the strip.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Mouse tracking lets moves reach mouseMoveEvent with no button held, so moving onto the
    // menu's own border, outside every child, unloads it.
    setMouseTracking(true);
    // Fixed at 2475 by 2775 twips, converted to pixels by tw.
    setFixedSize(tw(kMenuW), tw(kMenuH));
    buildControls();
}

EventLabel* MenuFrm::item(const char* name, const QString& text, int y, const QColor& highlight,
                          void (MenuFrm::*onClick)()) {
    auto* l = new EventLabel(client_, QLatin1String(name));
    l->setGeometry(twRect(kItemX, y, kItemW, kItemH));
    l->setText(text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The highlight colour is kept on the label as a property, read back by highlightColour on
    // hover.
    l->setProperty("highlight", highlight);
    connect(l, &EventLabel::clicked, this, [this, onClick] {
        // The scope wraps the click, so an Unload inside the item's handler only hides the menu
        // until the handler returns.
        HandlerScope scope(this);
        (this->*onClick)();
    });
    // The label is captured, so the hover highlights exactly that item.
    connect(l, &EventLabel::mouseMoved, this, [this, l] { Item_MouseMove(l); });
    return l;
}

void MenuFrm::buildControls() {
    setFont(BundledFont(Face::Sans, 8.25, true));

    client_ = new QWidget(this);
    // client_ sits inside the border paintEvent draws, and every item is placed relative to it.
    client_->setGeometry(rect().adjusted(kBorderPx, kBorderPx, -kBorderPx, -kBorderPx));

    Image1 = new EventLabel(client_, QStringLiteral("Image1"));
    // Image1 fills the client area behind the items, so moving over a gap between items clears
    // every highlight.
    Image1->setGeometry(client_->rect());
    connect(Image1, &EventLabel::mouseMoved, this, &MenuFrm::Image1_MouseMove);

    Shape1 = new QWidget(client_);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The white strip takes the rightmost 340 twips of the client area, full height.
    Shape1->setGeometry(client_->width() - tw(kStripW), 0, tw(kStripW), client_->height());
    Shape1->setAutoFillBackground(true);
    QPalette white = Shape1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(white);
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents); // a shape: the area under it reacts

    // Stays hidden; its palette only holds the button-text colour that ResetHighlights reads as
    // the plain ink.
    Xlabel = new QLabel(client_);
    Xlabel->setObjectName(QStringLiteral("Xlabel"));
    QPalette ink = Xlabel->palette();
    ink.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
    Xlabel->setPalette(ink);
    Xlabel->hide();

    // Items highlight in the active highlight colour unless given a fixed navy, maroon or dark
    // green.
    const QColor caption = palette().color(QPalette::Active, QPalette::Highlight);
    CalOrUTCItem =
        item("CalOrUTCItem", tr(" Display Calendar"), 37, caption, &MenuFrm::CalOrUTCItem_Click);
    sunlightItem =
        item("sunlightItem", tr(" Daylight Map"), 310, caption, &MenuFrm::sunlightItem_Click);
    AlarmItem = item("AlarmItem", tr(" Alarm Settings"), 600, caption, &MenuFrm::AlarmItem_Click);
    WinWidthLbl =
        item("WinWidthLbl", tr(" More or Less Clocks"), 880, caption, &MenuFrm::WinWidthLbl_Click);
    SetClockItem = item("SetClockItem", tr(" Settings for this Clock"), 1245, kNavy,
                        &MenuFrm::SetClockItem_Click);
    minimizeItem = item("minimizeItem", tr(" Pagelume Control Panel"), 1530, kMaroon,
                        &MenuFrm::minimizeItem_Click);
    PrefsItem = item("PrefsItem", tr(" Preferences"), 1810, kNavy, &MenuFrm::PrefsItem_Click);
    HelpItem = item("HelpItem", tr(" Get Help"), 2180, kDarkGreen, &MenuFrm::HelpItem_Click);
    ExitItem = item("ExitItem", tr(" Exit TIKU Pagelume"), 2460, kMaroon, &MenuFrm::ExitItem_Click);

    auto separator = [this](const char* name, int y) {
        auto* line = new EventLabel(client_, QLatin1String(name));
        // Sunken one-pixel panels, 20 twips further in than the items and narrower.
        line->setGeometry(twRect(kItemX + 20, y, 1960, 45));
        line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        line->setLineWidth(1);
        return line;
    };
    Image4 = separator("Image4", 1170);
    Image3 = separator("Image3", 2100);
    // Only the lower separator closes the menu when clicked; the upper one has no click handler.
    connect(Image3, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        Image3_Click();
    });

    Image6 = new EventLabel(client_, QStringLiteral("Image6"));
    Image6->setGeometry(twRect(2100, 1600, 315, 1050));
    Image6->setPixmap(OwnPixmap(QStringLiteral(":/assets/menu_product.png")));
    Image6->setAccessibleName(QStringLiteral("TIKU"));
    // The product picture opens the About window; the edition picture below only closes the menu.
    connect(Image6, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        Image6_Click();
    });
    connect(Image6, &EventLabel::mouseMoved, this, &MenuFrm::Image6_MouseMove);

    Image5 = new EventLabel(client_, QStringLiteral("Image5"));
    Image5->setGeometry(twRect(2190, 570, 180, 975));
    Image5->setPixmap(OwnPixmap(QStringLiteral(":/assets/menu_edition.png")));
    Image5->setAccessibleName(QStringLiteral("Pagelume"));
    connect(Image5, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        Image5_Click();
    });
    connect(Image5, &EventLabel::mouseMoved, this, &MenuFrm::Image5_MouseMove);
}

QColor MenuFrm::highlightColour(const EventLabel* item) const {
    return item->property("highlight").value<QColor>();
}

void MenuFrm::Form_Load() {
    tikufrm* strip = Loaded<tikufrm>();
    if (strip) {
        // The strip's screen, or the menu's own when the strip reports none; bottom plus one gives
        // the screen's lower edge for MenuTopTw.
        const QRect screen = (strip->screen() ? strip->screen() : this->screen())->geometry();
        // The menu's outer left is the strip's outer left plus the anchor, so it lines up with
        // where the strip opened it.
        const int left = OuterLeftTw(strip) + qRound(strip->MenuAnchorTw());
        const int top = MenuTopTw(toTwips(screen.bottom() + 1), kMenuH, OuterTopTw(strip),
                                  OuterHeightTw(strip));
        MoveOuterTw(this, left, top);
    }
    // Made topmost on every load, so a Reopen puts it on top again.
    MakeTopmost(this);
    ResetHighlights();
    // Without a strip the width item offers more clocks and the calendar item is worded for a
    // hidden calendar.
    WinWidthLbl->setText(
        WidthItemText(strip ? strip->WidthToggleOffered() : WidthToggle::MoreClocks));
    CalOrUTCItem->setText(CalOrUtcItemText(strip && strip->DateFrame->isVisible()));
    SetClockItem->setText(SetClockItemText(anchorTw()));
}

void MenuFrm::ResetHighlights() {
    // The ink is the hidden Xlabel's text colour, set from the button text in buildControls.
    const QColor ink = Xlabel->palette().color(QPalette::WindowText);
    for (EventLabel* l : items()) {
        l->setAutoFillBackground(false);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink);
        l->setPalette(pal);
    }
}

// Only one item is highlighted at a time: all are reset before this one gets its fill and
// highlighted text.
void MenuFrm::Item_MouseMove(EventLabel* item) {
    ResetHighlights();
    QPalette pal = item->palette();
    pal.setColor(QPalette::Window, highlightColour(item));
    pal.setColor(QPalette::WindowText,
                 palette().color(QPalette::Active, QPalette::HighlightedText));
    item->setPalette(pal);
    item->setAutoFillBackground(true);
}

// Moving over the background or either picture clears every highlight.
void MenuFrm::Image1_MouseMove() {
    ResetHighlights();
}
void MenuFrm::Image5_MouseMove() {
    ResetHighlights();
}
void MenuFrm::Image6_MouseMove() {
    ResetHighlights();
}

void MenuFrm::Unload() {
    // Hidden at once either way; deletion waits while handlerDepth_ is above zero and happens
    // right here otherwise, so the menu must not be touched after an Unload made outside a
    // handler.
    hide();
    if (handlerDepth_ > 0)
        unloadWhenDone_ = true;
    else
        delete this;
}

void MenuFrm::Reopen() {
    // Cancels a deletion pending from an earlier Unload, so the menu survives its running handler,
    // then places and shows it again.
    unloadWhenDone_ = false;
    Form_Load();
    show();
}

void MenuFrm::closeThen(const std::function<void()>& action) {
    Unload(); // waits for this handler to return
    // Queued, so the menu has left the screen before the action opens anything. The strip
    // carries it: an action does not outlive the strip it was chosen on.
    QObject* carrier = Loaded<tikufrm>();
    // Falls back to the application object when no strip is loaded.
    QMetaObject::invokeMethod(carrier ? carrier : qApp, action, Qt::QueuedConnection);
}

// ---- the items ----

void MenuFrm::CalOrUTCItem_Click() {
    Settings& settings = WindowSettings();
    // Flips the stored setting, then sets the loaded strip's date frame from the stored value; no
    // action is queued.
    settings.updateStrip([](StripSetup& s) { s.calendarShown = !s.calendarShown; });
    if (tikufrm* strip = Loaded<tikufrm>())
        strip->DateFrame->setVisible(settings.strip().calendarShown);
    Unload();
}

void MenuFrm::sunlightItem_Click() {
    closeThen([] { bringUp(Form<SunlightFrm>()); });
}

void MenuFrm::AlarmItem_Click() {
    closeThen([] { bringUp(Form<AlarmFrm>()); });
}

void MenuFrm::WinWidthLbl_Click() {
    closeThen([] {
        if (tikufrm* strip = Loaded<tikufrm>()) strip->ChangeWinwidth();
    });
}

void MenuFrm::SetClockItem_Click() {
    // The clock is resolved from the anchor now, while the menu is alive, and copied into the
    // queued action.
    const MenuClock clock = MenuClockFor(anchorTw());
    closeThen([clock] {
        tikufrm* strip = Loaded<tikufrm>();
        switch (clock.kind) {
        case MenuClockKind::Local:
            bringUp(Form<SystTimeFrm>());
            break;
        case MenuClockKind::GmtUtc:
            // GMT/UTC and world clock settings open only while a strip exists; the local clock's
            // window opens regardless.
            if (strip) OpenGmtClockSettings();
            break;
        case MenuClockKind::World:
            // A letter with no world clock row opens nothing.
            if (const WorldClockRow* row = WorldClockById(QString(clock.letter)); strip && row)
                OpenClockSettings(QString(clock.letter),
                                  WindowSettings().worldClock(row->index).caption);
            break;
        }
    });
}

void MenuFrm::minimizeItem_Click() {
    closeThen([] { bringUp(PanelWindow()); });
}

void MenuFrm::PrefsItem_Click() {
    closeThen([] { bringUp(Form<PrefsFrm>()); });
}

void MenuFrm::HelpItem_Click() {
    closeThen([] { ShowHelpTopics(); });
}

void MenuFrm::ExitItem_Click() {
    // The strip's exit asks its questions; answering No leaves the program running.
    closeThen([] {
        if (tikufrm* strip = Loaded<tikufrm>()) strip->close();
    });
}

// ---- closing without a choice ----

void MenuFrm::Image3_Click() {
    Unload();
}
void MenuFrm::Image5_Click() {
    Unload();
}

void MenuFrm::Image6_Click() {
    closeThen([] { bringUp(Form<AbtFrm>()); });
}

void MenuFrm::Form_MouseMove() {
    Unload();
}
void MenuFrm::Form_MouseUp() {
    Unload();
}

void MenuFrm::TakeOpeningClick(Qt::MouseButton button) {
    openingButton_ = button;
    // Records the button that opened the menu; the zero-delay timer clears it on a later turn of
    // the event loop unless that button's release clears it first.
    QTimer::singleShot(0, this, [this] { openingButton_ = Qt::NoButton; });
}

void MenuFrm::mouseMoveEvent(QMouseEvent* e) {
    // While the opening button is still held, moves are ignored, so the press that opened the menu
    // does not close it.
    if (openingButton_ != Qt::NoButton && (e->buttons() & openingButton_)) return;
    HandlerScope scope(this);
    Form_MouseMove();
}

void MenuFrm::mouseReleaseEvent(QMouseEvent* e) {
    // Only a release of the recorded button is swallowed; any other release unloads the menu.
    if (openingButton_ != Qt::NoButton && e->button() == openingButton_) {
        openingButton_ = Qt::NoButton; // the end of the opening click, not a choice
        return;
    }
    HandlerScope scope(this);
    Form_MouseUp();
}

void MenuFrm::Form_Activate() {
    // The keyboard stays with the strip's focus keeper; the menu stays on top all the same.
    if (tikufrm* strip = Loaded<tikufrm>()) {
        strip->activateWindow();
        strip->Keepfcs->setFocus();
    }
}

void MenuFrm::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Only an activation the menu gains triggers the handover back to the strip.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        HandlerScope scope(this);
        Form_Activate();
    }
}

void MenuFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The raised window panel is the border the client area is inset from.
    qDrawWinPanel(&p, rect(), palette(), false);
}

// ---- opening and closing from outside ----

void OpenMenu() {
    MenuFrm* menu = Loaded<MenuFrm>();
    // A menu with a handler running is reopened, not deleted under that handler.
    if (menu && menu->inHandler()) {
        menu->Reopen();
        return;
    }
    delete menu; // a menu still open from before: the new one replaces it
    Form<MenuFrm>()->show();
}

void CloseMenu() {
    // Goes through Unload, so a close asked for during a menu handler is deferred too.
    if (MenuFrm* menu = Loaded<MenuFrm>()) menu->Unload();
}

} // namespace tiku
