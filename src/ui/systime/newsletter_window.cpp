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
#include "ui/common/window_context.h"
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

const QString kDarkBlue = QStringLiteral("color: rgb(0, 0, 128);");

} // namespace

void NewsletterWindow::SetPrinterFactory(PrinterFactory factory) {
    printerFactory() = std::move(factory);
}

NewsletterWindow::NewsletterWindow() : service_(TimeSync()) {
    setObjectName(QStringLiteral("TTimesFrm"));
    setWindowTitle(tr("TIKU TIMES Newsletter"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    ResizeOuterTw(this, 4500, 5475);
    MoveOuterTw(this, 495, 705);
    setFixedSize(size());

    Label3 = label(this, "Label3", tr("THE"), twRect(120, 120, 400, 200));
    Label3->setFont(fontOf(Face::Sans, 6, false));
    Label3->setToolTip(tr("The one and only..."));
    Label1 = label(this, "Label1", tr("TIKU TIMES"), twRect(120, 150, 4140, 660));
    Label1->setFont(fontOf(Face::Serif, 27.75, true));
    Label1->setStyleSheet(kDarkBlue);
    Label1->setAlignment(Qt::AlignCenter);
    DateLbl = label(this, "DateLbl", QString(), twRect(1800, 810, 2460, 240));
    DateLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DateLbl->setStyleSheet(kDarkBlue);
    Line1 = new QWidget(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(twRect(120, 1065, 4140, 15));
    Line1->setStyleSheet(QStringLiteral("background: rgb(0, 0, 128);"));
    HeadLbl = label(this, "HeadLbl", tr("What's New?"), twRect(120, 1140, 4140, 390));
    HeadLbl->setFont(fontOf(Face::Sans, 13.5, true));
    HeadLbl->setWordWrap(true);
    Image1 = label(this, "Image1", QString(), twRect(120, 1590, 1500, 1500));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ParagLbl = label(this, "ParagLbl", QString(), twRect(1680, 1590, 2580, 3300));
    ParagLbl->setWordWrap(true);
    ParagLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DLDBtn = new QPushButton(tr("&Download"), this);
    DLDBtn->setObjectName(QStringLiteral("DLDBtn"));
    DLDBtn->setGeometry(twRect(240, 3300, 1260, 375));
    DLDBtn->setToolTip(tr("click here to commence download"));
    DLDBtn->hide();
    WaitLbl = label(this, "WaitLbl", tr("PLEASE WAIT FOR YOUR FILE TO ARRIVE"),
                    twRect(0, 1140, 4440, 3800));
    WaitLbl->setFont(fontOf(Face::Sans, 24, true));
    WaitLbl->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: white;"));
    WaitLbl->setWordWrap(true);
    WaitLbl->setAlignment(Qt::AlignCenter);
    WaitLbl->hide();
    Label4 = new EventLabel(this, QStringLiteral("Label4"));
    Label4->setText(tr("PRINT"));
    Label4->setGeometry(twRect(3840, 30, 480, 180));
    Label4->setFont(fontOf(Face::Sans, 6, false));
    Label4->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label4->setToolTip(tr("Double-click here to print"));
    HelpImg = new EventLabel(this, QStringLiteral("HelpImg"));
    HelpImg->setText(QStringLiteral("?"));
    HelpImg->setGeometry(twRect(4140, 4980, 240, 240));
    HelpImg->setAlignment(Qt::AlignCenter);
    HelpImg->setStyleSheet(
        QStringLiteral("color: white; background: rgb(0, 0, 128); border-radius: 8px;"));
    HelpImg->setToolTip(tr("Get Help"));

    connect(Label4, &EventLabel::doubleClicked, this, &NewsletterWindow::Label4_DblClick);
    connect(HelpImg, &EventLabel::clicked, this, &NewsletterWindow::HelpImg_Click);
    connect(DLDBtn, &QPushButton::clicked, this, &NewsletterWindow::DLDBtn_Click);
    connect(&service_, &TimeSyncService::finished, this, &NewsletterWindow::downloadFinished);
}

void NewsletterWindow::load() {
    DateLbl->setText(QLocale::c().toString(Now().date(), QStringLiteral("dddd dd MMM yyyy")));
}

bool NewsletterWindow::Form_QueryUnload() {
    if (downloading_) service_.stop();
    showMinimized();
    return true;
}

void NewsletterWindow::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    e->accept();
}

void NewsletterWindow::HelpImg_Click() {
    Requests().showHelp(kTopicNewsletter);
}

void NewsletterWindow::Label4_DblClick() {
    if (WaitLbl->isVisible()) return;
    const QPixmap page = grab();
    PrintTarget target;
    if (printerFactory())
        target.printer = printerFactory()();
    else
        target = DefaultPrintTarget(tr("TIKU Times"), false);
    PrintJob* printer = target.printer.get();
    QPainter painter;
    if (!printer || !printer->isValid() || !painter.begin(printer->device())) {
        MsgBox(tr("Sorry - could not print"), vbExclamation, tr("Printing TIKU Times"));
        return;
    }
    // The window's image at its own size on paper, scaled down only when it would not fit.
    const QRect area = painter.viewport();
    const double perPixel = printer->resolution() / double(logicalDpiX());
    QSizeF size = QSizeF(page.size()) * perPixel;
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), page, QRectF(page.rect()));
    if (!painter.end())
        MsgBox(tr("Sorry - could not print"), vbExclamation, tr("Printing TIKU Times"));
    else if (!target.pdfPath.isEmpty())
        MsgBox(tr("No printer is set up on this computer, so the newsletter was saved as a PDF "
                  "file:\n%1")
                   .arg(QDir::toNativeSeparators(target.pdfPath)),
               vbInformation, tr("Printing TIKU Times"));
}

void NewsletterWindow::DLDBtn_Click() {
    if (downloading_) return;
    DLDBtn->hide();
    WaitLbl->show();

    if (WindowAlarm().armed()) {
        const int answer = MsgBox(tr("A TIKU reminder alarm has been set. If you proceed the "
                                     "alarm will be cancelled, do you want to proceed?"),
                                  vbYesNo | vbCritical, tr("Warning"));
        if (answer != vbYes) return downloadEnded();
        WindowAlarm().cancel();
    }

    buttonCaption_ = DLDBtn->text();
    DLDBtn->setText(tr("WAIT"));
    downloading_ = true;
    // Whatever the system time window is fetching is stopped for this download.
    service_.downloadInstaller();
}

void NewsletterWindow::downloadFinished(TimeSyncResult result) {
    if (!downloading_) return;
    if (result != TimeSyncResult::InstallerArrived && result != TimeSyncResult::InstallerFailed)
        return;
    downloading_ = false;
    WaitLbl->hide();
    DLDBtn->setText(buttonCaption_);
    if (result == TimeSyncResult::InstallerFailed) {
        DLDBtn->show();
        MsgBox(tr("Sorry - your file could not be downloaded.") + QLatin1Char('\n') +
                   service_.downloadError(),
               vbExclamation, tr("Download Failed"));
        return;
    }
    const QString path = service_.downloadedPath();
    MsgBox(update_texts::PackageArrived(QFileInfo(path).fileName()), vbInformation,
           tr("TIKU Pagelume"));
    OfferPackage(path);
}

// The user declined: the window goes back to how it was.
void NewsletterWindow::downloadEnded() {
    WaitLbl->hide();
    DLDBtn->show();
}

void NewsletterWindow::showNewsletter(const Newsletter& news) {
    ParagLbl->setText(news.text);
    HeadLbl->setText(news.headline);
    Image1->setPixmap(QPixmap(news.picturePath));
    DLDBtn->setVisible(news.offersDownload);
}

} // namespace tiku
