#include "core/clocks/clock_service.h"
#include "platform/now.h"

#include <QLocale>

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

ClockService::ClockService(const Settings& settings, QObject* parent)
    : QObject(parent), settings_(settings), current_(readNow()) {}

ClockReadings ClockService::readNow() const {
    return ReadClocks(Now(), settings_.localZone(), settings_.worldClocks());
}

void ClockService::tick() {
    current_ = readNow();
    const qint64 m = minuteOf(current_.now);
    if (m != lastMinute_) {
        lastMinute_ = m;
        emit minute(current_);
    }
    emit second(current_);
}

} // namespace tiku
