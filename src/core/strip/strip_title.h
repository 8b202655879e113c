// The clock strip's title: the product, the web clocks' status and the alarm's mark. Composed
// here alone; its wording depends on what changed it, as users have always seen it.
#pragma once
#include <QString>

namespace tiku {

enum class StripTitleChange {
    Resized,           // the strip's size changed (and at start)
    WebClocksStatus,   // the web clocks' status changed
    AlarmArmed,        // the alarm was set from its window: the mark is added once more
    AlarmWindowClosed, // the alarm window was discarded
};

// The title after `change`, from the title shown before, the web clocks' status text (empty
// when the control panel is not loaded) and whether the alarm is armed.
QString StripTitleAfter(StripTitleChange change, const QString& shown, const QString& status,
                        bool alarmArmed);

} // namespace tiku
