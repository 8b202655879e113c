#include "systime/time_sync_wiring.h"
#include "core/settings/settings.h"
#include "core/timesync/auto_scheduler.h"
#include "core/timesync/time_sync_ports.h"
#include "core/timesync/time_sync_service.h"
#include "platform/event_controls.h"
#include "state/Module1.h"
#include "state/forms.h"
#include "systime/ACTdoneFrm.h"
#include "systime/SystTimeFrm.h"
#include "ui/window_context.h"

#include <QLabel>

#include <QCoreApplication>
#include <QPointer>

namespace tiku {
namespace {

// The real transfers and clock with the service and scheduler that use them; it lives as long
// as the application object.
class TimeSyncParts : public QObject {
public:
    TimeSyncParts()
        : QObject(QCoreApplication::instance()), service(transfers, clock), scheduler(service) {
        // The service moves the starting source and the update server on; they are persisted.
        connect(&service, &TimeSyncService::setupChanged, this, [](const TimeSyncSetup& s) {
            TimeServerNo = qint16(s.timeServerNo);
            UpdateServerNo = qint16(s.updateServerNo);
        });
        // What the scheduler does shows on the windows: the system time window for its
        // attempt, the note, and a loaded window for the update triggers (a freshly loaded
        // one arms first).
        connect(&scheduler, &AutoScheduler::attemptStarting, this, [] {
            SystTimeFrm* w = Form<SystTimeFrm>();
            w->AutoPanel->setVisible(true);
            w->show();
        });
        connect(&scheduler, &AutoScheduler::noteDue, this, [](const QString& text) {
            ACTdoneFrm* note = Form<ACTdoneFrm>();
            note->show();
            note->Label1->setText(text);
        });
        connect(&scheduler, &AutoScheduler::updatesStarting, this, [] { Form<SystTimeFrm>(); });
    }
    InetTransfers transfers;
    PlatformClock clock;
    TimeSyncService service;
    AutoScheduler scheduler;
};

QPointer<TimeSyncParts>& parts() {
    static QPointer<TimeSyncParts> made;
    return made;
}

TimeSyncParts& made() {
    if (!parts()) parts() = new TimeSyncParts;
    return *parts();
}

} // namespace

TimeSyncService& TimeSync() {
    return made().service;
}

AutoScheduler& TimeSyncScheduler() {
    return made().scheduler;
}

TimeSyncSetup TimeSyncSetupFromSettings() {
    TimeSyncSetup s;
    s.netAccess = NetAccess == 1   ? TimeSyncSetup::NetAccess::Direct
                  : NetAccess == 2 ? TimeSyncSetup::NetAccess::NamedProxy
                                   : TimeSyncSetup::NetAccess::SystemDefault;
    s.proxyName = ProxyName;
    s.timeServerNo = TimeServerNo;
    s.updateServerNo = UpdateServerNo;
    s.autoTime = AutoTime.isValid() ? AutoTime.toString() : QString();
    s.autoEnabled = AutoEnabled == -1;
    s.autoGetNews = AutoGetNews == -1;
    return s;
}

void FeedTimeSyncSettings() {
    TimeSyncService& service = TimeSync();
    service.setSetup(TimeSyncSetupFromSettings());
    const LocalZone& local = WindowSettings().localZone();
    service.setLocalZone(LocalZoneOffset{local.localToGmt, local.localDst});
}

void ResetTimeSyncForTests() {
    delete parts().data();
}

} // namespace tiku
