// What the time sync and its daily scheduler keep in the settings: the sources to start from,
// and the scheduler's time and choices. How the internet is reached is the InternetConnection.
#pragma once
#include "core/settings/integer_switch.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tiku {

struct TimeSyncSetup {
    // The time source to start from next time (a source's index, one past it after an unusable
    // reply, 0 when none is known yet) and the update server in use (1..3; 0 in a new file,
    // which uses server 1). The service moves both on; its owner keeps what setupChanged
    // reports. 16-bit, as the file keeps them.
    qint16 timeServerNo = 0;
    qint16 updateServerNo = 0;
    // The scheduler's time of day as "HH:MM" (24-hour). None: the file holds an empty Variant
    // (a new file); an empty text is a string Variant of no characters.
    std::optional<QString> autoTime;
    IntegerSwitch autoEnabled;
    IntegerSwitch autoGetNews; // with the report, the newsletter and the DST file too
    friend bool operator==(const TimeSyncSetup&, const TimeSyncSetup&) = default;
};

// The local zone as the time conversion needs it: hours to add to local standard time to get
// GMT, and minus the local DST hour.
struct LocalZoneOffset {
    float localToGmt = 0;
    qint16 localDst = 0;
};

} // namespace tiku
