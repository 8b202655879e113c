// The background colour palette of the daylight map: ten swatches on a small frameless panel.
#pragma once
#include <QWidget>
#include <map>

namespace tiku {

class EventLabel;

class MapPalette : public QWidget {
    Q_OBJECT
public:
    MapPalette();
    // Shown over the map whose outer top-left corner is given in twips.
    void openOver(int mapLeftTw, int mapTopTw);

    void Picture1_Click(int index);
    void Label1_Click();
    void HelpImg_Click();

    // Swatches by their index 2..11.
    std::map<int, EventLabel*> Picture1;
    EventLabel* Label1 = nullptr;
    EventLabel* HelpImg = nullptr;

signals:
    void colourChosen(const QColor& colour);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace tiku
