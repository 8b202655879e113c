// The clock settings window: one clock's zone offset, DST hour and caption, or (opened for the
// GMT/UTC clock) the local zone. It carries the time zone map (SetTimeFrm_map.cpp), the places
// list and the DST information panel (SetTimeFrm_dst.cpp).
#pragma once
#include "core/clocks/dst_search.h"
#include "core/clocks/zone_offset.h"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QLabel;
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

class ClockSettingsWindow : public QWidget {
    Q_OBJECT
public:
    ClockSettingsWindow();
    ~ClockSettingsWindow() override;
    void load();
    // Reads the stored settings of the clock afresh (first show, each return from another
    // window of the program, closing the DST panel).
    void Form_Activate();
    // Opens the settings of a clock, as a double-click on its face or its pop-up menu item
    // does: for `clock` ("B" for the GMT/UTC clock, which sets the local zone and marks the
    // strip used, else "C".."G"), the caption box taking `caption` ("GMT / UTC" for "B").
    void openFor(const QString& clock, const QString& caption);

    // Routines shared by the window's parts.
    void AnalyseTimeDiff();
    void DoCityList();
    void AutoScrollMap();
    void MapClik(float offset);
    void GoSeek();

    // Handlers, named after control and event.
    void LTxt_Change();
    void HourLbl_MouseDown(int button);
    void HourLbl_Change();
    void HourLbl_Click();
    void MinLbl_Click();
    void HourOnLbl_Click();
    void ApplyBtn_Click();
    void HlpImg2_Click();
    void HelpImg3_Click();
    void CityList_Click();
    void HScroll1_Change();
    void HScroll1_KeyDown();
    void Command1_Click();
    void ItemLabel_DblClick(int index);
    void SearchText_Change();
    void Command2_Click();
    void Text1_Click();
    void HelpImg_Click();

    // Settings view.
    QLineEdit* LTxt = nullptr;
    std::array<EventLabel*, 6> ItemLabel{}; // 0, 1, 4 and 5 exist
    AnyButtonLabel* HourLbl = nullptr;
    EventLabel* Label1 = nullptr;
    EventLabel* MinLbl = nullptr;
    EventLabel* HourOnLbl = nullptr;
    EventLabel* HlpImg2 = nullptr;
    EventLabel* HelpImg3 = nullptr;
    QListWidget* CityList = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* ApplyBtn = nullptr;
    QWidget* GMTpanel1 = nullptr;
    EventLabel* Label3 = nullptr;
    EventLabel* Label4 = nullptr;
    EventLabel* InfoDisply = nullptr;
    // What the clock follows: "follows Europe/Tirane" or "set by hand".
    EventLabel* FollowLbl = nullptr;

    // Time zone map.
    QWidget* MapWindow = nullptr;
    QWidget* Map = nullptr;
    QLabel* Image1 = nullptr;
    std::vector<AnyButtonLabel*> Hotspots; // the 78 in stacking order, then the 8 below them
    MapScrollBar* HScroll1 = nullptr;

    // DST information panel.
    QWidget* DSPanel = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* SearchText = nullptr;
    QToolButton* Command2 = nullptr;
    EventLabel* InstructLbl = nullptr;
    EventLabel* HelpImg = nullptr;
    // The next change of the followed zone's clocks.
    EventLabel* NextChangeLbl = nullptr;

    // Set by Apply; never cleared while the window stays loaded.
    qint16 ChangesApplied = 0;
    // SearchPos and LastSearch of the DST search.
    DstSearchState DstSearch;

    // The clock being set: "B" (the GMT/UTC clock, which sets the local zone) or "C".."G".
    QString clockId;
    bool editingLocalZone() const { return clockId == QLatin1String("B"); }
    // What Apply stores: the caption typed, the zone offset (hours from GMT) and DST hour (0 or
    // 1) chosen here.
    QString pendingCaption;
    float pendingOffset = 0;
    qint16 pendingDst = 0;
    // The map (a click, or a key on its scroll bar) set the hour last: the map already shows
    // the place, so hour changes do not scroll it; a press on the hour label clears it.
    bool hourSetByMap = false;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildSettingsView();
    void buildMap();
    void buildDstPanel();
    // How the pending hours came: read whole (from a clock or the hour buttons) or from the map.
    enum class HoursFrom { Whole, Map };
    // Shows pending_.hours in the hour label; a change of the hours shown runs HourLbl_Change.
    // Positive whole hours always count as a change: they pass through their unsigned form
    // before the sign is added, so the map follows them even when the value is the same.
    void showPendingHours(HoursFrom from);
    // After an Apply, any further edit is announced on the Apply button.
    void markUnsaved();
    // Hours, minutes or DST hour changed here: a zone set by hand.
    void markEditedByHand();
    void ShowFollowing();
    void playSound(const char* file);
    void focusWindowChanged(QWindow* w);

    // Hours, half hour and DST hour being edited; the three labels show it.
    PendingZone pending_;
    std::optional<int> shownHours_; // none until the first showing
    bool shownOnce_ = false;
    bool zoneEditedByHand_ = false;
    bool otherWindowActive_ = false;
};

} // namespace tiku
