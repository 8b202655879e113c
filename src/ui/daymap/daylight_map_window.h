// The daylight map (the classic SunlightFrm): a world map with a night shading that slides with
// the GMT hour and the month. Always on top; exists while shown.
#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;

namespace tiku {

class ClockService;
class EventLabel;
class MapPalette;
class SecondSource;
class SecondTimer;
class Settings;
class WindowRequests;

class DaylightMapWindow : public QWidget {
    Q_OBJECT
public:
    // Keeps its place and colour in `settings`, counts `seconds` and reads the GMT hour from
    // `clocks`; asks `requests` for the strip's place and to close the pop-up menu.
    DaylightMapWindow(Settings& settings, SecondSource& seconds, ClockService& clocks,
                      WindowRequests& requests);
    void load();

    // One second of the map's timer: every fifth second the shading follows the GMT hour.
    // Public so that tests can drive it with the fake clock.
    void tick();
    // The background palette, opened over the map (as a right press on the map or a
    // double-click on the direction label opens it); null while it is not open.
    void openPalette();
    MapPalette* palette() const;
    // The map's background colour: it shows through the sea of the map picture.
    QColor mapBackground() const;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // Activated: the menu closes and the shading takes the month and hour at once.
    void onActivated();
    void onShadingPressed(int button);
    void setMapBackground(const QColor& colour);
    void setShadingTop(int twips);
    void refreshShading(); // the counter to 59 and one tick: the shading is placed at once
    void rememberPlace();

    Settings& settings_;
    ClockService& clocks_;
    WindowRequests& requests_;

    QLabel* mapPicture_ = nullptr;
    EventLabel* nightShading_ = nullptr;
    EventLabel* directionLabel_ = nullptr; // "<<<< ": the way daylight moves
    SecondTimer* secondTimer_ = nullptr;
    QPointer<MapPalette> palette_; // the map's own, made on first use
    // The seconds counted, 1..60: at every fifth the shading looks at the GMT hour.
    qint16 secondsCounted_ = 0;
};

} // namespace tiku
