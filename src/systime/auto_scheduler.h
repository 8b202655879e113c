// The daily auto scheduler: once a day at AutoTime it sets the clock from the internet,
// retries once after a failure, leaves a note saying how it went, and optionally retrieves
// the updates. The tick on the windows is in auto_scheduler_ui.h.
#pragma once
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>

namespace tiku {

// What a tick does to the windows; the rules below decide when.
struct AutoSchedulerActions {
    std::function<void()> startAttempt; // show the AutoSet panel and window, one attempt
    std::function<void()> retryAttempt; // one more attempt
    std::function<void(const QString&)> showNote;
    std::function<void()> retrieveUpdates; // the update trigger, twice (arm, then retrieve)
};

// One tick at time of day now, on the globals AutoState, AutoEnabled, AutoTime, AutoGetNews
// and TimeSetResult.
void AutoSchedulerTick(const QTime& now, const AutoSchedulerActions& actions);

// True when now, as "HH:MM", is exactly the AutoTime text.
bool IsAutoTime(const QTime& now, const QVariant& autoTime);
// The report's time: one minute before now, as "hh:mm" in 12-hour form with "am"/"pm".
QString ReportTimeText(const QTime& now);
QString AdjustedNote(const QTime& now);
QString NotCheckedNote();

} // namespace tiku
