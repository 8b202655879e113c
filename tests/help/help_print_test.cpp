// Printing a help topic, read back from a PDF: header, title, the wrapped body, the footer,
// their places and colours, page breaks and the failure message.
#include "app/windows.h"
#include "core/help/help_titles.h"
#include "core/help/maker_contact.h"
#include "core/help/print_wrap.h"
#include "platform/print_job.h"
#include "qt_print.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "ui/help/help_print.h"
#include "ui/help/help_text_box.h"
#include "ui/help/help_window.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tiku {
namespace {

// Looks up one of the help window's buttons by its object name, through the shared test::Control
// lookup.
QPushButton* button(const HelpWindow* h, const char* name) {
    return test::Control<QPushButton>(h, name);
}
HelpTextBox* textBox(const HelpWindow* h) {
    return test::Control<HelpTextBox>(h, "HelpTxt");
}

// One word read back from the PDF. Page numbers start at 1 because pdfWords counts each page
// element before the words that follow it.
struct Word {
    QString text;
    QRectF box; // points, from the page's top left
    int page;
};

// pdftotext's output with compatibility characters (ligatures) spelled out.
QString readBack(const QByteArray& utf8) {
    // Both pdfText and pdfWords go through this, so the read-back letters can be compared directly
    // with the wrapped help text.
    return QString::fromUtf8(utf8).normalized(QString::NormalizationForm_KC);
}

// Words with their boxes, as pdftotext -bbox reports them.
std::vector<Word> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Waits up to 30 s. A failure is only an EXPECT, so the test goes on with whatever output
    // there is: missing words then fail the later ASSERTs on find results.
    const bool ran = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
    EXPECT_TRUE(ran && p.exitCode() == 0) << "pdftotext -bbox failed on " << pdf.toStdString()
                                          << ": " << p.readAllStandardError().toStdString();
    // Ligatures ("fi" as one glyph) read back as their letters.
    const QString xml = readBack(p.readAllStandardOutput());
    std::vector<Word> words;
    int page = 0;
    // Matches either the start of a page element, or a word element with xMin, yMin, xMax and yMax
    // in groups 1 to 4 and the text in group 5. Matches come in document order, so the page
    // counter stays in step with the words.
    const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const auto& m : re.globalMatch(xml)) {
        // A page match has no captures; it only advances the page number for the words after it.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // Turns pdftotext's XML entities back into plain characters, so word text compares with
        // ordinary strings such as "TIKU".
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        // The box is built from the min/max corners, for example xMin 82.5 and xMax 110 give a
        // width of 27.5 points.
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        words.push_back(
            {text, QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0),
             page});
    }
    return words;
}

// The printed lines, word by word, as pdftotext reads them back in order.
QString pdfText(const QString& pdf) {
    QProcess p;
    // Plain reading-order text; page breaks come back as form feed characters, which the first
    // test drops.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const bool ran = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
    EXPECT_TRUE(ran && p.exitCode() == 0) << "pdftotext failed on " << pdf.toStdString() << ": "
                                          << p.readAllStandardError().toStdString();
    return readBack(p.readAllStandardOutput());
}

class HelpPrintTest : public test::TikuTest {
protected:
    void SetUp() override {
        TikuTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        pdf_ = dir_.filePath(QStringLiteral("topic.pdf"));
        // The factory keeps the previous one for TearDown to restore. The lambda reads pdf_ when
        // it is called, not when it is set, so a test that changes pdf_ after SetUp redirects the
        // output.
        previous_ = SetHelpPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf_);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageMargins(QMarginsF(0, 0, 0, 0)); // page and printable area coincide
            return PrinterJob::wrap(std::move(printer));
        });
    }
    void TearDown() override {
        SetHelpPrinterFactory(previous_);
        TikuTest::TearDown();
    }
    // Returns the first word whose text matches exactly, or nullptr. The pointer stays valid only
    // while the vector lives.
    const Word* find(const std::vector<Word>& words, const QString& text) {
        for (const Word& w : words)
            if (w.text == text) return &w;
        return nullptr;
    }

    QTemporaryDir dir_;
    QString pdf_;
    HelpPrinterFactory previous_;
};

TEST_F(HelpPrintTest, PrintsHeaderTitleWrappedBodyAndFooter) {
    Requests().showHelp(kTopicSettingTheClocks);
    HelpWindow* h = Window<HelpWindow>();
    button(h, "PrintCmd")->click();
    // Any message box means printing reported a problem; the first box's text is shown in the
    // failure.
    ASSERT_TRUE(boxes().empty()) << boxes().front().text.toStdString();

    // Every printed line of the wrap comes back, in order, with nothing between them.
    const QStringList lines = pdfText(pdf_).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The name and the edition share one line of the header.
    QStringList expected = {QStringLiteral("TIKU PAGELUME"), QString(kTopicSettingTheClocks)};
    // The expected lines come from the same wrapper and PrintedLines split applied to the text
    // box's current text. The test therefore checks that the PDF follows the wrap, not a fixed
    // wording.
    for (const PrintPiece& piece : WrapHelpTextForPrint(textBox(h)->text()))
        for (const QString& line : PrintedLines(piece.text))
            if (!line.isEmpty()) expected << line;
    expected << MakerContactLine();
    QStringList got;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty() && !l.startsWith(QLatin1Char('\f'))) got << l.trimmed();
    EXPECT_EQ(got, expected);
    EXPECT_GT(expected.size(), 12) << "a long topic wraps into many lines";

    // Places in twips (20 twips to a point) from the top left of the printable area.
    const std::vector<Word> words = pdfWords(pdf_);
    const Word* tiku = find(words, QStringLiteral("TIKU"));
    const Word* edition = find(words, QStringLiteral("PAGELUME"));
    const Word* title = find(words, QStringLiteral("Setting"));
    const Word* body = find(words, QStringLiteral("The"));
    const Word* footer = nullptr; // the footer's first word, lowest on the page
    // The footer's first word can also occur in the body, so the lowest occurrence on the page is
    // taken.
    for (const Word& w : words)
        if (w.text == MakerContactLine().section(QLatin1Char(' '), 0, 0) &&
            (!footer || w.box.top() > footer->box.top()))
            footer = &w;
    ASSERT_TRUE(tiku && edition && title && body && footer);
    // For example, 1650 twips / 20 = 82.5 points for the name and 2350 / 20 = 117.5 for the
    // edition, each within 1.5 points.
    EXPECT_NEAR(tiku->box.left(), 1650 / 20.0, 1.5);
    EXPECT_NEAR(edition->box.left(), 2350 / 20.0, 1.5);
    // Between 60 and 66 points: the title starts with a blank, so its first word sits a little
    // right of 1200 twips.
    EXPECT_GT(title->box.left(), 1200 / 20.0); // after the leading blank
    EXPECT_LT(title->box.left(), 1200 / 20.0 + 6);
    EXPECT_NEAR(body->box.left(), 1300 / 20.0, 1.5);
    EXPECT_NEAR(footer->box.left(), 1300 / 20.0, 1.5);
    // (13500 - 2000) / 20 = 575 points from the title down to the footer. The edition sits (115 -
    // 70) / 20 = 2.25 points lower than the name.
    EXPECT_NEAR(footer->box.top() - title->box.top(), (13500 - 2000) / 20.0, 3);
    EXPECT_NEAR(edition->box.top() - tiku->box.top(), (115 - 70) / 20.0, 2.5);
    // 595.3 points is the width of an A4 page.
    for (const Word& w : words)
        EXPECT_LE(w.box.right(), 595.3) << w.text.toStdString() << " runs off the page";

    // Colours: blue name and title, red edition, black body.
    QProcess render;
    // Renders page 1 at 144 dpi, which is 2 pixels per point, hence the doubling of the boxes in
    // inkOf. With -singlefile the image is written as page.png, with no page number added.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf_,
                  dir_.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(dir_.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    auto inkOf = [&](const Word* w) {
        // the most saturated pixel in the word's box
        QColor best(Qt::white);
        int bestScore = -1;
        const QRect r((w->box.topLeft() * 2).toPoint(), (w->box.bottomRight() * 2).toPoint());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Darkness plus saturation. Pure red (255,0,0) scores 510 + 255 = 765, while an
                // antialiased grey (128,128,128) scores only 381. The ink colour therefore wins
                // over edge pixels and paper.
                const int score = 765 - (c.red() + c.green() + c.blue()) + c.saturation();
                if (score > bestScore) {
                    bestScore = score;
                    best = c;
                }
            }
        return best;
    };
    for (const Word* w : {tiku, title}) {
        const QColor c = inkOf(w);
        EXPECT_TRUE(c.blue() > 180 && c.red() < 90 && c.green() < 90) << c.name().toStdString();
    }
    const QColor red = inkOf(edition);
    EXPECT_TRUE(red.red() > 180 && red.green() < 90 && red.blue() < 90) << red.name().toStdString();
    const QColor black = inkOf(body);
    EXPECT_TRUE(black.red() < 70 && black.green() < 70 && black.blue() < 70);
}

// A text longer than a page goes on to a second page; no line reaches the footer.
TEST_F(HelpPrintTest, LongTopicBreaksBeforeTheFooter) {
    Requests().showHelp(kTopicWebBrowsers);
    HelpWindow* h = Window<HelpWindow>();
    QStringList paragraphs;
    for (int i = 1; i <= 45; ++i)
        paragraphs << QStringLiteral("Paragraph%1 says a little.").arg(i);
    // Forty-five short paragraphs separated by blank lines replace the topic text in the box.
    // Printing reads the box, so the text is too long for one page.
    textBox(h)->setText(QStringLiteral("\r\n\r\n") + paragraphs.join(QStringLiteral("\r\n\r\n")));
    button(h, "PrintCmd")->click();
    ASSERT_TRUE(boxes().empty());

    const std::vector<Word> words = pdfWords(pdf_);
    std::map<int, double> footerTop;
    for (const Word& w : words)
        if (w.text == Maker().website) footerTop[w.page] = w.box.top();
    ASSERT_GE(footerTop.size(), 2u) << "a footer on each page";
    // The keys are distinct and start at 1. If the largest key equals the count, the keys are
    // exactly 1..n, so every page has a footer.
    EXPECT_EQ(footerTop.rbegin()->first, int(footerTop.size()));
    int seen = 0;
    for (const Word& w : words) {
        if (!w.text.startsWith(QStringLiteral("Paragraph"))) continue;
        ++seen;
        // Counting lets the nth Paragraph word be only "Paragraph n"; a lost or repeated paragraph
        // shifts every later number.
        EXPECT_EQ(w.text, QStringLiteral("Paragraph%1").arg(seen)) << "in order, none lost";
        // If a page had no footer, operator[] would insert 0 there and this check would fail.
        EXPECT_LT(w.box.bottom(), footerTop[w.page]);
    }
    EXPECT_EQ(seen, 45);
    EXPECT_EQ(std::count_if(words.begin(), words.end(),
                            [](const Word& w) { return w.text == QStringLiteral("PAGELUME"); }),
              int(footerTop.size()))
        << "the header repeats on each page";
}

TEST_F(HelpPrintTest, WithoutAPrinterThePagesGoToAPdfInTheDocumentsFolder) {
    // An empty factory selects the default printer path. With no printer present, the pages go to
    // a PDF in the folder named by XDG_DOCUMENTS_DIR.
    SetHelpPrinterFactory({}); // the default printer, which this machine is told it lacks
    SetPrinterPresenceForTests([] { return false; });
    const QString docs = dir_.filePath(QStringLiteral("My Documents"));
    const QByteArray oldDocs = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("XDG_DOCUMENTS_DIR", docs.toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(docs));
    // The existing file takes the plain name, so the new PDF must get the " (2)" name and leave
    // this one untouched.
    writeFile(docs + QStringLiteral("/Daylight Map.pdf"), "an older document"); // kept

    Requests().showHelp(kTopicDaylightMap);
    button(Window<HelpWindow>(), "PrintCmd")->click();
    // The printer presence and the environment are restored before any assertion, so a failing
    // ASSERT cannot leave them changed for later tests.
    SetPrinterPresenceForTests({});
    qputenv("XDG_DOCUMENTS_DIR", oldDocs);

    const QString pdf = docs + QStringLiteral("/Daylight Map (2).pdf");
    EXPECT_EQ(readFile(docs + QStringLiteral("/Daylight Map.pdf")), "an older document");
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Daylight Map")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(pdf)) << boxes()[0].text.toStdString();
    // The 0x70 mask keeps only the icon bits of the message box style.
    EXPECT_EQ(boxes()[0].style & 0x70, int(vbInformation));
}

// A slash becomes a hyphen, a title that climbs folders becomes one name with no slash, and an
// empty title gets the product-name file.
TEST(PrintTarget, PdfNamesAreSafeFileNames) {
    const struct {
        const char* title;
        const char* file;
    } cases[] = {
        {"Daylight Map", "Daylight Map.pdf"},
        {"AM/PM and 24 h", "AM-PM and 24 h.pdf"},
        {"../../etc/passwd", "-..-etc-passwd.pdf"},
        {"", "TIKU Pagelume.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfPathFor(QStringLiteral("/docs"), QString::fromUtf8(c.title)),
                  QStringLiteral("/docs/") + QString::fromUtf8(c.file))
            << c.title;
}

TEST_F(HelpPrintTest, FailureIsReportedWithTheTopicTitle) {
    // The folder does not exist, so writing the PDF fails. This works because the factory reads
    // pdf_ at print time.
    pdf_ = dir_.filePath(QStringLiteral("no/such/folder/topic.pdf"));
    Requests().showHelp(kTopicDaylightMap);
    button(Window<HelpWindow>(), "PrintCmd")->click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith(
        QStringLiteral("There was an error printing this help topic 'Daylight Map'")))
        << boxes()[0].text.toStdString();
    EXPECT_EQ(boxes()[0].style & 0x70, int(vbExclamation));
}

} // namespace
} // namespace tiku
