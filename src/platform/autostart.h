// Starting the program when the user logs in: an XDG autostart entry in
// $XDG_CONFIG_HOME/autostart/, written or removed on request.
#pragma once
#include "platform/file_result.h"

#include <QString>

namespace tiku {

// $XDG_CONFIG_HOME/autostart/tikupage.desktop
QString AutostartEntryPath();

// Whether the entry is there.
bool AutostartEnabled();

// The entry's text for the given program file.
QString AutostartEntryText(const QString& program);

// A path as one argument of a desktop entry's Exec key, quoted and escaped where it has to be.
QString DesktopExecArgument(const QString& path);

// Writes the entry (starting `program`) or removes it. The error names the file and the reason.
FileResult SetAutostart(bool on, const QString& program);

} // namespace tiku
