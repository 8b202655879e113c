#include "core/help/maker_contact.h"

#include <QCoreApplication>

namespace tiku {

const MakerContact& Maker() {
    // Reserved ".example" names: the real addresses are filled in by whoever ships the program.
    static const MakerContact maker{QStringLiteral("TIKU Software"),
                                    QStringLiteral("www.tiku-pagelume.example"),
                                    QStringLiteral("help@tiku-pagelume.example")};
    return maker;
}

QString MakerContactLine() {
    return QCoreApplication::translate("HelpText", "%1 - %2 - Enquiries: %3")
        .arg(Maker().name, Maker().website, Maker().email);
}

} // namespace tiku
