// The files the program downloads or writes for the user (dst.txt, the newsletter picture, new
// programs): written to the user's data folder, read from there first and else from the copy
// shipped in the program folder.
#pragma once
#include <QString>

namespace tiku {

// The path to write `name` to; the data folder is created when missing. Empty when it cannot be
// created (the write then fails with its own message).
QString DataFileForWriting(const QString& name);

// The user's copy of `name` when there is one, else the program folder's.
QString DataFileForReading(const QString& name);

} // namespace tiku
