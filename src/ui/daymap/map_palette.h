// The background colour palette of the daylight map: ten swatches on a small frameless panel.
#pragma once
#include <QWidget>

namespace tiku {

class Settings;
class WindowRequests;

class MapPalette : public QWidget {
    Q_OBJECT
public:
    // Keeps the colour chosen in `settings`; its help picture asks `requests` for help.
    MapPalette(Settings& settings, WindowRequests& requests);
    // Shown over the map whose outer top-left corner is given in twips.
    void openOver(int mapLeftTw, int mapTopTw);

signals:
    void colourChosen(const QColor& colour);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void chooseSwatch(int index); // by its index 2..11
    void showHelp();

    Settings& settings_;
    WindowRequests& requests_;
};

} // namespace tiku
