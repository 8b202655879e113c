// Every window's entry boxes and lists are named for screen readers: a label's buddy or an
// accessible name, never nothing.
#include "alarm/AlarmFrm.h"
#include "clockwin/PrefsFrm.h"
#include "clockwin/tikufrm.h"
#include "daymap/SunlightFrm.h"
#include "daymap/mapbackpalette.h"
#include "help/HlpTopicsFrm.h"
#include "help/TKHlpFrm.h"
#include "state/forms.h"
#include "support/fixtures.h"
#include "systime/SystTimeFrm.h"
#include "systime/TTimesFrm.h"
#include "webclocks/FileFrm.h"
#include "webclocks/GeneratorFrm.h"
#include "zones/SetTimeFrm.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tiku::test {
namespace {

// A spin box's own editor is skipped for the same reason as a combo box's parts. Only line edits,
// combo boxes, spin boxes, plain and rich text edits and item views count as inputs.
bool isInput(QWidget* w) {
    // A combo box's own line edit and list are parts of the box, which carries the name.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// An input with no accessible interface, or whose name is only whitespace, is listed as
// "window.widget" so a failure shows where it is.
QStringList unnamedInputs(QWidget* window) {
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isInput(w)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << window->objectName() + QLatin1Char('.') + w->objectName();
    }
    return unnamed;
}

TEST_F(TikuTest, EveryEntryBoxAndListOfEveryWindowIsNamed) {
    // The main window is loaded before the windows under test.
    Form<tikufrm>();
    Form<SetTimeFrm>()->clockId = QStringLiteral("C");
    const QList<QWidget*> windows = {
        Form<GeneratorFrm>(),   Form<FileFrm>(),   Form<PrefsFrm>(),     Form<SetTimeFrm>(),
        Form<SystTimeFrm>(),    Form<TTimesFrm>(), Form<AlarmFrm>(),     Form<SunlightFrm>(),
        Form<mapbackpalette>(), Form<TKHlpFrm>(),  Form<HlpTopicsFrm>(),
    };
    QStringList unnamed;
    int inputs = 0;
    for (QWidget* w : windows) {
        for (QWidget* c : w->findChildren<QWidget*>())
            inputs += isInput(c);
        unnamed << unnamedInputs(w);
    }
    // More than 20 inputs must be found, so the check cannot pass just because the search found
    // nothing.
    EXPECT_GT(inputs, 20);
    // The failure message lists every unnamed input at once instead of stopping at the first.
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
}

} // namespace
} // namespace tiku::test
