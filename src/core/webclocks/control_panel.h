// Rules of the web page clocks control panel: the label texts it shows,
// the flashing of a stopped status and the length of the FTP log.
#pragma once
#include "core/webclocks/web_clock_status.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace tiku {

inline const QString kNoPathSet = QStringLiteral("NO PATH SET");

// Panel heights and the smallest width, twips.
constexpr int kPanelHeight = 1755;       // without the FTP log
constexpr int kPanelHeightFtpMin = 2625; // smallest while FTP is active
constexpr int kPanelHeightFtp = 4870;    // when FTP is switched on
constexpr int kPanelMinWidth = 5475;
constexpr int kLogHeightAllowance = 2300; // log height = panel height - this
constexpr int kLogWidthAllowance = 200;

// "HTML File" label: the page's path, or NO PATH SET while no usable name is set.
QString PagePathText(const QString& htmlDir, const QString& htmlFile);
// "Clock Graphics" label: path + base + "----" + type, or NO PATH SET without a type.
QString ImagePatternText(const QString& imagePath, const QString& imageBase,
                         const QString& imageExt);
// Run may start only on a path that names an HTML file ("*.ht*").
bool LooksLikePagePath(const QString& pathLabel);

// One tick of the one-second timer: the counter runs 1..6 and back; a stopped status turns
// red with a beep on every even count.
struct FlashStep {
    qint16 busyTime = 0; // the counter after the tick
    bool red = false;    // red with a beep, else dark blue
};
FlashStep FlashTick(qint16 busyTime, WebClockStatus status);

// The log is cut to its first (newest) 2000 characters once it passes 3000.
constexpr int kLogLimit = 3000;
constexpr int kLogKeep = 2000;
QString TrimmedLog(const QString& log);

// Time stamp in front of log lines.
QString LogTime(const QDateTime& now);

} // namespace tiku
