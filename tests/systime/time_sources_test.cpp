// The time source table's structure, the rotation through it and the update server choice.
#include "core/timesync/time_sources.h"
#include "qt_print.h"

#include <QMap>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace tiku {
namespace {

struct Entry {
    QString host;
    int port = -1;
    QString path;
    bool scheme = false;
};

Entry parse(const QString& text) {
    Entry e;
    QString t = text;
    e.scheme = t.startsWith(QLatin1String("http://"));
    if (e.scheme) t = t.mid(7);
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    QString hostPort = t.left(slash);
    e.path = t.mid(slash);
    const qsizetype colon = hostPort.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        e.port = hostPort.mid(colon + 1).toInt();
        hostPort = hostPort.left(colon);
    }
    e.host = hostPort.trimmed();
    return e;
}

// Walks entries 1 to kTimeSourceCount and collects, for each host, the indexes that use it in
// ascending order, so hosts shared by several entries can be checked below.
TEST(TimeSources, TableHasTheFixedStructure) {
    QMap<QString, QList<int>> byHost;
    int withScheme = 0;
    for (int i = 1; i <= kTimeSourceCount; ++i) {
        SCOPED_TRACE(i);
        const QString url = TimeSourceUrl(i);
        ASSERT_FALSE(url.isEmpty());
        const Entry e = parse(url);
        byHost[e.host].append(i);
        withScheme += e.scheme;
        // Every entry uses the default HTTP port (public web servers answer there).
        EXPECT_EQ(e.port, -1);
        EXPECT_FALSE(e.host.endsWith(QLatin1String(".example.net"))) << e.host.toStdString();
        // Entry 38 is the one entry whose page lives under a user directory and ends in
        // "date.cgi"; every other entry must have exactly "/cgi-bin/date".
        if (i == 38) {
            EXPECT_TRUE(e.path.startsWith(QLatin1String("/~"))) << e.path.toStdString();
            EXPECT_TRUE(e.path.endsWith(QLatin1String("/cgi-bin/date.cgi")));
        } else {
            EXPECT_EQ(e.path, QStringLiteral("/cgi-bin/date"));
        }
        // The transfer control takes entries without a scheme as HTTP.
        const QUrl asHttp(e.scheme ? url : QStringLiteral("http://") + url);
        EXPECT_TRUE(asHttp.isValid() && !asHttp.host().isEmpty()) << url.toStdString();
    }
    EXPECT_EQ(withScheme, 2);
    // The repeated groups below put 21 entries on 9 hosts, and the remaining 24 entries each have
    // their own host, so 9 + 24 gives 33 hosts for a 45-entry table.
    EXPECT_EQ(byHost.size(), 33);
    const QList<QList<int>> repeated = {{1, 12, 31}, {2, 11, 24}, {3, 27, 45}, {5, 20}, {6, 15},
                                        {7, 18},     {8, 34},     {16, 30},    {17, 19}};
    QSet<int> inGroups;
    for (const QList<int>& group : repeated) {
        // The host is looked up through the group's first index, and the whole list of indexes for
        // that host must equal the group exactly, so no entry outside it shares the host.
        EXPECT_EQ(byHost.value(parse(TimeSourceUrl(group.first())).host), group);
        for (int i : group)
            inGroups.insert(i);
    }
    for (auto it = byHost.cbegin(); it != byHost.cend(); ++it) {
        // A host whose first index belongs to no group must be used by one entry only.
        if (!inGroups.contains(it.value().first())) {
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
        }
    }
    // Index 0 and one past the end both give an empty URL rather than wrapping.
    EXPECT_TRUE(TimeSourceUrl(0).isEmpty());
    EXPECT_TRUE(TimeSourceUrl(46).isEmpty());
}

TEST(TimeSources, SourcesFileReplacesEntries) {
    const SourcesFile f = ParseSourcesFile(QStringLiteral("# my own\n"
                                                          "time 7 time.example.org/cgi-bin/date\n"
                                                          "  time 45   127.0.0.1:8080/x  \r\n"
                                                          "update 2 updates.example.org/tiku\n"
                                                          "update 3 mirror.example.org/\n"
                                                          "time 46 too.far/x\n"
                                                          "time 0 too.near/x\n"
                                                          "time x a/b\n"
                                                          "update 4 u/\n"
                                                          "time 8 two words\n"
                                                          "hour 1 a/b\n"
                                                          "\n"));
    EXPECT_EQ(f.timeSources.value(7), QStringLiteral("time.example.org/cgi-bin/date"));
    EXPECT_EQ(f.timeSources.value(45), QStringLiteral("127.0.0.1:8080/x"));
    EXPECT_EQ(f.timeSources.size(), 2);
    // An update base without a trailing slash gets one added; "mirror.example.org/" already had
    // one and stays as written.
    EXPECT_EQ(f.updateBases.value(2), QStringLiteral("updates.example.org/tiku/"));
    EXPECT_EQ(f.updateBases.value(3), QStringLiteral("mirror.example.org/"));
    EXPECT_EQ(f.updateBases.size(), 2);
    EXPECT_EQ(f.ignoredLines, (QList<int>{6, 7, 8, 9, 10, 11}));
}

TEST(TimeSources, Rotation) {
    // Fails the test if it is ever called, which proves that a known source number never draws a
    // random index.
    const auto never = []() -> int {
        ADD_FAILURE() << "random source asked for";
        return 1;
    };
    // Each case gives the attempt number, the source that answered last, the index tried before
    // and the index expected. A first attempt returns the remembered source. Later attempts return
    // the previous index plus one, wrapping 45 to 1. Any remembered number past the end, such as
    // 46 or 32767, restarts at 1.
    const struct {
        int tries, timeServerNo, index, expected;
    } cases[] = {
        {1, 7, 0, 7},  // the first attempt starts at the source that answered last
        {1, 7, 30, 7}, // whatever was tried before
        {1, 45, 0, 45},   {1, 46, 0, 1}, // one past the end wraps
        {2, 7, 7, 8},                    // later attempts step on
        {3, 7, 45, 1},    {3, 20, 0, 1}, // the window reopened after unanswered attempts
        {1, 32767, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseTimeSourceIndex(c.tries, c.timeServerNo, c.index, never), c.expected)
            << c.tries << " " << c.timeServerNo << " " << c.index;
    // No source known yet: a random one, then the next.
    EXPECT_EQ(ChooseTimeSourceIndex(1, 0, 0, [] { return 10; }), 11);
    // The random draw also steps on by one, so a draw of 45 wraps to 1.
    EXPECT_EQ(ChooseTimeSourceIndex(1, 0, 0, [] { return 45; }), 1);
    // A negative source number counts as unknown, just as 0 does.
    EXPECT_EQ(ChooseTimeSourceIndex(1, -100, 0, [] { return 1; }), 2);

    QSet<int> seen;
    // 2000 seeds, spaced 7919 apart from a large base, must stay within 1 to 45 and between them
    // hit all 45 values. The last check shows that the same seed always gives the same index.
    for (quint64 seed = 0; seed < 2000; ++seed) {
        const int r = RandomTimeSourceIndex(seed * 7919 + 1766000000000ULL);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 45);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 45);
    EXPECT_EQ(RandomTimeSourceIndex(12345), RandomTimeSourceIndex(12345));
}

TEST(TimeSources, UpdateServerChoice) {
    OverrideUpdateServerBases(
        {QStringLiteral("one/"), QStringLiteral("two/"), QStringLiteral("three/")});
    // Columns are the stored server, the failed tries, the server expected and the index of the
    // base expected. Server 2 keeps its place after 4 tries and moves to server 3 after 5. Server
    // 3, given directly, keeps its number but takes base 1; so do 0 and 7.
    const struct {
        int serverNo, tries, expectedNo, expectedBase;
    } cases[] = {
        {1, 0, 1, 1}, {1, 9, 1, 1}, {2, 4, 2, 2}, {2, 5, 3, 3},
        {3, 0, 3, 1}, {0, 0, 0, 1}, {7, 6, 7, 1},
    };
    for (const auto& c : cases) {
        const UpdateServerChoice choice = ChooseUpdateServer(c.serverNo, c.tries);
        EXPECT_EQ(choice.serverNo, c.expectedNo) << c.serverNo << " " << c.tries;
        EXPECT_EQ(choice.base, UpdateServerBaseOf(c.expectedBase));
    }
    // After a failure of server 1 the next is 2; after any other number it is 1.
    EXPECT_EQ(UpdateServerAfterFailure(1), 2);
    EXPECT_EQ(UpdateServerAfterFailure(2), 1);
    EXPECT_EQ(UpdateServerAfterFailure(3), 1);
    EXPECT_EQ(UpdateServerAfterFailure(0), 1);
    EXPECT_NE(UpdateServerBaseOf(1), UpdateServerBaseOf(2));
    EXPECT_NE(UpdateServerBaseOf(2), UpdateServerBaseOf(3));

    // Servers not set up give way to one that is; with none the base is empty.
    const struct {
        // An empty string stands for a server with no base set up.
        QStringList bases;
        int serverNo, tries, expectedNo;
        const char* expectedBase;
    } partial[] = {
        {{"one/", "", ""}, 2, 0, 1, "one/"}, {{"one/", "", ""}, 2, 5, 1, "one/"},
        {{"", "two/", ""}, 1, 0, 2, "two/"}, {{"", "", "three/"}, 0, 0, 3, "three/"},
        {{"", "", ""}, 1, 0, 1, ""},
    };
    for (const auto& c : partial) {
        OverrideUpdateServerBases(c.bases);
        const UpdateServerChoice choice = ChooseUpdateServer(c.serverNo, c.tries);
        EXPECT_EQ(choice.serverNo, c.expectedNo) << c.bases.join(u',').toStdString();
        EXPECT_EQ(choice.base, QLatin1String(c.expectedBase));
        // AnyUpdateServer is expected to be true exactly when a non-empty base was chosen; only
        // the all-empty row makes it false.
        EXPECT_EQ(AnyUpdateServer(), *c.expectedBase != 0);
    }
    // Clears the overrides so that later tests see the table's own bases.
    OverrideUpdateServerBases({});
}

} // namespace
} // namespace tiku
