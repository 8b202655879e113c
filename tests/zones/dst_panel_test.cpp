/*
 * Tests the DST information panel of a clock's settings window: what it shows with and without a
 * DST file, how the search box walks through matches, and how closing behaves. openPanel stores a
 * +1 offset for clock 0, opens the window for clock "C", clears the recorded sounds and clicks the
 * DST info button. search() retypes the text and clicks the search button, and selected() and
 * selectedLine() read the result back from the text's cursor. writeDst puts one DST record in the
 * program folder before a window opens. Several expectations depend on the order of entries in
 * DstExtract().
 */
#include "core/clocks/dst_search.h"
#include "zones_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QtEndian>

namespace tiku {
namespace {

class DstPanelTest : public test::ZonesTest {
protected:
    ClockSettingsWindow* openPanel() {
        settings().updateWorldClock(0, [&](WorldClock& v) { v.offsetHours = 1; });
        ClockSettingsWindow* w = open("C");
        // Records are cleared before the panel opens, so sounds() afterwards holds only what
        // opening the panel played, which the first test checks as a.wav.
        clearRecords();
        click(dstInfoButton(w));
        return w;
    }
    // Types the search text afresh and clicks the search button.
    static void search(ClockSettingsWindow* w, const QString& text) {
        searchBox(w)->clear();
        QTest::keyClicks(searchBox(w), text);
        QTest::mouseClick(searchButton(w), Qt::LeftButton);
    }
    static QString selected(ClockSettingsWindow* w) {
        return dstText(w)->textCursor().selectedText();
    }
    // The line of the text in which the selection starts.
    static QString selectedLine(ClockSettingsWindow* w) {
        return dstText(w)->textCursor().block().text();
    }

    // Builds one DST record: a 16-bit little-endian count of the text's bytes, the text, then zero
    // bytes up to kDstRecordLength, so the count covers the text only.
    void writeDst(const QByteArray& text) {
        QByteArray record(2, '\0');
        qToLittleEndian<quint16>(quint16(text.size()), record.data());
        record += text;
        record.resize(kDstRecordLength, '\0');
        writeFile(programDir() + QStringLiteral("dst.txt"), record);
    }
};

TEST_F(DstPanelTest, WithoutTheFileTheExtractIsShown) {
    ClockSettingsWindow* w = openPanel();
    EXPECT_TRUE(dstPanel(w)->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DST Information"));
    EXPECT_EQ(dstText(w)->toPlainText(),
              DstExtract().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    EXPECT_EQ(w->focusWidget(), searchBox(w));
    EXPECT_EQ(sounds(), std::vector<QString>{sound("a.wav")});
}

// The extract holds "GMT+1" twice, Tirana first and Tunis second, so a third search runs out and a
// fourth wraps to the top.
TEST_F(DstPanelTest, SearchWalksTheMatchesThenStartsAgain) {
    ClockSettingsWindow* w = openPanel();
    search(w, QStringLiteral("gmt+1"));
    // The tooltip shows the search text upper-cased, while the selection keeps the text's own
    // case.
    EXPECT_EQ(searchButton(w)->toolTip(), QStringLiteral("Search for 'GMT+1'"));
    EXPECT_EQ(selected(w), QStringLiteral("GMT+1"));
    EXPECT_TRUE(selectedLine(w).startsWith(QLatin1String("Tirana")));
    EXPECT_EQ(searchStatusLabel(w)->text(), QString());
    EXPECT_EQ(w->focusWidget(), searchBox(w));

    // Repeating the same text continues from the last match instead of starting again.
    search(w, QStringLiteral("gmt+1"));
    EXPECT_TRUE(selectedLine(w).startsWith(QLatin1String("Tunis")));

    search(w, QStringLiteral("gmt+1"));
    EXPECT_EQ(searchStatusLabel(w)->text(), QStringLiteral("No further matches were found."));

    // The next search starts at the top again.
    search(w, QStringLiteral("gmt+1"));
    EXPECT_TRUE(selectedLine(w).startsWith(QLatin1String("Tirana")));
}

TEST_F(DstPanelTest, ShortUnknownAndChangedSearches) {
    ClockSettingsWindow* w = openPanel();
    search(w, QStringLiteral("tokyo"));
    EXPECT_EQ(selected(w), QStringLiteral("Tokyo"));
    EXPECT_EQ(searchButton(w)->toolTip(), QStringLiteral("Search for 'TOKYO'"));

    // One letter and a blank: trimmed to one character, the search does not run, so the one
    // that follows goes on after the match, past the only Tokyo.
    search(w, QStringLiteral("t "));
    EXPECT_EQ(searchBox(w)->text(), QStringLiteral("t"));
    EXPECT_EQ(searchStatusLabel(w)->text(), QString());
    search(w, QStringLiteral("tokyo"));
    EXPECT_EQ(searchStatusLabel(w)->text(), QStringLiteral("No further matches were found."));

    // A text found nowhere gives a different message from running past the last of several
    // matches.
    search(w, QStringLiteral("zz"));
    EXPECT_EQ(searchStatusLabel(w)->text(), QStringLiteral("Sorry, no match found."));

    // After a match, a different text starts again at the top.
    search(w, QStringLiteral("No DST"));
    // "No DST" first matches at Tokyo; a search continued from there would never reach Tijuana, so
    // finding Tijuana's "DST begins" line shows the new text restarted at the top.
    search(w, QStringLiteral("DST begins"));
    EXPECT_TRUE(
        dstText(w)->textCursor().block().previous().text().startsWith(QLatin1String("Tijuana")));
}

// After the first "GMT" match at Tijuana, a click moves the point the search continues from; the
// next match is on Tokyo's line and not Tirana's.
TEST_F(DstPanelTest, ClickInTheTextContinuesTheSearchFromThere) {
    ClockSettingsWindow* w = openPanel();
    search(w, QStringLiteral("GMT"));
    EXPECT_TRUE(selectedLine(w).startsWith(QLatin1String("Tijuana")));

    // Click just before "Tokyo".
    const int tokyo = dstText(w)->toPlainText().indexOf(QLatin1String("Tokyo"));
    QTextCursor at = dstText(w)->textCursor();
    at.setPosition(tokyo);
    dstText(w)->setTextCursor(at);
    dstText(w)->ensureCursorVisible();
    // One pixel right of the cursor's centre puts the click inside the text just before "Tokyo".
    const QPoint spot = dstText(w)->cursorRect().center() + QPoint(1, 0);
    QTest::mouseClick(dstText(w)->viewport(), Qt::LeftButton, {}, spot);
    // The click does not keep focus in the text: it goes back to the search box.
    EXPECT_EQ(w->focusWidget(), searchBox(w));

    search(w, QStringLiteral("GMT"));
    EXPECT_TRUE(selectedLine(w).startsWith(QLatin1String("Tokyo, Japan = GMT+9")));
    EXPECT_EQ(selected(w), QStringLiteral("GMT"));
}

// 120 three-line entries make a text far taller than the view, so a match near the end needs
// scrolling.
TEST_F(DstPanelTest, MatchIsScrolledIntoViewWithTextBelowIt) {
    QByteArray text;
    for (int i = 1; i <= 120; ++i)
        text += "Place " + QByteArray::number(i) + ", Somewhere = GMT+1\r\nNo DST\r\n\r\n";
    writeDst(text);
    ClockSettingsWindow* w = openPanel();
    search(w, QStringLiteral("place 90,"));
    ASSERT_EQ(selected(w), QStringLiteral("Place 90,"));
    const QRect view = dstText(w)->viewport()->rect();
    EXPECT_TRUE(view.contains(dstText(w)->cursorRect()));
    // The lines that follow the match are in view as well.
    QTextCursor below = dstText(w)->textCursor();
    // Four lines below the match must be visible too, so the view does not leave the match on its
    // bottom line.
    below.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 4);
    EXPECT_TRUE(view.contains(dstText(w)->cursorRect(below)));
    EXPECT_GT(dstText(w)->verticalScrollBar()->value(), 0);
}

// The file's text is shown only from 1000 characters on; 999 still gives the extract.
TEST_F(DstPanelTest, FileOfAThousandCharactersIsShownShorterIsNot) {
    QByteArray text = "Zagreb, Croatia = GMT+1\r\nDST begins last Sun. in Mar. 02:00.\r\n";
    // Pads the text with dots to exactly 999 bytes.
    text += QByteArray(999 - text.size(), '.');
    writeDst(text);
    ClockSettingsWindow* w = openPanel();
    EXPECT_EQ(dstText(w)->toPlainText(),
              DstExtract().replace(QLatin1String("\r\n"), QLatin1String("\n")));

    // Closing the window with the panel in front only takes the panel away.
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(dstPanel(w)->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Settings for Clock 3"));

    // One more dot makes 1000 bytes; the panel reads the file again when reopened, so the file's
    // text now shows.
    writeDst(text + '.');
    QTest::mouseDClick(dstHeading(w), Qt::LeftButton); // the DST heading opens it too
    EXPECT_TRUE(dstPanel(w)->isVisible());
    EXPECT_TRUE(dstText(w)->toPlainText().startsWith(QLatin1String("Zagreb, Croatia = GMT+1\n")));
    search(w, QStringLiteral("zagreb"));
    EXPECT_EQ(selected(w), QStringLiteral("Zagreb"));

    // With the panel in front, this close only hides the panel again.
    w->close();
    ASSERT_TRUE(w->isVisible());
    clearRecords();
    w->close(); // now the window itself closes and unloads
    EXPECT_EQ(sounds(), std::vector<QString>{sound("b.wav")});
    // Runs the deferred deletions so the closed window is really destroyed before checking that
    // none is loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LoadedWindow<ClockSettingsWindow>(), nullptr);
}

} // namespace
} // namespace tiku
