#include "zones/zone_follow.h"
#include "platform/now.h"
#include "state/Module1.h"
#include "state/follow_state.h"
#include "state/settings_file.h"
#include "state/world_clocks.h"
#include "zones/place_zones.h"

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

// Index 0..4 of clock "C".."G" in kWorldClocks, -1 for any other id.
int clockIndex(const QString& clockId) {
    const WorldClockRow* c = WorldClockById(clockId);
    return c ? int(c - kWorldClocks.data()) : -1;
}

ZoneReading localStored() {
    return {0.0f - LocalToGmt, qint16(-LocalDst)};
}

// The stored local zone is the system's when its total offset is the system zone's now or just
// before the system zone's last change (a change the program has not followed yet), or when it
// has the system zone's standard offset (only the DST hour was never set).
bool localAgreesWithSystem(const QTimeZone& zone, const QDateTime& now) {
    const ZoneReading stored = localStored();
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

void StartZoneFollowing(bool settingsFileWasNew) {
    const bool hadState = LoadFollowState();
    const QTimeZone system = SystemZone();
    if (settingsFileWasNew && system.isValid()) {
        const ZoneReading r = ReadZone(system, NowInstant());
        LocalToGmt = 0.0f - r.offset; // no negative zero in the settings file
        LocalDst = qint16(-r.dst);
    }
    // A settings file from before zones followed: the local zone is the user's own unless it
    // is the system's.
    if (!hadState && system.isValid() && !localAgreesWithSystem(system, NowInstant()))
        LocalZoneByHand = -1;
    if (!hadState) SaveFollowState(); // a folder we cannot write to only means defaults
}

QByteArray FollowedZone(const QString& clockId) {
    if (ZonesFollow != -1) return {};
    if (clockId == QLatin1String("B")) {
        const QTimeZone system = SystemZone();
        if (LocalZoneByHand == -1 || !system.isValid()) return {};
        if (!localAgreesWithSystem(system, NowInstant())) return {};
        return system.id();
    }
    const int i = clockIndex(clockId);
    if (i < 0) return {};
    const QString& caption = *kWorldClocks[i].caption;
    if (!ByHandCaption[size_t(i)].isEmpty() && ByHandCaption[size_t(i)] == caption) return {};
    const QByteArray id = ZoneIdForCaption(caption);
    return ZoneById(id).isValid() ? id : QByteArray();
}

QString FollowText(const QString& clockId, const QString& caption, bool editedByHand) {
    const QString byHand = tr("set by hand");
    if (ZonesFollow != -1) return byHand;
    if (clockId == QLatin1String("B")) {
        const QByteArray id = FollowedZone(clockId);
        return editedByHand || id.isEmpty() ? byHand : tr("follows %1").arg(QLatin1String(id));
    }
    const int i = clockIndex(clockId);
    if (i < 0) return byHand;
    const QByteArray id = ZoneIdForCaption(caption);
    if (id.isEmpty() || !ZoneById(id).isValid()) return byHand;
    if (caption == *kWorldClocks[i].caption &&
        (editedByHand || ByHandCaption[size_t(i)] == caption))
        return byHand;
    return tr("follows %1").arg(QLatin1String(id));
}

namespace {

// Everything a following clock's zone depends on. Zones change only at whole minutes, so a
// second of the same minute with the same inputs has nothing to do (the tick asks each second).
struct FollowInputs {
    qint64 minute = -1;
    QByteArray systemZone;
    qint16 localByHand = 0;
    float localToGmt = 0;
    qint16 localDst = 0;
    std::array<QString, 5> captions, byHand;
    std::array<float, 5> offsets{};
    std::array<qint16, 5> dsts{};
    bool operator==(const FollowInputs&) const = default;
};

FollowInputs currentInputs(const QDateTime& now) {
    FollowInputs in;
    in.minute = now.toSecsSinceEpoch() / 60;
    in.systemZone =
        systemZoneOverride().isValid() ? systemZoneOverride().id() : QTimeZone::systemTimeZoneId();
    in.localByHand = LocalZoneByHand;
    in.localToGmt = LocalToGmt;
    in.localDst = LocalDst;
    for (size_t i = 0; i < 5; ++i) {
        in.captions[i] = *kWorldClocks[i].caption;
        in.byHand[i] = ByHandCaption[i];
        in.offsets[i] = *kWorldClocks[i].offset;
        in.dsts[i] = *kWorldClocks[i].dst;
    }
    return in;
}

bool followAt(const QDateTime& now);

FollowInputs& lastInputs() {
    static FollowInputs last;
    return last;
}

} // namespace

bool FollowZones() {
    if (ZonesFollow != -1) return false;
    const QDateTime now = NowInstant();
    const FollowInputs in = currentInputs(now);
    if (in == lastInputs()) return false;
    const bool changed = followAt(now);
    lastInputs() = currentInputs(now); // as followed, so the next second of this minute rests
    return changed;
}

namespace {
bool followAt(const QDateTime& now) {
    bool changed = false;
    if (const QByteArray id = FollowedZone(QStringLiteral("B")); !id.isEmpty()) {
        const ZoneReading r = ReadZone(ZoneById(id), now);
        if (!(r == localStored())) {
            LocalToGmt = 0.0f - r.offset;
            LocalDst = qint16(-r.dst);
            changed = true;
        }
    }
    for (int i = 0; i < 5; ++i) {
        const QByteArray id = FollowedZone(QString(QLatin1Char(kWorldClocks[size_t(i)].id)));
        if (id.isEmpty()) continue;
        const ZoneReading r = ReadZone(ZoneById(id), now);
        if (*kWorldClocks[i].offset != r.offset || *kWorldClocks[i].dst != r.dst) {
            *kWorldClocks[i].offset = r.offset;
            *kWorldClocks[i].dst = r.dst;
            changed = true;
        }
    }
    return changed;
}
} // namespace

bool FollowZonesAndSave() {
    if (!FollowZones()) return false;
    if (const FileResult saved = SaveSettings(); !saved) qWarning("%s", qPrintable(saved.error));
    return true;
}

void NoteAppliedByHand(const QString& clockId, const ZoneReading& before, bool captionChanged,
                       bool editedByHand) {
    if (clockId == QLatin1String("B")) {
        if (!editedByHand) return;
        const QTimeZone system = SystemZone();
        // Set to what the system says: following again; anything else is the user's own.
        const bool agrees = system.isValid() && localStored() == ReadZone(system, NowInstant());
        LocalZoneByHand = agrees ? qint16(0) : qint16(-1);
        return;
    }
    const int i = clockIndex(clockId);
    if (i < 0) return;
    const WorldClockRow& c = kWorldClocks[i];
    if (captionChanged)
        ByHandCaption[size_t(i)].clear();
    else if (editedByHand && (*c.offset != before.offset || *c.dst != before.dst))
        ByHandCaption[size_t(i)] = *c.caption;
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
