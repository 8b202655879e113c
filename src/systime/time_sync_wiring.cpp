#include "systime/time_sync_wiring.h"
#include "core/settings/settings.h"
#include "core/timesync/auto_scheduler.h"
#include "core/timesync/time_sync_ports.h"
#include "core/timesync/time_sync_service.h"
#include "platform/event_controls.h"
#include "state/forms.h"
#include "systime/ACTdoneFrm.h"
#include "systime/SystTimeFrm.h"
#include "ui/window_context.h"

#include <QCoreApplication>
#include <QLabel>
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
            WindowSettings().updateTimeSync([&](TimeSyncSetup& kept) {
                kept.timeServerNo = s.timeServerNo;
                kept.updateServerNo = s.updateServerNo;
            });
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
    QPointer<Settings> followed; // the settings the service follows
    QMetaObject::Connection following;
};

QPointer<TimeSyncParts>& parts() {
    static QPointer<TimeSyncParts> made;
    return made;
}

// The settings the service works with, as they are now.
void feed(TimeSyncService& service, const Settings& settings) {
    service.setSetup(settings.timeSync());
    service.setConnection(settings.connection());
    const LocalZone& local = settings.localZone();
    service.setLocalZone(LocalZoneOffset{local.localToGmt, local.localDst});
}

// The service follows the settings as they change, so that a connection chosen in Preferences
// is used by the next transfer of every window, open or not.
void follow(TimeSyncParts& p) {
    Settings& settings = WindowSettings();
    if (p.followed == &settings) return;
    QObject::disconnect(p.following);
    p.followed = &settings;
    p.following = QObject::connect(&settings, &Settings::changed, &p, [&p](SettingsSection s) {
        if (s == SettingsSection::TimeSync || s == SettingsSection::Connection ||
            s == SettingsSection::LocalZone)
            if (p.followed) feed(p.service, *p.followed);
    });
    feed(p.service, settings);
}

TimeSyncParts& made() {
    if (!parts()) parts() = new TimeSyncParts;
    follow(*parts());
    return *parts();
}

} // namespace

TimeSyncService& TimeSync() {
    return made().service;
}

AutoScheduler& TimeSyncScheduler() {
    return made().scheduler;
}

void ResetTimeSyncForTests() {
    delete parts().data();
}

} // namespace tiku
