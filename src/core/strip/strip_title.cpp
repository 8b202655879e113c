/*
 * Builds the strip's title from what changed it. Only AlarmArmed uses the title shown before,
 * appending its translated mark; the other cases rebuild the title from the status.
 */
#include "core/strip/strip_title.h"

#include <QCoreApplication>

namespace tiku {

QString StripTitleAfter(StripTitleChange change, const QString& shown, const QString& status,
                        bool alarmArmed) {
    switch (change) {
    case StripTitleChange::Resized:
        // Resized differs from WebClocksStatus in the missing dash and the mark's case; an empty
        // status leaves a trailing blank.
        return QStringLiteral("TIKU Pagelume ") + QStringLiteral("DHTML ") + status +
               (alarmArmed ? QStringLiteral(" (alarm set)") : QString());
    case StripTitleChange::WebClocksStatus:
        return QStringLiteral("TIKU Pagelume - DHTML ") + status +
               (alarmArmed ? QStringLiteral(" (Alarm Set)") : QString());
    case StripTitleChange::AlarmArmed:
        return shown + QCoreApplication::translate("AlarmFrm", " (alarm set)");
    case StripTitleChange::AlarmWindowClosed:
        return QStringLiteral("TIKU Pagelume - DHTML ") + status;
    }
    return shown;
}

} // namespace tiku
