// Where the internet features go: the 45 HTTP time sources, the three update server bases, and
// the rules for choosing among them.
#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace tiku {

inline constexpr int kTimeSourceCount = 45;

// The table entry for index 1..45 (host, optional port, path; no scheme unless written); empty
// for any other index.
QString TimeSourceUrl(int index);
// The base of update server 1..3 (host and base path, ending in "/"); server 1 for any other.
// Empty for a server that is not set up (neither built in nor named in the sources file).
QString UpdateServerBaseOf(int server);
// Whether any update server is set up; without one the update features have nowhere to go.
bool AnyUpdateServer();

// The sources file in the configuration folder replaces entries of the table and update server
// bases, one a line: "time <1..45> <url>" or "update <1..3> <base>"; blank lines and lines
// beginning with "#" are comments. The url and base are written as in the table (host, optional
// port, path; the scheme may be left out). Lines that are not of this form are skipped.
inline constexpr const char* kSourcesFileName = "tikupage-sources.txt";
struct SourcesFile {
    QMap<int, QString> timeSources;
    QMap<int, QString> updateBases; // each ends in "/"
    QList<int> ignoredLines;        // numbers of the lines skipped, from 1
};
SourcesFile ParseSourcesFile(const QString& text);
QString SourcesFilePath();
// Reads the file (none, or an unreadable one, means the built-in table alone).
void LoadSourcesFile(const QString& path = SourcesFilePath());

// Tests point the sources and bases elsewhere (45 and 3 entries, an empty base for a server not
// set up); an empty list restores them.
void OverrideTimeSources(const QStringList& urls);
void OverrideUpdateServerBases(const QStringList& bases);

// Which time source an attempt asks (the rotation). randomIndex gives 1..45 and is asked only
// when no index is known.
int ChooseTimeSourceIndex(int autoSetTries, int timeServerNo, int currentIndex,
                          const std::function<int()>& randomIndex);
// A random time source index 1..45 from a generator seeded with seed.
int RandomTimeSourceIndex(quint64 seed);

struct UpdateServerChoice {
    int serverNo = 1;
    QString base;
};
// Server 2 while it is chosen (3 after more than four tries); server 1 for any other number.
// A chosen server that is not set up gives way to the first one that is (an empty base when
// none is).
UpdateServerChoice ChooseUpdateServer(int updateServerNo, int autoSetTries);
// After a failed attempt: 1 becomes 2, anything else 1.
int UpdateServerAfterFailure(int updateServerNo);

// The update server paths of the newsflash and the files of the update retrieval.
inline constexpr const char* kNewsflashPath = "x__c51/flash2.txt";

} // namespace tiku
