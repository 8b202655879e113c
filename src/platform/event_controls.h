// Labels and picture areas that report the classic mouse events with their button codes
// (1 left, 2 right, 4 middle; moves report the set of buttons held).
#pragma once
#include <QLabel>

namespace tiku {

int ButtonCode(Qt::MouseButton button);
int ButtonMask(Qt::MouseButtons buttons);

class EventLabel : public QLabel {
    Q_OBJECT
public:
    explicit EventLabel(QWidget* parent = nullptr, const QString& name = QString());

Q_SIGNALS:
    void mouseDown(int button);
    void mouseUp(int button);
    void clicked();
    void doubleClicked();
    void mouseMoved(int buttons);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    bool pressedInside_ = false;
};

} // namespace tiku
