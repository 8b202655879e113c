/*
 * Builds the program's icon from the theme's entry, falling back to eight compiled-in sizes from
 * 16 to 256 pixels.
 */
#include "ui/common/program_icon.h"

#include <QString>

namespace tiku {

QIcon ProgramIcon() {
    QIcon own;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        own.addFile(QStringLiteral(":/icons/tikupage-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(QStringLiteral("tikupage"), own);
}

} // namespace tiku
