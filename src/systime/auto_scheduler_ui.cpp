// The auto scheduler's tick on the windows: the system time window's attempts and update
// trigger, and the note.
#include "systime/auto_scheduler_ui.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "state/forms.h"
#include "systime/ACTdoneFrm.h"
#include "systime/SystTimeFrm.h"
#include "systime/auto_scheduler.h"

#include <QLabel>
#include <QTimer>

namespace tiku {

void ACTTimer_Timer() {
    // A tick while an attempt still waits for its outcome (the user may be answering the
    // system's question) leaves the decision to the ticks after it.
    if (SystTimeFrm* w = Loaded<SystTimeFrm>(); w && w->AttemptUnderWay()) return;
    AutoSchedulerActions actions;
    actions.startAttempt = [] {
        SystTimeFrm* w = Form<SystTimeFrm>();
        w->AutoPanel->setVisible(true);
        w->show();
        w->AutoSetBtn_Click();
    };
    actions.retryAttempt = [] { Form<SystTimeFrm>()->AutoSetBtn_Click(); };
    actions.showNote = [](const QString& text) {
        ACTdoneFrm* note = Form<ACTdoneFrm>();
        note->show();
        note->Label1->setText(text);
    };
    // Each call finds the window anew: a retrieval that shows the newsletter closes it.
    actions.retrieveUpdates = [] {
        Form<SystTimeFrm>()->TriggerScheduledRetrieval();
        Form<SystTimeFrm>()->TriggerScheduledRetrieval();
    };
    AutoSchedulerTick(Now().time(), actions);
}

void ConnectAutoScheduler(QTimer* actTimer) {
    QObject::connect(actTimer, &QTimer::timeout, actTimer, [] { ACTTimer_Timer(); });
}

} // namespace tiku
