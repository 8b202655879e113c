#include "ui/systime/package_offer.h"
#include "core/timesync/update_package.h"
#include "core/timesync/updates.h"
#include "platform/msgbox.h"

#include <QCoreApplication>

namespace tiku {

void OfferPackage(const QString& path) {
    const QString title = QCoreApplication::translate("PackageOffer", "Installing the New File");
    const QString apt = AptInstallLine(path);
    if (!CanOpenPackages()) {
        MsgBox(update_texts::InstallItYourself(path, apt), vbInformation, title);
        return;
    }
    const bool open =
        MsgBox(update_texts::OpenPackageQuestion(path, apt), vbYesNo | vbQuestion, title) == vbYes;
    // The installer could not be reached: the user still learns how to install it.
    if (open && !OpenPackage(path))
        MsgBox(update_texts::InstallItYourself(path, apt), vbInformation, title);
}

} // namespace tiku
