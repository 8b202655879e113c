// The clock settings window under test: opened as the clock window opens it, with the program
// folder set, and driven by simulated mouse and key events.
#pragma once
#include "app/windows.h"
#include "platform/event_controls.h"
#include "platform/twips.h"
#include "support/fixtures.h"
#include "ui/zones/clock_settings_window.h"
#include "ui/zones/zone_controls.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace tiku::test {

class ZonesTest : public TikuTest {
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
        for (int i = 0; i < w->CityList->count(); ++i)
            names << w->CityList->item(i)->text();
        return names;
    }

    // Scrolls the map so that the map point (x, y) in twips is in view, and returns where it
    // lies in the window.
    static QPoint showOnMap(ClockSettingsWindow* w, int x, int y) {
        w->HScroll1->SetValue(700 - x);
        return w->Map->mapTo(w, QPoint(tw(x), tw(y)));
    }
    // Mouse events at a map point go through the window, which hands them to whatever hotspot
    // lies on top there.
    static void mapPress(ClockSettingsWindow* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(w->windowHandle(), b, {}, showOnMap(w, x, y));
    }
    static void mapRelease(ClockSettingsWindow* w, int x, int y,
                           Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(w->windowHandle(), b, {}, w->Map->mapTo(w, QPoint(tw(x), tw(y))));
    }
    static void mapClick(ClockSettingsWindow* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        mapPress(w, x, y, b);
        mapRelease(w, x, y, b);
    }
};

} // namespace tiku::test
