// The clock settings window under test: opened as the clock window opens it, with the program
// folder set, and driven by simulated mouse and key events on its controls, found by name.
#pragma once
#include "app/windows.h"
#include "platform/event_controls.h"
#include "platform/twips.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/zones/clock_settings_window.h"
#include "ui/zones/zone_controls.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tiku::test {

class ZonesTest : public TikuTest {
public:
    // The window's controls, by the names the window gives them.
    static QLineEdit* captionBox(const QWidget* w) { return Control<QLineEdit>(w, "LTxt"); }
    static AnyButtonLabel* hoursDisplay(const QWidget* w) {
        return Control<AnyButtonLabel>(w, "HourLbl");
    }
    static EventLabel* minutesDisplay(const QWidget* w) { return Control<EventLabel>(w, "MinLbl"); }
    static EventLabel* dstHourDisplay(const QWidget* w) {
        return Control<EventLabel>(w, "HourOnLbl");
    }
    static EventLabel* dstHeading(const QWidget* w) {
        return Control<EventLabel>(w, "ItemLabel(5)");
    }
    static EventLabel* zoneHelpPicture(const QWidget* w) {
        return Control<EventLabel>(w, "HlpImg2");
    }
    static EventLabel* dstHelpPicture(const QWidget* w) {
        return Control<EventLabel>(w, "HelpImg3");
    }
    static QListWidget* placesList(const QWidget* w) { return Control<QListWidget>(w, "CityList"); }
    static QWidget* localZonePanel(const QWidget* w) { return Control(w, "GMTpanel1"); }
    static QPushButton* dstInfoButton(const QWidget* w) {
        return Control<QPushButton>(w, "Command1");
    }
    static QPushButton* applyButton(const QWidget* w) {
        return Control<QPushButton>(w, "ApplyBtn");
    }
    static EventLabel* followLabel(const QWidget* w) { return Control<EventLabel>(w, "FollowLbl"); }
    static EventLabel* mapHintLabel(const QWidget* w) {
        return Control<EventLabel>(w, "InfoDisply");
    }
    static QWidget* mapSheet(const QWidget* w) { return Control(w, "Map"); }
    static MapScrollBar* mapScrollBar(const QWidget* w) {
        return Control<MapScrollBar>(w, "HScroll1");
    }
    static QWidget* dstPanel(const QWidget* w) { return Control(w, "DSPanel"); }
    static QPlainTextEdit* dstText(const QWidget* w) { return Control<QPlainTextEdit>(w, "Text1"); }
    static QLineEdit* searchBox(const QWidget* w) { return Control<QLineEdit>(w, "SearchText"); }
    static QToolButton* searchButton(const QWidget* w) {
        return Control<QToolButton>(w, "Command2");
    }
    static EventLabel* searchStatusLabel(const QWidget* w) {
        return Control<EventLabel>(w, "InstructLbl");
    }
    static EventLabel* nextChangeLabel(const QWidget* w) {
        return Control<EventLabel>(w, "NextChangeLbl");
    }

protected:
    void SetUp() override { TikuTest::SetUp(); }

    ClockSettingsWindow* open(const char* clockId, const QString& caption = QString()) {
        Requests().showClockSettings(QLatin1String(clockId), caption);
        ClockSettingsWindow* w = Window<ClockSettingsWindow>();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    QString sound(const char* file) const { return programDir() + QLatin1String(file); }

    // A press and release of `button` at the widget's centre. Presses are always released:
    // the test library remembers held buttons from one test to the next.
    static void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(w, button);
    }

    static QStringList places(ClockSettingsWindow* w) {
        QStringList names;
        const QListWidget* list = placesList(w);
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // Scrolls the map so that the map point (x, y) in twips is in view, and returns where it
    // lies in the window.
    static QPoint showOnMap(ClockSettingsWindow* w, int x, int y) {
        mapScrollBar(w)->setMapValue(700 - x);
        return mapSheet(w)->mapTo(w, QPoint(tw(x), tw(y)));
    }
    // Mouse events at a map point go through the window, which hands them to whatever hotspot
    // lies on top there.
    static void mapPress(ClockSettingsWindow* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(w->windowHandle(), b, {}, showOnMap(w, x, y));
    }
    static void mapRelease(ClockSettingsWindow* w, int x, int y,
                           Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(w->windowHandle(), b, {}, mapSheet(w)->mapTo(w, QPoint(tw(x), tw(y))));
    }
    static void mapClick(ClockSettingsWindow* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        mapPress(w, x, y, b);
        mapRelease(w, x, y, b);
    }
};

} // namespace tiku::test
