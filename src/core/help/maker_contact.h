// How to reach the program's maker: configuration values used by the help texts and the footer
// of printed help topics. Change them here only.
#pragma once
#include <QString>

namespace tiku {

struct MakerContact {
    QString name;    // the maker's name as readers see it
    QString website; // web site, without a scheme
    QString email;   // enquiry address
};

const MakerContact& Maker();

// The one-line footer of a printed help topic: web site and enquiry address.
QString MakerContactLine();

} // namespace tiku
