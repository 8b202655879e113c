// Where the program keeps its settings ("Windows directory"), its own files (program folder) and
// what it downloads or writes for the user (the user's data folder).
#pragma once
#include <QString>

namespace tiku {

// The user's configuration folder (XDG_CONFIG_HOME redirects it), with one trailing separator.
// A missing folder is created, private to the user (0700), as on a new account.
QString ConfigDirPath();

// Where the program's own files are (sounds, the shipped dst.txt), with one trailing separator:
// ../share/tikupage beside an installed executable, wherever the tree was unpacked; else the
// executable's own folder (the build tree). A root folder keeps its single separator.
QString ProgramDirPath();

// The user's data folder for this program ($XDG_DATA_HOME/tikupage), with one trailing separator.
// Not created here: writers create it when they first need it.
QString UserDataDirPath();

// The program file's base name, which names the settings file.
QString ProgramBaseName();

// Tests point the program folder and the data folder somewhere else; an empty path restores the
// real one.
void OverrideProgramDir(const QString& path);
void OverrideUserDataDir(const QString& path);

// Appends one separator unless the path already ends with one.
QString WithTrailingSeparator(const QString& path);

// Creates the folder and any missing parents, the new ones with the given permission bits.
// True when the folder exists afterwards.
bool MakePrivatePath(const QString& path, unsigned mode = 0700);

} // namespace tiku
