// The Date header as a time source: its three forms, the malformed ones, and the estimate of a
// server's clock from the timing of its replies.
#include "core/timesync/http_date.h"
#include "core/timesync/server_clock.h"
#include "core/timesync/time_reply.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace tiku {
namespace {

TEST(HttpDate, ThreeFormsGiveTheDateLine) {
    const struct {
        const char* header;
        const char* line;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", "Sun Nov  6 08:49:37 GMT 1994"},
        {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 GMT 1994"},
        {"Sun Nov  6 08:49:37 1994", "Sun Nov  6 08:49:37 GMT 1994"},
        {"Wed, 16 Dec 2026 12:34:56 GMT", "Wed Dec 16 12:34:56 GMT 2026"},
        {"  Thu, 29 Feb 2024 23:59:59 GMT \r", "Thu Feb 29 23:59:59 GMT 2024"},
        {"Friday, 31-Dec-99 01:00:00 GMT", "Fri Dec 31 01:00:00 GMT 1999"},
        {"Tue Mar 10 01:02:03 2026", "Tue Mar 10 01:02:03 GMT 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const auto line = DateLineFromHeaders(
            {"HTTP/1.1 404 Not Found", QByteArray("Date: ") + c.header, "Content-Type: text/html"});
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(*line, QLatin1String(c.line));
        // The line goes through the date line's reading unchanged: time, zone and date.
        const TimeReplyReading r = ReadTimeReply(*line, 1);
        ASSERT_EQ(r.outcome, TimeReplyReading::Outcome::Read);
        EXPECT_TRUE(r.utcZone);
        EXPECT_TRUE(r.dateKnown);
        const LocalTimeSetting s = ConvertTimeReply(r, 0, 0, 0);
        EXPECT_EQ(s.timeText, QLatin1String(c.line).mid(11, 8));
        EXPECT_EQ(s.date.value_or(QDate()), ReadHttpDate(c.header)->date());
    }
}

TEST(HttpDate, MalformedValuesAreRefused) {
    for (const char* bad : {
             "",
             "Sun, 06 Nov 1994 08:49:37",
             "Sun, 06 Nov 1994 08:49:37 UTC",
             "Sun, 6 Nov 1994 08:49:37 GMT",    // one-digit day
             "Mon, 06 Nov 1994 08:49:37 GMT",   // not that day's weekday
             "Sun, 31 Nov 1994 08:49:37 GMT",   // no such day
             "Sun, 06 Nov 1994 24:00:00 GMT",   // no such hour
             "Sun, 06 Nov 1994 08:49:60 GMT",   // a leap second is no time to set
             "Sun, 06 nov 1994 08:49:37 GMT",   // names are case-sensitive
             "Sund, 06 Nov 1994 08:49:37 GMT",  // no such weekday name
             "Sun, 06 Nov 1994 08:49:37 GMT x", // trailing rubbish
             "Sun Nov 6 08:49:37 1994",         // asctime pads the day to two places
             "Sunday, 06-Nov-1994 08:49:37 GMT",
             "1994-11-06T08:49:37Z",
         }) {
        EXPECT_FALSE(ReadHttpDate(bad).has_value()) << bad;
        EXPECT_FALSE(DateLineFromHeaders({QByteArray("Date: ") + bad}).has_value()) << bad;
    }
    // Only the first Date header counts; no Date header, no line.
    EXPECT_FALSE(DateLineFromHeaders({"date: rubbish", "Date: Sun, 06 Nov 1994 08:49:37 GMT"}));
    EXPECT_EQ(DateLineFromHeaders({"X-Date: 1", "DATE:Sun, 06 Nov 1994 08:49:37 GMT"}),
              QStringLiteral("Sun Nov  6 08:49:37 GMT 1994"));
    EXPECT_FALSE(DateLineFromHeaders({"HTTP/1.1 200 OK", "Server: x"}));
}

// A server 10.3 s ahead of us, answering after 40 ms: one reply gives its second + 0.5 s + half
// the round trip; replies timed as nextSendMs says close in on the true offset.
TEST(ServerClock, RepliesTimedAcrossTheSecondNarrowTheOffset) {
    constexpr qint64 trueOffset = 10300, rtt = 40, day = 86400000;
    const qint64 start = qint64(20000) * day + 12 * 3600000 + 123; // noon and a bit, our clock
    const auto serverSecond = [&](qint64 ourMs) {
        return ((ourMs % day) + trueOffset) / 1000 * 1000; // read half-way through the trip
    };
    ServerClockEstimate e;
    qint64 sent = start;
    ASSERT_TRUE(e.add(sent, sent + rtt, serverSecond(sent + rtt / 2)));
    EXPECT_LE(std::abs(e.offsetMs() - trueOffset), 500 + rtt / 2);
    EXPECT_EQ(e.uncertaintyMs(), 1000 + rtt);
    for (int i = 0; i < 5; ++i) {
        sent = e.nextSendMs(sent + rtt + 1);
        ASSERT_TRUE(e.add(sent, sent + rtt, serverSecond(sent + rtt / 2)));
    }
    EXPECT_LE(std::abs(e.offsetMs() - trueOffset), 40);
    EXPECT_LE(e.uncertaintyMs(), 80);
    EXPECT_EQ(e.serverMsOfDayAt(start), (start % day + e.offsetMs()) % day);
    // A reply that contradicts the rest (the server's clock jumped) is not taken.
    const qint64 before = e.offsetMs();
    EXPECT_FALSE(e.add(sent + 5000, sent + 5000 + rtt, serverSecond(sent) + 60000));
    EXPECT_EQ(e.offsetMs(), before);
}

TEST(ServerClock, OffsetsAcrossMidnightStayWithinHalfADay) {
    ServerClockEstimate e;
    const qint64 day = 86400000, ourNearMidnight = qint64(20000) * day + day - 200;
    // The server is already in the next day: second 00:00:00.
    ASSERT_TRUE(e.add(ourNearMidnight, ourNearMidnight + 10, 0));
    EXPECT_GT(e.offsetMs(), 0);
    EXPECT_LT(e.offsetMs(), 1000);
    EXPECT_EQ(DayWrappedMs(day - 5), -5);
    EXPECT_EQ(DayWrappedMs(-day + 5), 5);
}

} // namespace
} // namespace tiku
