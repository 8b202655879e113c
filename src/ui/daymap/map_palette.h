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
    void Form_Load();

    void Picture1_Click(int index);
    void Label1_Click();
    void HelpImg_Click();

    // Swatches by their index 2..11.
    std::map<int, EventLabel*> Picture1;
    EventLabel* Label1 = nullptr;
    EventLabel* HelpImg = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace tiku
