// What the program keeps between runs, as typed values grouped by what they describe, and the
// one object that holds, changes, loads and saves them. The settings file keeps its layout of
// 17-byte records; settings_records.cpp maps each record to a field here.
#pragma once
#include "core/settings/settings_values.h"
#include "platform/file_result.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace tiku {

class Settings : public QObject {
    Q_OBJECT
public:
    explicit Settings(QObject* parent = nullptr);

    const std::array<WorldClock, kWorldClockCount>& worldClocks() const {
        return values_.worldClocks;
    }
    const WorldClock& worldClock(int index) const { return values_.worldClocks[size_t(index)]; }
    const LocalZone& localZone() const { return values_.localZone; }
    const StripSetup& strip() const { return values_.strip; }
    const DaylightMapSetup& daylightMap() const { return values_.daylightMap; }
    const ZoneFollowing& zoneFollowing() const { return zoneFollowing_; }
    const PageSetup& page() const { return values_.page; }
    const UploadSetup& upload() const { return values_.upload; }
    const TimeSyncSetup& timeSync() const { return values_.timeSync; }
    const InternetConnection& connection() const { return values_.connection; }
    // The upload setup with the connection it goes through, as the upload is configured.
    UploadRoute uploadRoute() const { return {values_.upload, values_.connection}; }

    // Each setter emits changed(section) when the value differs; none of them saves.
    void setWorldClock(int index, const WorldClock& clock);
    void setLocalZone(const LocalZone& zone);
    void setStrip(const StripSetup& strip);
    void setDaylightMap(const DaylightMapSetup& map);
    void setZoneFollowing(const ZoneFollowing& following);
    void setPage(const PageSetup& page);
    void setUpload(const UploadSetup& upload);
    void setTimeSync(const TimeSyncSetup& timeSync);
    void setConnection(const InternetConnection& connection);
    // Every value back at its start value (a new file's and the zone following's), announcing
    // each section that changes.
    void reset();

    // One group changed in place through its setter: settings.updateStrip([](StripSetup& s) {
    // s.width = 5495; }).
    template <class F> void updateWorldClock(int index, F&& change) {
        WorldClock c = worldClock(index);
        change(c);
        setWorldClock(index, c);
    }
    template <class F> void updateLocalZone(F&& change) {
        LocalZone z = values_.localZone;
        change(z);
        setLocalZone(z);
    }
    template <class F> void updateStrip(F&& change) {
        StripSetup s = values_.strip;
        change(s);
        setStrip(s);
    }
    template <class F> void updateDaylightMap(F&& change) {
        DaylightMapSetup m = values_.daylightMap;
        change(m);
        setDaylightMap(m);
    }
    template <class F> void updateZoneFollowing(F&& change) {
        ZoneFollowing f = zoneFollowing_;
        change(f);
        setZoneFollowing(f);
    }
    template <class F> void updatePage(F&& change) {
        PageSetup p = values_.page;
        change(p);
        setPage(p);
    }
    template <class F> void updateUpload(F&& change) {
        UploadSetup u = values_.upload;
        change(u);
        setUpload(u);
    }
    template <class F> void updateTimeSync(F&& change) {
        TimeSyncSetup t = values_.timeSync;
        change(t);
        setTimeSync(t);
    }
    template <class F> void updateConnection(F&& change) {
        InternetConnection c = values_.connection;
        change(c);
        setConnection(c);
    }

    // The settings file these settings are loaded from and saved to: the configuration folder +
    // the program's base name + ".cfg", unless another file was named (the web page clocks
    // without a desktop are given theirs, and run under another program name). An empty path goes
    // back to the program's own file.
    QString filePath() const;
    void setFilePath(const QString& path);

    // The settings file's bytes (969 of them, Windows-1252 text, little-endian numbers). Decoding
    // never fails: whatever lies beyond the end of a short file reads as zero or empty. Encoding
    // fails, with the reason for the user, when a value does not fit its record.
    void decode(const QByteArray& file);
    FileResult encode(QByteArray* file) const;

signals:
    void changed(SettingsSection section);

private:
    // Takes every value the file keeps, announcing each section that changes.
    void setFileValues(const SettingsValues& values);

    SettingsValues values_;
    ZoneFollowing zoneFollowing_;
    QString namedFilePath_;
};

} // namespace tiku
