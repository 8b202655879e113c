#include "ui/systime/time_sync_wiring.h"
#include "core/settings/settings.h"
#include "platform/event_controls.h"
#include "state/forms.h"
#include "ui/common/window_context.h"
#include "ui/systime/schedule_note.h"
#include "ui/systime/system_time_window.h"

#include <QLabel>

namespace tiku {

namespace {
// The settings the service works with, as they are now.
void feed(TimeSyncService& service, const Settings& settings) {
    service.setSetup(settings.timeSync());
    service.setConnection(settings.connection());
    const LocalZone& local = settings.localZone();
    service.setLocalZone(LocalZoneOffset{local.localToGmt, local.localDst});
}
} // namespace

TimeSyncParts::TimeSyncParts(Settings& settings) : service(transfers, clock), scheduler(service) {
    feed(service, settings);
    QObject::connect(&settings, &Settings::changed, &service, [this, &settings](SettingsSection s) {
        if (s == SettingsSection::TimeSync || s == SettingsSection::Connection ||
            s == SettingsSection::LocalZone)
            feed(service, settings);
    });
    // The service moves the starting source and the update server on; they are persisted.
    QObject::connect(&service, &TimeSyncService::setupChanged, &service,
                     [&settings](const TimeSyncSetup& s) {
                         settings.updateTimeSync([&](TimeSyncSetup& kept) {
                             kept.timeServerNo = s.timeServerNo;
                             kept.updateServerNo = s.updateServerNo;
                         });
                     });
    // What the scheduler does shows on the windows: the system time window for its attempt,
    // the note, and a loaded window for the update triggers (a freshly loaded one arms first).
    QObject::connect(&scheduler, &AutoScheduler::attemptStarting, &scheduler, [] {
        SystemTimeWindow* w = Form<SystemTimeWindow>();
        w->AutoPanel->setVisible(true);
        w->show();
    });
    QObject::connect(&scheduler, &AutoScheduler::noteDue, &scheduler, [](const QString& text) {
        ScheduleNote* note = Form<ScheduleNote>();
        note->show();
        note->Label1->setText(text);
    });
    QObject::connect(&scheduler, &AutoScheduler::updatesStarting, &scheduler,
                     [] { Form<SystemTimeWindow>(); });
}

} // namespace tiku
