#include "core/timesync/auto_scheduler.h"
#include "core/timesync/time_sources.h"

#include <QCoreApplication>

namespace tiku {
namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("AutoScheduler", text);
}
} // namespace

bool IsAutoTime(const QTime& now, const QString& autoTime) {
    return !autoTime.isEmpty() && now.toString(QStringLiteral("HH:mm")) == autoTime;
}

QString ReportTimeText(const QTime& now) {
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

AutoStep NextAutoStep(AutoState state, bool timeSet, const TimeSyncSetup& setup, const QTime& now) {
    if (state == AutoState::ReportDue && setup.autoEnabled.isOn()) return AutoStep::Report;
    if (timeSet && state == AutoState::Attempted) return AutoStep::MarkReportDue;
    if (state == AutoState::Attempted) return AutoStep::Retry;
    if (IsAutoTime(now, setup.autoTime.value_or(QString())) && state == AutoState::Idle &&
        setup.autoEnabled.isOn())
        return AutoStep::Trigger;
    return AutoStep::Nothing;
}

AutoScheduler::AutoScheduler(TimeSyncService& service, QObject* parent)
    : QObject(parent), service_(service) {
    connect(&service_, &TimeSyncService::finished, this, [this](TimeSyncResult result) {
        if (!waiting_) return;
        if (retrievalCall_ > 0) {
            if (result == TimeSyncResult::UpdatesRetrieved ||
                result == TimeSyncResult::UpdatesFailed) {
                waiting_ = false;
                if (retrievalCall_ == 1)
                    retrieveUpdates(2);
                else
                    retrievalCall_ = 0;
            }
            return;
        }
        const bool attemptEnded =
            result == TimeSyncResult::TimeSet || result == TimeSyncResult::NoUsableTime ||
            result == TimeSyncResult::TransferFailed || result == TimeSyncResult::ConnectionHint ||
            result == TimeSyncResult::ProxyNotConfigured;
        if (!attemptEnded) return;
        waiting_ = false;
        evaluate(); // the tick goes on where the attempt left it
    });
}

void AutoScheduler::tick(const QTime& now) {
    // An attempt still under way (the user's, or one whose clock setting waits for the user's
    // answer) leaves the decision to the ticks after it.
    if (waiting_ || service_.busy()) return;
    now_ = now;
    evaluate();
}

void AutoScheduler::evaluate() {
    const bool timeSet = service_.outcome() == TimeSyncOutcome::Done;
    switch (NextAutoStep(state_, timeSet, service_.setup(), now_)) {
    case AutoStep::Report:
        Q_EMIT noteDue(timeSet ? AdjustedNote(now_) : NotCheckedNote());
        state_ = AutoState::Idle;
        // Without an update server there is nothing to retrieve, and nothing to say about it.
        if (service_.setup().autoGetNews.isOn() && AnyUpdateServer()) retrieveUpdates(1);
        return;
    case AutoStep::MarkReportDue:
        state_ = AutoState::ReportDue; // the report follows at the next tick
        return;
    case AutoStep::Retry:
        state_ = AutoState::ReportDue;
        return attempt(false);
    case AutoStep::Trigger:
        state_ = AutoState::Attempted;
        return attempt(true);
    case AutoStep::Nothing:
        return;
    }
}

// The attempt's end continues the evaluation; an attempt that cannot start (something else
// runs) counts as one that failed.
void AutoScheduler::attempt(bool first) {
    if (first) Q_EMIT attemptStarting();
    if (service_.busy()) {
        service_.setOutcome(TimeSyncOutcome::Failed);
        return evaluate();
    }
    waiting_ = true;
    service_.autoSet();
    if (!service_.busy() && waiting_) { // ended at once (the hint, the proxy check)
        waiting_ = false;
        evaluate();
    }
}

// Two triggers in a row, the second after the first has ended.
void AutoScheduler::retrieveUpdates(int call) {
    retrievalCall_ = call;
    Q_EMIT updatesStarting();
    waiting_ = true;
    service_.requestUpdates(UpdateRequest::Scheduler);
    if (!service_.busy() && waiting_) { // armed, or busy: nothing to wait for
        waiting_ = false;
        if (call == 1) return retrieveUpdates(2);
        retrievalCall_ = 0;
    }
}

} // namespace tiku
