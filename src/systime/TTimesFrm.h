// The newsletter window.
#pragma once
#include <QWidget>

namespace tiku {

class TTimesFrm : public QWidget {
    Q_OBJECT
public:
    TTimesFrm();
    void Form_Load();
};

} // namespace tiku
