// Where the program keeps its settings ("Windows directory") and its own files (program folder).
#pragma once
#include <QString>

namespace tiku {

// The user's configuration folder (XDG_CONFIG_HOME redirects it), with one trailing separator.
QString ConfigDirPath();

// The executable's folder with one trailing separator (a root folder keeps its single one).
QString ProgramDirPath();

// The program file's base name, which names the settings file.
QString ProgramBaseName();

// Tests point the program folder somewhere else; an empty path restores the real one.
void OverrideProgramDir(const QString& path);

// Appends one separator unless the path already ends with one.
QString WithTrailingSeparator(const QString& path);

} // namespace tiku
