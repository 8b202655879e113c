/*
 * Pure functions behind the control panel's labels, status flashing and log length; the panel
 * keeps the flash counter and passes it back in on each tick.
 */
#include "core/webclocks/control_panel.h"

namespace tiku {

QString PagePathText(const QString& htmlDir, const QString& htmlFile) {
    // A name under five characters counts as unset, so "a.htm" is the shortest that shows.
    return htmlFile.size() < 5 ? kNoPathSet : htmlDir + htmlFile;
}

QString ImagePatternText(const QString& imagePath, const QString& imageBase,
                         const QString& imageExt) {
    return imageExt.size() < 4 ? kNoPathSet
                               : imagePath + imageBase + QStringLiteral("----") + imageExt;
}

bool LooksLikePagePath(const QString& pathLabel) {
    return pathLabel.contains(QLatin1String(".ht"));
}

FlashStep FlashTick(qint16 busyTime, WebClockStatus status) {
    FlashStep step;
    step.busyTime = qint16(busyTime + 1);
    step.red = status == WebClockStatus::Stopped && step.busyTime % 2 == 0;
    // From 5 the counter becomes 6, which is even and so red while stopped, and is then reset to 0
    // so that the next tick gives 1.
    if (step.busyTime > 5) step.busyTime = 0;
    return step;
}

QString TrimmedLog(const QString& log) {
    return log.size() > kLogLimit ? log.left(kLogKeep) : log;
}

QString LogTime(const QDateTime& now) {
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace tiku
