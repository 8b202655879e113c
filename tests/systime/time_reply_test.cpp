// Reading time source replies by position, the conversion to local time, the date rule, and the
// general time and date reader behind them.
#include "core/timesync/date_time_text.h"
#include "core/timesync/time_reply.h"
#include "qt_print.h"

#include <gtest/gtest.h>
#include <string>

namespace tiku {
namespace {

using Outcome = TimeReplyReading::Outcome;

TEST(TimeReply, PlausibilityPattern) {
    const struct {
        const char* reply;
        bool plausible;
    } cases[] = {
        {"Wed Dec 16 12:34:56 UTC 1998\n", true},
        {"Sat Dec 19 01:02:03 GMT 1998", true},
        {"FUTC", true},                               // the three capitals may follow the initial
        {"<html><body>Wed Dec 16 UTC</body>", false}, // an error page
        {"", false},
        {"wed dec 16 12:34:56 utc 1998", false}, // case matters
        {"Xyz Dec 16 12:34:56 UTC 1998", false}, // no weekday initial
        {"Wed Dec 16 12:34:56 ust 1998", false}, // no zone abbreviation
        {"Wed AAA", false},                      // capitals outside the ranges
        {"WUT", false},                          // the initial does not count as the first capital
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlausibleTimeReply(QString::fromLatin1(c.reply)), c.plausible) << c.reply;
}

struct ConversionCase {
    const char* reply;
    int source;
    float localToGmt;
    qint16 localDst;
    const char* setTime; // "HH:MM:SS"
    QDate date;          // null: the date is not set
    bool bst;
};

// The replies a user sees, through reading and conversion.
TEST(TimeReply, ConvertsToLocalTimeAndDecidesTheDate) {
    const QDate day(1998, 12, 16);
    const ConversionCase cases[] = {
        {"Wed Dec 16 12:34:56 UTC 1998\n", 1, 0, 0, "12:34:57", day, false},
        {"Wed Dec 16 12:34:56 GMT 1998", 1, 0, 0, "12:34:57", day, false},
        // The one second added rolls over the minute, the hour and the day.
        {"Wed Dec 16 10:59:59 UTC 1998\n", 1, 0, 0, "11:00:00", day, false},
        {"Wed Dec 16 23:59:59 UTC 1998\n", 1, 0, 0, "00:00:00", QDate(), false},
        // Zone words: EST +5, EDT +4, CDT +5, CST +6, BST -1; the date only from GMT/UTC.
        {"Wed Dec 16 07:00:00 EST 1998\n", 1, 5, 0, "07:00:01", QDate(), false},
        {"Wed Jun 17 08:00:00 EDT 1998\n", 1, 0, 0, "12:00:01", QDate(), false},
        {"Wed Jun 17 07:00:00 CDT 1998\n", 1, 0, 0, "12:00:01", QDate(), false},
        {"Wed Dec 16 06:00:00 CST 1998\n", 1, 0, 0, "12:00:01", QDate(), false},
        {"Wed Jun 17 13:00:00 BST 1998\n", 1, 0, 0, "12:00:01", QDate(), true},
        {"Wed Dec 16 22:00:00 CST 1998\n", 1, 0, 0, "04:00:01", QDate(), false},
        // Source 4 takes the hour as it comes and never sets the date.
        {"Wed Jun 17 13:00:00 BST 1998\n", 4, 0, 0, "13:00:01", QDate(), false},
        {"Wed Dec 16 07:00:00 EST 1998\n", 4, 0, 0, "07:00:01", QDate(), false},
        {"Wed Dec 16 12:34:56 UTC 1998\n", 4, 0, 0, "12:34:57", QDate(), false},
        // Half-hour zones and summer time.
        {"Wed Dec 16 10:15:00 UTC 1998\n", 1, -5.5f, 0, "15:45:01", day, false},
        {"Wed Dec 16 12:00:00 UTC 1998\n", 1, 0, -1, "13:00:01", day, false},
        {"Wed Dec 16 02:00:00 UTC 1998\n", 1, 5, 0, "21:00:01", QDate(), false}, // local day before
        {"Wed Dec 16 23:30:00 UTC 1998\n", 1, -5.5f, 0, "05:00:01", QDate(), false}, // day after
        {"Wed Dec 16 03:00:00 UTC 1998\n", 1, 3.5f, 0, "23:30:01", QDate(), false},
        // The year is read from the end of the line whatever the line end.
        {"Wed Dec 16 12:34:56 UTC 1998\r\n", 1, 0, 0, "12:34:57", day, false},
        // A date that does not exist is not set; the time still is.
        {"Wed Dec 99 12:34:56 UTC 1998\n", 1, 0, 0, "12:34:57", QDate(), false},
        {"Wed Feb 30 12:34:56 UTC 1998\n", 1, 0, 0, "12:34:57", QDate(), false},
        {"Wed Dec 16 12:34:56 UTC 19x8\n", 1, 0, 0, "12:34:57", QDate(), false},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.reply << " source " << c.source << " settings().localZone().localToGmt "
                     << c.localToGmt << " settings().localZone().localDst " << c.localDst);
        const TimeReplyReading r = ReadTimeReply(QString::fromLatin1(c.reply), c.source);
        ASSERT_EQ(r.outcome, Outcome::Read);
        EXPECT_EQ(r.bst, c.bst);
        const LocalTimeSetting s = ConvertTimeReply(r, c.localToGmt, c.localDst, 1000);
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.timeText, QLatin1String(c.setTime));
        EXPECT_EQ(s.time.toString(QStringLiteral("HH:mm:ss")), QLatin1String(c.setTime));
        EXPECT_EQ(s.date.value_or(QDate()), c.date);
    }
}

TEST(TimeReply, FieldsComeFromFixedPositions) {
    const TimeReplyReading r = ReadTimeReply(QStringLiteral("Wed Dec 16 12:34:56 UTC 1998\n"), 7);
    EXPECT_EQ(r.zoneWord, QStringLiteral("UTC"));
    EXPECT_TRUE(r.utcZone);
    EXPECT_EQ(r.timeText, QStringLiteral("12:34:56 ")); // nine characters, as received
    EXPECT_EQ(r.dateText, QStringLiteral("Dec 16  1998"));
    EXPECT_EQ(r.hour, 12);
    EXPECT_EQ(r.minute, 34);
    EXPECT_EQ(r.second, 56);
    // A reply shifted by one character reads a different field: positions, not words.
    const TimeReplyReading shifted =
        ReadTimeReply(QStringLiteral("Wed Dec 6 12:34:56 UTC 1998\n"), 7);
    EXPECT_EQ(shifted.outcome, Outcome::BadTime);
    EXPECT_EQ(shifted.timeText, QStringLiteral("2:34:56 U"));
}

// Odd shapes end in an outcome, never in a crash or a wrong time.
TEST(TimeReply, EveryShapeEndsInAnOutcome) {
    const struct {
        QString reply;
        Outcome outcome;
    } cases[] = {
        {QString(), Outcome::Implausible},
        {QStringLiteral("<!DOCTYPE html><html><title>404 Not Found</title>"), Outcome::Implausible},
        {QStringLiteral("Wed UTC"), Outcome::BadTime}, // plausible but far too short
        {QStringLiteral("Wed Dec 16 99:99:99 UTC 1998"), Outcome::BadTime},
        {QStringLiteral("Wed Dec 16 ab:cd:ef UTC 1998"), Outcome::BadTime},
        {QStringLiteral("Wed Dec 16 1:2:3     UTC 1998"), Outcome::Unreadable}, // hour "1:"
        {QStringLiteral("Wed Dec 16 12:34 PM  UTC 1998"), Outcome::Unreadable}, // second "PM"
        {QStringLiteral("Wed Dec 16 12:34:56 UTC 1998").append(QChar(0)).append(QChar(0xFFFF)),
         Outcome::Read},
        {QStringLiteral("W\u00e9d D\u00e9c 16 12:34:56 UTC 1998"), Outcome::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        const TimeReplyReading r = ReadTimeReply(c.reply, 1);
        EXPECT_EQ(r.outcome, c.outcome);
        const LocalTimeSetting s = ConvertTimeReply(r, 0, 0, 1000);
        EXPECT_EQ(s.ok, c.outcome == Outcome::Read);
    }
}

TEST(TimeReply, ZoneSettingsOutOfRangeDoNotGiveATime) {
    const TimeReplyReading r = ReadTimeReply(QStringLiteral("Wed Dec 16 12:34:56 UTC 1998"), 1);
    for (float bad : {1.0e30f, -1.0e30f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(ConvertTimeReply(r, bad, 0, 1000).ok) << bad;
    // A zone a day or more away still gives a time of day (one correction each way).
    EXPECT_EQ(ConvertTimeReply(r, -13, 0, 1000).timeText, QStringLiteral("01:34:57"));
}

// The time set is the reply's second plus what has passed since, to the millisecond; the text
// shows the whole second the clock is in.
TEST(TimeReply, TimeToSetKeepsMilliseconds) {
    const struct {
        const char* reply;
        qint64 extraMs;
        const char* set; // HH:mm:ss.zzz
    } cases[] = {
        {"Wed Dec 16 12:34:56 UTC 1998", 500, "12:34:56.500"},
        {"Wed Dec 16 12:34:56 UTC 1998", 1750, "12:34:57.750"},
        {"Wed Dec 16 12:34:56 UTC 1998", 0, "12:34:56.000"},
        {"Wed Dec 16 23:59:59 UTC 1998", 999, "23:59:59.999"},
        {"Wed Dec 16 23:59:59 UTC 1998", 1001, "00:00:00.001"},
        {"Wed Dec 16 23:59:30 UTC 1998", 3600000, "00:59:30.000"}, // carried over the hour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reply << " + " << c.extraMs);
        const TimeReplyReading r = ReadTimeReply(QString::fromLatin1(c.reply), 1);
        const LocalTimeSetting s = ConvertTimeReply(r, 0, 0, c.extraMs);
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.time.toString(QStringLiteral("HH:mm:ss.zzz")), QLatin1String(c.set));
        EXPECT_EQ(s.timeText, QLatin1String(c.set).left(8));
    }
    const TimeReplyReading r = ReadTimeReply(QStringLiteral("Wed Dec 16 12:34:56 UTC 1998"), 1);
    EXPECT_FALSE(ConvertTimeReply(r, 0, 0, -1).ok);
}

TEST(TimeReply, NewsflashAndFetchOffer) {
    EXPECT_EQ(NewsflashText(QString()), QStringLiteral("No newsflash available right now."));
    EXPECT_EQ(NewsflashText(QStringLiteral("<h1>404 Not Found</h1>")),
              QStringLiteral("No newsflash available right now."));
    EXPECT_EQ(NewsflashText(QStringLiteral("Clocks go back on Sunday.")),
              QStringLiteral("Clocks go back on Sunday."));
    EXPECT_TRUE(OffersFetch(QStringLiteral("Version 5 is out: press the FETCH button now")));
    EXPECT_TRUE(OffersFetch(QStringLiteral("use the fetch button")));
    EXPECT_FALSE(OffersFetch(QStringLiteral("use the Fetch Button")));
    EXPECT_FALSE(OffersFetch(QStringLiteral("FETCH it")));
}

TEST(DateTimeText, ReadsTimesOfDay) {
    const struct {
        const char* text;
        QTime time; // invalid: refused
    } cases[] = {
        {"14:05:30", QTime(14, 5, 30)},
        {"14:05", QTime(14, 5)},
        {"2:05 pm", QTime(14, 5)},
        {"2:05PM", QTime(14, 5)},
        {"2:05:30 p.m.", QTime(14, 5, 30)},
        {"2 pm", QTime(14, 0)},
        {"12:00 am", QTime(0, 0)},
        {"12:30 PM", QTime(12, 30)},
        {" 9:5 ", QTime(9, 5)},
        {"00:00:00", QTime(0, 0)},
        {"23:59:59", QTime(23, 59, 59)},
        {"25:00", QTime()},
        {"", QTime()},
        {"   ", QTime()},
        {"14", QTime()},
        {"13:05 pm", QTime()},
        {"12:60", QTime()},
        {"12:30:60", QTime()},
        {"1:2:3:4", QTime()},
        {"12/16/98", QTime()},
        {"14:05 xyz", QTime()},
        {"14h05", QTime()},
    };
    for (const auto& c : cases) {
        const std::optional<QTime> t = ReadTimeOfDay(QString::fromLatin1(c.text));
        EXPECT_EQ(t.value_or(QTime()), c.time) << '"' << c.text << '"';
    }
}

TEST(DateTimeText, ReadsDates) {
    const QDate day(1998, 12, 16);
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"Dec 16 1998", day},
        {"Dec 16  1998", day},
        {"December 16, 1998", day},
        {"16 Dec 1998", day},
        {"dec 16 1998", day},
        {"1998-12-16", day},
        {"Dec 16 98", day},
        {"Jan 1 29", QDate(2029, 1, 1)},
        {"Feb 29 2000", QDate(2000, 2, 29)},
        {"Feb 29 1999", QDate()},
        {"Dec 16 998", QDate()},
        {"Dec 16", QDate()},
        {"Foo 16 1998", QDate()},
        {"De 16 1998", QDate()},
        {"Dec 123 1998", QDate()},
        {"", QDate()},
        {"1998-13-01", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDate(QString::fromLatin1(c.text)).value_or(QDate()), c.date)
            << '"' << c.text << '"';
}

TEST(DateTimeText, RunningDisplayReadsBackAsTheSameTimeInEveryLocale) {
    // "&Keep This Setting" on the running display keeps the time: the locale's own long format
    // (less the zone) where it reads back, else the plain 24-hour form. Qt's own locale data,
    // not the machine's.
    const struct {
        QLocale locale;
        const char16_t* morning; // 09:05:07
        const char16_t* evening; // 21:05:07
    } rows[] = {
        {QLocale::c(), u"09:05:07", u"21:05:07"},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"9:05:07 AM", u"9:05:07 PM"},
        {QLocale(QLocale::German, QLocale::Germany), u"09:05:07", u"21:05:07"},
        // Japanese writes "9時05分07秒": the plain form.
        {QLocale(QLocale::Japanese, QLocale::Japan), u"09:05:07", u"21:05:07"},
        // Arabic-Indic digits ("٩:٠٥:٠٧ ص") do not read back either.
        {QLocale(QLocale::Arabic, QLocale::Egypt), u"09:05:07", u"21:05:07"},
    };
    // Newer locale data puts a narrow no-break space before AM/PM.
    auto plainSpaces = [](QString s) { return s.replace(QChar(0x202F), QLatin1Char(' ')); };
    for (const auto& r : rows) {
        const std::string name = r.locale.name().toStdString();
        EXPECT_EQ(plainSpaces(TimeText(QTime(9, 5, 7), r.locale)), QString::fromUtf16(r.morning))
            << name;
        EXPECT_EQ(plainSpaces(TimeText(QTime(21, 5, 7), r.locale)), QString::fromUtf16(r.evening))
            << name;
        for (const QTime t :
             {QTime(0, 0, 0), QTime(9, 5, 7), QTime(12, 30, 0), QTime(23, 59, 59)}) {
            const QString shown = TimeText(t, r.locale);
            EXPECT_EQ(ReadTimeOfDay(shown, r.locale).value_or(QTime()), t)
                << name << " " << shown.toStdString();
        }
    }
}

} // namespace
} // namespace tiku
