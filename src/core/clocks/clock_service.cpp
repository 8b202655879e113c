#include "core/clocks/clock_service.h"
#include "platform/now.h"

#include <QLocale>
#include <QTimeZone>

namespace tiku {
namespace {

ClockReading readingOf(const ClockTime& time, const QDate& localDate, const QLocale& locale) {
    return {time, TimeLabel(time),
            locale.toString(localDate.addDays(time.dayOffset), QStringLiteral("ddd"))};
}

qint64 minuteOf(const QDateTime& at) {
    return at.date().toJulianDay() * 1440 + at.time().hour() * 60 + at.time().minute();
}

} // namespace

ClockReadings ReadClocks(const QDateTime& now, const LocalZone& local,
                         const std::array<WorldClock, kWorldClockCount>& world) {
    const QLocale locale;
    const QTime t = now.time();
    const QDate today = now.date();
    const qint16 gmt =
        GmtMinutes(LocalMinutes(t.hour(), t.minute()), local.localToGmt, local.localDst);
    ClockReadings r;
    r.now = now;
    r.local = readingOf(SplitMinutes(LocalMinutes(t.hour(), t.minute())), today, locale);
    r.gmt = readingOf(SplitMinutes(gmt), today, locale);
    for (size_t i = 0; i < world.size(); ++i)
        r.world[i] = readingOf(
            SplitMinutes(ZoneMinutes(gmt, world[i].offsetHours, world[i].dstHour)), today, locale);
    return r;
}

QDateTime WallClockMinuteBefore(const QDateTime& now) {
    // Counted in UTC, which has no transitions: only the date and the time of day take part.
    return QDateTime(now.date(), now.time(), QTimeZone::utc()).addSecs(-60);
}

ClockService::ClockService(const Settings& settings, QObject* parent)
    : QObject(parent), settings_(settings),
      current_(ReadClocks(Now(), settings.localZone(), settings.worldClocks())) {}

ClockService::ReadingInputs ClockService::inputsAt(const QDateTime& now) const {
    const LocalZone& local = settings_.localZone();
    const auto& world = settings_.worldClocks();
    ReadingInputs in = {double(now.date().toJulianDay()), double(now.time().hour()),
                        double(now.time().minute()), local.localToGmt, double(local.localDst)};
    for (size_t i = 0; i < world.size(); ++i) {
        in[5 + i] = world[i].offsetHours;
        in[10 + i] = double(world[i].dstHour);
    }
    return in;
}

void ClockService::tick() {
    if (follower_ && follower_()) emit zonesFollowed();
    const QDateTime now = Now();
    // A steady second keeps the texts of the last one: only the moment moves on.
    const ReadingInputs inputs = inputsAt(now);
    if (currentInputs_ == inputs) {
        current_.now = now;
    } else {
        current_ = ReadClocks(now, settings_.localZone(), settings_.worldClocks());
        currentInputs_ = inputs;
    }
    const qint64 m = minuteOf(now);
    if (m != lastMinute_) {
        lastMinute_ = m;
        emit minute(current_);
    }
    emit second(current_);
}

} // namespace tiku
