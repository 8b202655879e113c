/*
 * Holds the file's values and the separate zone following. Every change goes through setters that
 * compare first and emit changed(section) only when a value differs. Loading runs decode, then
 * DecodeSettingsRecords into fresh SettingsValues, then setFileValues, so only sections that
 * really changed are announced. encode writes values_ back and leaves out the zone following.
 */
#include "core/settings/settings.h"
#include "core/settings/settings_records.h"
#include "platform/dirs.h"

namespace tiku {

Settings::Settings(QObject* parent) : QObject(parent) {}

void Settings::setWorldClock(int index, const WorldClock& clock) {
    // The index must lie in 0 to kWorldClockCount - 1.
    WorldClock& stored = values_.worldClocks[size_t(index)];
    // An equal value returns before the assignment, so setting the same clock again emits nothing.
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
    // zoneFollowing_ lives outside values_, so setFileValues and encode never touch it; reset sets
    // it on its own.
    if (zoneFollowing_ == following) return;
    zoneFollowing_ = following;
    emit changed(SettingsSection::ZoneFollowing);
}

void Settings::setPage(const PageSetup& page) {
    if (values_.page == page) return;
    values_.page = page;
    emit changed(SettingsSection::Page);
}

void Settings::setUpload(const UploadSetup& upload) {
    if (values_.upload == upload) return;
    values_.upload = upload;
    emit changed(SettingsSection::Upload);
}

void Settings::setTimeSync(const TimeSyncSetup& timeSync) {
    if (values_.timeSync == timeSync) return;
    values_.timeSync = timeSync;
    emit changed(SettingsSection::TimeSync);
}

void Settings::setConnection(const InternetConnection& connection) {
    if (values_.connection == connection) return;
    values_.connection = connection;
    emit changed(SettingsSection::Connection);
}

void Settings::reset() {
    // The file values come first, then the zone following. Each setter emits at most one changed
    // signal, for its own section.
    setFileValues(SettingsValues());
    setZoneFollowing(ZoneFollowing());
}

void Settings::setFileValues(const SettingsValues& values) {
    for (int i = 0; i < kWorldClockCount; ++i)
        setWorldClock(i, values.worldClocks[size_t(i)]);
    setLocalZone(values.localZone);
    setStrip(values.strip);
    setDaylightMap(values.daylightMap);
    setPage(values.page);
    setUpload(values.upload);
    setTimeSync(values.timeSync);
    setConnection(values.connection);
}

QString Settings::filePath() const {
    // A named path wins. setFilePath("") clears it, which returns to the configuration folder +
    // base name + ".cfg".
    if (!namedFilePath_.isEmpty()) return namedFilePath_;
    return ConfigDirPath() + ProgramBaseName() + QStringLiteral(".cfg");
}

void Settings::setFilePath(const QString& path) {
    namedFilePath_ = path;
}

void Settings::decode(const QByteArray& file) {
    SettingsValues read;
    // read starts at default values, so any field the decoder leaves untouched becomes its
    // default, not its previous value.
    DecodeSettingsRecords(file, &read);
    setFileValues(read);
}

FileResult Settings::encode(QByteArray* file) const {
    return EncodeSettingsRecords(values_, file);
}

} // namespace tiku
