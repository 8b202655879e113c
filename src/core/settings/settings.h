// What the program keeps between runs, as typed values grouped by what they describe, and the
// one object that holds, changes, loads and saves them. The settings file keeps its layout of
// 17-byte records; settings_records.cpp maps each record to a field here.
#pragma once
#include "state/file_result.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace tiku {

// One of the five world clocks C..G.
struct WorldClock {
    QString caption;
    float offsetHours = 0; // standard offset from GMT, in hours (quarter hours allowed)
    qint16 dstHour = 0;    // 1 while the clock's summer time adds an hour, else 0
    friend bool operator==(const WorldClock&, const WorldClock&) = default;
};
constexpr int kWorldClockCount = 5;

// The computer's own clock and how it relates to GMT/UTC.
struct LocalZone {
    float localToGmt = 0; // hours added to local standard time to reach GMT (-offset)
    qint16 localDst = 0;  // -1 while local summer time is on (an hour taken off), else 0
    QString caption;
    friend bool operator==(const LocalZone&, const LocalZone&) = default;
};

// The strip's place, size, layout and looks, and what the first start has done.
struct StripSetup {
    qint16 height = 0; // twips
    qint16 width = 0;  // twips
    qint32 top = 0;    // twips
    qint32 left = 0;   // twips
    bool analogHidden = false;
    bool secondHandsHidden = false;
    bool calendarShown = false;
    qint16 captionColour = 0;
    bool redBackground = false;
    bool usedBefore = false;
    friend bool operator==(const StripSetup&, const StripSetup&) = default;
};

// The day/night map's place and background.
struct DaylightMapSetup {
    qint32 left = 0; // twips
    qint32 top = 0;  // twips
    qint32 backColour = 0;
    friend bool operator==(const DaylightMapSetup&, const DaylightMapSetup&) = default;
};

// Which clocks keep their zone by the time zone database: kept in a small text file beside the
// settings file, which has no room for it.
struct ZoneFollowing {
    bool follow = true;           // the preference: clocks named after a place follow their zone
    bool localZoneByHand = false; // the local zone was set by hand, unlike the system's
    // Clocks C..G: the caption under which the clock's zone was set by hand; empty = it follows.
    std::array<QString, kWorldClockCount> byHandCaption;
    friend bool operator==(const ZoneFollowing&, const ZoneFollowing&) = default;
};

enum class SettingsSection {
    WorldClocks,
    LocalZone,
    Strip,
    DaylightMap,
    ZoneFollowing,
    Page,
    Upload,
    TimeSync
};

class Settings : public QObject {
    Q_OBJECT
public:
    explicit Settings(QObject* parent = nullptr);

    const std::array<WorldClock, kWorldClockCount>& worldClocks() const { return worldClocks_; }
    const WorldClock& worldClock(int index) const { return worldClocks_[size_t(index)]; }
    const LocalZone& localZone() const { return localZone_; }
    const StripSetup& strip() const { return strip_; }
    const DaylightMapSetup& daylightMap() const { return daylightMap_; }
    const ZoneFollowing& zoneFollowing() const { return zoneFollowing_; }

    // Each setter emits changed(section) when the value differs; none of them saves.
    void setWorldClock(int index, const WorldClock& clock);
    void setLocalZone(const LocalZone& zone);
    void setStrip(const StripSetup& strip);
    void setDaylightMap(const DaylightMapSetup& map);
    void setZoneFollowing(const ZoneFollowing& following);

    // The settings file's bytes (969 of them, Windows-1252 text, little-endian numbers). Decoding
    // never fails: whatever lies beyond the end of a short file reads as zero or empty.
    void decode(const QByteArray& file);
    FileResult encode(QByteArray* file) const;

signals:
    void changed(SettingsSection section);

private:
    std::array<WorldClock, kWorldClockCount> worldClocks_;
    LocalZone localZone_;
    StripSetup strip_;
    DaylightMapSetup daylightMap_;
    ZoneFollowing zoneFollowing_;
};

} // namespace tiku
