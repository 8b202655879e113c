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
    MapWindow = new QWidget(this);
    MapWindow->setObjectName(QStringLiteral("MapWindow"));
    MapWindow->setGeometry(twRect(240, 240, 1455, 2760));
    MapWindow->setToolTip(tr("Time Zone Map"));

    // Children clip to their parent, so the frame shows only its part of the map.
    Map = new QWidget(MapWindow);
    Map->setObjectName(QStringLiteral("Map"));
    Map->setGeometry(twRect(kMapLeftAtLoad, kMapTop, 6255, 2790));
    Map->setCursor(Qt::CrossCursor);
    for (QWidget* w : {MapWindow, Map}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, Qt::black);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }

    Image1 = new QLabel(Map);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twRect(0, 0, 6000, 2715));
    Image1->setPixmap(OwnPixmap(QStringLiteral(":/assets/zonemap.png")));
    Image1->setScaledContents(true);
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents); // it reacts to nothing

    // Later siblings lie above earlier ones: the rows go in from the bottom up.
    auto add = [this](const MapHotspot& h) {
        auto* spot = new AnyButtonLabel(Map, QLatin1String(h.name));
        spot->setGeometry(twRect(h.left, h.top, h.width, h.height));
        const float offset = h.offset;
        if (h.clickOnly)
            connect(spot, &AnyButtonLabel::clickedWith, this, [this, offset] { MapClik(offset); });
        else
            connect(spot, &EventLabel::mouseDown, this, [this, offset] { MapClik(offset); });
        return spot;
    };
    const auto extras = ExtraMapHotspots();
    const auto rows = MapHotspots();
    std::vector<AnyButtonLabel*> below, above;
    for (auto it = extras.rbegin(); it != extras.rend(); ++it)
        below.insert(below.begin(), add(*it));
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        above.insert(above.begin(), add(*it));
    Hotspots = above;
    Hotspots.insert(Hotspots.end(), below.begin(), below.end());

    HScroll1 = new MapScrollBar(this, kMapScrollLeftEnd, kMapScrollRightEnd);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(twRect(230, 3000, 1465, 150));
    HScroll1->setSingleStep(kMapScrollSmallStep);
    HScroll1->setPageStep(kMapScrollLargeStep);
    HScroll1->SetValueQuietly(kMapScrollAtLoad);
    connect(HScroll1, &MapScrollBar::Change, this, &ClockSettingsWindow::HScroll1_Change);
    connect(HScroll1, &MapScrollBar::keyDown, this, &ClockSettingsWindow::HScroll1_KeyDown);

    InfoDisply = new EventLabel(this, QStringLiteral("InfoDisply"));
    InfoDisply->setGeometry(twRect(180, 3210, 1575, 690));
    InfoDisply->setWordWrap(true);
    InfoDisply->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void ClockSettingsWindow::MapClik(float offset) {
    playSound("a.wav");
    hourSetByMap = true; // the map already shows the place: the hour change must not scroll it
    pendingOffset = offset;
    DoCityList();
    pending_.halfHour = HasHalfHour(pendingOffset);
    MinLbl->setText(pending_.minuteText());
    pending_.hours = WholeHours(offset);
    showPendingHours(HoursFrom::Map);
    LTxt->setText(CityList->count() > 0 ? CityList->item(0)->text() : QString());
    if (CityList->isEnabled()) CityList->setFocus();
    markEditedByHand();
}

void ClockSettingsWindow::AutoScrollMap() {
    HScroll1->SetValue(MapScrollFor(pending_.hours));
}

void ClockSettingsWindow::HScroll1_Change() {
    // Past either end the other end comes into view; the new value runs this handler again.
    if (HScroll1->Value() < -5900) HScroll1->SetValue(1350);
    if (HScroll1->Value() > 1360) HScroll1->SetValue(-5880);
    Map->move(tw(HScroll1->Value()), tw(kMapTop));
}

void ClockSettingsWindow::HScroll1_KeyDown() {
    hourSetByMap = true;
}

} // namespace tiku
