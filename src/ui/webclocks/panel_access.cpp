// The program's web clocks service and the windows that show what it reports.
#include "ui/webclocks/panel_access.h"
#include "core/webclocks/web_clocks_service.h"
#include "ui/common/window_context.h"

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
