/*
 * Pure helpers behind the preferences window, with no state of their own. They pick the connection
 * frame's height from the access kind, choose the scheduler time shown when the window opens,
 * check the typed time on closing, supply the translated refusal message and title, and give the
 * proxy name placeholder.
 */
#include "core/strip/prefs_rules.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tiku {

int ConnectionFrameHeightTw(InternetConnection::Access access) {
    // Only NamedProxy gets the taller frame; every other access value gets the plain height.
    return access == InternetConnection::Access::NamedProxy ? kProxyFrameHeightTw
                                                            : kPlainFrameHeightTw;
}

QString DefaultAutoTime() {
    return QStringLiteral("05:45");
}

QString AutoTimeShown(const std::optional<QString>& autoTime) {
    // The check is loose: only the end is tested, so "abc:07" passes and is shown as it stands.
    static const QRegularExpression pattern(QStringLiteral("^.*:[0-9][0-9]$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // An absent value becomes the empty string, which fails the pattern and so shows "05:45".
    const QString text = autoTime.value_or(QString());
    return pattern.match(text).hasMatch() ? text : DefaultAutoTime();
}

std::optional<QString> AutoTimeFromBox(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int hour = m.captured(1).toInt(), minute = m.captured(2).toInt();
    // Seconds are only range-checked, then dropped from the result.
    const bool secondOk = !m.hasCaptured(3) || m.captured(3).toInt() <= 59;
    if (hour > 23 || minute > 59 || !secondOk) return std::nullopt;
    // Hour 7 and minute 5 from "7:05" give "07:05".
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

QString AutoTimeRefusalText() {
    return QCoreApplication::translate(
        "PrefsFrm",
        "The time set in the Auto Scheduler must be in the form HH:MM (24 hour clock).");
}

QString AutoTimeRefusalTitle() {
    return QCoreApplication::translate("PrefsFrm", "TIKU Pagelume Auto Sheduler");
}

QString ProxyNameShown(const QString& proxyName) {
    return proxyName.isEmpty() ? QStringLiteral("www.proxy.") : proxyName;
}

} // namespace tiku
