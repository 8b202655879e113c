// A digital time or weekday of the strip: coloured letters on black in a thin inset frame.
#pragma once
#include "platform/event_controls.h"

#include <QColor>

namespace tiku {

// It draws what the style sheet "background: black; color: <ink>; border: 1px inset grey" drew,
// without a style sheet's lookups at every paint. On a screen of a whole device pixel ratio it
// covers every pixel of its rectangle, so it is opaque there: a new minute repaints the label
// alone, not the strip and the hot areas under it as well. On a fractional ratio its edges only
// partly cover their pixels, and the strip beneath is painted first, as it always was.
class DigitalLabel : public EventLabel {
    Q_OBJECT
public:
    DigitalLabel(QWidget* parent, const QString& name, const QColor& ink);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void followScreen();

    QColor ink_;
};

} // namespace tiku
