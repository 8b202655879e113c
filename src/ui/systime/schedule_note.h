// The auto scheduler's sticky note: a borderless olive window with a pale yellow note. Dragging
// the text shows a waste bin; dropping it there throws the note away.
#pragma once
#include <QWidget>

class QLabel;
class QTimer;

namespace tiku {

class EventLabel;

class ScheduleNote : public QWidget {
    Q_OBJECT
public:
    ScheduleNote();
    void load();

    void Label1_DragOver();
    void Label1_DragDrop();
    void Label1_MouseUp();
    // The note's text, as the scheduler writes it.
    void showNote(const QString& text);
    void Form_DragDrop();
    void Trash_DragDrop();
    void Trash_DblClick();
    void Timer1_Timer();

    // The bin pictures, drawn here: empty and full.
    static QPixmap BinPicture(bool full);

    EventLabel* Label1 = nullptr;
    EventLabel* Trash = nullptr;
    QLabel* Trash2 = nullptr;
    QTimer* Timer1 = nullptr;
    QWidget* Shape1 = nullptr;
    QWidget* Shape2 = nullptr;
    QWidget* Shape3 = nullptr;
    qint16 TrashTicks = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void startDrag();
    void throwAway();
    bool dropped_ = false;
};

} // namespace tiku
