// Every window's entry boxes and lists are named for screen readers: a label's buddy or an
// accessible name, never nothing.
#include "app/windows.h"
#include "support/fixtures.h"
#include "ui/alarm/alarm_window.h"
#include "ui/daymap/daylight_map_window.h"
#include "ui/daymap/map_palette.h"
#include "ui/help/help_topics_window.h"
#include "ui/help/help_window.h"
#include "ui/strip/preferences_window.h"
#include "ui/strip/strip_window.h"
#include "ui/systime/newsletter_window.h"
#include "ui/systime/system_time_window.h"
#include "ui/webclocks/control_panel.h"
#include "ui/webclocks/file_setup_window.h"
#include "ui/zones/clock_settings_window.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tiku::test {
namespace {

// A widget counts as an entry box or list only if no ancestor at any depth is a combo box or spin
// box; the line edit such a box owns is therefore skipped, and the box itself is checked in its
// place.
bool isInput(QWidget* w) {
    // A combo box's own line edit and list are parts of the box, which carries the name.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// Returns "window.widget" object names, one for each input under the window whose accessible
// interface is missing or whose Name is blank. findChildren searches every depth, so inputs inside
// frames and tabs are included.
QStringList unnamedInputs(QWidget* window) {
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isInput(w)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A name made only of spaces trims to empty and fails just as a missing one does.
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << window->objectName() + QLatin1Char('.') + w->objectName();
    }
    return unnamed;
}

TEST_F(TikuTest, EveryEntryBoxAndListOfEveryWindowIsNamed) {
    Window<StripWindow>();
    // The palette is opened here, before the list below takes its window from palette().
    Window<DaylightMapWindow>()->openPalette();
    const QList<QWidget*> windows = {
        Window<ControlPanel>(),
        Window<FileSetupWindow>(),
        Window<PreferencesWindow>(),
        Window<ClockSettingsWindow>(),
        Window<SystemTimeWindow>(),
        Window<NewsletterWindow>(),
        Window<AlarmWindow>(),
        Window<DaylightMapWindow>(),
        Window<DaylightMapWindow>()->palette(),
        Window<HelpWindow>(),
        Window<HelpTopicsWindow>(),
    };
    QStringList unnamed;
    int inputs = 0;
    for (QWidget* w : windows) {
        for (QWidget* c : w->findChildren<QWidget*>())
            inputs += isInput(c);
        unnamed << unnamedInputs(w);
    }
    // Without this floor the test would also pass if isInput matched nothing, because unnamed
    // would then be empty too.
    EXPECT_GT(inputs, 20);
    // The failure message joins every unnamed input, so one run reports all of them.
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
}

} // namespace
} // namespace tiku::test
