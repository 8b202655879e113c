// Rules of the web page file setup window: page and backup names, the image settings as they
// are stored, the length limits of the stored paths and the backup copy.
#pragma once
#include "platform/file_result.h"

#include <QString>
#include <QStringList>

namespace tiku {

// Stored paths hold at most 30 characters; the page's name at most 15 (one settings record).
constexpr int kMaxStoredPath = 30;
constexpr int kMaxPageName = 15;
// The page must be longer than this to be worth keeping (the two tags alone are 36 bytes).
constexpr int kSmallestPreparedPage = 46;

inline const QString kDefaultImageBase = QStringLiteral("TKG3");
inline const QString kDefaultImageExt = QStringLiteral(".gif");
inline const QString kDefaultImagePath = QStringLiteral("/clocks/");

// The file list shows these.
QStringList PageNameFilters();

// A name the file name box accepts as a page as it is typed: "*.htm" longer than 4 characters,
// or "*.html" (case matters here; OK later accepts any case).
bool IsPageNameAsTyped(const QString& name);
// OK's test: the name in lower case ends in .htm or .html.
bool HasPageExtension(const QString& name);

// index.html and index.htm both give index.bkp.
QString BackupName(const QString& pageName);

// Drives A and B are floppy drives where drives have letters.
bool IsFloppyDrive(const QString& drive);

// Image type as stored: fewer than 3 characters give ".gif"; the first 4 characters, trimmed
// and in lower case, with a dot in front.
QString StoredImageExt(const QString& typed);
// Image path as stored: trimmed, with a "/" added when longer than one character and not
// ending in a separator.
QString StoredImagePath(const QString& typed);
// Page folder as stored: one separator at the end.
QString StoredPageFolder(const QString& folder);

// The messages for a page folder or an image path over 30 characters.
QString PageFolderTooLongText(int length);
QString ImagePathTooLongText(int length);

// Copies the page to its backup, replacing an older backup only once the copy is whole.
FileResult CopyPageBackup(const QString& page, const QString& backup);

} // namespace tiku
