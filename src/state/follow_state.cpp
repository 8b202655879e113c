/*
 * Persists the by-hand zone state in a line-based UTF-8 text file beside the settings file.
 * LoadFollowState resets the globals, then applies each recognised key=value line. SaveFollowState
 * writes the full state back atomically. Unknown keys and malformed lines are skipped on load.
 */
#include "state/follow_state.h"
#include "platform/atomic_file.h"
#include "platform/dirs.h"
#include "state/Module1.h"
#include "state/settings_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tiku {

qint16 ZonesFollow = -1;
qint16 LocalZoneByHand = 0;
std::array<QString, 5> ByHandCaption;

namespace {
// File keys for ByHandCaption[0..4], one letter per clock, C to G.
const char kClockKeys[5] = {'C', 'D', 'E', 'F', 'G'};
}

void ResetFollowState() {
    ZonesFollow = -1;
    LocalZoneByHand = 0;
    for (QString& c : ByHandCaption)
        c.clear();
}

// Same folder and base name as the settings file: "dir/clock.cfg" gives "dir/clock.zones", and
// "a.b.cfg" gives "a.b.zones", since only the last suffix is dropped.
QString FollowFilePath() {
    const QFileInfo settings(SettingsFilePath());
    return WithTrailingSeparator(settings.path()) + settings.completeBaseName() +
           QStringLiteral(".zones");
}

bool LoadFollowState() {
    // Resetting first means a missing file or an absent key leaves the start values.
    ResetFollowState();
    QFile f(FollowFilePath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Small and ours; anything unknown or damaged is passed over and keeps its start value.
    const QStringList lines = QString::fromUtf8(f.read(64 * 1024)).split(QLatin1Char('\n'));
    // A key given twice keeps its last value. Caption values are kept untrimmed and cut to 15
    // characters.
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' and lines starting with it. The '#' header line has no '=', so
        // it is skipped too.
        if (eq < 1) continue;
        const QString k = line.left(eq).trimmed();
        const QString v = line.mid(eq + 1);
        // For "following", any value but "off" means following. For "local", anything but "hand"
        // means the zone follows the system.
        if (k == QLatin1String("following"))
            ZonesFollow = v.trimmed() == QLatin1String("off") ? qint16(0) : qint16(-1);
        else if (k == QLatin1String("local"))
            LocalZoneByHand = v.trimmed() == QLatin1String("hand") ? qint16(-1) : qint16(0);
        else
            for (int i = 0; i < 5; ++i)
                if (k == QLatin1Char(kClockKeys[i])) ByHandCaption[size_t(i)] = v.left(15);
    }
    return true;
}

FileResult SaveFollowState() {
    QString text = QStringLiteral("# TIKU Pagelume: which clocks set their summer time by hand\n");
    text += QStringLiteral("following=%1\n")
                .arg(ZonesFollow == -1 ? QLatin1String("on") : QLatin1String("off"));
    text += QStringLiteral("local=%1\n")
                .arg(LocalZoneByHand == -1 ? QLatin1String("hand") : QLatin1String("follows"));
    // Empty captions are left out. Loading resets them to empty, so the round trip keeps them.
    for (int i = 0; i < 5; ++i)
        if (!ByHandCaption[size_t(i)].isEmpty())
            text += QString(QLatin1Char(kClockKeys[i])) + QLatin1Char('=') +
                    ByHandCaption[size_t(i)] + QLatin1Char('\n');
    // The whole file is written at once. A failure's reason is wrapped in the same translated
    // message the settings file uses.
    const FileResult written = WriteFileAtomically(FollowFilePath(), text.toUtf8());
    if (!written)
        return FileResult::failure(
            QCoreApplication::translate("Settings", "The settings could not be saved. %1")
                .arg(written.error));
    return written;
}

} // namespace tiku
