// Two controls of the clock settings window that Qt lacks in this form: a label that reports
// a click with any mouse button, and the map's scroll bar whose value falls from the left end
// (1515) to the right end (-6000) and which tells of every key pressed on it.
#pragma once
#include "platform/event_controls.h"

#include <QScrollBar>

namespace tiku {

class AnyButtonLabel : public EventLabel {
    Q_OBJECT
public:
    explicit AnyButtonLabel(QWidget* parent = nullptr, const QString& name = QString());

Q_SIGNALS:
    // A button went down and came up again over the label (1 left, 2 right, 4 middle).
    void clickedWith(int button);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Qt::MouseButton pressed_ = Qt::NoButton;
};

class MapScrollBar : public QScrollBar {
    Q_OBJECT
public:
    // The left end holds the larger value; both ends are given as the map's values.
    MapScrollBar(QWidget* parent, int leftEnd, int rightEnd);

    int mapValue() const { return -value(); }
    void setMapValue(int v) { setValue(-v); }
    // Sets the value without reporting a change (the design value at load).
    void setMapValueQuietly(int v);

Q_SIGNALS:
    // Every value change: arrow, track, key, released thumb, or setMapValue.
    void mapValueChanged();
    void keyDown(int key);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace tiku
