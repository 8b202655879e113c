// The catalogue: exact titles in lookup order, shared texts, the listed titles, and the shape
// of the texts that the viewer and the printer rely on.
#include "core/help/help_titles.h"
#include "core/help/help_topics.h"
#include "core/help/maker_contact.h"
#include "qt_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace tiku {
namespace {

// The paragraph break the texts use: two CR LF pairs. Texts are split on it, and the page and
// welcome texts start with it.
const QString kPB = QStringLiteral("\r\n\r\n");

// Every title with its listed flag, in the order ShowTopic tests them.
const std::vector<std::pair<const char*, bool>> kTitles = {
    {"Contact Information", true},
    {"Using TIKU Pagelume Help", true},
    {"Setting Your Own Time Zone", true},
    {"Setting the GMT/UTC Clock", true},
    {"Setting the Clocks", true},
    {"Time Zone Settings", true},
    {"Setting your Local Clock", true},
    {"Adjusting the System Clock", true},
    {"Using The AutoSet Function", true},
    {"AutoSet and Updates", true},
    {"Overview of TIKU Pagelume", true},
    {"TIKU Pagelume - Getting Started", false},
    {"Daylight Map", true},
    {"System Requirements", true},
    {"Plug-in Accessories", true},
    {"Clock Captions", true},
    {"Pop-up Menus", true},
    {"Daylight Saving Time (DST)", true},
    {"DST", false},
    {"DST Info File", true},
    {"TIKU TIMES Newsletter", true},
    {"Setting the Alarm", true},
    {"Alarm Clock", true},
    {"Calendar Features", true},
    {"Missing GMT/UTC Clock", false},
    {"Setting Preferences", true},
    {"Changing the Clock Window", true},
    {"Startup Options", true},
    {"Auto Sheduling", true},
    {"Minimizing the Clock Window", true},
    {"Pagelume Control Panel", true},
    {"Web Page Clocks", true},
    {"HTML File", true},
    {"Dynamic HTML File", true},
    {"Clock Graphic Files", true},
    {"Backup Files", true},
    {"Web Browsers", true},
    {"Stopping the Program", true},
    {"Exiting", true},
    {"Internet Connection", true},
    {"FTP Transfers", true},
    {"Clear Web Clocks", true},
    {"Show Seconds", false},
    {"Getting Started", true},
    {"Where do I Start?", true},
};

// Both expected lists are built from kTitles in one pass, so the listed titles keep the lookup
// order. A title flagged false, such as "DST" or "Show Seconds", appears in AllHelpTitles but not
// in ListedHelpTitles.
TEST(HelpCatalogue, TitlesAndListedFlagsInLookupOrder) {
    QStringList all, listed;
    for (const auto& [title, isListed] : kTitles) {
        all << QString::fromLatin1(title);
        if (isListed) listed << QString::fromLatin1(title);
    }
    EXPECT_EQ(AllHelpTitles(), all);
    EXPECT_EQ(ListedHelpTitles(), listed);
}

TEST(HelpCatalogue, EveryTitleHasItsOwnOrSharedText) {
    // Each pair holds two titles that must give one and the same text.
    const std::vector<std::pair<QLatin1String, QLatin1String>> shared = {
        {kTopicSettingYourOwnTimeZone, kTopicSettingGmtUtcClock},
        {kTopicSettingTheClocks, kTopicTimeZoneSettings},
        {kTopicSettingYourLocalClock, kTopicAdjustingSystemClock},
        {kTopicUsingAutoSet, kTopicAutoSetAndUpdates},
        {kTopicOverview, kTopicPagelumeGettingStarted},
        {kTopicDaylightSavingTime, kTopicDst},
        {kTopicSettingTheAlarm, kTopicAlarmClock},
        {kTopicCalendarFeatures, kTopicMissingGmtUtcClock},
        {kTopicHtmlFile, kTopicDynamicHtmlFile},
        {kTopicStoppingTheProgram, kTopicExiting},
        {kTopicGettingStarted, kTopicWhereDoIStart},
    };
    // Equality alone would also hold if both lookups came back empty. The catalogue loop below
    // guards against that by checking every title of every topic against a text longer than 80
    // characters.
    for (const auto& [a, b] : shared)
        EXPECT_EQ(HelpTopicText(a), HelpTopicText(b)) << a.data() << " / " << b.data();

    // A set of the texts catches two catalogue entries that carry the same text. Such a text
    // belongs in one entry with several titles.
    std::set<QString> distinct;
    for (const HelpTopic& topic : HelpCatalogue()) {
        // The first title labels each failure, so every topic needs at least one title.
        EXPECT_GT(topic.text().size(), 80) << topic.titles[0].title.toStdString();
        EXPECT_TRUE(distinct.insert(topic.text()).second) << topic.titles[0].title.toStdString();
        for (const HelpTitle& t : topic.titles)
            EXPECT_EQ(HelpTopicText(t.title), topic.text());
    }
    // The 45 titles in kTitles minus the 11 shared pairs give 34 topics.
    EXPECT_EQ(HelpCatalogue().size(), 34u);
}

// Lookup is exact. "Setting the clocks" differs from a real title only in letter case, "dst" and "
// DST" differ from "DST" in case or a leading blank, and an empty title matches nothing. The
// not-available page is three paragraph breaks followed by the heading indented by ten blanks.
TEST(HelpCatalogue, UnknownTitlesGiveTheNotAvailablePage) {
    const QString notAvailable =
        kPB + kPB + kPB + QStringLiteral("          TOPIC NOT AVAILABLE"); // ten blanks
    for (const QString& title :
         {QString(kTopicClockDisplayOptions), QString(kTopicAlternativeImage),
          QStringLiteral("Setting the clocks"), QStringLiteral("dst"), QStringLiteral(" DST"),
          QString()}) {
        EXPECT_TRUE(HelpTopicText(title).isEmpty()) << title.toStdString();
        EXPECT_EQ(HelpPageText(title), notAvailable) << title.toStdString();
    }
    // A known title's page is one paragraph break followed by its text. Show Seconds is used
    // because it is left out of the list yet still has a text.
    EXPECT_EQ(HelpPageText(kTopicShowSeconds), kPB + HelpTopicText(kTopicShowSeconds));
    EXPECT_EQ(HelpWelcomeText(), kPB + QStringLiteral("Please choose a help topic"));
}

// Paragraphs carry no line breaks of their own and no doubled blanks, so that the printed
// topic wraps as the text box shows it.
TEST(HelpCatalogue, TextsAreCleanParagraphs) {
    // The first title of each topic names it in the failure messages.
    for (const HelpTopic& topic : HelpCatalogue()) {
        const std::string name = topic.titles[0].title.toStdString();
        // text() split on the break must give back paragraphs exactly, so no paragraph may hold a
        // break of its own.
        EXPECT_EQ(topic.text().split(kPB), topic.paragraphs) << name;
        for (const QString& p : topic.paragraphs) {
            // A blank paragraph would mean two breaks in a row.
            EXPECT_FALSE(p.trimmed().isEmpty()) << name;
            EXPECT_FALSE(p.contains(QLatin1Char('\r')) || p.contains(QLatin1Char('\n'))) << name;
            EXPECT_FALSE(p.contains(QStringLiteral("  "))) << name << ": " << p.toStdString();
            // A '%' left in a paragraph would be a placeholder that was never filled in.
            EXPECT_FALSE(p.contains(QLatin1Char('%'))) << name << ": unfilled placeholder";
        }
    }
}

// Every "See also" names topics the reader can find in the topics list.
TEST(HelpCatalogue, SeeAlsoLinesNameListedTopics) {
    // These sixteen topics must end in a See also paragraph. The count at the end ties the number
    // of See also paragraphs in the whole catalogue to the size of this list, so a new one
    // elsewhere needs an entry here.
    const std::vector<QLatin1String> asked = {
        kTopicSettingTheClocks,    kTopicUsingAutoSet,       kTopicDaylightSavingTime,
        kTopicDstInfoFile,         kTopicNewsletter,         kTopicSettingPreferences,
        kTopicChangingClockWindow, kTopicStartupOptions,     kTopicAutoSheduling,
        kTopicControlPanel,        kTopicWebPageClocks,      kTopicHtmlFile,
        kTopicClockGraphicFiles,   kTopicInternetConnection, kTopicFtpTransfers,
        kTopicClearWebClocks};
    for (QLatin1String t : asked)
        EXPECT_TRUE(HelpTopicText(t).split(kPB).last().startsWith(QStringLiteral("See also: \"")))
            << t.data();

    const QStringList listed = ListedHelpTitles();
    // The pattern captures the text between each pair of double quotes. Each capture must be a
    // listed title, so a reference to an unlisted one such as "DST" fails.
    const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    int lines = 0;
    for (const HelpTopic& topic : HelpCatalogue()) {
        for (const QString& p : topic.paragraphs) {
            if (!p.startsWith(QStringLiteral("See also:"))) continue;
            ++lines;
            // This compares addresses, not text, so only the last element of paragraphs passes.
            EXPECT_EQ(&p, &topic.paragraphs.last()) << "See also ends a topic";
            int names = 0;
            for (const auto& m : quoted.globalMatch(p)) {
                ++names;
                EXPECT_TRUE(listed.contains(m.captured(1))) << m.captured(1).toStdString();
                // Comparing texts catches a reference to a partner that shares the same text, such
                // as "Exiting" inside "Stopping the Program", as well as a reference to the
                // topic's own title.
                EXPECT_NE(HelpTopicText(m.captured(1)), topic.text()) << "refers to itself";
            }
            EXPECT_GE(names, 1);
        }
    }
    EXPECT_EQ(lines, int(asked.size()));
}

TEST(HelpCatalogue, QuotedPiecesOfTheTexts) {
    const QStringList start = HelpTopicText(kTopicGettingStarted).split(kPB);
    // The eight paragraphs are the opening line, steps 1 to 6 and the closing line.
    ASSERT_EQ(start.size(), 8);
    EXPECT_EQ(start.first(), QStringLiteral("To use this software effectively, the following "
                                            "steps must first be carried out:"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(start[i].startsWith(QString::number(i) + QStringLiteral(". ")));
    EXPECT_EQ(start.last(),
              QStringLiteral("For more information about the above, please refer to the other "
                             "help topics."));

    // The checks follow Maker(), so a change to the maker's name, website or e-mail needs no
    // change here. The Website and E-mail paragraphs each start with a blank.
    const QStringList contact = HelpTopicText(kTopicContactInformation).split(kPB);
    EXPECT_TRUE(contact.contains(QStringLiteral(" Website: ") + Maker().website));
    EXPECT_TRUE(contact.contains(QStringLiteral(" E-mail: ") + Maker().email));
    EXPECT_TRUE(contact.first().contains(Maker().name));

    const QString html = HelpTopicText(kTopicHtmlFile);
    // The begin and end markers must stand as paragraphs of their own. The package test writes the
    // same markers into the page it gives the web clock writer.
    EXPECT_TRUE(html.split(kPB).contains(QStringLiteral("<!-BEGIN TIKUPAGE->")));
    EXPECT_TRUE(html.split(kPB).contains(QStringLiteral("<!-END TIKUPAGE->")));
    // Counting full stops keeps this text to a single sentence.
    EXPECT_EQ(HelpTopicText(kTopicPlugInAccessories).count(QLatin1Char('.')), 1); // one sentence
}

// The manual describes this program as built: Linux names, no Windows leftovers.
TEST(HelpCatalogue, ManualNamesTheProgramAsBuilt) {
    QString all;
    for (const HelpTopic& topic : HelpCatalogue())
        all += topic.text();
    // QString::contains is case sensitive here, which is why both ".EXE" and ".exe" are listed
    // among the stale names.
    for (const char* name : {"tikupage", "./scripts/run", "tikupage.cfg", "XDG_CONFIG_HOME"})
        EXPECT_TRUE(all.contains(QLatin1String(name))) << name;
    for (const char* stale : {"Windows", ".EXE", ".exe", "C:\\", "registry", "Start menu"})
        EXPECT_FALSE(all.contains(QLatin1String(stale))) << stale;
}

// "Daylight" sorts before "DST" because 'a' comes before 's' when case is ignored. A
// case-sensitive comparison would put 'S' first, and likewise 'I' before 'h' and 'Y' before 't' in
// the next two pairs.
TEST(HelpCatalogue, TopicOrderIgnoresLetterCase) {
    EXPECT_TRUE(TopicTitleLess(QStringLiteral("Daylight Map"), QStringLiteral("DST Info File")));
    EXPECT_TRUE(TopicTitleLess(QStringLiteral("Using The AutoSet Function"),
                               QStringLiteral("Using TIKU Pagelume Help")));
    EXPECT_TRUE(TopicTitleLess(QStringLiteral("Setting the Clocks"),
                               QStringLiteral("Setting Your Own Time Zone")));
    // Equal titles compare false, so std::sort can use TopicTitleLess as a strict ordering.
    EXPECT_FALSE(TopicTitleLess(QStringLiteral("Exiting"), QStringLiteral("Exiting")));
}

} // namespace
} // namespace tiku
