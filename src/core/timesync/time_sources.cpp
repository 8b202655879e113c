#include "core/timesync/time_sources.h"
#include "core/timesync/update_site_config.h"
#include "platform/dirs.h"

#include <QFile>
#include <QMap>

#include <QRandomGenerator>
#include <array>
#include <cmath>

namespace tiku {
namespace {

// The built-in table. Few servers still answer "/cgi-bin/date" with a date line, but every web
// server dates its replies (the Date header, even on a "not found" page or a redirect), so the
// table names long-lived public web servers of institutions and large services that answer
// plain HTTP on port 80. The repetitions, the two written schemes, index 4 and the per-user
// path of index 38 keep the table's structure; the explicit ports (5000, 2000, 8002) had no
// public host behind them and now use the default port. A sources file in the configuration
// folder may replace any entry (see LoadSourcesFile).
constexpr std::array<const char*, kTimeSourceCount> kSources = {
    "www.google.com/cgi-bin/date",                 // 1 (also 12, 31)
    "www.wikipedia.org/cgi-bin/date",              // 2 (also 11, 24)
    "www.debian.org/cgi-bin/date",                 // 3 (also 27, 45)
    "www.nist.gov/cgi-bin/date",                   // 4 replies taken as they are
    "www.mit.edu/cgi-bin/date",                    // 5 (also 20)
    "www.kernel.org/cgi-bin/date",                 // 6 (also 15)
    "www.gnu.org/cgi-bin/date",                    // 7 (also 18)
    "www.w3.org/cgi-bin/date",                     // 8 (also 34)
    "http://www.ietf.org/cgi-bin/date",            // 9
    "www.iana.org/cgi-bin/date",                   // 10
    "www.wikipedia.org/cgi-bin/date",              // 11
    "www.google.com/cgi-bin/date",                 // 12
    "www.apache.org/cgi-bin/date",                 // 13
    "www.mozilla.org/cgi-bin/date",                // 14
    "www.kernel.org/cgi-bin/date",                 // 15
    "www.microsoft.com/cgi-bin/date",              // 16 (also 30)
    "www.apple.com/cgi-bin/date",                  // 17 (also 19)
    "www.gnu.org/cgi-bin/date",                    // 18
    "www.apple.com/cgi-bin/date",                  // 19
    "www.mit.edu/cgi-bin/date",                    // 20
    "home.cern/cgi-bin/date",                      // 21
    "http://www.bbc.co.uk/cgi-bin/date",           // 22
    "www.stanford.edu/cgi-bin/date",               // 23
    "www.wikipedia.org/cgi-bin/date",              // 24
    "www.berkeley.edu/cgi-bin/date",               // 25
    "www.ox.ac.uk/cgi-bin/date",                   // 26
    "www.debian.org/cgi-bin/date",                 // 27
    "www.cam.ac.uk/cgi-bin/date",                  // 28
    "www.nasa.gov/cgi-bin/date",                   // 29
    "www.microsoft.com/cgi-bin/date",              // 30
    "www.google.com/cgi-bin/date",                 // 31
    "www.noaa.gov/cgi-bin/date",                   // 32
    "www.python.org/cgi-bin/date",                 // 33
    "www.w3.org/cgi-bin/date",                     // 34
    "www.amazon.com/cgi-bin/date",                 // 35
    "www.yahoo.com/cgi-bin/date",                  // 36
    "www.harvard.edu/cgi-bin/date",                // 37
    "www.cs.cmu.edu/~timekeeper/cgi-bin/date.cgi", // 38 a per-user directory
    "www.un.org/cgi-bin/date",                     // 39
    "www.who.int/cgi-bin/date",                    // 40
    "europa.eu/cgi-bin/date",                      // 41
    "www.freebsd.org/cgi-bin/date",                // 42
    "www.openbsd.org/cgi-bin/date",                // 43
    "www.cloudflare.com/cgi-bin/date",             // 44
    "www.debian.org/cgi-bin/date",                 // 45
};

// The update servers are those the program was built with (the CMake option TIKU_UPDATE_BASE,
// none by default: the project has no public one yet) unless the sources file names others.

// What the sources file gives, by index and by server number.
QMap<int, QString>& fileSources() {
    static QMap<int, QString> map;
    return map;
}
QMap<int, QString>& fileBases() {
    static QMap<int, QString> map;
    return map;
}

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
    if (index < 1 || index > kTimeSourceCount) return {};
    const QStringList& o = sourceOverride();
    if (o.size() == kTimeSourceCount) return o[index - 1];
    if (const auto it = fileSources().constFind(index); it != fileSources().cend()) return *it;
    return QLatin1String(kSources[size_t(index - 1)]);
}

QString UpdateServerBaseOf(int server) {
    if (server < 1 || server > 3) server = 1;
    const QStringList& o = baseOverride();
    if (o.size() == 3) return o[server - 1];
    if (const auto it = fileBases().constFind(server); it != fileBases().cend()) return *it;
    return QString::fromUtf8(kBuiltInUpdateBases[size_t(server - 1)]);
}

bool AnyUpdateServer() {
    for (int server = 1; server <= 3; ++server)
        if (!UpdateServerBaseOf(server).isEmpty()) return true;
    return false;
}

SourcesFile ParseSourcesFile(const QString& text) {
    SourcesFile out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool isNumber = false;
        const int number = words.size() == 3 ? words[1].toInt(&isNumber) : 0;
        const QString& value = words.value(2);
        const bool usable = isNumber && !value.contains(QLatin1Char('\t'));
        if (usable && words[0] == QLatin1String("time") && number >= 1 &&
            number <= kTimeSourceCount) {
            out.timeSources.insert(number, value);
        } else if (usable && words[0] == QLatin1String("update") && number >= 1 && number <= 3) {
            out.updateBases.insert(
                number, value.endsWith(QLatin1Char('/')) ? value : value + QLatin1Char('/'));
        } else {
            out.ignoredLines.append(int(n + 1));
        }
    }
    return out;
}

QString SourcesFilePath() {
    return ConfigDirPath() + QLatin1String(kSourcesFileName);
}

void LoadSourcesFile(const QString& path) {
    fileSources().clear();
    fileBases().clear();
    QFile f(path);
    // Far larger than any real file: a wrong file named so is not read whole.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024) return;
    const SourcesFile parsed = ParseSourcesFile(QString::fromUtf8(f.readAll()));
    fileSources() = parsed.timeSources;
    fileBases() = parsed.updateBases;
}

void OverrideTimeSources(const QStringList& urls) {
    sourceOverride() = urls;
}

void OverrideUpdateServerBases(const QStringList& bases) {
    baseOverride() = bases;
}

int ChooseTimeSourceIndex(int tries, int timeServerNo, int index,
                          const std::function<int()>& randomIndex) {
    if (tries == 1) index = timeServerNo - 1;
    if (index < 0) index = randomIndex();
    index += 1;
    if (index > kTimeSourceCount) index = 1;
    return index;
}

int RandomTimeSourceIndex(quint64 seed) {
    QRandomGenerator generator(quint32(seed ^ (seed >> 32)));
    return int(std::floor(generator.generateDouble() * kTimeSourceCount + 1));
}

UpdateServerChoice ChooseUpdateServer(int updateServerNo, int autoSetTries) {
    UpdateServerChoice c;
    c.serverNo = updateServerNo;
    if (updateServerNo == 2) {
        c.base = UpdateServerBaseOf(2);
        if (autoSetTries > 4) {
            c.serverNo = 3;
            c.base = UpdateServerBaseOf(3);
        }
    } else {
        c.base = UpdateServerBaseOf(1);
    }
    // Fewer than three servers set up: the rotation falls back on one that is.
    for (int server = 1; c.base.isEmpty() && server <= 3; ++server) {
        c.base = UpdateServerBaseOf(server);
        if (!c.base.isEmpty()) c.serverNo = server;
    }
    return c;
}

int UpdateServerAfterFailure(int updateServerNo) {
    return updateServerNo == 1 ? 2 : 1;
}

} // namespace tiku
