#include "ui/systime/schedule_note.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace tiku {
namespace {

const QString kNoteMime = QStringLiteral("application/x-tiku-note");

QWidget* shape(QWidget* parent, const char* name, QRect rect, const char* style) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QLatin1String(style));
    return w;
}

} // namespace

QPixmap ScheduleNote::BinPicture(bool full) {
    QPixmap pm(32, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor metal(96, 96, 96);
    if (full) {
        // Crumpled paper over the rim.
        p.setPen(QPen(QColor(120, 120, 60), 1));
        p.setBrush(QColor(255, 255, 192));
        p.drawEllipse(QRectF(6, 3, 11, 9));
        p.drawEllipse(QRectF(14, 2, 12, 10));
    }
    p.setPen(QPen(metal, 1.5));
    p.setBrush(QColor(200, 200, 200));
    QPainterPath body;
    body.moveTo(5, 10);
    body.lineTo(27, 10);
    body.lineTo(24, 34);
    body.lineTo(8, 34);
    body.closeSubpath();
    p.drawPath(body);
    for (int x : {11, 16, 21})
        p.drawLine(QPointF(x, 14), QPointF(x + (x - 16) * 0.15, 31));
    p.drawLine(QPointF(3, 10), QPointF(29, 10));
    return pm;
}

ScheduleNote::ScheduleNote() {
    setObjectName(QStringLiteral("ACTdoneFrm"));
    setWindowTitle(tr("note"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 0));
    setPalette(pal);
    setGeometry(QRect(QPoint(tw(5190), tw(1005)), twRect(0, 0, 2460, 1695).size()));

    Shape2 = shape(this, "Shape2", twRect(150, 150, 2220, 1440),
                   "background: rgb(64, 64, 0); border-radius: 6px;");
    Shape1 = shape(this, "Shape1", twRect(90, 90, 2220, 1440),
                   "background: rgb(255, 255, 192); border: 1px solid rgb(160, 160, 96);"
                   " border-radius: 6px;");
    Shape3 = shape(this, "Shape3", twRect(1110, 45, 180, 180),
                   "background: rgb(192, 0, 0); border-radius: 6px;");

    Label1 = new EventLabel(this, QStringLiteral("Label1"));
    Label1->setGeometry(twRect(105, 210, 2190, 1305));
    Label1->setFont(BundledFont(Face::Sans, 12, false, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setStyleSheet(QStringLiteral("background: transparent; color: black;"));

    Trash = new EventLabel(this, QStringLiteral("Trash"));
    Trash->setPixmap(BinPicture(false));
    Trash->setGeometry(twRect(1830, 1035, 480, 540));
    Trash->setAlignment(Qt::AlignCenter);
    Trash->hide();
    Trash2 = new QLabel(this);
    Trash2->setObjectName(QStringLiteral("Trash2"));
    Trash2->setPixmap(BinPicture(true));
    Trash2->setGeometry(Trash->geometry());
    Trash2->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(150);

    connect(Timer1, &QTimer::timeout, this, &ScheduleNote::Timer1_Timer);
    connect(Trash, &EventLabel::doubleClicked, this, &ScheduleNote::Trash_DblClick);
    connect(Label1, &EventLabel::mouseDown, this, [this](int button) {
        if (button == 1) startDrag();
    });
    connect(Label1, &EventLabel::mouseUp, this, [this](int) { Label1_MouseUp(); });
}

void ScheduleNote::load() {
    if (!Requests().reminderShowing()) MakeTopmost(this);
}

void ScheduleNote::startDrag() {
    auto* drag = new QDrag(Label1);
    auto* mime = new QMimeData;
    mime->setData(kNoteMime, QByteArray());
    drag->setMimeData(mime);
    drag->setPixmap(Label1->grab());
    drag->setHotSpot(Label1->mapFromGlobal(QCursor::pos()));
    dropped_ = false;
    Label1_DragOver();
    QPointer<ScheduleNote> self(this);
    drag->exec(Qt::MoveAction);
    // A drop outside the note leaves it as it was rather than blank.
    if (self && !dropped_) Form_DragDrop();
}

void ScheduleNote::Label1_DragOver() {
    Label1->hide();
    Trash->show();
}

void ScheduleNote::Label1_DragDrop() {
    Trash->hide();
}

void ScheduleNote::Label1_MouseUp() {
    Trash->hide();
}

void ScheduleNote::Form_DragDrop() {
    Trash->hide();
    Label1->show();
}

void ScheduleNote::Trash_DragDrop() {
    Trash->setPixmap(Trash2->pixmap());
    Timer1->start();
}

void ScheduleNote::Timer1_Timer() {
    TrashTicks = qint16(TrashTicks + 1);
    if (TrashTicks > 2) throwAway();
}

void ScheduleNote::Trash_DblClick() {
    setWindowTitle(tr("whooosh!"));
    throwAway();
}

void ScheduleNote::throwAway() {
    Timer1->stop();
    showMinimized();
    close();
}

void ScheduleNote::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasFormat(kNoteMime)) e->acceptProposedAction();
}

void ScheduleNote::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasFormat(kNoteMime)) e->acceptProposedAction();
}

void ScheduleNote::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasFormat(kNoteMime)) return;
    e->acceptProposedAction();
    dropped_ = true;
    const QPoint at = e->position().toPoint();
    if (Trash->isVisible() && Trash->geometry().contains(at))
        Trash_DragDrop();
    else if (Label1->isVisible() && Label1->geometry().contains(at))
        Label1_DragDrop();
    else
        Form_DragDrop();
}

void ScheduleNote::showNote(const QString& text) {
    Label1->setText(text);
}

} // namespace tiku
