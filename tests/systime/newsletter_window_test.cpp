// The newsletter window: its date line, printing an image of itself (to a PDF read back with
// pdftotext and as pixels), and the Download button: the program's package with the alarm
// question, checked against the site's signed list, offered to the software installer.
#include "app/windows.h"
#include "platform/print_job.h"
#include "qt_print.h"
#include "ui/alarm/alarm_window.h"
#include "updates_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace tiku::test {
namespace {

// Fixture for the newsletter window tests, built on UpdatesTest: open() fixes the clock and shows
// the window, printTo() sends printing to a PDF file, and debName with package is what the
// Download tests serve.
class Times : public UpdatesTest {
protected:
    NewsletterWindow* open() {
        // The clock is set before the window is made, so the date line it shows is the fixed
        // Sunday 13 Dec 2026 rather than today.
        setNow(2026, 12, 13, 9, 0, 0);
        NewsletterWindow* t = Window<NewsletterWindow>();
        t->show();
        // The update server an attempt or a trigger has chosen.
        service().requestUpdates(UpdateRequest::Logo);
        return t;
    }
    void printTo(const QString& pdf) {
        // The factory captures the path by value and hands the window a high-resolution PDF
        // printer, so printing is checked without a real printer.
        NewsletterWindow::SetPrinterFactory([pdf] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return PrinterJob::wrap(std::move(p));
        });
    }
    const QString debName = QStringLiteral("tikupage_0.3_all.deb");
    // Built with dpkg-deb; it is empty when that tool fails, which each download test checks
    // before serving it.
    const QByteArray package = MakeDebianPackage(QStringLiteral("0.3"));
};

TEST_F(Times, ShowsTheDateLineAndTheMasthead) {
    NewsletterWindow* t = open();
    EXPECT_EQ(Control<QLabel>(t, "DateLbl")->text(), QStringLiteral("Sunday 13 Dec 2026"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("TIKU TIMES Newsletter"));
    EXPECT_EQ(Control<QLabel>(t, "Label1")->text(), QStringLiteral("TIKU TIMES"));
    EXPECT_EQ(Control<QLabel>(t, "HeadLbl")->text(), QStringLiteral("What's New?"));
    EXPECT_TRUE(Control<QPushButton>(t, "DLDBtn")->isHidden());
}

TEST_F(Times, ServerTextIsShownAsWrittenNeverAsMarkup) {
    NewsletterWindow* t = open();
    const QString markup = QStringLiteral("<a href=\"http://x.invalid/\">click</a> "
                                          "<font size=\"7\">HUGE</font>");
    for (QLabel* l : {Control<QLabel>(t, "HeadLbl"), Control<QLabel>(t, "ParagLbl")}) {
        // Filling the labels directly stands in for the retrieval; if a label rendered rich text,
        // its accessible name would lose the tags and differ from markup.
        l->setText(markup); // as the retrieval fills them
        // What is shown, and what a screen reader reads, is the text itself, tags and all.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), markup) << qPrintable(l->objectName());
    }
}

TEST_F(Times, WithoutAPrinterTheNewsletterGoesToAPdfInTheDocumentsFolder) {
    NewsletterWindow* t = open();
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    // An empty factory and a presence check that says no printer push the window to its PDF
    // fallback in the documents folder.
    NewsletterWindow::SetPrinterFactory({});
    SetPrinterPresenceForTests([] { return false; });
    const QByteArray oldDocs = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("XDG_DOCUMENTS_DIR", docs.path().toLocal8Bit());
    QTest::mouseDClick(Control<EventLabel>(t, "Label4"), Qt::LeftButton);
    // Both overrides are undone right after the click, before any assertion can end the test early
    // and leave them set for later tests.
    SetPrinterPresenceForTests({});
    qputenv("XDG_DOCUMENTS_DIR", oldDocs);
    const QString pdf = docs.filePath(QStringLiteral("TIKU Times.pdf"));
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    ASSERT_EQ(boxes().size(), 1u);
    // The single message box must name the full path of the saved PDF, so the user can find it.
    EXPECT_TRUE(boxes()[0].text.contains(pdf)) << boxes()[0].text.toStdString();
}

TEST_F(Times, PrintsAnImageOfTheWindow) {
    NewsletterWindow* t = open();
    Control<QLabel>(t, "ParagLbl")->setText(QStringLiteral("Printed words"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("times.pdf"));
    printTo(pdf);
    QTest::mouseDClick(Control<EventLabel>(t, "Label4"), Qt::LeftButton);
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(QFile::exists(pdf));

    // An image, not text: pdftotext finds no words, and the page shows the white window with
    // its dark blue masthead.
    QProcess text;
    // With "-" pdftotext writes to standard output; empty output means the page carries no text
    // layer, only a picture.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    EXPECT_EQ(text.exitCode(), 0);
    EXPECT_TRUE(text.readAllStandardOutput().trimmed().isEmpty());
    QProcess raster;
    const QString png = dir.filePath(QStringLiteral("page"));
    // With -singlefile the output base "page" becomes page.png, hence the suffix added when
    // loading it.
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                  QStringLiteral("-singlefile"), pdf, png});
    ASSERT_TRUE(raster.waitForFinished(20000));
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel counts as dark blue when blue exceeds 90 while red and green stay under 60;
            // white window pixels never pass.
            blue += c.blue() > 90 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(blue, 200); // the masthead's dark blue letters and rule
}

TEST_F(Times, PrintingIsOffDuringADownloadAndAFailureIsReported) {
    NewsletterWindow* t = open();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("times.pdf"));
    printTo(pdf);
    // A visible WaitLbl stands for a download in progress; the double-click must then neither
    // write the PDF nor show a box.
    Control<QLabel>(t, "WaitLbl")->show();
    QTest::mouseDClick(Control<EventLabel>(t, "Label4"), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(boxes().empty());

    Control<QLabel>(t, "WaitLbl")->hide();
    // A file in a folder that does not exist makes the print job fail, which must give exactly one
    // exclamation box.
    printTo(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    QTest::mouseDClick(Control<EventLabel>(t, "Label4"), Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Sorry - could not print"));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Printing TIKU Times"));
    // Masking keeps the check to the exclamation flag, whatever button bits the style also has.
    EXPECT_EQ(boxes()[0].style & vbExclamation, vbExclamation);
}

TEST_F(Times, PackageArrivesAndIsOfferedAndATamperedOneIsRefused) {
    ASSERT_FALSE(package.isEmpty()) << "dpkg-deb could not build the test package";
    serve(debName, package);
    NewsletterWindow* t = open();
    Control<QPushButton>(t, "DLDBtn")->show();
    // Answers are queued in the order the boxes appear; settle runs the click until the download's
    // work has finished.
    answerNext(vbOK);  // the package has arrived
    answerNext(vbYes); // open it with the installer
    settle([&] { Control<QPushButton>(t, "DLDBtn")->click(); });
    EXPECT_EQ(readFile(downloaded(debName)), package);
    EXPECT_EQ(opened_, QStringList({downloaded(debName)}));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Your new file 'tikupage_0.3_all.deb' has arrived."));
    EXPECT_EQ(boxes()[1].title, QStringLiteral("Installing the New File"));
    EXPECT_FALSE(Control<QLabel>(t, "WaitLbl")->isVisible());

    clearRecords();
    opened_.clear();
    QFile::remove(downloaded(debName));
    // The served copy gets extra bytes, so it no longer matches the signed list; nothing may be
    // saved, opened or hidden.
    writeFile(peer_->root() + QStringLiteral("/u1/x__c51/") + debName, package + "tampered");
    settle([&] { Control<QPushButton>(t, "DLDBtn")->click(); });
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(downloadsList().isEmpty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Download Failed"));
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral(
        "tikupage_0.3_all.deb refused: it does not match the signed list of files.")))
        << boxes()[0].text.toStdString();
    EXPECT_FALSE(Control<QPushButton>(t, "DLDBtn")->isHidden());
}

TEST_F(Times, AlarmQuestionAndFailedDownloadRestoreTheWindow) {
    ASSERT_FALSE(package.isEmpty()) << "dpkg-deb could not build the test package";
    serve(debName, package);
    Window<AlarmWindow>();
    // With an alarm armed, the download first asks a Yes/No warning, since the download would stop
    // the alarm.
    alarmService().armAfter(30);
    NewsletterWindow* t = open();
    Control<QPushButton>(t, "DLDBtn")->show();

    // No cancels the download: the alarm stays armed, nothing is fetched and the button stays
    // shown.
    answerNext(vbNo);
    settle([&] { Control<QPushButton>(t, "DLDBtn")->click(); });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes()[0].style, vbYesNo | vbCritical);
    EXPECT_TRUE(alarmService().armed());
    EXPECT_FALSE(Control<QPushButton>(t, "DLDBtn")->isHidden());
    EXPECT_FALSE(Control<QLabel>(t, "WaitLbl")->isVisible());
    EXPECT_TRUE(downloadsList().isEmpty());

    clearRecords();
    // Yes lets the download go on and disarms the alarm; the final No leaves the package in the
    // downloads folder unopened.
    answerNext(vbYes); // the alarm goes
    answerNext(vbOK);  // the package has arrived
    answerNext(vbNo);  // and stays where it is
    settle([&] { Control<QPushButton>(t, "DLDBtn")->click(); });
    EXPECT_FALSE(alarmService().armed());
    EXPECT_EQ(downloadsList(), QStringList({debName}));
    EXPECT_TRUE(opened_.isEmpty());

    // Nothing on the server: reported, the button back, the notice gone.
    clearRecords();
    // Deleting the whole served tree, signed list included, makes the next download fail outright.
    QDir(peer_->root()).removeRecursively();
    settle([&] { Control<QPushButton>(t, "DLDBtn")->click(); });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Download Failed"));
    EXPECT_FALSE(Control<QPushButton>(t, "DLDBtn")->isHidden());
    // The button's text returns to "&Download" as well as its visibility, so a failure leaves no
    // in-progress label behind.
    EXPECT_EQ(Control<QPushButton>(t, "DLDBtn")->text(), QStringLiteral("&Download"));
    EXPECT_FALSE(Control<QLabel>(t, "WaitLbl")->isVisible());
}

} // namespace
} // namespace tiku::test
