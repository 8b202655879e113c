// The newsletter window: its date line, printing an image of itself (to a PDF read back with
// pdftotext and as pixels), and the installer download with the alarm question and the
// signature rule.
#include "alarm/AlarmFrm.h"
#include "platform/print_job.h"
#include "qt_print.h"
#include "state/forms.h"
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

// Fixture for the newsletter window on top of the update test setup, which serves files and
// records message boxes and started programs.
class Times : public UpdatesTest {
protected:
    // Fixes the clock at 13 Dec 2026 09:00, the Sunday the date line must show, then opens the
    // form and asks the service for the logo update so that a server has been chosen.
    TTimesFrm* open() {
        setNow(2026, 12, 13, 9, 0, 0);
        TTimesFrm* t = Form<TTimesFrm>();
        t->show();
        // The update server an attempt or a trigger has chosen.
        FeedTimeSyncSettings();
        service().requestUpdates(UpdateRequest::Logo);
        return t;
    }
    // Swaps in a printer factory that returns a high-resolution PDF printer writing to the given
    // path, so that printing yields a file the test can inspect.
    void printTo(const QString& pdf) {
        TTimesFrm::SetPrinterFactory([pdf] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return PrinterJob::wrap(std::move(p));
        });
    }
    // Starts with "MZ", followed by 3000 filler bytes, so the download has a non-trivial size.
    const QByteArray installer = QByteArray("MZ-installer-") + QByteArray(3000, 'i');
    // The message expected when a downloaded installer is kept but not started.
    const QString runIt = QStringLiteral(
        "To install the downloaded file run the program ' inst.exe ' which is in your TIKU "
        "folder. You may wish to delete inst.exe after using it.");
};

TEST_F(Times, ShowsTheDateLineAndTheMasthead) {
    TTimesFrm* t = open();
    EXPECT_EQ(t->DateLbl->text(), QStringLiteral("Sunday 13 Dec 2026"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("TIKU TIMES Newsletter"));
    EXPECT_EQ(t->Label1->text(), QStringLiteral("TIKU TIMES"));
    EXPECT_EQ(t->HeadLbl->text(), QStringLiteral("What's New?"));
    EXPECT_TRUE(t->DLDBtn->isHidden());
}

TEST_F(Times, ServerTextIsShownAsWrittenNeverAsMarkup) {
    TTimesFrm* t = open();
    const QString markup = QStringLiteral("<a href=\"http://x.invalid/\">click</a> "
                                          "<font size=\"7\">HUGE</font>");
    // Both labels that the retrieval fills must show markup literally. The accessible name must
    // equal the raw tags, which shows the labels do not interpret them as rich text.
    for (QLabel* l : {t->HeadLbl, t->ParagLbl}) {
        l->setText(markup); // as the retrieval fills them
        // What is shown, and what a screen reader reads, is the text itself, tags and all.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), markup) << qPrintable(l->objectName());
    }
}

TEST_F(Times, WithoutAPrinterTheNewsletterGoesToAPdfInTheDocumentsFolder) {
    TTimesFrm* t = open();
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    // With no printer factory and no printer present, printing falls back to a PDF.
    // XDG_DOCUMENTS_DIR is pointed at a temporary folder so the file lands there.
    TTimesFrm::SetPrinterFactory({});
    SetPrinterPresenceForTests([] { return false; });
    const QByteArray oldDocs = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("XDG_DOCUMENTS_DIR", docs.path().toLocal8Bit());
    t->Label4_DblClick();
    // Both overrides are put back before any assertion, so a failing check cannot leave them set
    // for later tests.
    SetPrinterPresenceForTests({});
    qputenv("XDG_DOCUMENTS_DIR", oldDocs);
    const QString pdf = docs.filePath(QStringLiteral("TIKU Times.pdf"));
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(pdf)) << boxes()[0].text.toStdString();
}

TEST_F(Times, PrintsAnImageOfTheWindow) {
    TTimesFrm* t = open();
    t->ParagLbl->setText(QStringLiteral("Printed words"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("times.pdf"));
    printTo(pdf);
    t->Label4_DblClick();
    // A successful print shows no message box.
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(QFile::exists(pdf));

    // An image, not text: pdftotext finds no words, and the page shows the white window with
    // its dark blue masthead.
    QProcess text;
    // pdftotext writes the text it finds to standard output; empty output means the page holds an
    // image rather than text.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    EXPECT_EQ(text.exitCode(), 0);
    EXPECT_TRUE(text.readAllStandardOutput().trimmed().isEmpty());
    QProcess raster;
    const QString png = dir.filePath(QStringLiteral("page"));
    // Renders the page at 96 dpi into one file, "page.png", next to the PDF.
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
            // A pixel counts as dark blue when blue is above 90 while red and green are both below
            // 60.
            blue += c.blue() > 90 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(blue, 200); // the masthead's dark blue letters and rule
}

TEST_F(Times, PrintingIsOffDuringADownloadAndAFailureIsReported) {
    TTimesFrm* t = open();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("times.pdf"));
    printTo(pdf);
    // A visible wait notice marks a download in progress. Printing then does nothing, with no file
    // and no message.
    t->WaitLbl->show();
    t->Label4_DblClick();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(boxes().empty());

    t->WaitLbl->hide();
    // A folder that does not exist cannot be written to, so printing fails and the failure box is
    // expected.
    printTo(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    t->Label4_DblClick();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Sorry - could not print"));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Printing TIKU Times"));
    // Masks with vbExclamation so that only the icon bit is checked, whatever other style bits are
    // set.
    EXPECT_EQ(boxes()[0].style & vbExclamation, vbExclamation);
}

TEST_F(Times, SignedInstallerArrivesAndStartsUnsignedDoesNot) {
    // Serves the installer with a valid signature. The click must save it as inst.exe in the user
    // data folder, start it and report its arrival.
    serveSigned(QStringLiteral("self.ex"), installer);
    TTimesFrm* t = open();
    t->DLDBtn->show();
    settle([&] { t->DLDBtn_Click(); });
    EXPECT_EQ(dataFile("inst.exe"), installer);
    EXPECT_EQ(started_, QStringList({UserDataDirPath() + QStringLiteral("inst.exe")}));
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral("Your new file 'inst.exe' has arrived.")}));
    EXPECT_FALSE(t->WaitLbl->isVisible());

    clearRecords();
    started_.clear();
    // Appending bytes breaks the signature. The file still arrives, but it is not started, and the
    // run-it-yourself message follows the arrival message.
    serve(QStringLiteral("self.ex"), installer + "tampered");
    settle([&] { t->DLDBtn_Click(); });
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_EQ(boxTexts(),
              QStringList({QStringLiteral("Your new file 'inst.exe' has arrived."), runIt}));
}

TEST_F(Times, AlarmQuestionAndFailedDownloadRestoreTheWindow) {
    serveSigned(QStringLiteral("self.ex"), installer);
    Form<AlarmFrm>();
    // An armed alarm makes the download ask first. Answering No must leave the alarm armed, the
    // button shown and no file written.
    alarmService().armAfter(30);
    TTimesFrm* t = open();
    t->DLDBtn->show();

    answerNext(vbNo);
    settle([&] { t->DLDBtn_Click(); });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes()[0].style, vbYesNo | vbCritical);
    EXPECT_TRUE(alarmService().armed());
    EXPECT_FALSE(t->DLDBtn->isHidden());
    EXPECT_FALSE(t->WaitLbl->isVisible());
    EXPECT_FALSE(QFile::exists(UserDataDirPath() + QStringLiteral("inst.exe")));

    clearRecords();
    // Answering Yes disarms the alarm, and the download goes on to start the installer.
    answerNext(vbYes);
    settle([&] { t->DLDBtn_Click(); });
    EXPECT_FALSE(alarmService().armed());
    EXPECT_EQ(started_.size(), 1);

    // Nothing on the server: reported, the button back, the notice gone.
    clearRecords();
    // Removing the served folder leaves nothing to download, so the failure path must restore the
    // button and its text and hide the notice.
    QDir(peer_->root()).removeRecursively();
    settle([&] { t->DLDBtn_Click(); });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Download Failed"));
    EXPECT_FALSE(t->DLDBtn->isHidden());
    EXPECT_EQ(t->DLDBtn->text(), QStringLiteral("&Download"));
    EXPECT_FALSE(t->WaitLbl->isVisible());
}

} // namespace
} // namespace tiku::test
