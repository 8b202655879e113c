// The clock settings window (the classic SetTimeFrm): one clock's zone offset, DST hour and
// caption, or (opened for the GMT/UTC clock) the local zone. It carries the time zone map
// (clock_settings_window_map.cpp), the places list and the DST information panel
// (clock_settings_window_dst.cpp).
#pragma once
#include "core/clocks/dst_search.h"
#include "core/clocks/zone_offset.h"
#include "core/settings/settings_values.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWindow;

namespace tiku {

class AnyButtonLabel;
class EventLabel;
class MapScrollBar;
class Settings;
class WindowRequests;

class ClockSettingsWindow : public QWidget {
    Q_OBJECT
public:
    // Shows and stores the clocks' zones in `settings`; asks `requests` for help and for the
    // strip to show what was applied.
    ClockSettingsWindow(Settings& settings, WindowRequests& requests);
    ~ClockSettingsWindow() override;
    void load();
    // Opens the settings of a clock, as a double-click on its face or its pop-up menu item
    // does: for `clock` ("B" for the GMT/UTC clock, which sets the local zone and marks the
    // strip used, else "C".."G"), the caption box taking `caption` ("GMT / UTC" for "B").
    void openFor(const QString& clock, const QString& caption);

    // The clock being set: "B" (the GMT/UTC clock, which sets the local zone) or "C".."G";
    // empty until the window is first opened for one.
    const QString& clock() const { return clock_; }
    // What Apply would store, before it settles the offset: the caption typed, the zone offset
    // (hours east of GMT) and the DST hour (0 or 1) chosen here. For the GMT/UTC clock the
    // offset and DST hour are the local zone's, and the caption is not stored. The hours and
    // minutes shown do not tell all of it: "0" and "30" is half an hour either side of GMT.
    WorldClock pendingSetting() const { return {pendingCaption_, pendingOffset_, pendingDst_}; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool editingLocalZone() const { return clock_ == QLatin1String("B"); }

    void buildSettingsView();
    void buildMap();
    void buildDstPanel();

    // Reads the stored settings of the clock afresh (first show, each return from another
    // window of the program, closing the DST panel).
    void readStoredSettings();
    // How the pending hours came: read whole (from a clock or the hour buttons) or from the map.
    enum class HoursFrom { Whole, Map };
    // Shows pending_.hours in the hours display; a change of the hours shown runs
    // onHoursShownChanged. Positive whole hours always count as a change: they pass through
    // their unsigned form before the sign is added, so the map follows them even when the
    // value is the same.
    void showPendingHours(HoursFrom from);
    // The pending offset made to agree with the hours and half hour shown.
    void settlePendingOffset();
    void fillPlaces(); // the places at the pending offset
    void scrollMapToHours();
    // After an Apply, any further edit is announced on the Apply button.
    void markUnsaved();
    // Hours, minutes or DST hour changed here: a zone set by hand.
    void markEditedByHand();
    void showFollowing();
    void playSound(const char* file);
    void focusWindowChanged(QWindow* w);

    // The settings view's actions.
    void onCaptionEdited();
    void onHoursPressed(int button);
    void onHoursShownChanged();
    void onHoursClicked();
    void toggleHalfHour();
    void toggleDstHour();
    void onPlaceChosen();
    void apply();
    void showZoneHelp();
    void showDstHelp();

    // The map's.
    void onMapClicked(float offset);
    void onMapScrolled();
    void onMapKeyPressed();

    // The DST panel's.
    void showDstPanel();
    void onSearchTextEdited();
    void onSearchClicked();
    void seek();
    void onDstTextClicked();
    void showDstFileHelp();

    Settings& settings_;
    WindowRequests& requests_;

    // Settings view.
    QLineEdit* captionBox_ = nullptr;
    QWidget* localZonePanel_ = nullptr; // over the caption while the local zone is set
    AnyButtonLabel* hoursDisplay_ = nullptr;
    EventLabel* minutesDisplay_ = nullptr;
    EventLabel* dstHourDisplay_ = nullptr;
    QListWidget* placesList_ = nullptr;
    QPushButton* dstInfoButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    // What the clock follows: "follows Europe/Tirane" or "set by hand".
    EventLabel* followLabel_ = nullptr;

    // Time zone map.
    QWidget* map_ = nullptr; // the picture and its hotspots, sliding in their frame
    MapScrollBar* mapScrollBar_ = nullptr;
    EventLabel* mapHintLabel_ = nullptr; // what to do with the map

    // DST information panel.
    QWidget* dstPanel_ = nullptr;
    QPlainTextEdit* dstText_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QToolButton* searchButton_ = nullptr;
    EventLabel* searchStatusLabel_ = nullptr; // how to search, or what the search found
    // The next change of the followed zone's clocks.
    EventLabel* nextChangeLabel_ = nullptr;

    QString clock_;
    // What Apply stores (see pendingSetting()).
    QString pendingCaption_;
    float pendingOffset_ = 0;
    qint16 pendingDst_ = 0;
    // Hours, half hour and DST hour being edited; the three displays show it.
    PendingZone pending_;
    std::optional<int> shownHours_; // none until the first showing
    bool shownOnce_ = false;
    bool zoneEditedByHand_ = false;
    bool otherWindowActive_ = false;
    // The map (a click, or a key on its scroll bar) set the hour last: the map already shows
    // the place, so hour changes do not scroll it; a press on the hour label clears it.
    bool hourSetByMap_ = false;
    // Set by Apply; never cleared while the window stays loaded. From then on every edit is
    // announced on the Apply button.
    bool changesApplied_ = false;
    // Where the next search of the DST text starts, and what was searched last.
    DstSearchState dstSearch_;
};

} // namespace tiku
