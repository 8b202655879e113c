/*
 * Maps a 1-based source number (1 to kTimeSourceCount) to a time source address, and a server
 * number (1 to 3) to an update server's base address. Each lookup reads the built-in table unless
 * a whole replacement list has been installed. ChooseTimeSourceIndex and RandomTimeSourceIndex
 * pick the next source to try. ChooseUpdateServer and UpdateServerAfterFailure pick the update
 * server and rotate it. The two override lists are the only state shared between calls; they are
 * replaced wholesale and read again on every lookup.
 */
#include "systime/time_sources.h"

#include <QRandomGenerator>
#include <array>
#include <cmath>

namespace tiku {
namespace {

// Deployment configuration. The names are reserved example names: a build for release puts
// the real sources here, keeping the structure (which hosts repeat, the ports, the paths).
constexpr std::array<const char*, kTimeSourceCount> kSources = {
    "ats01.example.net/cgi-bin/date",                 // 1  (host of 12, 31)
    "ats02.example.net:5000/cgi-bin/date",            // 2  (host of 11, 24)
    "ats03.example.net:2000/cgi-bin/date",            // 3  (host of 27, 45)
    "ats04.example.net/cgi-bin/date",                 // 4  replies taken as they are
    "ats05.example.net/cgi-bin/date",                 // 5  (host of 20)
    "ats06.example.net/cgi-bin/date",                 // 6  (host of 15)
    "ats07.example.net/cgi-bin/date",                 // 7  (host of 18)
    "ats08.example.net/cgi-bin/date",                 // 8  (host of 34)
    "http://ats09.example.net/cgi-bin/date",          // 9
    "ats10.example.net/cgi-bin/date",                 // 10
    "ats02.example.net:5000/cgi-bin/date",            // 11
    "ats01.example.net/cgi-bin/date",                 // 12
    "ats13.example.net/cgi-bin/date",                 // 13
    "ats14.example.net/cgi-bin/date",                 // 14
    "ats06.example.net/cgi-bin/date",                 // 15
    "ats16.example.net/cgi-bin/date",                 // 16 (host of 30)
    "ats17.example.net/cgi-bin/date",                 // 17 (host of 19)
    "ats07.example.net/cgi-bin/date",                 // 18
    "ats17.example.net/cgi-bin/date",                 // 19
    "ats05.example.net/cgi-bin/date",                 // 20
    "ats21.example.net/cgi-bin/date",                 // 21
    "http://ats22.example.net/cgi-bin/date",          // 22
    "ats23.example.net/cgi-bin/date",                 // 23
    "ats02.example.net:5000/cgi-bin/date",            // 24
    "ats25.example.net/cgi-bin/date",                 // 25
    "ats26.example.net/cgi-bin/date",                 // 26
    "ats03.example.net:2000/cgi-bin/date",            // 27
    "ats28.example.net/cgi-bin/date",                 // 28
    "ats29.example.net/cgi-bin/date",                 // 29
    "ats16.example.net/cgi-bin/date",                 // 30
    "ats01.example.net/cgi-bin/date",                 // 31
    "ats32.example.net:8002/cgi-bin/date",            // 32
    "ats33.example.net/cgi-bin/date",                 // 33
    "ats08.example.net/cgi-bin/date",                 // 34
    "ats35.example.net/cgi-bin/date",                 // 35
    "ats36.example.net/cgi-bin/date",                 // 36
    "ats37.example.net/cgi-bin/date",                 // 37
    "ats38.example.net/~timekeeper/cgi-bin/date.cgi", // 38 a per-user directory
    "ats39.example.net/cgi-bin/date",                 // 39
    "ats40.example.net/cgi-bin/date",                 // 40
    "ats41.example.net/cgi-bin/date",                 // 41
    "ats42.example.net/cgi-bin/date",                 // 42
    "ats43.example.net/cgi-bin/date",                 // 43
    "ats44.example.net/cgi-bin/date",                 // 44
    "ats03.example.net:2000/cgi-bin/date",            // 45
};

// Indexed by server number minus one. Each base ends in a slash, so a page name can be appended to
// it.
constexpr std::array<const char*, 3> kUpdateBases = {
    "updates1.example.net/tiku/",
    "updates2.example.org/tiku/",
    "updates3.example.com/",
};

// Function-local statics are built on first use, so a lookup works before any override is
// installed. An empty list means no override.
QStringList& sourceOverride() {
    static QStringList list;
    return list;
}
QStringList& baseOverride() {
    static QStringList list;
    return list;
}

} // namespace

QString TimeSourceUrl(int index) {
    // Out-of-range numbers, 0 included, give an empty string rather than wrapping.
    if (index < 1 || index > kTimeSourceCount) return {};
    const QStringList& o = sourceOverride();
    // A replacement list is used only when it has exactly kTimeSourceCount entries. A list of any
    // other size is passed over without error, and the built-in table is read instead.
    if (o.size() == kTimeSourceCount) return o[index - 1];
    return QLatin1String(kSources[size_t(index - 1)]);
}

QString UpdateServerBaseOf(int server) {
    // Unlike TimeSourceUrl, an out-of-range server falls back to server 1 rather than giving an
    // empty string.
    if (server < 1 || server > 3) server = 1;
    const QStringList& o = baseOverride();
    if (o.size() == 3) return o[server - 1];
    return QLatin1String(kUpdateBases[size_t(server - 1)]);
}

void OverrideTimeSources(const QStringList& urls) {
    sourceOverride() = urls;
}

void OverrideUpdateServerBases(const QStringList& bases) {
    baseOverride() = bases;
}

int ChooseTimeSourceIndex(int tries, int timeServerNo, int index,
                          const std::function<int()>& randomIndex) {
    // index is zero-based until the increment below. On the first try it becomes timeServerNo - 1,
    // so the increment gives back timeServerNo itself: timeServerNo 7 gives 7. Later tries step
    // one past the given index.
    if (tries == 1) index = timeServerNo - 1;
    // A negative index means no previous choice; randomIndex()'s value takes its place and is then
    // shifted up by one.
    if (index < 0) index = randomIndex();
    index += 1;
    // Wraps past the end: with kTimeSourceCount 45, an index of 45 steps to 46 and comes back to
    // 1.
    if (index > kTimeSourceCount) index = 1;
    return index;
}

int RandomTimeSourceIndex(quint64 seed) {
    // The 64-bit seed is folded to 32 bits by XOR of its halves, so the same seed always gives the
    // same pick.
    QRandomGenerator generator(quint32(seed ^ (seed >> 32)));
    // generateDouble lies in [0, 1), so the result runs from 1 to kTimeSourceCount. For example,
    // 0.99 * 45 + 1 = 45.55 floors to 45, and 0.0 gives 1.
    return int(std::floor(generator.generateDouble() * kTimeSourceCount + 1));
}

UpdateServerChoice ChooseUpdateServer(int updateServerNo, int autoSetTries) {
    UpdateServerChoice c;
    c.serverNo = updateServerNo;
    // Server 2 moves to server 3 once autoSetTries exceeds 4, that is, from the fifth try. Any
    // other number keeps its serverNo but takes server 1's base.
    if (updateServerNo == 2) {
        c.base = UpdateServerBaseOf(2);
        if (autoSetTries > 4) {
            c.serverNo = 3;
            c.base = UpdateServerBaseOf(3);
        }
    } else {
        c.base = UpdateServerBaseOf(1);
    }
    return c;
}

int UpdateServerAfterFailure(int updateServerNo) {
    // Alternates between 1 and 2; any other number, 3 included, goes back to 1.
    return updateServerNo == 1 ? 2 : 1;
}

} // namespace tiku
