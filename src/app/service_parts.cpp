#include "app/service_parts.h"
#include "core/settings/settings.h"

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
}

} // namespace tiku
