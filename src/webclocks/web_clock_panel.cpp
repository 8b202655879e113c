// The program's web clocks service and the windows that show what it reports.
#include "webclocks/web_clock_panel.h"
#include "core/settings/settings.h"
#include "core/webclocks/inet_page_transfer.h"
#include "core/webclocks/page_files.h"
#include "core/webclocks/web_clocks_service.h"
#include "ui/window_context.h"

#include <memory>

namespace tiku {
namespace {

// The service with the outside it reaches: made once, ended with the program.
struct WebClocksParts {
    DiskPageFiles files;
    QtLogSink sink;
    InetPageTransfer transfer;
    WebClocksService service{files, &transfer, sink};
};

std::unique_ptr<WebClocksParts>& parts() {
    static std::unique_ptr<WebClocksParts> made;
    return made;
}

} // namespace

WebClocksService& WebClocks() {
    if (!parts()) {
        parts() = std::make_unique<WebClocksParts>();
        ConnectWebClocksToPanel(parts()->service);
        // A connection chosen in Preferences applies to the next upload.
        Settings& settings = WindowSettings();
        QObject::connect(&settings, &Settings::changed, &parts()->service,
                         [&settings](SettingsSection section) {
                             if (section == SettingsSection::Connection)
                                 parts()->service.setConnection(settings.connection());
                         });
    }
    return parts()->service;
}

Inet* WebClocksTransferControl() {
    WebClocks();
    return parts()->transfer.control();
}

void UnloadWebClocks() {
    parts().reset();
}

void WhenWebClocksUploaded(QObject* context, std::function<void()> then) {
    WebClocksService& service = WebClocks();
    if (!service.uploading()) {
        then();
        return;
    }
    auto* once = new QObject(context);
    QObject::connect(&service, &WebClocksService::uploadFinished, once,
                     [once, then = std::move(then)](bool) {
                         delete once;
                         then();
                     });
}

} // namespace tiku
