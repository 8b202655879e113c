/*
 * Shows a frameless panel of colour swatches, laid in two rows from PaletteSwatches, with a
 * caption and a help picture. A click on a swatch emits colourChosen, stores the colour in the
 * daylight map settings and closes the panel; a click on the caption or the bare background closes
 * it with no choice. The help picture asks for the map's help topic and closes the panel too. The
 * panel is deleted on each close, so every opening builds a new one.
 */
#include "ui/daymap/map_palette.h"
#include "core/daylight/daylight_rules.h"
#include "core/help/help_titles.h"
#include "core/settings/settings.h"
#include "platform/event_controls.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"

#include <QMouseEvent>
#include <QPainter>

namespace tiku {
namespace {
// Swatch size and the step between the left edges of neighbouring swatches, all in twips.
constexpr int kSwatchW = 300, kSwatchH = 225, kSwatchStep = 330;
constexpr int kSwatchLeft = 75, kTopRowY = 60, kBottomRowY = 330;
} // namespace

MapPalette::MapPalette(Settings& settings, WindowRequests& requests)
    : settings_(settings), requests_(requests) {
    setObjectName(QStringLiteral("mapbackpalette"));
    // No caption bar (so it cannot be moved) and no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(2025), tw(735));
    setAutoFillBackground(true);

    for (const Swatch& s : PaletteSwatches()) {
        auto* swatch = new EventLabel(this, QStringLiteral("Picture1(%1)").arg(s.index));
        // Places are counted from 1: a swatch at place 3 starts at 75 + 2 × 330 = 735 twips; row 0
        // is the top row.
        swatch->setGeometry(twRect(kSwatchLeft + (s.place - 1) * kSwatchStep,
                                   s.row == 0 ? kTopRowY : kBottomRowY, kSwatchW, kSwatchH));
        swatch->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid black; }")
                                  .arg(s.colour.name()));
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setAccessibleName(s.colour.name());
        // The index is copied so the lambda does not keep a reference to the loop's swatch.
        const int index = s.index;
        connect(swatch, &EventLabel::clicked, this, [this, index] { chooseSwatch(index); });
    }

    // A click on the caption closes the panel with no choice.
    auto* caption = new EventLabel(this, QStringLiteral("Label1"));
    caption->setText(tr("select background"));
    QFont small = caption->font();
    small.setPointSizeF(6.75);
    caption->setFont(small);
    caption->setGeometry(twRect(kSwatchLeft, 555, 1500, 165));
    connect(caption, &EventLabel::clicked, this, &QWidget::close);

    auto* helpPicture = new EventLabel(this, QStringLiteral("HelpImg"));
    helpPicture->setGeometry(twRect(1740, 150, 240, 240));
    helpPicture->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_icon.png")));
    helpPicture->setScaledContents(true);
    helpPicture->setToolTip(tr("Get Help"));
    helpPicture->setAccessibleName(helpPicture->toolTip());
    helpPicture->setCursor(Qt::PointingHandCursor);
    connect(helpPicture, &EventLabel::clicked, this, &MapPalette::showHelp);
}

void MapPalette::openOver(int mapLeftTw, int mapTopTw) {
    if (!requests_.reminderShowing()) MakeTopmost(this);
    // Offset from the map's outer corner, so the panel lies over the map rather than beside it.
    MoveOuterTw(this, mapLeftTw + 500, mapTopTw + 300);
    show();
}

// Each swatch with a matching index emits and stores its colour; an index with no match changes
// nothing, but the panel still closes.
void MapPalette::chooseSwatch(int index) {
    for (const Swatch& s : PaletteSwatches()) {
        if (s.index != index) continue;
        emit colourChosen(s.colour);
        const qint32 colour = ToRgbLong(s.colour);
        settings_.updateDaylightMap([colour](DaylightMapSetup& m) { m.backColour = colour; });
    }
    hide();
    close();
}

void MapPalette::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    close(); // a press on the panel's background
}

void MapPalette::paintEvent(QPaintEvent*) {
    // With no caption bar, a thin edge keeps the panel apart from what lies under it.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // Shrunk by one pixel so the right and bottom edges fall inside the widget and are drawn.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MapPalette::showHelp() {
    // The panel closes once help is asked for.
    requests_.showHelp(kTopicDaylightMap);
    close();
}

} // namespace tiku
