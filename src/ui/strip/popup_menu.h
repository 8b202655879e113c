// The clock strip's pop-up menu: a small window without a title bar, drawn as a menu of coloured
// text items. It is created afresh on each right-click (its texts follow the strip's menu anchor
// and the strip's state) and unloaded on each choice or dismissal.
#pragma once
#include "ui/common/window_requests.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;

namespace tiku {

class EventLabel;

class Settings;

// The classic form "MenuFrm".
class PopupMenu : public QWidget {
    Q_OBJECT
public:
    PopupMenu(Settings& settings, WindowRequests& requests);
    // Placed and filled for the strip's opening, and shown.
    void open(const MenuOpening& opening);

    // Hides the menu and unloads it: at once, or as soon as the menu's own handler that is
    // running now returns (it may be waiting for other events).
    void unload();
    bool inHandler() const { return handlerDepth_ > 0; }
    // A right-click while the menu's unloading waits for its handler: it serves again.
    void reopen(const MenuOpening& opening);

protected:
    void changeEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    class HandlerScope;
    void buildControls();
    EventLabel* item(const char* name, const QString& text, int y, const QColor& highlightColour,
                     void (PopupMenu::*onClick)());
    std::array<EventLabel*, 9> items() const {
        return {calendarItem_,     daylightMapItem_, alarmItem_, widthItem_, clockItem_,
                controlPanelItem_, preferencesItem_, helpItem_,  exitItem_};
    }
    // The background an item shows while highlighted.
    QColor highlightColour(const EventLabel* item) const;
    // All nine items back to normal: transparent, text in the ink sample's colour.
    void resetHighlights();
    // Moving over an item highlights it alone.
    void highlight(EventLabel* item);
    // Closes the menu and acts once it has left the screen (after this handler has returned).
    void closeThen(const std::function<void()>& action);
    // The click whose press opened the menu: its release, and moves with its button held, close
    // nothing should they reach the menu before the event loop turns again (a quick click).
    void takeOpeningClick(Qt::MouseButton button);

    // The items' choices.
    void toggleCalendar();
    void openDaylightMap();
    void openAlarmSettings();
    void toggleStripWidth();
    void openClockSettings();
    void openControlPanel();
    void openPreferences();
    void openHelpTopics();
    void exitProgram();
    void openAbout();
    // The menu was activated: the keyboard goes back to the strip.
    void returnKeyboard();

    Settings& settings_;
    WindowRequests& requests_;

    EventLabel* calendarItem_ = nullptr; // the calendar or the GMT/UTC clock, as it will show
    EventLabel* daylightMapItem_ = nullptr;
    EventLabel* alarmItem_ = nullptr;
    EventLabel* widthItem_ = nullptr;
    EventLabel* clockItem_ = nullptr; // the settings of the clock the menu was opened for
    EventLabel* controlPanelItem_ = nullptr;
    EventLabel* preferencesItem_ = nullptr;
    EventLabel* helpItem_ = nullptr;
    EventLabel* exitItem_ = nullptr;
    EventLabel* upperSeparator_ = nullptr;
    EventLabel* lowerSeparator_ = nullptr; // a click on it closes the menu
    EventLabel* background_ = nullptr;
    EventLabel* editionPicture_ = nullptr; // a click on it closes the menu
    EventLabel* productPicture_ = nullptr; // a click on it opens the about window
    QWidget* whiteStrip_ = nullptr;        // down the right edge
    QLabel* inkSample_ = nullptr;          // hidden: the items' normal text colour

    QWidget* client_ = nullptr; // inside the dialog border
    MenuOpening opening_;
    int handlerDepth_ = 0;
    bool unloadWhenDone_ = false;
    Qt::MouseButton openingButton_ = Qt::NoButton;
};

} // namespace tiku
