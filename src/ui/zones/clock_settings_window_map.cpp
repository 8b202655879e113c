// The clock settings window's time zone map: the scrolling picture, its hotspots and the
// scroll bar that wraps around at both ends.
#include "core/clocks/map_hotspots.h"
#include "core/clocks/zone_offset.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "ui/zones/clock_settings_window.h"
#include "ui/zones/zone_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace tiku {

void ClockSettingsWindow::buildMap() {
    auto* mapFrame = new QWidget(this);
    mapFrame->setObjectName(QStringLiteral("MapWindow"));
    mapFrame->setGeometry(twRect(240, 240, 1455, 2760));
    mapFrame->setToolTip(tr("Time Zone Map"));

    // Children clip to their parent, so the frame shows only its part of the map.
    map_ = new QWidget(mapFrame);
    map_->setObjectName(QStringLiteral("Map"));
    map_->setGeometry(twRect(kMapLeftAtLoad, kMapTop, 6255, 2790));
    map_->setCursor(Qt::CrossCursor);
    for (QWidget* w : {mapFrame, map_}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, Qt::black);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }

    auto* picture = new QLabel(map_);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(twRect(0, 0, 6000, 2715));
    picture->setPixmap(OwnPixmap(QStringLiteral(":/assets/zonemap.png")));
    picture->setScaledContents(true);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents); // it reacts to nothing

    // Later siblings lie above earlier ones: the rows go in from the bottom up, the extras
    // below them all.
    auto add = [this](const MapHotspot& h) {
        auto* spot = new AnyButtonLabel(map_, QLatin1String(h.name));
        spot->setGeometry(twRect(h.left, h.top, h.width, h.height));
        const float offset = h.offset;
        if (h.clickOnly)
            connect(spot, &AnyButtonLabel::clickedWith, this,
                    [this, offset] { onMapClicked(offset); });
        else
            connect(spot, &EventLabel::mouseDown, this, [this, offset] { onMapClicked(offset); });
    };
    const auto extras = ExtraMapHotspots();
    const auto rows = MapHotspots();
    for (auto it = extras.rbegin(); it != extras.rend(); ++it)
        add(*it);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        add(*it);

    mapScrollBar_ = new MapScrollBar(this, kMapScrollLeftEnd, kMapScrollRightEnd);
    mapScrollBar_->setObjectName(QStringLiteral("HScroll1"));
    mapScrollBar_->setGeometry(twRect(230, 3000, 1465, 150));
    mapScrollBar_->setSingleStep(kMapScrollSmallStep);
    mapScrollBar_->setPageStep(kMapScrollLargeStep);
    mapScrollBar_->setMapValueQuietly(kMapScrollAtLoad);
    connect(mapScrollBar_, &MapScrollBar::mapValueChanged, this,
            &ClockSettingsWindow::onMapScrolled);
    connect(mapScrollBar_, &MapScrollBar::keyDown, this, &ClockSettingsWindow::onMapKeyPressed);

    mapHintLabel_ = new EventLabel(this, QStringLiteral("InfoDisply"));
    mapHintLabel_->setGeometry(twRect(180, 3210, 1575, 690));
    mapHintLabel_->setWordWrap(true);
    mapHintLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void ClockSettingsWindow::onMapClicked(float offset) {
    playSound("a.wav");
    hourSetByMap_ = true; // the map already shows the place: the hour change must not scroll it
    pendingOffset_ = offset;
    fillPlaces();
    pending_.halfHour = HasHalfHour(pendingOffset_);
    minutesDisplay_->setText(pending_.minuteText());
    pending_.hours = WholeHours(offset);
    showPendingHours(HoursFrom::Map);
    captionBox_->setText(placesList_->count() > 0 ? placesList_->item(0)->text() : QString());
    if (placesList_->isEnabled()) placesList_->setFocus();
    markEditedByHand();
}

void ClockSettingsWindow::scrollMapToHours() {
    mapScrollBar_->setMapValue(MapScrollFor(pending_.hours));
}

void ClockSettingsWindow::onMapScrolled() {
    // Past either end the other end comes into view; the new value runs this handler again.
    if (mapScrollBar_->mapValue() < -5900) mapScrollBar_->setMapValue(1350);
    if (mapScrollBar_->mapValue() > 1360) mapScrollBar_->setMapValue(-5880);
    map_->move(tw(mapScrollBar_->mapValue()), tw(kMapTop));
}

void ClockSettingsWindow::onMapKeyPressed() {
    hourSetByMap_ = true;
}

} // namespace tiku
