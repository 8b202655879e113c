// What a window asks of the program beyond itself: to open another window, or to tell one
// something. The program's Windows object (app/) answers every request, creating a window on
// first use and raising it when it exists; no window includes, finds or calls another.
#pragma once
#include "core/strip/menu_rules.h"

#include <QChar>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <qnamespace.h>

class QObject;

namespace tiku {

struct ClockReadings;
struct Newsletter;
enum class WebClockStatus;

// A request to the strip's one-second pass to draw faces afresh.
enum class FaceRedraw {
    None,
    AppliedClock, // one clock's settings were applied: clear that face and redraw its hands
    ClockRedrawn, // transient: that face has been redrawn (back to None in the same pass)
    AllFaces      // all faces were repainted: redraw all hands every second, and hold back the
                  // second hands until a full minute
};

// Where the strip stands: its outer frame and its screen's available area, in pixels.
struct StripPlace {
    QRect frame;
    QRect screen;
};

// What the strip tells its pop-up menu as it opens, in twips: where, and for which clock.
struct MenuOpening {
    float anchorTw = 0; // from the strip's left edge; it names the clock too
    int stripLeftTw = 0, stripTopTw = 0, stripHeightTw = 0;
    int screenTopTw = 0, screenBottomTw = 0;
    WidthToggle widthToggle = WidthToggle::MoreClocks; // what the width item offers
    bool calendarShown = false;
    QObject* strip = nullptr; // carries the menu's actions: none outlives the strip
    // The button whose press opened the menu: its release and held moves are no choice.
    Qt::MouseButton openingButton = Qt::NoButton;
};

// What the preferences' display buttons do to the strip, as its arrows do.
enum class StripLayout {
    NoAnalogue,      // the faces hidden
    AnalogueDigital, // faces back with their digital times
    AnalogueOnly,    // faces and captions only
    ShowDays,
    NoDays
};

class WindowRequests {
public:
    virtual ~WindowRequests() = default;

    // ---- Opening windows: each is shown (restored when minimised), raised and activated.
    virtual void showHelp(const QString& title) = 0; // one topic; Back returns to the one before
    virtual void showHelpTopics() = 0;
    // The settings of clock "C".."G" with `caption` in its box, or of "B", the local zone.
    virtual void showClockSettings(const QString& clockId, const QString& caption) = 0;
    virtual void showGmtClockSettings() = 0;
    virtual void showSystemTime() = 0;
    virtual void systemTimeLeavesTopBand() = 0; // when shown
    virtual void showAlarmSettings() = 0;
    virtual void showDaylightMap() = 0;
    virtual void showPreferences() = 0;
    virtual void preferencesLeaveTopBand() = 0; // when loaded
    virtual void showAbout() = 0;
    virtual void showControlPanel() = 0;
    virtual void showFileSetup() = 0; // shown and raised
    virtual bool fileSetupShowing() = 0;
    virtual void showNewsletter(const Newsletter& news) = 0; // a newsletter retrieved
    virtual bool newsletterShowing() = 0;

    // ---- The strip.
    // Its place, loading it first when `load`; nothing while it is not loaded otherwise.
    virtual std::optional<StripPlace> stripPlace(bool load = false) = 0;
    virtual void showStrip() = 0;          // shown, loading it when needed
    virtual void bringStripForward() = 0;  // shown and raised, when loaded
    virtual void stripLeavesTopBand() = 0; // when loaded
    virtual void closeStrip() = 0;         // its exit, questions included
    virtual QString stripLocalCaption(const QString& whenNotLoaded) = 0;
    virtual void showStripLocalCaption(const QString& caption) = 0;
    virtual void refreshStripDate() = 0;
    virtual void refreshStripCaptions() = 0;
    virtual void redrawStripFace(FaceRedraw redraw, QChar clock = {}) = 0;
    virtual void setStripLayout(StripLayout layout) = 0;
    virtual void recolourStrip() = 0; // the stored colours applied, and every hand redrawn
    // The auto scheduler's minute timer runs while the scheduler is on; a timer already in the
    // wanted state is left alone, since restarting it would delay its next tick.
    virtual void runSchedulerTimer(bool on) = 0;
    virtual void toggleStripWidth() = 0; // more or fewer clocks
    virtual void setStripCalendarShown(bool shown) = 0;
    // The pop-up menu, opened afresh as the strip says, and closed when open.
    virtual void openMenu(const MenuOpening& opening) = 0;
    virtual void closeMenu() = 0;
    // The alarm was armed from its window, or the window was discarded: the title follows.
    virtual void alarmArmedFromWindow() = 0;
    virtual void alarmWindowDiscarded() = 0;
    virtual void webClocksStatusChanged() = 0;
    // The strip's focus keeper takes the keyboard back (the pop-up menu never keeps it).
    virtual void focusStrip() = 0;

    // ---- The control panel.
    virtual void showControlPanelBesideStrip() = 0; // shown, as the strip's start shows it
    virtual void keepPanelClearOfStrip() = 0;       // when loaded
    // A new minute of the clocks: the page's region is rewritten while the clocks run.
    virtual void webClocksMinute(const ClockReadings& minute) = 0;
    // The exit's clear: the region emptied unless the clocks are idle or cleared. True when it
    // wrote (an upload of the emptied page may still be under way).
    virtual bool clearWebClocksAtExit() = 0;
    virtual bool controlPanelLoaded() = 0;
    virtual void controlPanelLeavesTopBand() = 0; // when loaded
    virtual void showPanelPagePath(const QString& path) = 0;
    virtual void setPanelHeight(int twips) = 0;
    virtual WebClockStatus webClockStatus() = 0; // loads the panel, whose status starts IDLE

    // ---- The alarm's windows.
    virtual bool reminderShowing() = 0;
    virtual void closeReminder() = 0;
    virtual void discardAlarmSettings() = 0;
    virtual void snoozeAlarm() = 0; // five minutes from now, armed from the settings window

    // ---- The help viewer.
    virtual void fitHelpAboveAlarm() = 0; // the viewer, when shown, along the top of its screen
    virtual void showHelpUnrolled(const QString& title) = 0; // a topic chosen from the list
    // The viewer gets `title` ready without coming into view.
    virtual void prepareHelpTopic(const QString& title) = 0;
};

} // namespace tiku
