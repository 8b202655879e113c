// The values Settings holds, grouped by what they describe, and the part of them that the
// settings file keeps: plain types that the record table and the services share.
#pragma once
#include "core/settings/internet_connection.h"
#include "core/settings/page_setup.h"
#include "core/settings/time_sync_setup.h"

#include <QString>
#include <QtGlobal>
#include <array>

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
    bool secondHandsShown = false; // the analogue faces draw second hands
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
    TimeSync,
    Connection
};

// What the settings file holds of Settings, as one value: the record table reads and writes it.
struct SettingsValues {
    std::array<WorldClock, kWorldClockCount> worldClocks;
    LocalZone localZone;
    StripSetup strip;
    DaylightMapSetup daylightMap;
    PageSetup page;
    UploadSetup upload;
    TimeSyncSetup timeSync;
    InternetConnection connection;
    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

} // namespace tiku
