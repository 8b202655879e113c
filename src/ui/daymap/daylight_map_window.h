// The daylight map: a world map with a night shading that slides with the GMT hour and the
// month. Always on top; exists while shown.
#pragma once
#include "platform/second_source.h"
#include <QPointer>
#include <QWidget>

class QLabel;

namespace tiku {

class EventLabel;
class MapPalette;

class DaylightMapWindow : public QWidget {
    Q_OBJECT
public:
    DaylightMapWindow();
    void load();

    void Timer1_Timer();
    void Form_Activate();
    void NightOverlay_MouseDown(int button);
    void msglbl_DblClick();
    // Moving the pointer over the map closes the pop-up menu.
    void Form_MouseMove();

    // The map's background colour: it shows through the sea of the map picture.
    void setMapBackground(const QColor& colour);
    // The background palette, opened over the map; null while it is not open.
    void openPalette();
    MapPalette* palette() const;
    QColor mapBackground() const;

    // Form variables.
    qint16 TickCount = 0;
    qint16 GmtHour = 0;
    qint16 WantedLeft = 0;

    QLabel* Picture1 = nullptr;
    EventLabel* NightOverlay = nullptr;
    EventLabel* msglbl = nullptr;
    SecondTimer* Timer1 = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPointer<MapPalette> palette_; // the map's own, made on first use
    void setShadingTop(int twips);
    void refreshShading(); // the counter to 59 and one tick: the shading is placed at once
    void rememberPlace();
};

} // namespace tiku
