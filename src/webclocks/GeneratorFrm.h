// The web page clocks control panel. Its status label is the switch the rest of the
// program reads; the page writer lives here too.
#pragma once
#include <QWidget>

class QTimer;

namespace tiku {

class EventLabel;

class GeneratorFrm : public QWidget {
    Q_OBJECT
public:
    GeneratorFrm();
    void Form_Load();

    // Rewrites the page's clock region (or empties it while ClearingClocks is -1).
    void DoDHTML();

    EventLabel* OffLBL = nullptr;
};

} // namespace tiku
