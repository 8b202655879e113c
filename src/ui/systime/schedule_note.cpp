// The classic ACTdoneFrm.
#include "ui/systime/schedule_note.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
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

// The drag carries only this format with empty data; the drag handlers accept nothing else, so
// only the note's own text can be dropped here.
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

// The paper ellipses are drawn before the body, so the bin's body covers their lower parts and
// they look as if they sit in the rim.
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
    // The slats lean with the tapering sides: the bottom x is x + (x-16)*0.15, so 11 ends at
    // 10.25, 16 stays straight and 21 ends at 21.75.
    for (int x : {11, 16, 21})
        p.drawLine(QPointF(x, 14), QPointF(x + (x - 16) * 0.15, 31));
    // The rim, from 3 to 29, is drawn last and is wider than the body's top, which runs from 5 to
    // 27.
    p.drawLine(QPointF(3, 10), QPointF(29, 10));
    return pm;
}

ScheduleNote::ScheduleNote(WindowRequests& requests) : requests_(requests) {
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

    // The shadow is created before the paper, so the paper stacks above it; it sits 60 twips
    // further right and down.
    paperShadow_ = shape(this, "Shape2", twRect(150, 150, 2220, 1440),
                         "background: rgb(64, 64, 0); border-radius: 6px;");
    paper_ = shape(this, "Shape1", twRect(90, 90, 2220, 1440),
                   "background: rgb(255, 255, 192); border: 1px solid rgb(160, 160, 96);"
                   " border-radius: 6px;");
    pin_ = shape(this, "Shape3", twRect(1110, 45, 180, 180),
                 "background: rgb(192, 0, 0); border-radius: 6px;");

    noteLabel_ = new EventLabel(this, QStringLiteral("Label1"));
    noteLabel_->setGeometry(twRect(105, 210, 2190, 1305));
    noteLabel_->setFont(BundledFont(Face::Sans, 12, false, true));
    noteLabel_->setAlignment(Qt::AlignCenter);
    noteLabel_->setWordWrap(true);
    noteLabel_->setAttribute(Qt::WA_TranslucentBackground);
    noteLabel_->setStyleSheet(QStringLiteral("background: transparent; color: black;"));

    binPicture_ = new EventLabel(this, QStringLiteral("Trash"));
    binPicture_->setPixmap(BinPicture(false));
    binPicture_->setGeometry(twRect(1830, 1035, 480, 540));
    binPicture_->setAlignment(Qt::AlignCenter);
    binPicture_->hide();
    // This label is never shown; it only holds the full pixmap that dropOnBin() copies into the
    // visible bin.
    fullBinPicture_ = new QLabel(this);
    fullBinPicture_->setObjectName(QStringLiteral("Trash2"));
    fullBinPicture_->setPixmap(BinPicture(true));
    fullBinPicture_->setGeometry(binPicture_->geometry());
    fullBinPicture_->hide();

    binTimer_ = new QTimer(this);
    binTimer_->setObjectName(QStringLiteral("Timer1"));
    // With binTick() throwing the note away on the third tick, the note goes about 450 ms after
    // the drop.
    binTimer_->setInterval(150);

    connect(binTimer_, &QTimer::timeout, this, &ScheduleNote::binTick);
    connect(binPicture_, &EventLabel::doubleClicked, this, &ScheduleNote::whoosh);
    connect(noteLabel_, &EventLabel::mouseDown, this, [this](int button) {
        // Only button code 1 starts a drag.
        if (button == 1) startDrag();
    });
    connect(noteLabel_, &EventLabel::mouseUp, this, [this](int) { hideBin(); });
}

void ScheduleNote::load() {
    // The note is made topmost only while no reminder is showing, so it does not cover one.
    if (!requests_.reminderShowing()) MakeTopmost(this);
}

void ScheduleNote::startDrag() {
    auto* drag = new QDrag(noteLabel_);
    auto* mime = new QMimeData;
    mime->setData(kNoteMime, QByteArray());
    drag->setMimeData(mime);
    drag->setPixmap(noteLabel_->grab());
    // The hot spot keeps the dragged picture under the cursor at the point where it was picked up.
    drag->setHotSpot(noteLabel_->mapFromGlobal(QCursor::pos()));
    // The flag is cleared before exec() so that only this drag's dropEvent() can set it.
    dropped_ = false;
    showBin();
    // exec() runs its own event loop, during which the note can be closed and deleted
    // (WA_DeleteOnClose); the guard is checked before any member is touched.
    QPointer<ScheduleNote> self(this);
    drag->exec(Qt::MoveAction);
    // A drop outside the note leaves it as it was rather than blank.
    if (self && !dropped_) restoreText();
}

void ScheduleNote::showBin() {
    noteLabel_->hide();
    binPicture_->show();
}

void ScheduleNote::dropOnText() {
    binPicture_->hide();
}

void ScheduleNote::hideBin() {
    binPicture_->hide();
}

void ScheduleNote::restoreText() {
    binPicture_->hide();
    noteLabel_->show();
}

void ScheduleNote::dropOnBin() {
    // The visible bin takes the full picture, then the timer counts down to throwAway().
    binPicture_->setPixmap(fullBinPicture_->pixmap());
    binTimer_->start();
}

void ScheduleNote::binTick() {
    binTicks_ = qint16(binTicks_ + 1);
    // Ticks 1 and 2 do nothing; the third throws the note away.
    if (binTicks_ > 2) throwAway();
}

// A double-click on the bin throws the note away at once, without the timer.
void ScheduleNote::whoosh() {
    setWindowTitle(tr("whooosh!"));
    throwAway();
}

void ScheduleNote::throwAway() {
    // The timer stops first, so no further tick reaches a window that is closing; close() then
    // deletes the note (WA_DeleteOnClose).
    binTimer_->stop();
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
    // The drop point is in the note's coordinates, the same ones as its children's geometry.
    const QPoint at = e->position().toPoint();
    // The bin is tested first. During a drag the text is hidden, so the text branch is reached
    // only when the text is visible.
    if (binPicture_->isVisible() && binPicture_->geometry().contains(at))
        dropOnBin();
    else if (noteLabel_->isVisible() && noteLabel_->geometry().contains(at))
        dropOnText();
    else
        restoreText();
}

void ScheduleNote::showNote(const QString& text) {
    noteLabel_->setText(text);
}

} // namespace tiku
