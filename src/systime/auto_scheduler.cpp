/*
 * Decides, on each timer tick, whether to start, retry or report the daily internet clock attempt,
 * using the shared globals, and formats the note the report shows.
 */
#include "systime/auto_scheduler.h"
#include "state/Module1.h"

#include <QCoreApplication>

namespace tiku {
namespace {
constexpr qint16 kTimeSet = 4;

QString tr(const char* text) {
    return QCoreApplication::translate("AutoScheduler", text);
}
} // namespace

bool IsAutoTime(const QTime& now, const QVariant& autoTime) {
    // Compares text: a QTime of 07:30:45 gives "07:30", which matches an AutoTime of "07:30" for
    // the whole of that minute.
    return autoTime.isValid() && now.toString(QStringLiteral("HH:mm")) == autoTime.toString();
}

QString ReportTimeText(const QTime& now) {
    // Seconds are dropped before stepping back one minute. For example, 00:00:30 becomes 23:59,
    // hour12 is 11, and the result is "11:59pm".
    const QTime before = QTime(now.hour(), now.minute()).addSecs(-60);
    const int hour12 = before.hour() % 12 == 0 ? 12 : before.hour() % 12;
    return QStringLiteral("%1:%2%3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(before.minute(), 2, 10, QLatin1Char('0'))
        .arg(before.hour() < 12 ? QLatin1String("am") : QLatin1String("pm"));
}

QString AdjustedNote(const QTime& now) {
    return tr("TIKU Pagelume adjusted your system time at ") + ReportTimeText(now);
}

QString NotCheckedNote() {
    return tr("Note: TIKU Pagelume didn't get to check the system time.");
}

void AutoSchedulerTick(const QTime& now, const AutoSchedulerActions& actions) {
    // At most: trigger, retry, report; the bound only guards against a loop of restarts.
    for (int pass = 0; pass < 4; ++pass) {
        // AutoState 1 means an attempt has started and 2 means a report is due. One tick can run
        // start, retry and report in turn: each change that continues re-checks from the top.
        if (AutoState == 2 && AutoEnabled == -1) {
            actions.showNote(TimeSetResult == kTimeSet ? AdjustedNote(now) : NotCheckedNote());
            if (AutoGetNews == -1) actions.retrieveUpdates();
            AutoState = 0;
            return;
        }
        // A first attempt that has already succeeded skips the retry and leaves the report to the
        // next pass.
        if (TimeSetResult == kTimeSet && AutoState == 1) {
            AutoState = 2;
            return;
        }
        if (AutoState == 1) {
            actions.retryAttempt();
            AutoState = 2;
            continue;
        }
        if (IsAutoTime(now, AutoTime) && AutoState < 1 && AutoEnabled == -1) {
            actions.startAttempt();
            AutoState = 1;
            continue;
        }
        return;
    }
}

} // namespace tiku
