/*
 * Builds the newsletter window, which deletes itself when closed; its load step does nothing.
 */
#include "systime/TTimesFrm.h"

namespace tiku {

TTimesFrm::TTimesFrm() {
    setObjectName(QStringLiteral("TTimesFrm"));
    setWindowTitle(tr("TIKU TIMES Newsletter"));
    setAttribute(Qt::WA_DeleteOnClose);
}

void TTimesFrm::Form_Load() {}

} // namespace tiku
