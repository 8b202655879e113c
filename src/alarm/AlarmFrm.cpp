/*
 * Builds the alarm window with an object name and a child timer that Qt parenting owns.
 */
#include "alarm/AlarmFrm.h"

#include <QTimer>

namespace tiku {

AlarmFrm::AlarmFrm() {
    setObjectName(QStringLiteral("AlarmFrm"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

void AlarmFrm::Form_Load() {}

} // namespace tiku
