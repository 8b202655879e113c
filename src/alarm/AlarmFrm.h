// The alarm settings window; its timer is enabled exactly while an alarm is set.
#pragma once
#include <QWidget>

class QTimer;

namespace tiku {

class AlarmFrm : public QWidget {
    Q_OBJECT
public:
    AlarmFrm();
    void Form_Load();

    QTimer* Timer1 = nullptr;
};

} // namespace tiku
