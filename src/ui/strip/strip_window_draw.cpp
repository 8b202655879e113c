// The clock strip's one-second pass and the calendar page: the program's clock readings drawn on
// the faces, the digital labels and the calendar.
#include "core/clocks/clock_service.h"
#include "core/clocks/world_clocks.h"
#include "core/settings/settings.h"
#include "core/webclocks/web_clock_status.h"
#include "platform/event_controls.h"
#include "platform/now.h"
#include "ui/common/window_requests.h"
#include "ui/strip/clock_face.h"
#include "ui/strip/screen_hands.h"
#include "ui/strip/strip_window.h"

#include <QLocale>

namespace tiku {
namespace {

// The letter of face n (1 the GMT/UTC clock, 2..6 the world clocks C..G).
QChar faceLetter(int n) {
    return n == 1 ? QLatin1Char('B') : QLatin1Char(kWorldClocks[size_t(n - 2)].id);
}

} // namespace

void StripWindow::connectClocks() {
    ClockService& clocks = clocks_;
    // A zone that moved under a clock redraws every face at the pass that follows.
    connect(&clocks, &ClockService::zonesFollowed, this, [this] { lastMinute_ = -1; });
    connect(&clocks, &ClockService::minute, this, &StripWindow::minuteStarted);
    connect(&clocks, &ClockService::second, this, &StripWindow::drawPass);
    connect(&settings_, &Settings::changed, this, [this](SettingsSection section) {
        if (section == SettingsSection::Strip) followSecondHands();
    });
    followSecondHands();
}

void StripWindow::disconnectClocks() {
    QObject::disconnect(&clocks_, nullptr, this, nullptr);
    QObject::disconnect(&settings_, nullptr, this, nullptr);
    clocks_.showSeconds(this, false);
}

void StripWindow::followSecondHands() {
    const StripSetup& setup = settings_.strip();
    secondHandsShown_ = setup.secondHandsShown;
    // Second hands on faces out of view need no seconds: the next minute draws them right.
    clocks_.showSeconds(this, setup.secondHandsShown && !setup.analogHidden);
}

void StripWindow::tickClocks() {
    clocks_.tick();
}

void StripWindow::minuteStarted(const ClockReadings& readings) {
    // The web page writer runs here, before any hand of the new minute is drawn.
    requests_.webClocksMinute(readings);
}

void StripWindow::clearFaces() {
    for (ClockFace* f : faces())
        f->clear();
}

void StripWindow::drawPass(const ClockReadings& readings) {
    const QDateTime& now = readings.now;
    const int s = readings.second(), m = now.time().minute(), h = now.time().hour();

    if (shownLocalTime_ != readings.local.timeText) {
        shownLocalTime_ = readings.local.timeText;
        localTimeLabel_->setText(shownLocalTime_);
    }

    // The digital times and weekdays change only with the minute, the date or a zone setting:
    // a steady second sets none of them.
    const ClockReading* clock[7] = {&readings.local, &readings.gmt};
    for (size_t c = 0; c < readings.world.size(); ++c)
        clock[2 + c] = &readings.world[c];
    LabelTexts texts;
    for (size_t i = 1; i < 7; ++i) {
        texts[2 * (i - 1)] = clock[i]->timeText;
        texts[2 * (i - 1) + 1] = clock[i]->dayText;
    }
    const bool labelsDue = shownLabels_ != texts;
    shownLabels_ = texts;

    EventLabel* timeLabels[7] = {nullptr, gmtTimeLabel_};
    EventLabel* dayLabels[7] = {nullptr, gmtDayLabel_};
    for (size_t c = 0; c < worldClocks_.size(); ++c) {
        timeLabels[2 + c] = worldClocks_[c].time;
        dayLabels[2 + c] = worldClocks_[c].day;
    }
    auto showLabels = [&](int i) {
        if (!labelsDue) return;
        timeLabels[i]->setText(clock[i]->timeText);
        dayLabels[i]->setText(clock[i]->dayText);
    };
    for (int i = 1; i <= 4; ++i)
        showLabels(i);

    if (lastMinute_ != m || lastHour_ != h) {
        clearFaces();
        secondHandX_ = -999;
    } else if (surfaceColour() == QColor(255, 255, 255)) {
        secondHandX_ = -999;
    }
    showLabels(5);
    showLabels(6);

    const auto allFaces = faces();
    for (int i = 1; i <= 8; ++i) {
        int hr = h, mn = m;
        if (i >= 2 && i <= 7) {
            hr = clock[i - 1]->time.hour;
            mn = clock[i - 1]->time.minute;
        }
        if (secondHandX_ == -999 || faceRedraw_ == FaceRedraw::AppliedClock ||
            faceRedraw_ == FaceRedraw::AllFaces) {
            ClockFace* face = i <= 7 ? allFaces[i - 1] : nullptr;
            if (i >= 2 && i <= 7 && faceRedraw_ == FaceRedraw::AppliedClock &&
                redrawClock_ == faceLetter(i - 1)) {
                face->clear();
                faceRedraw_ = FaceRedraw::ClockRedrawn;
            }
            if (face) face->drawHand(HourHandEnd(hr, mn));
            localDayLabel_->setText(readings.local.dayText);
            if (calendarDate_ != now.date()) showCalendarDate(now.date());
            if (face) face->drawHand(MinuteHandEnd(mn));
            lastMinute_ = qint16(mn);
            lastHour_ = qint16(hr);
        }
        if (faceRedraw_ == FaceRedraw::ClockRedrawn) {
            faceRedraw_ = FaceRedraw::None;
            return;
        }
    }

    if (!secondHandsShown_) return;
    if (s != 0 && faceRedraw_ == FaceRedraw::AllFaces)
        return; // second hands wait for the next full minute after a repaint
    faceRedraw_ = FaceRedraw::None;
    const QPoint end = SecondHandEnd(s);
    // Each face lifts its own old hand, so a face cleared on its own never keeps a stale one.
    for (ClockFace* f : allFaces)
        f->setSecond(end);
    ScreenHands::SendAll(); // the faces' inverted pixels leave together, right at the second
    secondHandX_ = qint16(end.x());
}

void StripWindow::showToday() {
    showCalendarDate(Now().date());
}

void StripWindow::showCalendarDate(const QDate& today) {
    calendarDate_ = today;
    const QLocale locale;
    calendarDayLabel_->setText(locale.toString(today, QStringLiteral("d")));
    calendarWeekdayLabel_->setText(locale.toString(today, QStringLiteral("dddd")));
    calendarMonthLabel_->setText(locale.toString(today, QStringLiteral("MMMM")));
    calendarYearLabel_->setText(locale.toString(today, QStringLiteral("yyyy")));
}

} // namespace tiku
