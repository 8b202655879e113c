// The program's windows: each is created on first use (touching a window loads it) and raised
// when it exists, and every request a window makes of another is answered here. The only place
// that knows all the windows.
#pragma once
#include "app/window_context.h"
#include "ui/common/window_requests.h"

#include <QObject>
#include <QPointer>
#include <optional>
#include <tuple>

namespace tiku {

class AboutWindow;
class AlarmWindow;
class ClockSettingsWindow;
class ControlPanel;
class DaylightMapWindow;
class FileSetupWindow;
class HelpTopicsWindow;
class HelpWindow;
class NewsletterWindow;
class PopupMenu;
class PreferencesWindow;
class ReminderWindow;
class ScheduleNote;
class StripWindow;
class SystemTimeWindow;
class AlarmService;
class AutoScheduler;
class WebClocksService;

class Windows final : public QObject, public WindowRequests {
    Q_OBJECT
public:
    Windows() = default;
    ~Windows() override;
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // What the services tell the windows: the web clocks' log, faults and questions on the
    // control panel, the alarm's ring on the reminder, the scheduler on the system time
    // window and its note.
    void followServices(WebClocksService& webClocks, AlarmService& alarm, AutoScheduler& scheduler);

    // The services the windows are made with; the context outlives every window made with it.
    void useContext(const WindowContext* context);
    // Unloads every loaded window, as the end of the program does (before a service they were
    // made with is replaced).
    void discardAll();

    // The window, created (loaded) when it is not loaded yet; it is not shown.
    template <class W> W* window();
    // The window if it is loaded, else null.
    template <class W> W* loaded() const;

    // ---- WindowRequests
    void showHelp(const QString& title) override;
    void showHelpTopics() override;
    void showClockSettings(const QString& clockId, const QString& caption) override;
    void showGmtClockSettings() override;
    void showSystemTime() override;
    void systemTimeLeavesTopBand() override;
    void showAlarmSettings() override;
    void showDaylightMap() override;
    void showPreferences() override;
    void preferencesLeaveTopBand() override;
    void showAbout() override;
    void showControlPanel() override;
    void showFileSetup() override;
    bool fileSetupShowing() override;
    void showNewsletter(const Newsletter& news) override;
    bool newsletterShowing() override;

    std::optional<StripPlace> stripPlace(bool load) override;
    void showStrip() override;
    void bringStripForward() override;
    void stripLeavesTopBand() override;
    void closeStrip() override;
    QString stripLocalCaption(const QString& whenNotLoaded) override;
    void showStripLocalCaption(const QString& caption) override;
    void refreshStripDate() override;
    void refreshStripCaptions() override;
    void redrawStripFace(FaceRedraw redraw, QChar clock) override;
    void setStripLayout(StripLayout layout) override;
    void recolourStrip() override;
    void runSchedulerTimer(bool on) override;
    void toggleStripWidth() override;
    void setStripCalendarShown(bool shown) override;
    void openMenu(const MenuOpening& opening) override;
    void closeMenu() override;
    void alarmArmedFromWindow() override;
    void alarmWindowDiscarded() override;
    void webClocksStatusChanged() override;
    void focusStrip() override;

    void showControlPanelBesideStrip() override;
    void keepPanelClearOfStrip() override;
    void webClocksMinute(const ClockReadings& minute) override;
    bool clearWebClocksAtExit() override;
    bool controlPanelLoaded() override;
    void controlPanelLeavesTopBand() override;
    void showPanelPagePath(const QString& path) override;
    void setPanelHeight(int twips) override;
    WebClockStatus webClockStatus() override;

    bool reminderShowing() override;
    void closeReminder() override;
    void discardAlarmSettings() override;
    void snoozeAlarm() override;

    void fitHelpAboveAlarm() override;
    void showHelpUnrolled(const QString& title) override;
    void prepareHelpTopic(const QString& title) override;

private:
    template <class W> W* create();
    template <class W> QPointer<W>& slot();
    template <class W> const QPointer<W>& slot() const;
    // Shown (restored when minimised), raised and activated.
    static void bringUp(QWidget* w);
    // Shown as it is (a minimised window stays so), raised and activated.
    static void showOnTop(QWidget* w);
    ControlPanel* panel(); // loaded when needed
    // Most windows ask through WindowRequests; the file setup window tells the control panel
    // by signals, routed here.
    void connectWindow(QWidget* w);
    void connectWindow(FileSetupWindow* files);

    std::tuple<QPointer<StripWindow>, QPointer<PopupMenu>, QPointer<PreferencesWindow>,
               QPointer<ClockSettingsWindow>, QPointer<ControlPanel>, QPointer<FileSetupWindow>,
               QPointer<SystemTimeWindow>, QPointer<NewsletterWindow>, QPointer<ScheduleNote>,
               QPointer<AlarmWindow>, QPointer<ReminderWindow>, QPointer<DaylightMapWindow>,
               QPointer<HelpWindow>, QPointer<HelpTopicsWindow>, QPointer<AboutWindow>>
        slots_;
    const WindowContext* context_ = nullptr;
};

// The installed program's window of type W, loaded when needed, or null while not loaded: for
// tests and benchmarks, which drive the windows as the program's own wiring does.
template <class W> W* Window() {
    return static_cast<Windows&>(Requests()).window<W>();
}
template <class W> W* LoadedWindow() {
    return static_cast<Windows&>(Requests()).loaded<W>();
}

} // namespace tiku
