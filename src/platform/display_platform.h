// Which of Qt's window system platforms the program asks for, decided before the application
// object exists.
#pragma once
#include <QByteArray>

namespace tiku {

// The platform to ask for, or empty to leave Qt's own choice. In a Wayland session with an X
// display beside it (XWayland) the program runs on X ("xcb"): restoring the strip's place and the
// stay-on-top band need it. A platform the user set (QT_QPA_PLATFORM) always wins.
QByteArray ChooseDisplayPlatform(const QByteArray& userPlatform, const QByteArray& waylandDisplay,
                                 const QByteArray& xDisplay);

// Reads the environment and sets QT_QPA_PLATFORM when a choice is made. Call first in main().
void ChooseDisplayPlatformBeforeStart();

} // namespace tiku
