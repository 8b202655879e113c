#include "core/settings/settings.h"
#include "core/settings/settings_records.h"
#include "platform/dirs.h"

namespace tiku {

Settings::Settings(QObject* parent) : QObject(parent) {}

void Settings::setWorldClock(int index, const WorldClock& clock) {
    WorldClock& stored = values_.worldClocks[size_t(index)];
    if (stored == clock) return;
    stored = clock;
    emit changed(SettingsSection::WorldClocks);
}

void Settings::setLocalZone(const LocalZone& zone) {
    if (values_.localZone == zone) return;
    values_.localZone = zone;
    emit changed(SettingsSection::LocalZone);
}

void Settings::setStrip(const StripSetup& strip) {
    if (values_.strip == strip) return;
    values_.strip = strip;
    emit changed(SettingsSection::Strip);
}

void Settings::setDaylightMap(const DaylightMapSetup& map) {
    if (values_.daylightMap == map) return;
    values_.daylightMap = map;
    emit changed(SettingsSection::DaylightMap);
}

void Settings::setZoneFollowing(const ZoneFollowing& following) {
    if (zoneFollowing_ == following) return;
    zoneFollowing_ = following;
    emit changed(SettingsSection::ZoneFollowing);
}

QString Settings::filePath() const {
    if (!namedFilePath_.isEmpty()) return namedFilePath_;
    return ConfigDirPath() + ProgramBaseName() + QStringLiteral(".cfg");
}

void Settings::setFilePath(const QString& path) {
    namedFilePath_ = path;
}

void Settings::decode(const QByteArray& file) {
    SettingsValues read;
    DecodeSettingsRecords(file, &read);
    for (int i = 0; i < kWorldClockCount; ++i)
        setWorldClock(i, read.worldClocks[size_t(i)]);
    setLocalZone(read.localZone);
    setStrip(read.strip);
    setDaylightMap(read.daylightMap);
}

FileResult Settings::encode(QByteArray* file) const {
    return EncodeSettingsRecords(values_, file);
}

} // namespace tiku
