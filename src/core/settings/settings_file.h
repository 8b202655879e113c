// Loading and saving a Settings at its file, and the zone-following state in its own small file
// beside it (the settings file has no room for it and keeps its layout).
#pragma once
#include "core/settings/settings.h"
#include "platform/file_result.h"

#include <QString>

namespace tiku {

// Reads the settings file into `settings`. A missing file is created empty; whatever lies beyond
// the end of a short file reads as zero or empty, and nothing in it can make this fail.
void LoadSettings(Settings& settings);

// Writes the whole file beside the old one and renames it over it. Fails, leaving the previous
// file whole, when a value does not fit its record or the file cannot be written; the reason is
// for the user.
FileResult SaveSettings(const Settings& settings);

// Beside the settings file, named as it is, ending in ".zones".
QString FollowFilePath(const Settings& settings);
// Reads the file into settings.zoneFollowing(); false when there is none (then the following is
// at its start value).
bool LoadFollowState(Settings& settings);
FileResult SaveFollowState(const Settings& settings);

} // namespace tiku
