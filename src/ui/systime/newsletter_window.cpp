/*
 * Builds the fixed-size newsletter window, fills in the date on load() and the headline, text,
 * picture and download offer through showNewsletter(). The Download button asks the time sync
 * service for the installer, first cancelling a set alarm if the user agrees. The service's
 * finished signal comes back to downloadFinished(), which restores the button and hands an arrived
 * package to OfferPackage(). downloading_ and buttonCaption_ carry the state between download()
 * and downloadFinished(). Printing grabs the window as a picture and paints it onto a print job,
 * which comes from the settable factory or from the default print target.
 */
#include "ui/systime/newsletter_window.h"
#include "core/alarm/alarm_service.h"
#include "core/help/help_titles.h"
#include "core/timesync/time_sync_service.h"
#include "core/timesync/updates.h"
#include "platform/event_controls.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/print_target.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"
#include "ui/systime/package_offer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace tiku {
namespace {

// The factory is a function-local static, so it is shared by every newsletter window and outlives
// any one of them; while it is empty, printPage() uses DefaultPrintTarget.
NewsletterWindow::PrinterFactory& printerFactory() {
    static NewsletterWindow::PrinterFactory f;
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    // The headline and text come from the update server: shown as written, never as markup.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(rect);
    return l;
}

QFont fontOf(Face face, double points, bool bold) {
    return BundledFont(face, points, bold);
}

// The same dark blue stylesheet is used for the masthead and the date.
const QString kDarkBlue = QStringLiteral("color: rgb(0, 0, 128);");

} // namespace

void NewsletterWindow::SetPrinterFactory(PrinterFactory factory) {
    // This affects every later print from any newsletter window; passing an empty function brings
    // back the default print target.
    printerFactory() = std::move(factory);
}

NewsletterWindow::NewsletterWindow(TimeSyncService& timeSync, AlarmService& alarm,
                                   WindowRequests& requests)
    : timeSync_(timeSync), alarm_(alarm), requests_(requests) {
    setObjectName(QStringLiteral("TTimesFrm"));
    setWindowTitle(tr("TIKU TIMES Newsletter"));
    // closeEvent() accepts the close, so closing destroys the window; the minimise done there
    // comes just before that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    ResizeOuterTw(this, 4500, 5475);
    MoveOuterTw(this, 495, 705);
    // The outer size is set in twips first, then frozen at whatever size that produced.
    setFixedSize(size());

    mastheadTheLabel_ = label(this, "Label3", tr("THE"), twRect(120, 120, 400, 200));
    mastheadTheLabel_->setFont(fontOf(Face::Sans, 6, false));
    mastheadTheLabel_->setToolTip(tr("The one and only..."));
    mastheadLabel_ = label(this, "Label1", tr("TIKU TIMES"), twRect(120, 150, 4140, 660));
    mastheadLabel_->setFont(fontOf(Face::Serif, 27.75, true));
    mastheadLabel_->setStyleSheet(kDarkBlue);
    mastheadLabel_->setAlignment(Qt::AlignCenter);
    dateLabel_ = label(this, "DateLbl", QString(), twRect(1800, 810, 2460, 240));
    dateLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dateLabel_->setStyleSheet(kDarkBlue);
    rule_ = new QWidget(this);
    rule_->setObjectName(QStringLiteral("Line1"));
    rule_->setGeometry(twRect(120, 1065, 4140, 15));
    rule_->setStyleSheet(QStringLiteral("background: rgb(0, 0, 128);"));
    headlineLabel_ = label(this, "HeadLbl", tr("What's New?"), twRect(120, 1140, 4140, 390));
    headlineLabel_->setFont(fontOf(Face::Sans, 13.5, true));
    headlineLabel_->setWordWrap(true);
    pictureLabel_ = label(this, "Image1", QString(), twRect(120, 1590, 1500, 1500));
    pictureLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textLabel_ = label(this, "ParagLbl", QString(), twRect(1680, 1590, 2580, 3300));
    textLabel_->setWordWrap(true);
    textLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    downloadButton_ = new QPushButton(tr("&Download"), this);
    downloadButton_->setObjectName(QStringLiteral("DLDBtn"));
    downloadButton_->setGeometry(twRect(240, 3300, 1260, 375));
    downloadButton_->setToolTip(tr("click here to commence download"));
    downloadButton_->hide();
    // This red overlay spans the full width from the headline's top downwards, hiding the
    // headline, picture, text and button area while a download runs.
    waitLabel_ = label(this, "WaitLbl", tr("PLEASE WAIT FOR YOUR FILE TO ARRIVE"),
                       twRect(0, 1140, 4440, 3800));
    waitLabel_->setFont(fontOf(Face::Sans, 24, true));
    waitLabel_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: white;"));
    waitLabel_->setWordWrap(true);
    waitLabel_->setAlignment(Qt::AlignCenter);
    waitLabel_->hide();
    printLabel_ = new EventLabel(this, QStringLiteral("Label4"));
    printLabel_->setText(tr("PRINT"));
    printLabel_->setGeometry(twRect(3840, 30, 480, 180));
    printLabel_->setFont(fontOf(Face::Sans, 6, false));
    printLabel_->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    printLabel_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    printLabel_->setToolTip(tr("Double-click here to print"));
    helpPicture_ = new EventLabel(this, QStringLiteral("HelpImg"));
    helpPicture_->setText(QStringLiteral("?"));
    helpPicture_->setGeometry(twRect(4140, 4980, 240, 240));
    helpPicture_->setAlignment(Qt::AlignCenter);
    helpPicture_->setStyleSheet(
        QStringLiteral("color: white; background: rgb(0, 0, 128); border-radius: 8px;"));
    helpPicture_->setToolTip(tr("Get Help"));

    connect(printLabel_, &EventLabel::doubleClicked, this, &NewsletterWindow::printPage);
    connect(helpPicture_, &EventLabel::clicked, this,
            [this] { requests_.showHelp(kTopicNewsletter); });
    connect(downloadButton_, &QPushButton::clicked, this, &NewsletterWindow::download);
    // This stays connected for the window's whole life and hears every result of the service;
    // downloadFinished() filters out those that are not its own.
    connect(&timeSync_, &TimeSyncService::finished, this, &NewsletterWindow::downloadFinished);
}

void NewsletterWindow::load() {
    // The C locale keeps the day and month names in English whatever the user's locale is.
    dateLabel_->setText(QLocale::c().toString(Now().date(), QStringLiteral("dddd dd MMM yyyy")));
}

void NewsletterWindow::minimiseAndStop() {
    // Only this window's own download is stopped, so closing the newsletter leaves other time sync
    // work alone.
    if (downloading_) timeSync_.stop();
    showMinimized();
}

void NewsletterWindow::closeEvent(QCloseEvent* e) {
    minimiseAndStop();
    e->accept();
}

void NewsletterWindow::printPage() {
    // Printing is refused while the wait overlay shows, so a print never captures "please wait".
    if (waitLabel_->isVisible()) return;
    const QPixmap page = grab();
    PrintTarget target;
    // With a factory set, only the printer is filled in and pdfPath stays empty, so the PDF
    // message below cannot appear.
    if (printerFactory())
        target.printer = printerFactory()();
    else
        target = DefaultPrintTarget(tr("TIKU Times"), false);
    PrintJob* printer = target.printer.get();
    QPainter painter;
    // A null printer, an invalid one and a painter that cannot begin all give the same message.
    if (!printer || !printer->isValid() || !painter.begin(printer->device())) {
        MsgBox(tr("Sorry - could not print"), vbExclamation, tr("Printing TIKU Times"));
        return;
    }
    // The window's image at its own size on paper, scaled down only when it would not fit.
    const QRect area = painter.viewport();
    // This is device units per screen pixel. For example, a 600 dpi printer and a 96 dpi screen
    // give 6.25, so a 300-pixel-wide window prints 1875 units wide, the size it has on screen.
    const double perPixel = printer->resolution() / double(logicalDpiX());
    QSizeF size = QSizeF(page.size()) * perPixel;
    // KeepAspectRatio shrinks both sides by the same factor until both fit the page; a picture
    // that already fits is never enlarged.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), page, QRectF(page.rect()));
    // The PDF note follows only a successful end, and only when the default target fell back to a
    // file.
    if (!painter.end())
        MsgBox(tr("Sorry - could not print"), vbExclamation, tr("Printing TIKU Times"));
    else if (!target.pdfPath.isEmpty())
        MsgBox(tr("No printer is set up on this computer, so the newsletter was saved as a PDF "
                  "file:\n%1")
                   .arg(QDir::toNativeSeparators(target.pdfPath)),
               vbInformation, tr("Printing TIKU Times"));
}

void NewsletterWindow::download() {
    // A second click while a download runs does nothing.
    if (downloading_) return;
    downloadButton_->hide();
    waitLabel_->show();

    // The overlay is already showing when the question appears; a "no" undoes it through
    // downloadEnded().
    if (alarm_.armed()) {
        const int answer = MsgBox(tr("A TIKU reminder alarm has been set. If you proceed the "
                                     "alarm will be cancelled, do you want to proceed?"),
                                  vbYesNo | vbCritical, tr("Warning"));
        if (answer != vbYes) return downloadEnded();
        alarm_.cancel();
    }

    buttonCaption_ = downloadButton_->text();
    downloadButton_->setText(tr("WAIT"));
    // The flag is set before the request, so a finished signal emitted at once by the service is
    // still accepted.
    downloading_ = true;
    // Whatever the system time window is fetching is stopped for this download.
    timeSync_.downloadInstaller();
}

void NewsletterWindow::downloadFinished(TimeSyncResult result) {
    // Results of other work, such as setting the time, and results arriving when no download was
    // started here, are ignored.
    if (!downloading_) return;
    if (result != TimeSyncResult::InstallerArrived && result != TimeSyncResult::InstallerFailed)
        return;
    downloading_ = false;
    waitLabel_->hide();
    downloadButton_->setText(buttonCaption_);
    // After a failure the button comes back for another try; after success it stays hidden.
    if (result == TimeSyncResult::InstallerFailed) {
        downloadButton_->show();
        MsgBox(tr("Sorry - your file could not be downloaded.") + QLatin1Char('\n') +
                   timeSync_.downloadError(),
               vbExclamation, tr("Download Failed"));
        return;
    }
    const QString path = timeSync_.downloadedPath();
    // The message shows only the file name; OfferPackage() then gets the full path.
    MsgBox(update_texts::PackageArrived(QFileInfo(path).fileName()), vbInformation,
           tr("TIKU Pagelume"));
    OfferPackage(path);
}

// The user declined: the window goes back to how it was.
void NewsletterWindow::downloadEnded() {
    // Nothing else has changed at this point: downloading_ is still false and the caption was
    // never replaced.
    waitLabel_->hide();
    downloadButton_->show();
}

void NewsletterWindow::showNewsletter(const Newsletter& news) {
    textLabel_->setText(news.text);
    headlineLabel_->setText(news.headline);
    // An empty or unreadable picture path gives a null pixmap, which leaves the picture area
    // blank.
    pictureLabel_->setPixmap(QPixmap(news.picturePath));
    // The Download button shows only when the newsletter offers a download.
    downloadButton_->setVisible(news.offersDownload);
}

} // namespace tiku
