// The help viewer and the topics list: topics, back, bold, roll, resize, hiding, the help
// request of every window.
#include "app/windows.h"
#include "core/help/help_titles.h"
#include "core/help/help_topics.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "qt_print.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/help/help_text_box.h"
#include "ui/help/help_topics_window.h"
#include "ui/help/help_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace tiku {
namespace {

// The paragraph break the topic texts use: two CR LF pairs.
const QString kPB = QStringLiteral("\r\n\r\n");

// Fixture for the viewer and the topics list. help() goes through Window<>, while
// showsNotAvailable reads LoadedWindow<> and dereferences it, so it needs a viewer that is already
// loaded.
class HelpViewerTest : public test::TikuTest {
protected:
    HelpWindow* help() { return Window<HelpWindow>(); }
    static void settle() {
        // processEvents does not run deferred deletes, so the second call sends them. That way a
        // window closed with deleteLater is gone before LoadedWindow is checked.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The sizes are the outer frame in twips. Settling lets the window's resize rules run before
    // anything is measured.
    void resizeTo(int w, int h) {
        ResizeOuterTw(help(), w, h);
        settle();
    }
    static QPushButton* button(const HelpWindow* h, const char* name) {
        return test::Control<QPushButton>(h, name);
    }
    static QLineEdit* titleBox(const HelpWindow* h) {
        return test::Control<QLineEdit>(h, "HelpTitleTxt");
    }
    static HelpTextBox* textBox(const HelpWindow* h) {
        return test::Control<HelpTextBox>(h, "HelpTxt");
    }
    // The topic shown, as its title box shows it.
    static QString topic(const HelpWindow* h) { return titleBox(h)->text(); }
    // The window becomes the active one, as when the user clicks it.
    static void activate(HelpWindow* h) {
        QEvent activation(QEvent::WindowActivate);
        // The event is sent directly, so the activation handler runs before the next line whatever
        // the focus state.
        QApplication::sendEvent(h, &activation);
    }
    bool showsNotAvailable() const {
        return textBox(LoadedWindow<HelpWindow>())
            ->text()
            .endsWith(QStringLiteral("TOPIC NOT AVAILABLE"));
    }
};

TEST_F(HelpViewerTest, LoadsHiddenWithItsControls) {
    HelpWindow* h = help();
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(h->windowTitle(), QStringLiteral(" TIKU Pagelume Help"));
    // The viewer loads at 6400 by 5000 twips, placed 300 and 1200 twips from the top left.
    EXPECT_EQ(OuterWidthTw(h), 6400);
    EXPECT_EQ(OuterHeightTw(h), 5000);
    EXPECT_EQ(h->pos(), QPoint(tw(300), tw(1200)));
    EXPECT_TRUE(titleBox(h)->text().isEmpty());
    EXPECT_EQ(textBox(h)->text(), kPB + QStringLiteral("Please choose a help topic"));
    EXPECT_TRUE(textBox(h)->isReadOnly());
    EXPECT_TRUE(titleBox(h)->isReadOnly());
    // Back stays disabled until a first topic is taken.
    EXPECT_FALSE(button(h, "HlpBackCmd")->isEnabled());

    // Each entry holds a control, its object name, its caption with the '&' mnemonic, and its
    // tooltip. All five sit in HelpBtnBar.
    const std::vector<std::tuple<QPushButton*, const char*, const char*, const char*>> buttons = {
        {button(h, "TopicsCmd"), "TopicsCmd", "&Topics", "Index of Topics"},
        {button(h, "BoldNormCmd"), "BoldNormCmd", "B&old", "Bold or Normal Font"},
        {button(h, "HlpBackCmd"), "HlpBackCmd", "<  &Back", "Previous Topic"},
        {button(h, "HlpRollupCmd"), "HlpRollupCmd", "&Rollup", "Help Window Roll-up/down"},
        {button(h, "PrintCmd"), "PrintCmd", "&Print", "Print Current Topic"},
    };
    for (const auto& [b, name, text, tip] : buttons) {
        EXPECT_EQ(b->objectName(), QLatin1String(name));
        EXPECT_EQ(b->text(), QLatin1String(text));
        EXPECT_EQ(b->toolTip(), QLatin1String(tip));
        EXPECT_EQ(b->parentWidget(), test::Control(h, "HelpBtnBar"));
    }
    // Dummy is the hidden button that takes the focus, as the Back test checks.
    EXPECT_EQ(button(h, "Dummy")->text(), QStringLiteral("x"));
    EXPECT_FALSE(h->rect().intersects(button(h, "Dummy")->geometry())) << "Dummy lies off-screen";
}

TEST_F(HelpViewerTest, ShowTopicLooksUpExactTitles) {
    HelpWindow* h = help();
    // Taking any topic enables Back.
    h->takeTopic(kTopicDst);
    EXPECT_TRUE(button(h, "HlpBackCmd")->isEnabled());
    EXPECT_EQ(topic(h), QStringLiteral("DST"));
    EXPECT_EQ(titleBox(h)->text(), QStringLiteral("DST"));
    // "DST" shares the Daylight Saving Time text, shown after one paragraph break.
    EXPECT_EQ(textBox(h)->text(), kPB + HelpTopicText(kTopicDaylightSavingTime));

    // An unknown title still appears as given in the title box, while the text box shows the
    // not-available page.
    const QString missing = kPB + kPB + kPB + QStringLiteral("          TOPIC NOT AVAILABLE");
    for (const QString& title :
         {QStringLiteral("Setting the clocks"), QString(kTopicClockDisplayOptions)}) {
        h->takeTopic(title);
        EXPECT_EQ(titleBox(h)->text(), title);
        EXPECT_EQ(textBox(h)->text(), missing);
    }
}

// Back toggles between the last two topics; there is no deeper history.
TEST_F(HelpViewerTest, BackTogglesBetweenTheLastTwoTopics) {
    // showHelp also shows a hidden viewer. The first topic leaves no previous one.
    Requests().showHelp(kTopicDaylightMap);
    HelpWindow* h = help();
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(h->previousTopic().isEmpty());
    Requests().showHelp(kTopicWebBrowsers);
    Requests().showHelp(kTopicBackupFiles);
    // Only one previous topic is kept. After three requests, Daylight Map is gone.
    EXPECT_EQ(h->previousTopic(), QString(kTopicWebBrowsers));

    // Back swaps the current and previous topics: Backup Files becomes Web Browsers, then back to
    // Backup Files, and so on.
    QTest::mouseClick(button(h, "HlpBackCmd"), Qt::LeftButton);
    EXPECT_EQ(topic(h), QString(kTopicWebBrowsers));
    EXPECT_EQ(textBox(h)->text(), HelpPageText(kTopicWebBrowsers));
    // The button gave up the focus to the hidden one (whether or not the window is active).
    EXPECT_EQ(h->focusWidget(), button(h, "Dummy"));
    button(h, "HlpBackCmd")->click();
    EXPECT_EQ(topic(h), QString(kTopicBackupFiles));
    button(h, "HlpBackCmd")->click();
    EXPECT_EQ(topic(h), QString(kTopicWebBrowsers));
}

TEST_F(HelpViewerTest, BackBeforeASecondTopicShowsAnEmptyTitle) {
    // Back with no previous topic swaps in the empty title. The empty title shows the
    // not-available page, and Daylight Map becomes the previous topic, so a second Back returns to
    // it.
    Requests().showHelp(kTopicDaylightMap);
    button(help(), "HlpBackCmd")->click();
    EXPECT_TRUE(titleBox(help())->text().isEmpty());
    EXPECT_TRUE(showsNotAvailable());
    EXPECT_EQ(help()->previousTopic(), QString(kTopicDaylightMap));
}

TEST_F(HelpViewerTest, BoldAndNormal) {
    HelpWindow* h = help();
    // The caption switches between "B&old" and "N&ormal", keeping 'o' as the mnemonic.
    QTest::mouseClick(button(h, "BoldNormCmd"), Qt::LeftButton);
    EXPECT_TRUE(textBox(h)->font().bold());
    EXPECT_EQ(button(h, "BoldNormCmd")->text(), QStringLiteral("N&ormal"));
    button(h, "BoldNormCmd")->click();
    EXPECT_FALSE(textBox(h)->font().bold());
    EXPECT_EQ(button(h, "BoldNormCmd")->text(), QStringLiteral("B&old"));
}

TEST_F(HelpViewerTest, RollUpAndDownKeepsTheHeightWithAFloor) {
    HelpWindow* h = help();
    h->show();
    struct Case {
        int height, restored;
    };
    // Each case holds a starting height and the height that rolling down must give back. 5000 and
    // 3600 come back exactly, while a window at 900 rolls up to 750 and comes down at 2000.
    for (const Case c : {Case{5000, 5000}, Case{3600, 3600}, Case{900, 2000}}) {
        resizeTo(6400, c.height);
        ASSERT_EQ(OuterHeightTw(h), c.height);
        button(h, "HlpRollupCmd")->click();
        EXPECT_EQ(OuterHeightTw(h), 750);
        EXPECT_TRUE(h->isRolledUp());
        EXPECT_EQ(button(h, "HlpRollupCmd")->text(), QStringLiteral("&Rolldown"));
        settle();
        // After settling, the resize rules must not raise the 750-twip rolled-up height to their
        // own minimum.
        EXPECT_EQ(OuterHeightTw(h), 750) << "the resize rules keep the rolled-up height";
        button(h, "HlpRollupCmd")->click();
        EXPECT_EQ(OuterHeightTw(h), c.restored);
        EXPECT_EQ(button(h, "HlpRollupCmd")->text(), QStringLiteral("&Rollup"));
    }
}

// Rolling is only allowed in the normal state: maximizing disables the button, and click() on a
// disabled button does nothing.
TEST_F(HelpViewerTest, RollOnlyInTheNormalState) {
    HelpWindow* h = help();
    h->showMaximized();
    settle();
    EXPECT_FALSE(button(h, "HlpRollupCmd")->isEnabled());
    button(h, "HlpRollupCmd")->click();
    EXPECT_FALSE(h->isRolledUp());
    h->showNormal();
    settle();
    EXPECT_TRUE(button(h, "HlpRollupCmd")->isEnabled());
}

TEST_F(HelpViewerTest, ResizeRules) {
    HelpWindow* h = help();
    h->show();
    struct Case {
        int w, h, wantW, wantH;
    };
    // From these cases: 3000 wide becomes 4640 and 600 high becomes 3000, while 4600 and 7000 wide
    // and 4000 high stay as asked.
    for (const Case c :
         {Case{3000, 5000, 4640, 5000}, Case{4600, 5000, 4600, 5000}, Case{6400, 600, 6400, 3000},
          Case{3000, 600, 4640, 3000}, Case{7000, 4000, 7000, 4000}}) {
        resizeTo(c.w, c.h);
        EXPECT_EQ(OuterWidthTw(h), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(OuterHeightTw(h), c.wantH) << c.w << "x" << c.h;
        // The children follow the frame: the text box is 800 twips shorter, the text box and
        // button bar are 120 twips narrower, and the title box is 435 twips narrower. The
        // tolerance of 15 twips is one pixel at 96 dots per inch.
        EXPECT_NEAR(toTwips(textBox(h)->height()), c.wantH - 800, 15);
        EXPECT_NEAR(toTwips(textBox(h)->width()), c.wantW - 120, 15);
        EXPECT_NEAR(toTwips(test::Control(h, "HelpBtnBar")->width()), c.wantW - 120, 15);
        EXPECT_NEAR(toTwips(titleBox(h)->width()), c.wantW - 435, 15);
        // Picture1 starts where the title box ends, so the title box sits at x 0.
        EXPECT_EQ(test::Control(h, "Picture1")->x(), titleBox(h)->width());
    }
}

// Closing only hides the viewer; topic, history, bold and roll state stay.
TEST_F(HelpViewerTest, CloseHidesAndKeepsState) {
    Requests().showHelp(kTopicDaylightMap);
    Requests().showHelp(kTopicWebBrowsers);
    settle();
    HelpWindow* h = help();
    button(h, "BoldNormCmd")->click();
    button(h, "HlpRollupCmd")->click();
    // close() returns false because the close is refused. The window stays loaded and is only
    // hidden.
    EXPECT_FALSE(h->close()) << "the close is refused";
    settle();
    ASSERT_EQ(LoadedWindow<HelpWindow>(), h);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(topic(h), QString(kTopicWebBrowsers));
    EXPECT_EQ(h->previousTopic(), QString(kTopicDaylightMap));
    EXPECT_TRUE(textBox(h)->font().bold());
    EXPECT_TRUE(h->isRolledUp());
    // It rolls down to the height it had.
    h->unroll();
    // 5000 is the height the window had before it was rolled up.
    EXPECT_EQ(OuterHeightTw(h), 5000);
}

TEST_F(HelpViewerTest, ActivationRollsDownAndRestores) {
    HelpWindow* h = help();
    h->show();
    button(h, "HlpRollupCmd")->click();
    // Activating a rolled-up viewer rolls it down to its earlier height, and activating a
    // minimized one restores it.
    activate(h);
    EXPECT_FALSE(h->isRolledUp());
    EXPECT_EQ(OuterHeightTw(h), 5000);

    h->showMinimized();
    settle();
    activate(h);
    settle();
    EXPECT_FALSE(h->isMinimized());
}

// Opening the list from the Topics button loads HelpTopicsWindow.
TEST_F(HelpViewerTest, TopicsListIsSortedAlphabetically) {
    HelpWindow* h = help();
    QTest::mouseClick(button(h, "TopicsCmd"), Qt::LeftButton);
    HelpTopicsWindow* t = LoadedWindow<HelpTopicsWindow>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->windowTitle(), QStringLiteral(" TIKU Help Topics"));
    EXPECT_EQ(test::Control<QLabel>(t, "Label1")->text(),
              QStringLiteral("Select a topic from the list then either "
                             "double-click or click once then click OK."));
    EXPECT_EQ(test::Control<QPushButton>(t, "SetHlpBtn")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(OuterWidthTw(t), 4560);
    EXPECT_EQ(OuterHeightTw(t), 3975);
    // The list carries the viewer's icon.
    EXPECT_EQ(t->windowIcon().pixmap(32).toImage(), h->windowIcon().pixmap(32).toImage());

    QStringList shown;
    for (int i = 0; i < test::Control<QListWidget>(t, "TopicList")->count(); ++i)
        shown << test::Control<QListWidget>(t, "TopicList")->item(i)->text();
    // The expected order comes from the same TopicTitleLess. The 41 entries are the 45 titles
    // minus the four unlisted ones, so "DST" and "Show Seconds" are absent.
    QStringList expected = ListedHelpTitles();
    std::sort(expected.begin(), expected.end(), TopicTitleLess);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.size(), 41);
    EXPECT_LT(shown.indexOf(QStringLiteral("Daylight Map")), shown.indexOf("DST Info File"));
    EXPECT_FALSE(shown.contains(QString(kTopicShowSeconds)));
    EXPECT_FALSE(shown.contains(QString(kTopicDst)));
}

// OK with nothing selected leaves the list open, and the viewer hidden with no topic.
TEST_F(HelpViewerTest, OkWithoutASelectionDoesNothing) {
    Requests().showHelpTopics();
    HelpTopicsWindow* t = LoadedWindow<HelpTopicsWindow>();
    test::Control<QPushButton>(t, "SetHlpBtn")->click();
    settle();
    EXPECT_EQ(LoadedWindow<HelpTopicsWindow>(), t);
    EXPECT_TRUE(t->isVisible());
    EXPECT_FALSE(help()->isVisible());
    EXPECT_TRUE(topic(help()).isEmpty());
}

// Choosing a topic shows a hidden viewer, rolls a rolled-up one down and closes the list.
TEST_F(HelpViewerTest, ChoosingATopicOpensItInTheViewer) {
    // This sets up a viewer that was rolled up, now has Web Browsers as its topic, and is hidden
    // when the list is used.
    HelpWindow* h = help();
    h->show();
    button(h, "HlpRollupCmd")->click();
    h->hide();
    Requests().showHelp(kTopicWebBrowsers);
    h->hide();

    Requests().showHelpTopics();
    HelpTopicsWindow* t = LoadedWindow<HelpTopicsWindow>();
    const QList<QListWidgetItem*> found =
        test::Control<QListWidget>(t, "TopicList")->findItems("Daylight Map", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.first()->setSelected(true);
    QTest::mouseClick(test::Control<QPushButton>(t, "SetHlpBtn"), Qt::LeftButton);
    settle();
    // Choosing a topic unloads the list, which settle's deferred deletes remove.
    EXPECT_EQ(LoadedWindow<HelpTopicsWindow>(), nullptr) << "the list unloads";
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(h->isRolledUp());
    EXPECT_EQ(OuterHeightTw(h), 5000);
    EXPECT_EQ(topic(h), QStringLiteral("Daylight Map"));
    // The chosen topic pushes Web Browsers into the previous slot.
    EXPECT_EQ(h->previousTopic(), QString(kTopicWebBrowsers));
}

TEST_F(HelpViewerTest, DoubleClickOnATopic) {
    Requests().showHelpTopics();
    HelpTopicsWindow* t = LoadedWindow<HelpTopicsWindow>();
    QListWidgetItem* item = test::Control<QListWidget>(t, "TopicList")
                                ->findItems("Web Browsers", Qt::MatchExactly)
                                .first();
    // The clicks go to the viewport at the item's centre, because the list takes its mouse events
    // there. The first click selects, and the double click opens the topic.
    const QPoint at = test::Control<QListWidget>(t, "TopicList")->visualItemRect(item).center();
    QTest::mouseClick(test::Control<QListWidget>(t, "TopicList")->viewport(), Qt::LeftButton, {},
                      at);
    QTest::mouseDClick(test::Control<QListWidget>(t, "TopicList")->viewport(), Qt::LeftButton, {},
                       at);
    settle();
    EXPECT_EQ(LoadedWindow<HelpTopicsWindow>(), nullptr);
    EXPECT_EQ(topic(help()), QStringLiteral("Web Browsers"));
    EXPECT_TRUE(help()->isVisible());
}

// Each title the other windows ask for reaches a text; the two without one show the
// "not available" page.
TEST_F(HelpViewerTest, EveryWindowsHelpTitleReachesItsText) {
    // Titles that other windows request and that have a text. Show Seconds is among them even
    // though the list leaves it out.
    const std::vector<QLatin1String> withText = {
        kTopicShowSeconds,       kTopicAutoSheduling,      kTopicInternetConnection,
        kTopicTimeZoneSettings,  kTopicDaylightSavingTime, kTopicSettingYourOwnTimeZone,
        kTopicDstInfoFile,       kTopicControlPanel,       kTopicDynamicHtmlFile,
        kTopicClockGraphicFiles, kTopicFtpTransfers,       kTopicAdjustingSystemClock,
        kTopicAutoSetAndUpdates, kTopicUsingAutoSet,       kTopicNewsletter,
        kTopicAlarmClock,        kTopicDaylightMap};
    for (QLatin1String title : withText) {
        Requests().showHelp(title);
        EXPECT_FALSE(showsNotAvailable()) << title.data();
        EXPECT_EQ(titleBox(help())->text(), QString(title));
    }
    // Two titles that other windows request but the catalogue has no text for.
    for (QLatin1String title : {kTopicClockDisplayOptions, kTopicAlternativeImage}) {
        Requests().showHelp(title);
        EXPECT_TRUE(showsNotAvailable()) << title.data();
    }
}

} // namespace
} // namespace tiku
