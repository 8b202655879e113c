/*
 * Constructs the file setup window and gives it its object name.
 */
#include "webclocks/FileFrm.h"

namespace tiku {

FileFrm::FileFrm() { setObjectName(QStringLiteral("FileFrm")); }

void FileFrm::Form_Load() {}

} // namespace tiku
