#include "webclocks/GeneratorFrm.h"
#include "platform/event_controls.h"

namespace tiku {

GeneratorFrm::GeneratorFrm() {
    setObjectName(QStringLiteral("GeneratorFrm"));
    setWindowTitle(tr("TIKU Pagelume Control Panel"));
    OffLBL = new EventLabel(this, QStringLiteral("OffLBL"));
    OffLBL->setText(QStringLiteral("STOPPED"));
}

void GeneratorFrm::Form_Load() { OffLBL->setText(QStringLiteral("IDLE")); }

void GeneratorFrm::DoDHTML() {}

} // namespace tiku
