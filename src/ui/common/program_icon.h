// The program's icon, which every window carries: the icon theme's "tikupage" where the program
// is installed, else the sizes compiled into the program.
#pragma once
#include <QIcon>

namespace tiku {

QIcon ProgramIcon();

} // namespace tiku
