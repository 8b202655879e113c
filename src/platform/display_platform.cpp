/*
 * Picks Qt's window system platform from the environment before the application starts: only when
 * the user set none and both a Wayland and an X display exist is QT_QPA_PLATFORM set to "xcb".
 */
#include "platform/display_platform.h"

#include <QtGlobal>

namespace tiku {

QByteArray ChooseDisplayPlatform(const QByteArray& userPlatform, const QByteArray& waylandDisplay,
                                 const QByteArray& xDisplay) {
    if (!userPlatform.isEmpty()) return {};
    if (!waylandDisplay.isEmpty() && !xDisplay.isEmpty()) return QByteArrayLiteral("xcb");
    return {};
}

void ChooseDisplayPlatformBeforeStart() {
    const QByteArray choice = ChooseDisplayPlatform(qgetenv("QT_QPA_PLATFORM"),
                                                    qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    if (!choice.isEmpty()) qputenv("QT_QPA_PLATFORM", choice);
}

} // namespace tiku
