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

class PopupMenu : public QWidget {
    Q_OBJECT
public:
    PopupMenu();
    // Placed and filled for the strip's opening, and shown.
    void open(const MenuOpening& opening);

    // All nine items back to normal: transparent, text in the Xlabel colour.
    void ResetHighlights();

    void CalOrUTCItem_Click();
    void sunlightItem_Click();
    void AlarmItem_Click();
    void WinWidthLbl_Click();
    void SetClockItem_Click();
    void minimizeItem_Click();
    void PrefsItem_Click();
    void HelpItem_Click();
    void ExitItem_Click();
    // Moving over an item highlights it alone.
    void Item_MouseMove(EventLabel* item);
    void Image1_MouseMove();
    void Image3_Click();
    void Image5_Click();
    void Image5_MouseMove();
    void Image6_Click();
    void Image6_MouseMove();
    void Form_MouseMove();
    void Form_MouseUp();
    void Form_Activate();

    // Hides the menu and unloads it: at once, or as soon as the menu's own handler that is
    // running now returns (it may be waiting for other events).
    void Unload();
    bool inHandler() const { return handlerDepth_ > 0; }
    // A right-click while the menu's unloading waits for its handler: it serves again.
    void reopen(const MenuOpening& opening);
    // The click whose press opened the menu: its release, and moves with its button held, close
    // nothing should they reach the menu before the event loop turns again (a quick click).
    void TakeOpeningClick(Qt::MouseButton button);

    EventLabel *CalOrUTCItem = nullptr, *sunlightItem = nullptr, *AlarmItem = nullptr,
               *WinWidthLbl = nullptr, *SetClockItem = nullptr, *minimizeItem = nullptr,
               *PrefsItem = nullptr, *HelpItem = nullptr, *ExitItem = nullptr;
    EventLabel *Image4 = nullptr, *Image3 = nullptr; // separators
    EventLabel *Image1 = nullptr, *Image5 = nullptr, *Image6 = nullptr;
    QWidget* Shape1 = nullptr;
    QLabel* Xlabel = nullptr;

    std::array<EventLabel*, 9> items() const {
        return {CalOrUTCItem, sunlightItem, AlarmItem, WinWidthLbl, SetClockItem,
                minimizeItem, PrefsItem,    HelpItem,  ExitItem};
    }
    // The background an item shows while highlighted.
    QColor highlightColour(const EventLabel* item) const;

protected:
    void changeEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    class HandlerScope;
    void buildControls();
    EventLabel* item(const char* name, const QString& text, int y, const QColor& highlight,
                     void (PopupMenu::*onClick)());
    // Closes the menu and acts once it has left the screen (after this handler has returned).
    void closeThen(const std::function<void()>& action);

    QWidget* client_ = nullptr; // inside the dialog border
    MenuOpening opening_;
    std::array<QColor, 9> highlight_;
    int handlerDepth_ = 0;
    bool unloadWhenDone_ = false;
    Qt::MouseButton openingButton_ = Qt::NoButton;
};

} // namespace tiku
