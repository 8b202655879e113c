// Zones that keep themselves right: the local zone taken from the system on the first start,
// and the DST hour (and, where a place's standard offset changed, its offset) of the local
// clock and of world clocks named after a place, set from the time zone database as its
// transitions come. Plain logic on a Settings: the strip's tick and a headless page writer call
// the same routines.
#pragma once
#include "core/settings/settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <array>

namespace tiku {

// The system's time zone; tests install another so that nothing depends on the machine's TZ.
QTimeZone SystemZone();
void InstallSystemZone(const QTimeZone& zone); // an invalid zone restores the system's

// The moment Now() stands for: a local reading is taken as the system zone's wall time.
QDateTime NowInstant();

// A zone as a clock holds it: offset + DST hour equal the zone's offset from UTC at `at`. The
// DST hour is 1 while the zone is an hour or more ahead of its lowest offset of the half year
// either side of `at` (its standard time); a shift of less than an hour (Lord Howe's half hour)
// goes into the offset, since the DST hour is a whole hour.
struct ZoneReading {
    float offset = 0; // hours east of GMT
    qint16 dst = 0;   // 0 or 1
    bool operator==(const ZoneReading&) const = default;
};
ZoneReading ReadZone(const QTimeZone& zone, const QDateTime& at);

// A zone by identifier, kept once made (the tick asks every second).
QTimeZone ZoneById(const QByteArray& id);

// Call once after LoadSettings. A new settings file (the first start) takes the local zone from
// the system: localToGmt = minus its standard offset, localDst = -1 while summer time is in
// force. An existing file is left as it is. Reads the follow state beside the settings file.
void StartZoneFollowing(Settings& settings, bool settingsFileWasNew);

// Clock letters: "B" (the local zone, set through the GMT/UTC clock) or "C".."G".
// The zone the clock follows now, or empty when it is set by hand.
QByteArray FollowedZone(const Settings& settings, const QString& clockId);
// What the clock settings window shows for a clock whose caption box holds `caption`, with
// `editedByHand` when its hours, minutes or DST hour were changed in the window.
QString FollowText(const Settings& settings, const QString& clockId, const QString& caption,
                   bool editedByHand);

// Sets the zone of every following clock from its zone at NowInstant(). Returns true when
// anything changed (then the faces must be drawn afresh and the settings saved).
bool FollowZones(Settings& settings);
// FollowZones, and SaveSettings when something changed: what a page writer running without
// windows calls before each minute's work.
bool FollowZonesAndSave(Settings& settings);

// FollowZonesAndSave for a caller that asks at every minute: a call rests while everything the
// zones depend on (the system zone, the following state, the zones as stored) is as it was at
// the last call and no zone it follows has reached a change of its offsets since.
class ZoneFollower {
public:
    explicit ZoneFollower(Settings& settings) : settings_(&settings) {}
    bool operator()();

    struct Inputs {
        QByteArray systemZone;
        ZoneFollowing following;
        LocalZone local;
        std::array<WorldClock, kWorldClockCount> clocks;
        bool operator==(const Inputs&) const = default;
    };

private:
    Settings* settings_;
    Inputs last_;
    QDateTime followedAt_; // the instant of the last follow (UTC)
    QDateTime restUntil_;  // the first instant a followed zone may read otherwise (UTC)
};

// After Apply in the clock settings window: a zone changed by hand stops the clock following
// until its caption changes; a changed caption starts it again. `before` is what was stored.
void NoteAppliedByHand(Settings& settings, const QString& clockId, const ZoneReading& before,
                       bool captionChanged, bool editedByHand);

// The zone's next change of offset after `after`, as the DST information panel shows it.
struct ZoneChange {
    bool valid = false;
    QDateTime atUtc;
    int fromSeconds = 0, toSeconds = 0; // offsets from UTC before and after
};
ZoneChange NextZoneChange(const QTimeZone& zone, const QDateTime& after);
QString NextChangeText(const QByteArray& zoneId, const QDateTime& after);

} // namespace tiku
