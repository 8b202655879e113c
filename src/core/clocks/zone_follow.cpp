#include "core/clocks/zone_follow.h"
#include "core/clocks/place_zones.h"
#include "core/clocks/world_clocks.h"
#include "core/settings/settings_file.h"
#include "platform/now.h"

#include <QCoreApplication>
#include <QHash>
#include <array>
#include <cmath>

namespace tiku {
namespace {

QTimeZone& systemZoneOverride() {
    static QTimeZone z;
    return z;
}

QString tr(const char* text) {
    return QCoreApplication::translate("ZoneFollow", text);
}

// Index 0..4 of clock "C".."G" in Settings::worldClocks(), -1 for any other id.
int clockIndex(const QString& clockId) {
    const WorldClockRow* c = WorldClockById(clockId);
    return c ? c->index : -1;
}

ZoneReading localStored(const Settings& settings) {
    const LocalZone& local = settings.localZone();
    return {0.0f - local.localToGmt, qint16(-local.localDst)};
}

// The local zone as the settings file keeps it: negated, and no negative zero.
void storeLocal(Settings& settings, const ZoneReading& r) {
    settings.updateLocalZone([&](LocalZone& z) {
        z.localToGmt = 0.0f - r.offset;
        z.localDst = qint16(-r.dst);
    });
}

// The stored local zone is the system's when its total offset is the system zone's now or just
// before the system zone's last change (a change the program has not followed yet), or when it
// has the system zone's standard offset (only the DST hour was never set).
bool localAgreesWithSystem(const Settings& settings, const QTimeZone& zone, const QDateTime& now) {
    const ZoneReading stored = localStored(settings);
    const int storedTotal = int(std::lround((stored.offset + stored.dst) * 3600.0));
    if (storedTotal == zone.offsetFromUtc(now)) return true;
    const QTimeZone::OffsetData last = zone.previousTransition(now.addSecs(1)); // or at now
    if (last.atUtc.isValid() && storedTotal == zone.offsetFromUtc(last.atUtc.addSecs(-1)))
        return true;
    return stored.offset == ReadZone(zone, now).offset;
}

} // namespace

QTimeZone SystemZone() {
    if (systemZoneOverride().isValid()) return systemZoneOverride();
    return QTimeZone::systemTimeZone();
}

void InstallSystemZone(const QTimeZone& zone) {
    systemZoneOverride() = zone;
}

QDateTime NowInstant() {
    const QDateTime now = Now();
    if (now.timeSpec() == Qt::LocalTime && systemZoneOverride().isValid())
        return QDateTime(now.date(), now.time(), systemZoneOverride()).toUTC();
    return now.toUTC();
}

ZoneReading ReadZone(const QTimeZone& zone, const QDateTime& at) {
    const int total = zone.offsetFromUtc(at);
    // Every 30 days for half a year either way: some of it is standard time wherever summer
    // time lasts less than about eleven months.
    int lowest = total;
    for (int days = -180; days <= 180; days += 30)
        lowest = qMin(lowest, zone.offsetFromUtc(at.addDays(days)));
    const qint16 dst = total - lowest >= 3600 ? 1 : 0;
    return {float(total - dst * 3600) / 3600.0f, dst};
}

QTimeZone ZoneById(const QByteArray& id) {
    static QHash<QByteArray, QTimeZone> made;
    auto it = made.find(id);
    if (it == made.end()) it = made.insert(id, QTimeZone(id));
    return *it;
}

void StartZoneFollowing(Settings& settings, bool settingsFileWasNew) {
    const bool hadState = LoadFollowState(settings);
    const QTimeZone system = SystemZone();
    if (settingsFileWasNew && system.isValid())
        storeLocal(settings, ReadZone(system, NowInstant()));
    // A settings file from before zones followed: the local zone is the user's own unless it
    // is the system's.
    if (!hadState && system.isValid() && !localAgreesWithSystem(settings, system, NowInstant()))
        settings.updateZoneFollowing([](ZoneFollowing& f) { f.localZoneByHand = true; });
    if (!hadState) SaveFollowState(settings); // a folder we cannot write to only means defaults
}

QByteArray FollowedZone(const Settings& settings, const QString& clockId) {
    const ZoneFollowing& following = settings.zoneFollowing();
    if (!following.follow) return {};
    if (clockId == QLatin1String("B")) {
        const QTimeZone system = SystemZone();
        if (following.localZoneByHand || !system.isValid()) return {};
        if (!localAgreesWithSystem(settings, system, NowInstant())) return {};
        return system.id();
    }
    const int i = clockIndex(clockId);
    if (i < 0) return {};
    const QString& caption = settings.worldClock(i).caption;
    const QString& byHand = following.byHandCaption[size_t(i)];
    if (!byHand.isEmpty() && byHand == caption) return {};
    const QByteArray id = ZoneIdForCaption(caption);
    return ZoneById(id).isValid() ? id : QByteArray();
}

QString FollowText(const Settings& settings, const QString& clockId, const QString& caption,
                   bool editedByHand) {
    const QString byHand = tr("set by hand");
    if (!settings.zoneFollowing().follow) return byHand;
    if (clockId == QLatin1String("B")) {
        const QByteArray id = FollowedZone(settings, clockId);
        return editedByHand || id.isEmpty() ? byHand : tr("follows %1").arg(QLatin1String(id));
    }
    const int i = clockIndex(clockId);
    if (i < 0) return byHand;
    const QByteArray id = ZoneIdForCaption(caption);
    if (id.isEmpty() || !ZoneById(id).isValid()) return byHand;
    if (caption == settings.worldClock(i).caption &&
        (editedByHand || settings.zoneFollowing().byHandCaption[size_t(i)] == caption))
        return byHand;
    return tr("follows %1").arg(QLatin1String(id));
}

namespace {

// Everything a following clock's zone depends on besides the moment.
ZoneFollower::Inputs currentInputs(const Settings& settings) {
    ZoneFollower::Inputs in;
    in.systemZone =
        systemZoneOverride().isValid() ? systemZoneOverride().id() : QTimeZone::systemTimeZoneId();
    in.following = settings.zoneFollowing();
    in.local = settings.localZone();
    in.clocks = settings.worldClocks();
    return in;
}

// The first instant after `now` at which ReadZone(zone, t) may give another reading than at
// `now`: a transition of the zone itself, or one entering or leaving the half years it samples.
QDateTime nextReadingChange(const QTimeZone& zone, const QDateTime& now) {
    QDateTime first;
    for (int days = -180; days <= 180; days += 30) {
        const QDateTime sample = now.addDays(days);
        const QTimeZone::OffsetData next = zone.nextTransition(sample);
        if (!next.atUtc.isValid()) continue;
        const QDateTime at = next.atUtc.addDays(-days);
        if (!first.isValid() || at < first) first = at;
    }
    return first;
}

// Until when what FollowZones computed at `now` holds: the next change of any zone it reads (the
// system's and each following clock's), and at most a day, so that nothing is kept for good.
QDateTime restUntil(const Settings& settings, const QDateTime& now) {
    QDateTime until = now.addDays(1);
    auto keepBefore = [&](const QTimeZone& zone) {
        if (!zone.isValid()) return;
        const QDateTime change = nextReadingChange(zone, now);
        if (change.isValid() && change < until) until = change;
    };
    keepBefore(SystemZone());
    for (const WorldClockRow& row : kWorldClocks)
        if (const QByteArray id = FollowedZone(settings, QString(QLatin1Char(row.id)));
            !id.isEmpty())
            keepBefore(ZoneById(id));
    return until;
}

bool followAt(Settings& settings, const QDateTime& now);

} // namespace

bool FollowZones(Settings& settings) {
    if (!settings.zoneFollowing().follow) return false;
    return followAt(settings, NowInstant());
}

bool ZoneFollower::operator()() {
    if (!settings_->zoneFollowing().follow) return false;
    const QDateTime now = NowInstant();
    // A clock set back may have gone back across a change: that follows afresh too.
    if (restUntil_.isValid() && currentInputs(*settings_) == last_ && now >= followedAt_ &&
        now < restUntil_)
        return false;
    const bool changed = followAt(*settings_, now);
    // As followed, so that the calls until the next change rest.
    last_ = currentInputs(*settings_);
    followedAt_ = now;
    restUntil_ = restUntil(*settings_, now);
    if (changed) {
        if (const FileResult saved = SaveSettings(*settings_); !saved)
            qWarning("%s", qPrintable(saved.error));
    }
    return changed;
}

namespace {
bool followAt(Settings& settings, const QDateTime& now) {
    bool changed = false;
    if (const QByteArray id = FollowedZone(settings, QStringLiteral("B")); !id.isEmpty()) {
        const ZoneReading r = ReadZone(ZoneById(id), now);
        if (!(r == localStored(settings))) {
            storeLocal(settings, r);
            changed = true;
        }
    }
    for (const WorldClockRow& row : kWorldClocks) {
        const QByteArray id = FollowedZone(settings, QString(QLatin1Char(row.id)));
        if (id.isEmpty()) continue;
        const ZoneReading r = ReadZone(ZoneById(id), now);
        const WorldClock& clock = settings.worldClock(row.index);
        if (clock.offsetHours != r.offset || clock.dstHour != r.dst) {
            settings.updateWorldClock(row.index, [&](WorldClock& c) {
                c.offsetHours = r.offset;
                c.dstHour = r.dst;
            });
            changed = true;
        }
    }
    return changed;
}
} // namespace

bool FollowZonesAndSave(Settings& settings) {
    if (!FollowZones(settings)) return false;
    if (const FileResult saved = SaveSettings(settings); !saved)
        qWarning("%s", qPrintable(saved.error));
    return true;
}

void NoteAppliedByHand(Settings& settings, const QString& clockId, const ZoneReading& before,
                       bool captionChanged, bool editedByHand) {
    if (clockId == QLatin1String("B")) {
        if (!editedByHand) return;
        const QTimeZone system = SystemZone();
        // Set to what the system says: following again; anything else is the user's own.
        const bool agrees =
            system.isValid() && localStored(settings) == ReadZone(system, NowInstant());
        settings.updateZoneFollowing([&](ZoneFollowing& f) { f.localZoneByHand = !agrees; });
        return;
    }
    const int i = clockIndex(clockId);
    if (i < 0) return;
    const WorldClock& c = settings.worldClock(i);
    if (captionChanged)
        settings.updateZoneFollowing([&](ZoneFollowing& f) { f.byHandCaption[size_t(i)].clear(); });
    else if (editedByHand && (c.offsetHours != before.offset || c.dstHour != before.dst))
        settings.updateZoneFollowing(
            [&](ZoneFollowing& f) { f.byHandCaption[size_t(i)] = c.caption; });
}

ZoneChange NextZoneChange(const QTimeZone& zone, const QDateTime& after) {
    QDateTime from = after;
    // Some transitions only rename the zone; the clocks move at the next real change.
    for (int i = 0; i < 16; ++i) {
        const QTimeZone::OffsetData t = zone.nextTransition(from);
        if (!t.atUtc.isValid() || t.atUtc <= from) return {};
        const int before = zone.offsetFromUtc(t.atUtc.addSecs(-1));
        if (before != t.offsetFromUtc) return {true, t.atUtc.toUTC(), before, t.offsetFromUtc};
        from = t.atUtc;
    }
    return {};
}

QString NextChangeText(const QByteArray& zoneId, const QDateTime& after) {
    const QTimeZone zone = ZoneById(zoneId);
    const QString name = QString::fromLatin1(zoneId);
    const ZoneChange c = NextZoneChange(zone, after);
    if (!c.valid) return tr("%1: no change of the clocks is ahead.").arg(name);
    const int shift = c.toSeconds - c.fromSeconds;
    const int minutes = std::abs(shift) / 60;
    QString amount = minutes % 60 == 0
                         ? (minutes == 60 ? tr("1 hour") : tr("%1 hours").arg(minutes / 60))
                         : tr("%1 minutes").arg(minutes);
    const QDateTime localBefore = c.atUtc.addSecs(c.fromSeconds);
    const QDateTime localAfter = c.atUtc.addSecs(c.toSeconds);
    const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm");
    return (shift > 0 ? tr("%1: next change %2 UTC, %3 local time: the clocks go forward %4, to "
                           "%5.")
                      : tr("%1: next change %2 UTC, %3 local time: the clocks go back %4, to "
                           "%5."))
        .arg(name, c.atUtc.toString(fmt), localBefore.toUTC().toString(fmt), amount,
             localAfter.toUTC().toString(QStringLiteral("HH:mm")));
}

} // namespace tiku
