// The program's package from the update site: saved into the user's downloads folder, never
// executable, and handed to the desktop's software installer only when the user says so. The
// program never starts anything it has downloaded.
#pragma once
#include "platform/file_result.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace tiku {

// A package of several megabytes needs longer than a single reply's time-out on a slow link;
// this still ends a server that drips it out.
inline constexpr int kPackageDeadlineSeconds = 600;

// The downloads folder with one trailing separator: XDG_DOWNLOAD_DIR, else the desktop's
// downloads folder, else the home folder.
QString DownloadDirPath();
// The local name of a package the site lists under sitePath ("x__c51/NAME.deb": NAME.deb).
QString PackageFileName(const QString& sitePath);
// Writes the package whole, readable and writable by its owner and readable by others, with no
// executable bit whatever an older file of that name had.
FileResult SavePackage(const QString& path, const QByteArray& bytes);
// The command that installs it, for the user to type.
QString AptInstallLine(const QString& path);

// Whether the desktop can open a package (xdg-open is there), and opening it there: the
// desktop's software installer shows it and asks the user. False when it could not be handed on.
bool CanOpenPackages();
bool OpenPackage(const QString& path);
// Tests record the packages handed on instead; an empty opener restores xdg-open.
using PackageOpener = std::function<bool(const QString& path)>;
void SetPackageOpener(PackageOpener opener);

} // namespace tiku
