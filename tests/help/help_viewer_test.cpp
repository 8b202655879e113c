// The help viewer and the topics list: topics, back, bold, roll, resize, hiding, the help
// request of every window.
#include "app/windows.h"
#include "core/help/help_titles.h"
#include "core/help/help_topics.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "qt_print.h"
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

const QString kPB = QStringLiteral("\r\n\r\n");

class HelpViewerTest : public test::TikuTest {
protected:
    HelpWindow* help() { return Window<HelpWindow>(); }
    static void settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void resizeTo(int w, int h) {
        ResizeOuterTw(help(), w, h);
        settle();
    }
    bool showsNotAvailable() const {
        return LoadedWindow<HelpWindow>()->HelpTxt->text().endsWith(
            QStringLiteral("TOPIC NOT AVAILABLE"));
    }
};

TEST_F(HelpViewerTest, LoadsHiddenWithItsControls) {
    HelpWindow* h = help();
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(h->windowTitle(), QStringLiteral(" TIKU Pagelume Help"));
    EXPECT_EQ(OuterWidthTw(h), 6400);
    EXPECT_EQ(OuterHeightTw(h), 5000);
    EXPECT_EQ(h->pos(), QPoint(tw(300), tw(1200)));
    EXPECT_TRUE(h->HelpTitleTxt->text().isEmpty());
    EXPECT_EQ(h->HelpTxt->text(), kPB + QStringLiteral("Please choose a help topic"));
    EXPECT_TRUE(h->HelpTxt->isReadOnly());
    EXPECT_TRUE(h->HelpTitleTxt->isReadOnly());
    EXPECT_FALSE(h->HlpBackCmd->isEnabled());

    const std::vector<std::tuple<QPushButton*, const char*, const char*, const char*>> buttons = {
        {h->TopicsCmd, "TopicsCmd", "&Topics", "Index of Topics"},
        {h->BoldNormCmd, "BoldNormCmd", "B&old", "Bold or Normal Font"},
        {h->HlpBackCmd, "HlpBackCmd", "<  &Back", "Previous Topic"},
        {h->HlpRollupCmd, "HlpRollupCmd", "&Rollup", "Help Window Roll-up/down"},
        {h->PrintCmd, "PrintCmd", "&Print", "Print Current Topic"},
    };
    for (const auto& [b, name, text, tip] : buttons) {
        EXPECT_EQ(b->objectName(), QLatin1String(name));
        EXPECT_EQ(b->text(), QLatin1String(text));
        EXPECT_EQ(b->toolTip(), QLatin1String(tip));
        EXPECT_EQ(b->parentWidget(), h->HelpBtnBar);
    }
    EXPECT_EQ(h->Dummy->text(), QStringLiteral("x"));
    EXPECT_FALSE(h->rect().intersects(h->Dummy->geometry())) << "Dummy lies off-screen";
}

TEST_F(HelpViewerTest, ShowTopicLooksUpExactTitles) {
    HelpWindow* h = help();
    h->ShowTopic(kTopicDst);
    EXPECT_TRUE(h->HlpBackCmd->isEnabled());
    EXPECT_EQ(h->ThisTopic, QStringLiteral("DST"));
    EXPECT_EQ(h->HelpTitleTxt->text(), QStringLiteral("DST"));
    EXPECT_EQ(h->HelpTxt->text(), kPB + HelpTopicText(kTopicDaylightSavingTime));

    const QString missing = kPB + kPB + kPB + QStringLiteral("          TOPIC NOT AVAILABLE");
    for (const QString& title :
         {QStringLiteral("Setting the clocks"), QString(kTopicClockDisplayOptions)}) {
        h->ShowTopic(title);
        EXPECT_EQ(h->HelpTitleTxt->text(), title);
        EXPECT_EQ(h->HelpTxt->text(), missing);
    }
}

// Back toggles between the last two topics; there is no deeper history.
TEST_F(HelpViewerTest, BackTogglesBetweenTheLastTwoTopics) {
    Requests().showHelp(kTopicDaylightMap);
    HelpWindow* h = help();
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(h->LastTopic.isEmpty());
    Requests().showHelp(kTopicWebBrowsers);
    Requests().showHelp(kTopicBackupFiles);
    EXPECT_EQ(h->LastTopic, QString(kTopicWebBrowsers));

    QTest::mouseClick(h->HlpBackCmd, Qt::LeftButton);
    EXPECT_EQ(h->ThisTopic, QString(kTopicWebBrowsers));
    EXPECT_EQ(h->HelpTxt->text(), HelpPageText(kTopicWebBrowsers));
    // The button gave up the focus to the hidden one (whether or not the window is active).
    EXPECT_EQ(h->focusWidget(), h->Dummy);
    h->HlpBackCmd_Click();
    EXPECT_EQ(h->ThisTopic, QString(kTopicBackupFiles));
    h->HlpBackCmd_Click();
    EXPECT_EQ(h->ThisTopic, QString(kTopicWebBrowsers));
}

TEST_F(HelpViewerTest, BackBeforeASecondTopicShowsAnEmptyTitle) {
    Requests().showHelp(kTopicDaylightMap);
    help()->HlpBackCmd_Click();
    EXPECT_TRUE(help()->HelpTitleTxt->text().isEmpty());
    EXPECT_TRUE(showsNotAvailable());
    EXPECT_EQ(help()->LastTopic, QString(kTopicDaylightMap));
}

TEST_F(HelpViewerTest, BoldAndNormal) {
    HelpWindow* h = help();
    QTest::mouseClick(h->BoldNormCmd, Qt::LeftButton);
    EXPECT_TRUE(h->HelpTxt->font().bold());
    EXPECT_EQ(h->BoldNormCmd->text(), QStringLiteral("N&ormal"));
    h->BoldNormCmd_Click();
    EXPECT_FALSE(h->HelpTxt->font().bold());
    EXPECT_EQ(h->BoldNormCmd->text(), QStringLiteral("B&old"));
}

TEST_F(HelpViewerTest, RollUpAndDownKeepsTheHeightWithAFloor) {
    HelpWindow* h = help();
    h->show();
    struct Case {
        int height, restored;
    };
    for (const Case c : {Case{5000, 5000}, Case{3600, 3600}, Case{900, 2000}}) {
        resizeTo(6400, c.height);
        ASSERT_EQ(OuterHeightTw(h), c.height);
        h->HlpRollupCmd_Click();
        EXPECT_EQ(OuterHeightTw(h), 750);
        EXPECT_EQ(h->HlpHeightSet, c.height);
        EXPECT_TRUE(h->IsRolledUp());
        EXPECT_EQ(h->HlpRollupCmd->text(), QStringLiteral("&Rolldown"));
        settle();
        EXPECT_EQ(OuterHeightTw(h), 750) << "the resize rules keep the rolled-up height";
        h->HlpRollupCmd_Click();
        EXPECT_EQ(OuterHeightTw(h), c.restored);
        EXPECT_EQ(h->HlpRollupCmd->text(), QStringLiteral("&Rollup"));
    }
}

TEST_F(HelpViewerTest, RollOnlyInTheNormalState) {
    HelpWindow* h = help();
    h->showMaximized();
    settle();
    EXPECT_FALSE(h->HlpRollupCmd->isEnabled());
    h->HlpRollupCmd_Click();
    EXPECT_FALSE(h->IsRolledUp());
    h->showNormal();
    settle();
    EXPECT_TRUE(h->HlpRollupCmd->isEnabled());
}

TEST_F(HelpViewerTest, ResizeRules) {
    HelpWindow* h = help();
    h->show();
    struct Case {
        int w, h, wantW, wantH;
    };
    for (const Case c :
         {Case{3000, 5000, 4640, 5000}, Case{4600, 5000, 4600, 5000}, Case{6400, 600, 6400, 3000},
          Case{3000, 600, 4640, 3000}, Case{7000, 4000, 7000, 4000}}) {
        resizeTo(c.w, c.h);
        EXPECT_EQ(OuterWidthTw(h), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(OuterHeightTw(h), c.wantH) << c.w << "x" << c.h;
        EXPECT_NEAR(toTwips(h->HelpTxt->height()), c.wantH - 800, 15);
        EXPECT_NEAR(toTwips(h->HelpTxt->width()), c.wantW - 120, 15);
        EXPECT_NEAR(toTwips(h->HelpBtnBar->width()), c.wantW - 120, 15);
        EXPECT_NEAR(toTwips(h->HelpTitleTxt->width()), c.wantW - 435, 15);
        EXPECT_EQ(h->Picture1->x(), h->HelpTitleTxt->width());
    }
}

// Closing only hides the viewer; topic, history, bold and roll state stay.
TEST_F(HelpViewerTest, CloseHidesAndKeepsState) {
    Requests().showHelp(kTopicDaylightMap);
    Requests().showHelp(kTopicWebBrowsers);
    settle();
    HelpWindow* h = help();
    h->BoldNormCmd_Click();
    h->HlpRollupCmd_Click();
    EXPECT_FALSE(h->close()) << "the close is refused";
    settle();
    ASSERT_EQ(LoadedWindow<HelpWindow>(), h);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(h->ThisTopic, QString(kTopicWebBrowsers));
    EXPECT_EQ(h->LastTopic, QString(kTopicDaylightMap));
    EXPECT_TRUE(h->HelpTxt->font().bold());
    EXPECT_TRUE(h->IsRolledUp());
    EXPECT_EQ(h->HlpHeightSet, 5000);
}

TEST_F(HelpViewerTest, ActivationRollsDownAndRestores) {
    HelpWindow* h = help();
    h->show();
    h->HlpRollupCmd_Click();
    h->Form_Activate();
    EXPECT_FALSE(h->IsRolledUp());
    EXPECT_EQ(OuterHeightTw(h), 5000);

    h->showMinimized();
    settle();
    h->Form_Activate();
    settle();
    EXPECT_FALSE(h->isMinimized());
}

TEST_F(HelpViewerTest, TopicsListIsSortedAlphabetically) {
    HelpWindow* h = help();
    QTest::mouseClick(h->TopicsCmd, Qt::LeftButton);
    HelpTopicsWindow* t = LoadedWindow<HelpTopicsWindow>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->windowTitle(), QStringLiteral(" TIKU Help Topics"));
    EXPECT_EQ(t->Label1->text(), QStringLiteral("Select a topic from the list then either "
                                                "double-click or click once then click OK."));
    EXPECT_EQ(t->SetHlpBtn->text(), QStringLiteral("&OK"));
    EXPECT_EQ(OuterWidthTw(t), 4560);
    EXPECT_EQ(OuterHeightTw(t), 3975);
    // The list carries the viewer's icon.
    EXPECT_EQ(t->windowIcon().pixmap(32).toImage(), h->windowIcon().pixmap(32).toImage());

    QStringList shown;
    for (int i = 0; i < t->TopicList->count(); ++i)
        shown << t->TopicList->item(i)->text();
    QStringList expected = ListedHelpTitles();
    std::sort(expected.begin(), expected.end(), TopicTitleLess);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.size(), 41);
    EXPECT_LT(shown.indexOf(QStringLiteral("Daylight Map")), shown.indexOf("DST Info File"));
    EXPECT_FALSE(shown.contains(QString(kTopicShowSeconds)));
    EXPECT_FALSE(shown.contains(QString(kTopicDst)));
}

TEST_F(HelpViewerTest, OkWithoutASelectionDoesNothing) {
    Requests().showHelpTopics();
    HelpTopicsWindow* t = LoadedWindow<HelpTopicsWindow>();
    t->SetHlpBtn_Click();
    settle();
    EXPECT_EQ(LoadedWindow<HelpTopicsWindow>(), t);
    EXPECT_TRUE(t->isVisible());
    EXPECT_FALSE(help()->isVisible());
    EXPECT_TRUE(help()->ThisTopic.isEmpty());
}

// Choosing a topic shows a hidden viewer, rolls a rolled-up one down and closes the list.
TEST_F(HelpViewerTest, ChoosingATopicOpensItInTheViewer) {
    HelpWindow* h = help();
    h->show();
    h->HlpRollupCmd_Click();
    h->hide();
    Requests().showHelp(kTopicWebBrowsers);
    h->hide();

    Requests().showHelpTopics();
    HelpTopicsWindow* t = LoadedWindow<HelpTopicsWindow>();
    const QList<QListWidgetItem*> found = t->TopicList->findItems("Daylight Map", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.first()->setSelected(true);
    QTest::mouseClick(t->SetHlpBtn, Qt::LeftButton);
    settle();
    EXPECT_EQ(LoadedWindow<HelpTopicsWindow>(), nullptr) << "the list unloads";
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(h->IsRolledUp());
    EXPECT_EQ(OuterHeightTw(h), 5000);
    EXPECT_EQ(h->ThisTopic, QStringLiteral("Daylight Map"));
    EXPECT_EQ(h->LastTopic, QString(kTopicWebBrowsers));
}

TEST_F(HelpViewerTest, DoubleClickOnATopic) {
    Requests().showHelpTopics();
    HelpTopicsWindow* t = LoadedWindow<HelpTopicsWindow>();
    QListWidgetItem* item = t->TopicList->findItems("Web Browsers", Qt::MatchExactly).first();
    const QPoint at = t->TopicList->visualItemRect(item).center();
    QTest::mouseClick(t->TopicList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(t->TopicList->viewport(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(LoadedWindow<HelpTopicsWindow>(), nullptr);
    EXPECT_EQ(help()->ThisTopic, QStringLiteral("Web Browsers"));
    EXPECT_TRUE(help()->isVisible());
}

// Each title the other windows ask for reaches a text; the two without one show the
// "not available" page.
TEST_F(HelpViewerTest, EveryWindowsHelpTitleReachesItsText) {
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
        EXPECT_EQ(help()->HelpTitleTxt->text(), QString(title));
    }
    for (QLatin1String title : {kTopicClockDisplayOptions, kTopicAlternativeImage}) {
        Requests().showHelp(title);
        EXPECT_TRUE(showsNotAvailable()) << title.data();
    }
}

} // namespace
} // namespace tiku
