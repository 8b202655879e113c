/*
 * Reads and writes the settings in two files. LoadSettings hands up to kSettingsFileSize bytes of
 * the settings file to Settings::decode. SaveSettings gets the bytes from Settings::encode and
 * passes them to WriteFileAtomically. The zone-following state is kept in a second key=value text
 * file, at a path FollowFilePath derives from the settings path. LoadFollowState parses that file
 * into a ZoneFollowing and hands it to the settings; SaveFollowState writes it back.
 */
#include "core/settings/settings_file.h"
#include "core/settings/settings_records.h"
#include "platform/atomic_file.h"
#include "platform/dirs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Settings", text);
}

// Index i is world clock i, so clocks 0..4 get the keys C..G, the same letters as the
// CaptionC..CaptionG records. Load and save share this table, so the keys read back as they were
// written.
const char kClockKeys[kWorldClockCount] = {'C', 'D', 'E', 'F', 'G'};

} // namespace

void LoadSettings(Settings& settings) {
    QFile f(settings.filePath());
    if (!f.exists()) {
        // A new file, created empty; a folder we cannot write to only means defaults.
        f.open(QIODevice::WriteOnly);
        f.close();
        settings.decode(QByteArray());
        return;
    }
    QByteArray bytes;
    // If the file cannot be opened, bytes stays empty and decoding goes on as for a new file.
    // Reading at most kSettingsFileSize (969) bytes ignores anything beyond the last record.
    if (f.open(QIODevice::ReadOnly)) bytes = f.read(kSettingsFileSize);
    settings.decode(bytes);
}

FileResult SaveSettings(const Settings& settings) {
    QByteArray bytes;
    // An encoding failure is returned unchanged and nothing is written.
    if (FileResult encoded = settings.encode(&bytes); !encoded) return encoded;
    const FileResult written = WriteFileAtomically(settings.filePath(), bytes);
    if (!written)
        return FileResult::failure(tr("The settings could not be saved. %1").arg(written.error));
    return written;
}

QString FollowFilePath(const Settings& settings) {
    const QFileInfo file(settings.filePath());
    // For a settings path such as /home/a/tiku.dat this gives /home/a/tiku.zones. completeBaseName
    // drops only the last suffix, so my.cfg.dat gives my.cfg.zones.
    return WithTrailingSeparator(file.path()) + file.completeBaseName() + QStringLiteral(".zones");
}

bool LoadFollowState(Settings& settings) {
    ZoneFollowing following;
    QFile f(FollowFilePath(settings));
    // Only whether the file opened decides the result; an empty or unparsable file still returns
    // true.
    const bool found = f.open(QIODevice::ReadOnly);
    if (found) {
        // Small and ours; anything unknown or damaged is passed over and keeps its start value.
        const QStringList lines = QString::fromUtf8(f.read(64 * 1024)).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // A line with no '=' (eq is -1) or with nothing before it (eq is 0) is skipped, which
            // also passes over the '#' heading that SaveFollowState writes.
            if (eq < 1) continue;
            const QString k = line.left(eq).trimmed();
            const QString v = line.mid(eq + 1);
            // Any value but "off" turns following on, and only "hand" marks the local zone as set
            // by hand. Captions keep their spaces and are cut to 15 characters, the length a
            // caption record holds.
            if (k == QLatin1String("following"))
                following.follow = v.trimmed() != QLatin1String("off");
            else if (k == QLatin1String("local"))
                following.localZoneByHand = v.trimmed() == QLatin1String("hand");
            else
                for (int i = 0; i < kWorldClockCount; ++i)
                    if (k == QLatin1Char(kClockKeys[i]))
                        following.byHandCaption[size_t(i)] = v.left(15);
        }
    }
    // Set even when no file was found, so a missing file resets the state to the start values
    // rather than keeping the earlier ones.
    settings.setZoneFollowing(following);
    return found;
}

FileResult SaveFollowState(const Settings& settings) {
    const ZoneFollowing& following = settings.zoneFollowing();
    QString text = QStringLiteral("# TIKU Pagelume: which clocks set their summer time by hand\n");
    text += QStringLiteral("following=%1\n")
                .arg(following.follow ? QLatin1String("on") : QLatin1String("off"));
    text += QStringLiteral("local=%1\n")
                .arg(following.localZoneByHand ? QLatin1String("hand") : QLatin1String("follows"));
    // Only clocks with a caption get a line. An absent key reads back as an empty caption, which
    // means the clock follows its zone.
    for (int i = 0; i < kWorldClockCount; ++i)
        if (!following.byHandCaption[size_t(i)].isEmpty())
            text += QString(QLatin1Char(kClockKeys[i])) + QLatin1Char('=') +
                    following.byHandCaption[size_t(i)] + QLatin1Char('\n');
    const FileResult written = WriteFileAtomically(FollowFilePath(settings), text.toUtf8());
    if (!written)
        return FileResult::failure(tr("The settings could not be saved. %1").arg(written.error));
    return written;
}

} // namespace tiku
