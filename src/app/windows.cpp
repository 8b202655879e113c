/*
 * Keeps one lazily created instance of each program window in a tuple of guarded pointers, which
 * Qt clears when a window is deleted, and answers the WindowRequests calls the windows make of one
 * another. window<W>() builds a window on first touch through its create<W> specialisation, which
 * hands it services from the context set by useContext, then wires its signals and calls load;
 * loaded<W>() only looks and returns null for a window not made yet. followServices routes the web
 * clocks, alarm and scheduler signals onto the panel, reminder, system time window and note.
 * useContext must come before any window is touched, since every create reads the context.
 */
#include "app/windows.h"
#include "app/window_context.h"
#include "core/alarm/alarm_service.h"
#include "core/settings/settings.h"
#include "core/timesync/auto_scheduler.h"
#include "core/timesync/time_sync_service.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/about/about_window.h"
#include "ui/alarm/alarm_window.h"
#include "ui/alarm/reminder_window.h"
#include "ui/daymap/daylight_map_window.h"
#include "ui/help/help_topics_window.h"
#include "ui/help/help_window.h"
#include "ui/strip/popup_menu.h"
#include "ui/strip/preferences_window.h"
#include "ui/strip/strip_window.h"
#include "ui/systime/newsletter_window.h"
#include "ui/systime/schedule_note.h"
#include "ui/systime/system_time_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_setup_window.h"
#include "ui/webclocks/trust_question.h"
#include "ui/zones/clock_settings_window.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

namespace tiku {

// Destroying the guarded pointers leaves the windows themselves alone; discardAll is what deletes
// them.
Windows::~Windows() = default;

template <class W> QPointer<W>& Windows::slot() {
    // Each window type has exactly one slot in slots_; std::get by type does not compile for a
    // type missing from the tuple or listed in it twice.
    return std::get<QPointer<W>>(slots_);
}

template <class W> const QPointer<W>& Windows::slot() const {
    return std::get<QPointer<W>>(slots_);
}

// Each window is made with the services it shows.
template <> AlarmWindow* Windows::create<AlarmWindow>() {
    // Every window also gets this object as the place it sends its requests to other windows.
    return new AlarmWindow(context_->alarm, *this);
}

template <> ReminderWindow* Windows::create<ReminderWindow>() {
    return new ReminderWindow(context_->alarm, *this);
}

template <> ControlPanel* Windows::create<ControlPanel>() {
    return new ControlPanel(context_->webClocks, context_->settings, context_->seconds, *this);
}

template <> FileSetupWindow* Windows::create<FileSetupWindow>() {
    return new FileSetupWindow(context_->webClocks, context_->settings, context_->webClocksTransfer,
                               *this);
}

template <> ClockSettingsWindow* Windows::create<ClockSettingsWindow>() {
    return new ClockSettingsWindow(context_->settings, *this);
}

template <> DaylightMapWindow* Windows::create<DaylightMapWindow>() {
    return new DaylightMapWindow(context_->settings, context_->seconds, context_->clocks, *this);
}

template <> AboutWindow* Windows::create<AboutWindow>() {
    return new AboutWindow(context_->settings, context_->timeSync, *this);
}

template <> HelpWindow* Windows::create<HelpWindow>() {
    return new HelpWindow(*this);
}

template <> HelpTopicsWindow* Windows::create<HelpTopicsWindow>() {
    return new HelpTopicsWindow(*this);
}

template <> SystemTimeWindow* Windows::create<SystemTimeWindow>() {
    return new SystemTimeWindow(context_->timeSync, context_->clocks, context_->settings, *this);
}

template <> NewsletterWindow* Windows::create<NewsletterWindow>() {
    return new NewsletterWindow(context_->timeSync, context_->alarm, *this);
}

template <> ScheduleNote* Windows::create<ScheduleNote>() {
    return new ScheduleNote(*this);
}

template <> StripWindow* Windows::create<StripWindow>() {
    // The strip takes the most services, the scheduler among them, since it also runs the
    // scheduler timer (see runSchedulerTimer).
    return new StripWindow(context_->settings, context_->seconds, context_->clocks, context_->alarm,
                           context_->webClocks, context_->scheduler, *this);
}

template <> PreferencesWindow* Windows::create<PreferencesWindow>() {
    return new PreferencesWindow(context_->settings, *this);
}

template <class W> W* Windows::window() {
    QPointer<W>& s = slot<W>();
    // A null slot means never made or deleted since, because QPointer clears itself, so a window
    // deleted on close or by discardAll is built fresh on the next touch.
    if (!s) {
        W* w = create<W>();
        // The slot is filled before connectWindow and load run, so anything load asks of this
        // object that touches the same type finds this window rather than creating a second.
        s = w;
        connectWindow(w);
        // load runs after the signals are connected, so whatever it emits already reaches the
        // control panel routing.
        w->load();
    }
    return s.data();
}

template <class W> W* Windows::loaded() const {
    // Never creates; callers use it wherever touching a window must not load it, such as while the
    // program ends.
    return slot<W>().data();
}

void Windows::useContext(const WindowContext* context) {
    // Later creates read the new context; windows already loaded keep the services they were made
    // with.
    context_ = context;
}

void Windows::discardAll() {
    // The fold expression deletes the window behind every slot, the popup menu included; deleting
    // a null pointer does nothing, and each QPointer clears itself as its window is destroyed.
    std::apply([](auto&... windows) { (delete windows.data(), ...); }, slots_);
}

// Every window the program has; tests reach them through these too.
#define TIKU_WINDOW(W)                                                                             \
    template W* Windows::window<W>();                                                              \
    template W* Windows::loaded<W>() const;
// Explicit instantiations: window<W> and loaded<W> are defined only in this file, so a type
// callers use must be listed here or linking fails. PopupMenu gets only loaded, since openMenu
// builds it directly.
TIKU_WINDOW(StripWindow)
TIKU_WINDOW(PreferencesWindow)
TIKU_WINDOW(ClockSettingsWindow)
TIKU_WINDOW(ControlPanel)
TIKU_WINDOW(FileSetupWindow)
TIKU_WINDOW(SystemTimeWindow)
TIKU_WINDOW(NewsletterWindow)
TIKU_WINDOW(ScheduleNote)
TIKU_WINDOW(AlarmWindow)
TIKU_WINDOW(ReminderWindow)
TIKU_WINDOW(DaylightMapWindow)
TIKU_WINDOW(HelpWindow)
TIKU_WINDOW(HelpTopicsWindow)
TIKU_WINDOW(AboutWindow)
#undef TIKU_WINDOW
template PopupMenu* Windows::loaded<PopupMenu>() const;

// The catch-all for windows with no signals to route; overload resolution picks the
// FileSetupWindow overload for that type as the closer match.
void Windows::connectWindow(QWidget*) {}

void Windows::connectWindow(FileSetupWindow* files) {
    // Each forwarded signal goes through panel(), so a file setup signal loads the control panel
    // if it is not loaded yet.
    connect(files, &FileSetupWindow::opened, this, [this] { panel()->pauseForFileSetup(); });
    connect(files, &FileSetupWindow::pagePathChanged, this,
            [this](const QString& path) { panel()->showPagePath(path); });
    connect(files, &FileSetupWindow::pageNotSet, this,
            [this](bool halted) { panel()->showNoPage(halted); });
    connect(files, &FileSetupWindow::imagePatternChanged, this,
            [this](const QString& pattern) { panel()->showImagePattern(pattern); });
    connect(files, &FileSetupWindow::ftpStarting, this,
            [this](const QString& destination) { panel()->showFtpStarting(destination); });
    connect(files, &FileSetupWindow::panelHeightWanted, this,
            [this](int twips) { panel()->setPanelHeight(twips); });
}

ControlPanel* Windows::panel() {
    return window<ControlPanel>();
}

void Windows::bringUp(QWidget* w) {
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

void Windows::showOnTop(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

void Windows::followServices(WebClocksService& webClocks, AlarmService& alarm,
                             AutoScheduler& scheduler) {
    connect(&webClocks, &WebClocksService::logLine, this,
            [this](const QString& line) { panel()->addLogLine(line); });
    // The red mark while a write or upload fails, its reason in the tool tip.
    connect(&webClocks, &WebClocksService::faultChanged, this,
            [this, &webClocks] { panel()->showFault(webClocks.fault()); });
    connect(&webClocks, &WebClocksService::pageRefused, this,
            [this](PageCheck check) { panel()->showRefusal(check); });
    connect(&webClocks, &WebClocksService::clearFailed, this,
            [this] { panel()->showClearFailed(); });
    // The clock window and later saves see the caption the page shows.
    connect(&webClocks, &WebClocksService::firstCaptionDefaulted, this,
            [this](const QString& caption) {
                // Index 0, the first world clock, gets the defaulted caption; the lambda changes
                // only that field and leaves the rest of the clock as it is.
                context_->settings.updateWorldClock(0, [&](WorldClock& c) { c.caption = caption; });
            });
    // A server not trusted yet: the user decides, after the transfer's handler has returned.
    webClocks.setAsking(true);
    // Queued, so AskToTrust runs from the event loop once the emitting code has returned, and its
    // answer goes back through answerTrust.
    connect(
        &webClocks, &WebClocksService::trustQuestion, this,
        [&webClocks](const TrustQuestion& question) {
            webClocks.answerTrust(AskToTrust(question));
        },
        Qt::QueuedConnection);

    // Each ring loads the reminder window if needed before ringing it.
    connect(&alarm, &AlarmService::rang, this, [this] { window<ReminderWindow>()->ring(); });

    // What the scheduler does shows on the windows: the system time window for its attempt,
    // the note, and a loaded window for the update triggers (a freshly loaded one arms first).
    connect(&scheduler, &AutoScheduler::attemptStarting, this, [this] {
        // The window is created and loaded if needed; showAutoPanel runs before show, so it
        // appears already on the automatic panel.
        SystemTimeWindow* w = window<SystemTimeWindow>();
        w->showAutoPanel();
        w->show();
    });
    connect(&scheduler, &AutoScheduler::noteDue, this, [this](const QString& text) {
        ScheduleNote* note = window<ScheduleNote>();
        note->show();
        note->showNote(text);
    });
    connect(&scheduler, &AutoScheduler::updatesStarting, this,
            [this] { window<SystemTimeWindow>(); });
}

// ---- Opening windows ------------------------------------------------------------------------

void Windows::showHelp(const QString& title) {
    HelpWindow* help = window<HelpWindow>();
    // The topic is set before bringUp, so the window appears already on it.
    help->takeTopic(title);
    bringUp(help);
}

void Windows::showHelpTopics() {
    showOnTop(window<HelpTopicsWindow>());
}

void Windows::showHelpUnrolled(const QString& title) {
    showHelp(title);
    HelpWindow* help = window<HelpWindow>();
    // showHelp has already shown and raised the window; the show after unroll runs only if it is
    // hidden by then.
    help->unroll();
    if (!help->isVisible()) help->show();
}

void Windows::prepareHelpTopic(const QString& title) {
    // Sets the topic without showing the window, though the window is loaded if it was not.
    window<HelpWindow>()->takeTopic(title);
}

void Windows::fitHelpAboveAlarm() {
    HelpWindow* help = loaded<HelpWindow>();
    // Does nothing unless help is loaded, visible and neither minimised nor maximised, so it never
    // loads the window or moves one the user has minimised or maximised.
    if (!help || !help->isVisible() ||
        (help->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    // Falls back to the primary screen when the window reports none.
    const QScreen* screen = help->screen() ? help->screen() : QApplication::primaryScreen();
    // Keeps the current outer left edge and moves the outer top to the screen's top, converted to
    // twips.
    MoveOuterTw(help, OuterLeftTw(help), toTwips(screen->geometry().top()));
    // Keeps the outer width and sets the outer height to 3600 twips.
    ResizeOuterTw(help, OuterWidthTw(help), 3600);
}

void Windows::showClockSettings(const QString& clockId, const QString& caption) {
    window<ClockSettingsWindow>()->openFor(clockId, caption);
}

void Windows::showGmtClockSettings() {
    // The GMT/UTC clock goes through the general path with a fixed id and caption.
    showClockSettings(QStringLiteral("B"), QStringLiteral("GMT / UTC"));
}

void Windows::showSystemTime() {
    bringUp(window<SystemTimeWindow>());
}

void Windows::systemTimeLeavesTopBand() {
    // Only a loaded, visible system time window leaves the top band; nothing is loaded just for
    // this.
    if (SystemTimeWindow* w = loaded<SystemTimeWindow>(); w && w->isVisible()) MakeNotTopmost(w);
}

void Windows::showAlarmSettings() {
    bringUp(window<AlarmWindow>());
}

void Windows::showDaylightMap() {
    bringUp(window<DaylightMapWindow>());
}

void Windows::showPreferences() {
    showOnTop(window<PreferencesWindow>());
}

void Windows::preferencesLeaveTopBand() {
    // Unlike the system time case, a loaded but hidden preferences window also leaves the top
    // band.
    if (PreferencesWindow* prefs = loaded<PreferencesWindow>()) MakeNotTopmost(prefs);
}

void Windows::showAbout() {
    bringUp(window<AboutWindow>());
}

void Windows::showControlPanel() {
    bringUp(panel());
}

void Windows::showFileSetup() {
    bringUp(window<FileSetupWindow>());
}

bool Windows::fileSetupShowing() {
    const FileSetupWindow* files = loaded<FileSetupWindow>();
    // False for a window never loaded; asking never loads it.
    return files && files->isVisible();
}

void Windows::showNewsletter(const Newsletter& news) {
    NewsletterWindow* times = window<NewsletterWindow>();
    times->showNewsletter(news);
    times->show();
}

bool Windows::newsletterShowing() {
    const NewsletterWindow* news = loaded<NewsletterWindow>();
    return news && news->isVisible();
}

// ---- The strip ------------------------------------------------------------------------------

std::optional<StripPlace> Windows::stripPlace(bool load) {
    // With load false an unloaded strip gives nullopt; with load true the strip is created if
    // needed, so a place always comes back.
    const StripWindow* strip = load ? window<StripWindow>() : loaded<StripWindow>();
    if (!strip) return std::nullopt;
    // The strip's outer frame, and the available area of its screen or an empty rect when it has
    // no screen.
    return StripPlace{OuterFrame(strip),
                      strip->screen() ? strip->screen()->availableGeometry() : QRect()};
}

void Windows::showStrip() {
    // Loads the strip if needed; most strip calls below act only on a strip already loaded.
    window<StripWindow>()->show();
}

void Windows::bringStripForward() {
    if (StripWindow* strip = loaded<StripWindow>()) {
        strip->show();
        strip->raise();
    }
}

void Windows::stripLeavesTopBand() {
    if (StripWindow* strip = loaded<StripWindow>()) MakeNotTopmost(strip);
}

void Windows::closeStrip() {
    if (StripWindow* strip = loaded<StripWindow>()) strip->close();
}

QString Windows::stripLocalCaption(const QString& whenNotLoaded) {
    const StripWindow* strip = loaded<StripWindow>();
    // The caller's fallback stands in while the strip is not loaded.
    return strip ? strip->localCaption() : whenNotLoaded;
}

void Windows::showStripLocalCaption(const QString& caption) {
    if (StripWindow* strip = loaded<StripWindow>()) strip->showLocalCaption(caption);
}

void Windows::refreshStripDate() {
    if (StripWindow* strip = loaded<StripWindow>()) strip->showToday();
}

void Windows::refreshStripCaptions() {
    if (StripWindow* strip = loaded<StripWindow>()) strip->showCaptions();
}

void Windows::redrawStripFace(FaceRedraw redraw, QChar clock) {
    if (StripWindow* strip = loaded<StripWindow>()) strip->redrawFaces(redraw, clock);
}

void Windows::setStripLayout(StripLayout layout) {
    // Layout, recolour and the scheduler timer load the strip if needed, unlike the refresh calls
    // around them.
    window<StripWindow>()->setLayout(layout);
}

void Windows::recolourStrip() {
    window<StripWindow>()->recolour();
}

void Windows::runSchedulerTimer(bool on) {
    window<StripWindow>()->runSchedulerTimer(on);
}

void Windows::toggleStripWidth() {
    if (StripWindow* strip = loaded<StripWindow>()) strip->toggleWidth();
}

void Windows::setStripCalendarShown(bool shown) {
    if (StripWindow* strip = loaded<StripWindow>()) strip->showCalendar(shown);
}

void Windows::focusStrip() {
    if (StripWindow* strip = loaded<StripWindow>()) strip->takeFocus();
}

void Windows::openMenu(const MenuOpening& opening) {
    QPointer<PopupMenu>& menu = slot<PopupMenu>();
    // A menu whose own handler is on the stack cannot be deleted under it, so it is reopened in
    // place.
    if (menu && menu->inHandler()) {
        menu->reopen(opening);
        return;
    }
    delete menu.data(); // a menu still open from before: the new one replaces it
    // The slot takes the new menu directly rather than through window<>, so neither connectWindow
    // nor load runs for it; open does the rest.
    menu = new PopupMenu(context_->settings, *this);
    menu->open(opening);
}

void Windows::closeMenu() {
    if (PopupMenu* menu = loaded<PopupMenu>()) menu->unload();
}

void Windows::alarmArmedFromWindow() {
    // Loads the strip if needed and shows the alarm-armed title with no web clock status.
    StripWindow* strip = window<StripWindow>();
    strip->showTitle(StripTitleChange::AlarmArmed, std::nullopt);
}

void Windows::alarmWindowDiscarded() {
    // Only windows that exist are touched: this also runs while the program is ending.
    StripWindow* strip = loaded<StripWindow>();
    if (!strip) return;
    std::optional<WebClockStatus> status;
    // The web clock status goes with the title only when the control panel exists, so the panel is
    // not loaded just to read it.
    if (loaded<ControlPanel>()) status = context_->webClocks.status().state();
    strip->showTitle(StripTitleChange::AlarmWindowClosed, status);
}

void Windows::webClocksStatusChanged() {
    // Reads the service directly rather than through webClockStatus(), so this never loads the
    // control panel.
    if (StripWindow* strip = loaded<StripWindow>())
        strip->showTitle(StripTitleChange::WebClocksStatus, context_->webClocks.status().state());
}

// ---- The control panel ----------------------------------------------------------------------

void Windows::showControlPanelBesideStrip() {
    // Loads the panel if needed and shows it without raising or activating it.
    panel()->show();
}

void Windows::keepPanelClearOfStrip() {
    if (ControlPanel* p = loaded<ControlPanel>()) p->keepClearOfStrip();
}

void Windows::webClocksMinute(const ClockReadings& minute) {
    // webClockStatus loads the panel first, so this check itself can load it; a minute is written
    // only while the status is Running.
    if (webClockStatus() == WebClockStatus::Running) panel()->writeMinute(minute);
}

bool Windows::clearWebClocksAtExit() {
    // Loading the panel here is what a closed panel's clocks do at exit: a new panel is idle.
    panel();
    // The page setup is pushed from the settings before clearing, so the clear works on the
    // currently saved page; the result is whatever the service's clear reports.
    context_->webClocks.setPageSetup(context_->settings.page());
    return context_->webClocks.clearAtExit();
}

bool Windows::controlPanelLoaded() {
    return loaded<ControlPanel>() != nullptr;
}

void Windows::controlPanelLeavesTopBand() {
    if (ControlPanel* p = loaded<ControlPanel>()) MakeNotTopmost(p);
}

void Windows::showPanelPagePath(const QString& path) {
    panel()->showPagePath(path);
}

void Windows::setPanelHeight(int twips) {
    panel()->setPanelHeight(twips);
}

WebClockStatus Windows::webClockStatus() {
    panel(); // a panel loaded here starts the status at IDLE
    return context_->webClocks.status().state();
}

// ---- The alarm's windows --------------------------------------------------------------------

bool Windows::reminderShowing() {
    const ReminderWindow* reminder = loaded<ReminderWindow>();
    return reminder && reminder->isVisible();
}

void Windows::closeReminder() {
    if (ReminderWindow* reminder = loaded<ReminderWindow>()) reminder->close();
}

void Windows::discardAlarmSettings() {
    AlarmWindow* alarm = loaded<AlarmWindow>();
    // Nothing is loaded just to discard it; a close the window refuses leaves it loaded and
    // undeleted.
    if (!alarm) return;
    // Once closed it is deleted at once rather than later, so that the next touch loads a
    // fresh window.
    if (alarm->close()) delete alarm;
}

void Windows::snoozeAlarm() {
    // Loads the alarm window if needed, so the snooze always has a window to act on.
    window<AlarmWindow>()->snooze();
}

} // namespace tiku
