// What the time sync and its daily scheduler take from the settings: the internet connection,
// the sources to start from, and the scheduler's time and choices.
#pragma once
#include <QString>

namespace tiku {

struct TimeSyncSetup {
    enum class NetAccess { SystemDefault = 0, Direct = 1, NamedProxy = 2 };
    NetAccess netAccess = NetAccess::SystemDefault;
    QString proxyName;
    // The time source to start from next time (a source's index, one past it after an unusable
    // reply, 0 when none is known yet) and the update server in use (1..3). The service moves
    // both on; its owner keeps what setupChanged reports.
    int timeServerNo = 0;
    int updateServerNo = 1;
    // The scheduler's time of day exactly as "HH:MM" (24-hour); empty: none.
    QString autoTime;
    bool autoEnabled = false;
    bool autoGetNews = false;
};

// The local zone as the time conversion needs it: hours to add to local standard time to get
// GMT, and minus the local DST hour.
struct LocalZoneOffset {
    float localToGmt = 0;
    qint16 localDst = 0;
};

} // namespace tiku
