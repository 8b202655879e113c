// The daily auto scheduler: once a day at the scheduler's time it runs AutoSet unattended,
// retries once after a failure, leaves a note saying how it went, and optionally retrieves the
// updates. It calls the time sync service itself; the windows only show what it announces.
#pragma once
#include "core/settings/time_sync_setup.h"
#include "core/timesync/time_sync_service.h"

#include <QObject>
#include <QString>
#include <QTime>

namespace tiku {

enum class AutoState { Idle, Attempted, ReportDue };

// What one evaluation of a tick does.
enum class AutoStep { Nothing, Report, MarkReportDue, Retry, Trigger };
// The rules, evaluated from the top: a due report, a success seen, a retry after a failure,
// the trigger at the scheduler's time.
AutoStep NextAutoStep(AutoState state, bool lastAttemptSetTheTime, const TimeSyncSetup& setup,
                      const QTime& now);

// True when now, as "HH:MM", is exactly the scheduler's time text.
bool IsAutoTime(const QTime& now, const QString& autoTime);
// The report's time: one minute before now, as "hh:mm" in 12-hour form with "am"/"pm".
QString ReportTimeText(const QTime& now);
QString AdjustedNote(const QTime& now);
QString NotCheckedNote();

class AutoScheduler : public QObject {
    Q_OBJECT
public:
    explicit AutoScheduler(TimeSyncService& service, QObject* parent = nullptr);

    // One tick of the one-minute timer at time of day now. A tick while an attempt is still
    // under way leaves the decision to the attempt's end.
    void tick(const QTime& now);
    AutoState state() const { return state_; }
    void setState(AutoState state) { state_ = state; }

Q_SIGNALS:
    // Just before the scheduler's attempt: the system time window shows its status panel.
    void attemptStarting();
    // The note to leave on the screen.
    void noteDue(const QString& text);
    // Just before each of the two update triggers (the first arms, the second retrieves).
    void updatesStarting();

private:
    void evaluate();
    void attempt(bool first);
    void retrieveUpdates(int call);

    TimeSyncService& service_;
    AutoState state_ = AutoState::Idle;
    QTime now_;             // the time of the tick being evaluated
    bool waiting_ = false;  // for the end of an attempt or a retrieval
    int retrievalCall_ = 0; // 1 or 2 while the update triggers run
};

} // namespace tiku
