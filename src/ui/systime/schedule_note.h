// The auto scheduler's sticky note: a borderless olive window with a pale yellow note. Dragging
// the text shows a waste bin; dropping it there throws the note away.
#pragma once
#include <QWidget>

class QLabel;
class QTimer;

namespace tiku {

class EventLabel;
class WindowRequests;

class ScheduleNote : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleNote(WindowRequests& requests);
    void load();

    // The note's text, as the scheduler writes it.
    void showNote(const QString& text);
    // The text picked up: the bin shows in its place until the drop. A drag started on the text
    // does this; public because a test cannot run a drag.
    void showBin();

    // The bin pictures, drawn here: empty and full.
    static QPixmap BinPicture(bool full);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void startDrag();
    void hideBin();
    void dropOnText();
    void dropOnBin();
    // Dropped elsewhere: the text shows again.
    void restoreText();
    void binTick();
    void whoosh();
    void throwAway();

    WindowRequests& requests_;
    QWidget* paperShadow_ = nullptr;
    QWidget* paper_ = nullptr;
    QWidget* pin_ = nullptr;
    EventLabel* noteLabel_ = nullptr;
    EventLabel* binPicture_ = nullptr;
    QLabel* fullBinPicture_ = nullptr;
    QTimer* binTimer_ = nullptr;
    qint16 binTicks_ = 0;
    bool dropped_ = false;
};

} // namespace tiku
