// The program's web clocks service and the windows that show what it reports.
#include "webclocks/web_clock_panel.h"
#include "core/webclocks/web_clocks_service.h"
#include "ui/window_context.h"

namespace tiku {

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
