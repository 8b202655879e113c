// What follows the arrival of the program's package, from "FETCH" or the newsletter's Download
// button alike: the offer to open it with the desktop's software installer, or how to install it
// by hand. The program never starts it itself.
#pragma once
#include <QString>

namespace tiku {

void OfferPackage(const QString& path);

} // namespace tiku
