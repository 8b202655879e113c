/*
 * Computes every clock reading from one moment and announces them. ReadClocks derives GMT from the
 * local minutes and each world clock from GMT, sharing one DayNames cache for the weekday texts.
 * ClockService keeps the last readings. Each tick runs the zone follower when due, rebuilds the
 * readings only on a new minute or when settings or a system zone change made them due, then emits
 * minute and second. Viewers registered through showSeconds decide whether the ticker runs each
 * second or on wall minutes.
 */
#include "core/clocks/clock_service.h"
#include "platform/now.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <utility>
#include <vector>

namespace tiku {
namespace {

// The weekday names of the days around the local date, each made once however many clocks
// show it.
class DayNames {
public:
    explicit DayNames(const QDate& localDate) : localDate_(localDate) {}
    // The search is linear over the few offsets in use. emplace_back may reallocate names_ and
    // move earlier names, so a returned reference must be used before the next call, as readingOf
    // does by copying it at once.
    const QString& of(int dayOffset) {
        for (const auto& [offset, name] : names_)
            if (offset == dayOffset) return name;
        names_.emplace_back(dayOffset,
                            locale_.toString(localDate_.addDays(dayOffset), QStringLiteral("ddd")));
        return names_.back().second;
    }

private:
    QDate localDate_;
    QLocale locale_;
    std::vector<std::pair<int, QString>> names_;
};

ClockReading readingOf(const ClockTime& time, DayNames& days) {
    return {time, TimeLabel(time), days.of(time.dayOffset)};
}

qint64 minuteOf(const QDateTime& at) {
    // The Julian day times 1440 makes the key change across midnight as well: 23:59 and the next
    // day's 00:00 differ by exactly one.
    return at.date().toJulianDay() * 1440 + at.time().hour() * 60 + at.time().minute();
}

} // namespace

ClockReadings ReadClocks(const QDateTime& now, const LocalZone& local,
                         const std::array<WorldClock, kWorldClockCount>& world) {
    const QTime t = now.time();
    DayNames days(now.date());
    // GMT is computed once and reused for every world clock, so all of them derive from the same
    // rounded correction.
    const qint16 gmt =
        GmtMinutes(LocalMinutes(t.hour(), t.minute()), local.localToGmt, local.localDst);
    ClockReadings r;
    r.now = now;
    r.local = readingOf(SplitMinutes(LocalMinutes(t.hour(), t.minute())), days);
    r.gmt = readingOf(SplitMinutes(gmt), days);
    for (size_t i = 0; i < world.size(); ++i)
        r.world[i] =
            readingOf(SplitMinutes(ZoneMinutes(gmt, world[i].offsetHours, world[i].dstHour)), days);
    return r;
}

QDateTime WallClockMinuteBefore(const QDateTime& now) {
    // Counted in UTC, which has no transitions: only the date and the time of day take part.
    return QDateTime(now.date(), now.time(), QTimeZone::utc()).addSecs(-60);
}

ClockService::ClockService(const Settings& settings, QObject* parent)
    : QObject(parent), settings_(settings),
      current_(ReadClocks(Now(), settings.localZone(), settings.worldClocks())) {
    connect(&settings_, &Settings::changed, this, &ClockService::settingsChanged);
}

void ClockService::setTicker(SecondTimer* ticker) {
    ticker_ = ticker;
    followPace();
}

void ClockService::showSeconds(const QObject* viewer, bool shown) {
    // Returns when the viewer is already in the requested state, so showing twice or hiding an
    // unknown viewer changes nothing.
    const auto known = std::find(secondViewers_.begin(), secondViewers_.end(), viewer);
    if (shown == (known != secondViewers_.end())) return;
    if (shown) {
        secondViewers_.push_back(viewer);
        // Unregisters the viewer when it is destroyed. The disconnect on removal stops a later
        // destruction from calling this again.
        connect(viewer, &QObject::destroyed, this, [this, viewer] { showSeconds(viewer, false); });
    } else {
        secondViewers_.erase(known);
        disconnect(viewer, &QObject::destroyed, this, nullptr);
    }
    followPace();
}

void ClockService::followPace() {
    // The ticker stays on wall minutes only while no viewer shows seconds.
    if (ticker_) ticker_->setOnWallMinutes(secondViewers_.empty());
}

void ClockService::tickSoon() {
    if (ticker_) ticker_->fireNextSecond();
}

void ClockService::systemZoneChanged() {
    // A new system zone can change both the followed zones and the texts, so both are marked due.
    followDue_ = true;
    textsDue_ = true;
    tickSoon();
}

void ClockService::settingsChanged(SettingsSection section) {
    // Other sections do not affect the readings.
    if (section != SettingsSection::LocalZone && section != SettingsSection::WorldClocks &&
        section != SettingsSection::ZoneFollowing)
        return;
    textsDue_ = true;
    // A change made by the follower inside tick() is already covered: textsDue_ is set above, and
    // the readings of the same tick are built after the follower returns, so no second follow or
    // extra tick is needed.
    if (ticking_) return; // the follower's own work, read in this very tick
    followDue_ = true;
    tickSoon();
}

void ClockService::tick() {
    const QDateTime now = Now();
    const qint64 m = minuteOf(now);
    const bool newMinute = m != lastMinute_;
    // Runs before the readings are built, so they use the updated zones. followDue_ is cleared
    // before the call, so a change arriving during it is not lost.
    if (follower_ && (newMinute || followDue_)) {
        followDue_ = false;
        ticking_ = true;
        const bool followed = follower_();
        ticking_ = false;
        if (followed) emit zonesFollowed();
    }
    // A steady second keeps the texts of the last one: only the moment moves on.
    if (newMinute || textsDue_) {
        // Built afresh only on a new minute or when marked due; otherwise only the moment advances
        // below.
        current_ = ReadClocks(now, settings_.localZone(), settings_.worldClocks());
        textsDue_ = false;
    } else {
        current_.now = now;
    }
    if (newMinute) {
        // lastMinute_ starts at -1, so the first tick always emits minute.
        lastMinute_ = m;
        emit minute(current_);
    }
    // second follows minute on every tick, so its listeners always see readings that are already
    // up to date.
    emit second(current_);
}

} // namespace tiku
