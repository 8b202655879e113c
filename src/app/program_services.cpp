#include "app/program_services.h"
#include "core/settings/settings.h"

namespace tiku {

namespace {
SecondSource& sourceOr(SecondSource* given, std::unique_ptr<SecondSource>& own) {
    if (given) return *given;
    own = std::make_unique<SecondSource>();
    return *own;
}
} // namespace

ProgramServices::ProgramServices(Settings& settings, SecondSource* source,
                                 SecondSource* alarmSeconds)
    : seconds(sourceOr(source, ownSeconds_)), clocks(settings), clockSeconds(this->seconds),
      alarm(clocks, alarmSeconds ? *alarmSeconds : this->seconds), settings_(settings) {
    clocks.setTicker(&clockSeconds);
    restartWebClocks();
    restartTimeSync();
}

ProgramServices::~ProgramServices() {
    InstallWindowContext(nullptr);
    windows_.useContext(nullptr);
}

void ProgramServices::restartWebClocks() {
    // The windows were made with the old service: they go first, as at the end of a run.
    if (webClocks_) windows_.discardAll();
    InstallWindowContext(nullptr);
    windows_.useContext(nullptr);
    webClocks_ = std::make_unique<WebClocksParts>();
    // A connection chosen in Preferences applies to the next upload.
    WebClocksService& service = webClocks_->service;
    QObject::connect(&settings_, &Settings::changed, &service, [this, &service](SettingsSection s) {
        if (s == SettingsSection::Connection) service.setConnection(settings_.connection());
    });
    install();
}

void ProgramServices::restartTimeSync() {
    if (timeSync_) windows_.discardAll();
    InstallWindowContext(nullptr);
    windows_.useContext(nullptr);
    timeSync_ = std::make_unique<TimeSyncParts>(settings_);
    install();
}

void ProgramServices::install() {
    if (!webClocks_ || !timeSync_) return; // still being made
    // What the services report shows on the windows: the panel, the reminder, the scheduler's
    // windows. A restarted service is followed afresh; the old one went with its connections.
    for (QObject* service :
         {static_cast<QObject*>(&alarm), static_cast<QObject*>(&webClocks_->service),
          static_cast<QObject*>(&timeSync_->scheduler)})
        QObject::disconnect(service, nullptr, &windows_, nullptr);
    windows_.followServices(webClocks_->service, alarm, timeSync_->scheduler);
    context_.emplace(WindowContext{settings_, seconds, clocks, alarm, webClocks_->service,
                                   webClocks_->transfer.control(), timeSync_->service,
                                   timeSync_->scheduler, windows_});
    InstallWindowContext(&*context_);
    windows_.useContext(&*context_);
}

} // namespace tiku
