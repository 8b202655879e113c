// The clock strip loaded and shown, with mouse events sent straight to its controls, for the
// pointer, pop-up menu and preferences tests.
#pragma once
#include "app/windows.h"
#include "platform/event_controls.h"
#include "support/fixtures.h"
#include "ui/strip/popup_menu.h"
#include "ui/strip/strip_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QMouseEvent>

namespace tiku::test {

class StripTest : public TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        strip = Window<StripWindow>();
        strip->show();
    }

    static void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF at = QRectF(w->rect()).center();
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A press and its release.
    static void press(QWidget* w, Qt::MouseButton button) {
        send(w, QEvent::MouseButtonPress, button, button);
        send(w, QEvent::MouseButtonRelease, button, Qt::NoButton);
    }
    static void click(QWidget* w) { press(w, Qt::LeftButton); }
    // What the menu queues for after its handler has returned (an item's action) runs now.
    static void runQueuedActions() { QCoreApplication::sendPostedEvents(); }
    // A click on a menu item, and the item's action.
    static void choose(QWidget* item) {
        click(item);
        runQueuedActions();
    }
    static void doubleClick(QWidget* w) {
        send(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
        send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
    static void move(QWidget* w, Qt::MouseButtons held = Qt::NoButton) {
        send(w, QEvent::MouseMove, Qt::NoButton, held);
    }

    // Windows unloaded with deleteLater are gone after this.
    static void flushUnloads() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The menu as the strip's right-button handlers open it.
    PopupMenu* openMenu(float anchor) {
        LoadedWindow<StripWindow>()->openMenuAt(anchor);
        return LoadedWindow<PopupMenu>();
    }
    // Open means loaded and on the screen.
    static bool menuOpen() {
        flushUnloads();
        PopupMenu* m = LoadedWindow<PopupMenu>();
        return m && m->isVisible();
    }

    template <class W> static bool shown() {
        W* w = LoadedWindow<W>();
        return w && w->isVisible();
    }

    StripWindow* strip = nullptr;
};

} // namespace tiku::test
