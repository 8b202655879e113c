// The clock strip's one-second pass and the calendar page.
#include "clockwin/ClockFace.h"
#include "clockwin/screen_hands.h"
#include "clockwin/tikufrm.h"
#include "core/clocks/clock_math.h"
#include "core/settings/settings.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "state/forms.h"
#include "state/world_clocks.h"
#include "ui/window_context.h"
#include "webclocks/web_clock_panel.h"
#include "webclocks/web_clock_status.h"

#include <QLocale>

namespace tiku {
namespace {

// The letter of face n (1 the GMT/UTC clock, 2..6 the world clocks C..G).
QChar faceLetter(int n) {
    return n == 1 ? QLatin1Char('B') : QLatin1Char(kWorldClocks[size_t(n - 2)].id);
}

QString weekdayOf(const QDateTime& now, int dayOffset) {
    return QLocale().toString(now.date().addDays(dayOffset), QStringLiteral("ddd"));
}

} // namespace

void tikufrm::Timer1_Timer() {
    FollowZoneChanges(); // summer time that began or ended this minute
    DrawHands();
}

void tikufrm::LocTime_Change() {
    if (PanelStatus().state() == WebClockStatus::Running) WritePanelPage();
}

void tikufrm::ClearFaces() {
    for (ClockFace* f : faces())
        f->clear();
}

void tikufrm::DrawHands() {
    // One reading of the clock serves the whole pass, so labels and hands always agree.
    const QDateTime now = Now();
    const int s = now.time().second(), m = now.time().minute(), h = now.time().hour();

    // Formatted only when the hour or minute moved: a steady second builds no text.
    if (shownLocalMinute_ != h * 60 + m) {
        shownLocalMinute_ = h * 60 + m;
        const QString localTime = now.toString(QStringLiteral("hh:mm"));
        if (shownLocalTime_ != localTime) {
            shownLocalTime_ = localTime;
            LocTime->setText(localTime);
            LocTime_Change(); // the web page writer runs here, before any hand is drawn
        }
    }

    // The digital times and weekdays change only with the minute, the date or a zone setting:
    // a steady second formats and sets none of them.
    const Settings& settings = WindowSettings();
    const LocalZone& local = settings.localZone();
    const auto& clocks = settings.worldClocks();
    LabelInputs inputs = {double(now.date().toJulianDay()), double(h), double(m), local.localToGmt,
                          double(local.localDst)};
    for (size_t c = 0; c < clocks.size(); ++c) {
        inputs[5 + c] = clocks[c].offsetHours;
        inputs[10 + c] = double(clocks[c].dstHour);
    }
    const bool labelsDue = !labelInputs_ || *labelInputs_ != inputs;
    labelInputs_ = inputs;

    const qint16 gmt = GmtMinutes(LocalMinutes(h, m), local.localToGmt, local.localDst);
    ClockTime zone[8]; // by face number 1..7; [1] is the GMT/UTC clock
    zone[1] = SplitMinutes(gmt);
    for (int c = 0; c < 5; ++c)
        zone[2 + c] = SplitMinutes(
            ZoneMinutes(gmt, clocks[size_t(c)].offsetHours, clocks[size_t(c)].dstHour));
    EventLabel* timeLabels[7] = {nullptr, GMTtime};
    EventLabel* dayLabels[7] = {nullptr, GMTDay};
    for (size_t c = 0; c < worldClocks_.size(); ++c) {
        timeLabels[2 + c] = worldClocks_[c].time;
        dayLabels[2 + c] = worldClocks_[c].day;
    }
    auto showLabels = [&](int i) {
        if (!labelsDue) return;
        timeLabels[i]->setText(TimeLabel(zone[i]));
        dayLabels[i]->setText(weekdayOf(now, zone[i].dayOffset));
    };
    for (int i = 1; i <= 4; ++i)
        showLabels(i);

    if (LastMinute != m || LastHour != h) {
        ClearFaces();
        SecondHandX = -999;
    } else if (surfaceColour() == QColor(255, 255, 255)) {
        SecondHandX = -999;
    }
    showLabels(5);
    showLabels(6);

    const auto allFaces = faces();
    for (int i = 1; i <= 8; ++i) {
        int hr = h, mn = m;
        if (i >= 2 && i <= 7) {
            hr = zone[i - 1].hour;
            mn = zone[i - 1].minute;
        }
        if (SecondHandX == -999 || faceRedraw_ == FaceRedraw::AppliedClock ||
            faceRedraw_ == FaceRedraw::AllFaces) {
            ClockFace* face = i <= 7 ? allFaces[i - 1] : nullptr;
            if (i >= 2 && i <= 7 && faceRedraw_ == FaceRedraw::AppliedClock &&
                redrawClock_ == faceLetter(i - 1)) {
                face->clear();
                faceRedraw_ = FaceRedraw::ClockRedrawn;
            }
            if (face) face->drawHand(HourHandEnd(hr, mn));
            LocDay->setText(weekdayOf(now, 0));
            if (DateLbl->text() != QString::number(now.date().day())) DoCalDate();
            if (face) face->drawHand(MinuteHandEnd(mn));
            LastMinute = qint16(mn);
            LastHour = qint16(hr);
        }
        if (faceRedraw_ == FaceRedraw::ClockRedrawn) {
            faceRedraw_ = FaceRedraw::None;
            return;
        }
    }

    if (!settings.strip().secondHandsShown) return;
    if (s != 0 && faceRedraw_ == FaceRedraw::AllFaces)
        return; // second hands wait for the next full minute after a repaint
    faceRedraw_ = FaceRedraw::None;
    const QPoint end = SecondHandEnd(s);
    // Each face lifts its own old hand, so a face cleared on its own never keeps a stale one.
    for (ClockFace* f : allFaces)
        f->setSecond(end);
    ScreenHands::SendAll(); // the faces' inverted pixels leave together, right at the second
    SecondHandX = qint16(end.x());
    SecondHandY = qint16(end.y());
}

void tikufrm::DoCalDate() {
    const QDate today = Now().date();
    const QLocale locale;
    DateLbl->setText(locale.toString(today, QStringLiteral("d")));
    DayLbl->setText(locale.toString(today, QStringLiteral("dddd")));
    MonthLbl->setText(locale.toString(today, QStringLiteral("MMMM")));
    YrLbl->setText(locale.toString(today, QStringLiteral("yyyy")));
}

} // namespace tiku
