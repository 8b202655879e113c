#include "app/program_services.h"
#include "core/settings/settings.h"
#include "ui/alarm/reminder_window.h"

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
    ConnectReminder(alarm);
    restartWebClocks();
    restartTimeSync();
}

ProgramServices::~ProgramServices() {
    InstallWindowContext(nullptr);
}

void ProgramServices::restartWebClocks() {
    InstallWindowContext(nullptr);
    webClocks_ = std::make_unique<WebClocksParts>();
    ConnectWebClocksToPanel(webClocks_->service);
    // A connection chosen in Preferences applies to the next upload.
    WebClocksService& service = webClocks_->service;
    QObject::connect(&settings_, &Settings::changed, &service, [this, &service](SettingsSection s) {
        if (s == SettingsSection::Connection) service.setConnection(settings_.connection());
    });
    install();
}

void ProgramServices::restartTimeSync() {
    InstallWindowContext(nullptr);
    timeSync_ = std::make_unique<TimeSyncParts>(settings_);
    install();
}

void ProgramServices::install() {
    if (!webClocks_ || !timeSync_) return; // still being made
    context_.emplace(WindowContext{settings_, seconds, clocks, alarm, webClocks_->service,
                                   webClocks_->transfer.control(), timeSync_->service,
                                   timeSync_->scheduler});
    InstallWindowContext(&*context_);
}

} // namespace tiku
