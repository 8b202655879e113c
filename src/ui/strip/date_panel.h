// The desk-calendar page that can cover the GMT/UTC column: a white rounded page with
// a shadow, painted behind the date labels.
#pragma once
#include <QWidget>

namespace tiku {

class DatePanel : public QWidget {
    Q_OBJECT
public:
    explicit DatePanel(QWidget* parent);

Q_SIGNALS:
    void mouseDown(int button);
    void mouseMoved(int buttons);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace tiku
