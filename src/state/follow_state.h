// Which clocks keep their zone by the time zone database: the state the settings file has no
// room for, kept in a small text file of its own beside it (the settings file stays as it is).
#pragma once
#include "state/file_result.h"

#include <QString>
#include <QtGlobal>
#include <array>

namespace tiku {

// -1 = the local clock and world clocks named after a place follow their zone (the
// preference); 0 = every zone and DST hour is set by hand.
extern qint16 ZonesFollow;
// -1 = the local zone was set by hand, unlike the system's zone; 0 = it follows the system.
extern qint16 LocalZoneByHand;
// Clocks C..G: the caption under which the clock's zone was set by hand; empty = it follows.
// A clock whose caption is no longer this one follows again.
extern std::array<QString, 5> ByHandCaption;

void ResetFollowState();

// Beside the settings file, named as it is, ending in ".zones".
QString FollowFilePath();
// Reads the file; false when there is none (then everything is at its start value).
bool LoadFollowState();
FileResult SaveFollowState();

} // namespace tiku
