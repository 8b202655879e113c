// The preferences window's rules: the auto scheduler time as shown and as checked on closing,
// the connection frame's height and the proxy placeholder.
#pragma once
#include "core/settings/internet_connection.h"

#include <QString>
#include <optional>

namespace tiku {

// Frame heights of the connection options: the proxy name box shows only with "Proxy".
constexpr int kProxyFrameHeightTw = 1215;
constexpr int kPlainFrameHeightTw = 630;
int ConnectionFrameHeightTw(InternetConnection::Access access);

// The scheduler time the window opens with: the stored value when it has the form "*:##"
// (anything, a colon, two digits), else "05:45".
QString AutoTimeShown(const std::optional<QString>& autoTime);

// The closing check on the time box: its trimmed text as "HH:MM" when it is a time of the
// 24-hour clock (hour 0-23, minute 0-59; "5:45" and "05:45:10" give "05:45"); nothing when
// it is not, so that no bad time can reach the scheduler.
std::optional<QString> AutoTimeFromBox(const QString& text);

// What the scheduler falls back to when the box is refused.
QString DefaultAutoTime();

// The refusal's message and title.
QString AutoTimeRefusalText();
QString AutoTimeRefusalTitle();

// The proxy name box shows this placeholder when no proxy name is stored.
QString ProxyNameShown(const QString& proxyName);

} // namespace tiku
