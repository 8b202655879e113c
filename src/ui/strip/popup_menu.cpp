/*
 * Builds the strip's pop-up menu as a frameless window of labels placed in twips, places it from
 * the strip's opening, and runs every click on an item inside a handler scope that counts running
 * handlers. A choice unloads the menu, and most choices queue their window request on the strip so
 * it runs after the menu has left the screen. unload hides the menu and then deletes it at once,
 * or marks it so the outermost scope deletes it later; reopen clears that mark. Moves over an item
 * highlight it alone, moves elsewhere clear the highlights, and moves or releases on the window
 * itself dismiss it, except those of the opening click.
 */
#include "ui/strip/popup_menu.h"
#include "core/clocks/world_clocks.h"
#include "core/settings/settings.h"
#include "core/strip/menu_rules.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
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

// Both are in twips; tw converts them for the fixed size, and MenuTopTw takes the height to keep
// the menu on the screen.
constexpr int kMenuW = 2475, kMenuH = 2775; // twips, the whole window
// In pixels, not twips: client_ is inset by this much on every side, and paintEvent draws the
// panel in that border.
constexpr int kBorderPx = 3;                // the fixed dialog border drawn round the items
constexpr int kItemX = 30, kItemW = 2000, kItemH = 255;
// In twips; the strip sits flush with the client's right edge and runs its full height.
constexpr int kStripW = 340; // the white strip down the right edge

const QColor kNavy(0, 0, 128), kMaroon(128, 0, 0), kDarkGreen(0, 128, 0);

} // namespace

// Counts the menu's own handlers on the stack: the menu must outlive them, so an unload asked
// for meanwhile waits until the outermost one returns.
class PopupMenu::HandlerScope {
public:
    // Scopes nest: the item click, separator, picture, mouse and activation handlers each open
    // one, so the depth counts how many of the menu's handlers are on the stack.
    explicit HandlerScope(PopupMenu* menu) : menu_(menu) { ++menu_->handlerDepth_; }
    ~HandlerScope() {
        // Only the outermost scope, which brings the depth back to 0, acts on a pending unload;
        // the flag is cleared first so no later scope acts on it again.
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

PopupMenu::PopupMenu(Settings& settings, WindowRequests& requests)
    : settings_(settings), requests_(requests) {
    setObjectName(QStringLiteral("MenuFrm"));
    // No title bar and no taskbar entry; it never takes the keyboard from the strip. Like any
    // X11 menu it bypasses the window manager, which would otherwise stack a window that does
    // not take the focus below the focused strip (mutter does), hiding the menu behind it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    // Closing the window by any route deletes the menu, as unload does.
    setAttribute(Qt::WA_DeleteOnClose); // others close it by name: that unloads it too
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFixedSize(tw(kMenuW), tw(kMenuH));
    buildControls();
}

// Each item keeps its highlight colour as a dynamic property, which highlightColour reads back.
// Its click runs the member handler inside a HandlerScope, so an unload the handler asks for waits
// until the handler returns.
EventLabel* PopupMenu::item(const char* name, const QString& text, int y,
                            const QColor& highlightColour, void (PopupMenu::*onClick)()) {
    auto* l = new EventLabel(client_, QLatin1String(name));
    l->setGeometry(twRect(kItemX, y, kItemW, kItemH));
    l->setText(text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setProperty("highlight", highlightColour);
    connect(l, &EventLabel::clicked, this, [this, onClick] {
        HandlerScope scope(this);
        (this->*onClick)();
    });
    connect(l, &EventLabel::mouseMoved, this, [this, l] { highlight(l); });
    return l;
}

void PopupMenu::buildControls() {
    setFont(BundledFont(Face::Sans, 8.25, true));

    client_ = new QWidget(this);
    // The labels are children of client_, so their twip positions count from inside the border.
    client_->setGeometry(rect().adjusted(kBorderPx, kBorderPx, -kBorderPx, -kBorderPx));

    background_ = new EventLabel(client_, QStringLiteral("Image1"));
    background_->setGeometry(client_->rect());
    // A move over the background, and so off every item, clears the highlights.
    connect(background_, &EventLabel::mouseMoved, this, &PopupMenu::resetHighlights);

    whiteStrip_ = new QWidget(client_);
    whiteStrip_->setObjectName(QStringLiteral("Shape1"));
    whiteStrip_->setGeometry(client_->width() - tw(kStripW), 0, tw(kStripW), client_->height());
    whiteStrip_->setAutoFillBackground(true);
    QPalette white = whiteStrip_->palette();
    white.setColor(QPalette::Window, Qt::white);
    whiteStrip_->setPalette(white);
    whiteStrip_->setAttribute(
        Qt::WA_TransparentForMouseEvents); // a shape: the area under it reacts

    // A hidden label whose text colour is the palette's ButtonText; resetHighlights takes the
    // items' normal ink from it.
    inkSample_ = new QLabel(client_);
    inkSample_->setObjectName(QStringLiteral("Xlabel"));
    QPalette ink = inkSample_->palette();
    ink.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
    inkSample_->setPalette(ink);
    inkSample_->hide();

    // The first four items highlight in the palette's active Highlight colour; the rest use the
    // fixed navy, maroon and green.
    const QColor caption = palette().color(QPalette::Active, QPalette::Highlight);
    calendarItem_ =
        item("CalOrUTCItem", tr(" Display Calendar"), 37, caption, &PopupMenu::toggleCalendar);
    daylightMapItem_ =
        item("sunlightItem", tr(" Daylight Map"), 310, caption, &PopupMenu::openDaylightMap);
    alarmItem_ =
        item("AlarmItem", tr(" Alarm Settings"), 600, caption, &PopupMenu::openAlarmSettings);
    widthItem_ =
        item("WinWidthLbl", tr(" More or Less Clocks"), 880, caption, &PopupMenu::toggleStripWidth);
    clockItem_ = item("SetClockItem", tr(" Settings for this Clock"), 1245, kNavy,
                      &PopupMenu::openClockSettings);
    controlPanelItem_ = item("minimizeItem", tr(" Pagelume Control Panel"), 1530, kMaroon,
                             &PopupMenu::openControlPanel);
    preferencesItem_ =
        item("PrefsItem", tr(" Preferences"), 1810, kNavy, &PopupMenu::openPreferences);
    helpItem_ = item("HelpItem", tr(" Get Help"), 2180, kDarkGreen, &PopupMenu::openHelpTopics);
    exitItem_ = item("ExitItem", tr(" Exit TIKU Pagelume"), 2460, kMaroon, &PopupMenu::exitProgram);

    // A sunken panel 45 twips high and 20 twips in from the items' left edge. Only the lower one
    // reacts to a click.
    auto separator = [this](const char* name, int y) {
        auto* line = new EventLabel(client_, QLatin1String(name));
        line->setGeometry(twRect(kItemX + 20, y, 1960, 45));
        line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        line->setLineWidth(1);
        return line;
    };
    upperSeparator_ = separator("Image4", 1170);
    lowerSeparator_ = separator("Image3", 2100);
    connect(lowerSeparator_, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        unload();
    });

    productPicture_ = new EventLabel(client_, QStringLiteral("Image6"));
    productPicture_->setGeometry(twRect(2100, 1600, 315, 1050));
    productPicture_->setPixmap(OwnPixmap(QStringLiteral(":/assets/menu_product.png")));
    productPicture_->setAccessibleName(QStringLiteral("TIKU"));
    connect(productPicture_, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        openAbout();
    });
    connect(productPicture_, &EventLabel::mouseMoved, this, &PopupMenu::resetHighlights);

    editionPicture_ = new EventLabel(client_, QStringLiteral("Image5"));
    editionPicture_->setGeometry(twRect(2190, 570, 180, 975));
    editionPicture_->setPixmap(OwnPixmap(QStringLiteral(":/assets/menu_edition.png")));
    editionPicture_->setAccessibleName(QStringLiteral("Pagelume"));
    connect(editionPicture_, &EventLabel::clicked, this, [this] {
        HandlerScope scope(this);
        unload();
    });
    connect(editionPicture_, &EventLabel::mouseMoved, this, &PopupMenu::resetHighlights);
}

// item() sets the property on every item, so this is the colour given there.
QColor PopupMenu::highlightColour(const EventLabel* item) const {
    return item->property("highlight").value<QColor>();
}

// The opening is kept for openClockSettings and for closeThen's carrier. x is the strip's left
// edge plus the rounded anchor, so a strip at 1500 twips with an anchor of 2437.6 puts the menu at
// 3938. The texts are set before show so that the first paint already has them, and the opening
// click is taken last.
void PopupMenu::open(const MenuOpening& opening) {
    opening_ = opening;
    const int top = MenuTopTw(opening.screenTopTw, opening.screenBottomTw, kMenuH,
                              opening.stripTopTw, opening.stripHeightTw);
    MoveOuterTw(this, opening.stripLeftTw + qRound(opening.anchorTw), top);
    MakeTopmost(this);
    resetHighlights();
    widthItem_->setText(WidthItemText(opening.widthToggle));
    calendarItem_->setText(CalOrUtcItemText(opening.calendarShown));
    clockItem_->setText(SetClockItemText(opening.anchorTw));
    show();
    if (opening.openingButton != Qt::NoButton) takeOpeningClick(opening.openingButton);
}

// All nine items lose their fill and take the ink sample's colour, whatever state they were in.
void PopupMenu::resetHighlights() {
    const QColor ink = inkSample_->palette().color(QPalette::WindowText);
    for (EventLabel* l : items()) {
        l->setAutoFillBackground(false);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink);
        l->setPalette(pal);
    }
}

// Resetting first leaves at most one item highlighted. The Window colour only shows because
// autoFillBackground is turned on last.
void PopupMenu::highlight(EventLabel* item) {
    resetHighlights();
    QPalette pal = item->palette();
    pal.setColor(QPalette::Window, highlightColour(item));
    pal.setColor(QPalette::WindowText,
                 palette().color(QPalette::Active, QPalette::HighlightedText));
    item->setPalette(pal);
    item->setAutoFillBackground(true);
}

// The menu hides in both cases so it leaves the screen at once. With no handler running, the menu
// is deleted here, so the caller must not touch it after this returns.
void PopupMenu::unload() {
    hide();
    if (handlerDepth_ > 0)
        unloadWhenDone_ = true;
    else
        delete this;
}

// Clears a pending unload so that the outermost scope, when it ends, does not delete the menu that
// is serving again.
void PopupMenu::reopen(const MenuOpening& opening) {
    unloadWhenDone_ = false;
    open(opening);
}

// Called from item handlers inside a scope, so unload here only marks the menu. The action must
// not refer to the menu, which is deleted before the queued call runs; Qt drops a queued call
// whose context object has been deleted, so the strip's end cancels it.
void PopupMenu::closeThen(const std::function<void()>& action) {
    unload(); // waits for this handler to return
    // Queued, so the menu has left the screen before the action opens anything. The strip
    // carries it: an action does not outlive the strip it was chosen on.
    QObject* carrier = opening_.strip;
    QMetaObject::invokeMethod(carrier ? carrier : qApp, action, Qt::QueuedConnection);
}

// ---- the items ----

void PopupMenu::toggleCalendar() {
    // Acts at once without queuing: the stored value is flipped and then read back, so a shown
    // calendar gives false to the strip.
    settings_.updateStrip([](StripSetup& s) { s.calendarShown = !s.calendarShown; });
    requests_.setStripCalendarShown(settings_.strip().calendarShown);
    unload();
}

void PopupMenu::openDaylightMap() {
    // The lambdas capture the requests object itself, not this, so they stay usable after the menu
    // is deleted.
    closeThen([&requests = requests_] { requests.showDaylightMap(); });
}

void PopupMenu::openAlarmSettings() {
    closeThen([&requests = requests_] { requests.showAlarmSettings(); });
}

void PopupMenu::toggleStripWidth() {
    closeThen([&requests = requests_] { requests.toggleStripWidth(); });
}

void PopupMenu::openClockSettings() {
    // Decided from the anchor now and captured by value, since opening_ goes with the menu.
    const MenuClock clock = MenuClockFor(opening_.anchorTw);
    closeThen([clock, &requests = requests_, &settings = settings_] {
        switch (clock.kind) {
        case MenuClockKind::Local:
            requests.showSystemTime();
            break;
        case MenuClockKind::GmtUtc:
            requests.showGmtClockSettings();
            break;
        case MenuClockKind::World:
            // A letter with no world clock row opens nothing.
            if (const WorldClockRow* row = WorldClockById(QString(clock.letter)))
                requests.showClockSettings(QString(clock.letter),
                                           settings.worldClock(row->index).caption);
            break;
        }
    });
}

void PopupMenu::openControlPanel() {
    closeThen([&requests = requests_] { requests.showControlPanel(); });
}

void PopupMenu::openPreferences() {
    closeThen([&requests = requests_] { requests.showPreferences(); });
}

void PopupMenu::openHelpTopics() {
    closeThen([&requests = requests_] { requests.showHelpTopics(); });
}

void PopupMenu::exitProgram() {
    // The strip's exit asks its questions; answering No leaves the program running.
    closeThen([&requests = requests_] { requests.closeStrip(); });
}

void PopupMenu::openAbout() { // the product picture
    closeThen([&requests = requests_] { requests.showAbout(); });
}

void PopupMenu::takeOpeningClick(Qt::MouseButton button) {
    openingButton_ = button;
    // The zero timer fires at the next turn of the event loop; tied to this, it never fires after
    // the menu is deleted.
    QTimer::singleShot(0, this, [this] { openingButton_ = Qt::NoButton; });
}

void PopupMenu::mouseMoveEvent(QMouseEvent* e) {
    // While the opening button is set, a move with that button held is ignored; any other move
    // over the window unloads the menu.
    if (openingButton_ != Qt::NoButton && (e->buttons() & openingButton_)) return;
    HandlerScope scope(this);
    unload();
}

void PopupMenu::mouseReleaseEvent(QMouseEvent* e) {
    // The opening button's release is ignored once and clears the mark, so a later release does
    // unload.
    if (openingButton_ != Qt::NoButton && e->button() == openingButton_) {
        openingButton_ = Qt::NoButton; // the end of the opening click, not a choice
        return;
    }
    HandlerScope scope(this);
    unload();
}

void PopupMenu::returnKeyboard() {
    // The keyboard stays with the strip's focus keeper; the menu stays on top all the same.
    requests_.focusStrip();
}

void PopupMenu::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Only the change to active triggers this; the scope defers any unload that focusStrip might
    // cause.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        HandlerScope scope(this);
        returnKeyboard();
    }
}

void PopupMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A raised panel over the whole window, the border that kBorderPx keeps free around client_.
    qDrawWinPanel(&p, rect(), palette(), false);
}

} // namespace tiku
