#include "ui/webclocks/file_setup_window.h"
#include "core/help/help_titles.h"
#include "core/settings/settings_file.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/file_setup.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/event_controls.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"
#include "ui/webclocks/file_lists.h"
#include "ui/webclocks/file_setup_controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tiku {

using namespace filefrm;

FileSetupWindow::FileSetupWindow() : FTPFaultCount(WebClocks().upload()->faultCount) {
    setObjectName(QStringLiteral("FileFrm"));
    setWindowTitle(tr("TIKU Pagelume File Setup"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    Text5 = new QPlainTextEdit(this);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setReadOnly(true);
    Text5->setFrameShape(QFrame::NoFrame);
    Text5->setGeometry(twRect(120, 120, 4800, 3540));
    QFont small = Text5->font();
    small.setPointSizeF(8);
    Text5->setFont(small);
    Text5->viewport()->setAutoFillBackground(false);
    Text5->setPlainText(
        tr("In order for the clocks to appear on your web page, the HTML code must contain the "
           "tags <!-BEGIN TIKUPAGE-> and <!-END TIKUPAGE->.\r\n\r\n"
           "When the this has been done and the file is in place, use the directory controls "
           "on the right to locate the page so that its name appears in the box at the top."
           "\r\n\r\n"
           "Below you can specify a different series of clock graphics if available. The path "
           "given here should be the path to the graphics relative to the web HTML file. For "
           "example: if the clock graphics are in the same directory as the html file, then "
           "leave this box blank. However, it is strongly recommended that the clock graphics "
           "be stored in a separate folder e.g. /clocks/.\r\n"));

    // The page file.
    HTMFileFrame = makeFrame(this, "HTMFileFrame", twRect(5100, 120, 4080, 5160));
    Label5 = makeLabel(HTMFileFrame, "Label5", tr("HTML File Options"), twRect(120, 60, 3000, 300));
    QFont heading = Label5->font();
    heading.setBold(true);
    Label5->setFont(heading);
    Image2 = helpImage(HTMFileFrame, "Image2", twRect(3660, 45, 330, 330), kTopicDynamicHtmlFile);
    FileNameLbl =
        makeLabel(HTMFileFrame, "FileNameLbl", tr("File Name"), twRect(120, 450, 1020, 300));
    // A settings record holds 15 characters; the box keeps to that.
    Text3 = makeBox(HTMFileFrame, "Text3", kMaxPageName,
                    tr("Only an HTML file which already exists is allowed."),
                    twRect(1200, 420, 2760, 345));
    Text3->setReadOnly(true);
    connect(Text3, &QLineEdit::textChanged, this, &FileSetupWindow::Text3_Change);
    File3 = new FileList(HTMFileFrame, QStringLiteral("File3"), PageNameFilters());
    File3->setGeometry(twRect(120, 840, 3840, 1500));
    connect(File3, &FileList::fileClicked, this, &FileSetupWindow::File3_Click);
    DirLbl = makeLabel(HTMFileFrame, "DirLbl", tr("Directory"), twRect(120, 2400, 1500, 270));
    Dir3 = new FolderList(HTMFileFrame, QStringLiteral("Dir3"));
    Dir3->setGeometry(twRect(120, 2700, 3840, 1560));
    connect(Dir3, &FolderList::changed, this, &FileSetupWindow::Dir3_Change);
    Drive3 = new QComboBox(HTMFileFrame);
    Drive3->setObjectName(QStringLiteral("Drive3"));
    Drive3->setGeometry(twRect(120, 4320, 3840, 345));
    Drive3->addItems(FileSystemRoots());
    connect(Drive3, &QComboBox::activated, this, &FileSetupWindow::Drive3_Change);
    BkupChk = new QCheckBox(HTMFileFrame);
    BkupChk->setObjectName(QStringLiteral("BkupChk"));
    BkupChk->setToolTip(tr("Check to automatically create a safety copy of the HTM file."));
    BkupChk->setGeometry(twRect(120, 4740, 3840, 300));
    BkupChk->hide();

    // The clock images.
    MainFileFrame = makeFrame(this, "MainFileFrame", twRect(120, 3720, 4800, 1560));
    Label1 = makeLabel(MainFileFrame, "Label1", tr("Clock Graphics Options"),
                       twRect(120, 60, 3000, 300));
    Label1->setFont(heading);
    HelpImg =
        helpImage(MainFileFrame, "HelpImg", twRect(4380, 45, 330, 330), kTopicClockGraphicFiles);
    BaseLbl = makeLabel(MainFileFrame, "BaseLbl", tr("Base Name for Clock Image Files"),
                        twRect(120, 435, 3300, 300));
    Text1 = makeBox(MainFileFrame, "Text1", 12, tr("Image series prefix"),
                    twRect(3480, 405, 1200, 345));
    Text1->setText(kDefaultImageBase);
    TypeLbl = makeLabel(MainFileFrame, "TypeLbl", tr("Image Type"), twRect(120, 810, 3300, 300));
    Text4 = makeBox(MainFileFrame, "Text4", 4, tr("Type of images in the series (e.g. PNG)"),
                    twRect(3480, 780, 1200, 345));
    Text4->setText(kDefaultImageExt);
    ImgDirLbl = makeLabel(MainFileFrame, "ImgDirLbl", tr("Path to Clock Images"),
                          twRect(120, 1185, 2100, 300));
    Text2 = makeBox(MainFileFrame, "Text2", kMaxStoredPath,
                    tr("Path relative to the HTML file location"), twRect(2280, 1155, 2400, 345));
    Text2->setText(kDefaultImagePath);

    FTPCmd = makeButton(this, "FTPCmd", tr("&FTP"), tr("Use FTP only if needed."),
                        twRect(120, 5430, 1140, 420));
    connect(FTPCmd, &QPushButton::clicked, this, &FileSetupWindow::FTPCmd_Click);
    CancelCmd = makeButton(this, "CancelCmd", tr("&Cancel"), tr("Close Without Changes"),
                           twRect(6600, 5430, 1140, 420));
    connect(CancelCmd, &QPushButton::clicked, this, &FileSetupWindow::CancelCmd_Click);
    // Each box and list is named by its label for screen readers.
    const std::pair<QLabel*, QWidget*> named[] = {{FileNameLbl, Text3},
                                                  {DirLbl, Dir3},
                                                  {BaseLbl, Text1},
                                                  {TypeLbl, Text4},
                                                  {ImgDirLbl, Text2}};
    for (const auto& [label, box] : named)
        label->setBuddy(box);
    Dir3->setAccessibleName(DirLbl->text()); // item views do not take a buddy's name
    File3->setAccessibleName(tr("HTML Files"));
    Drive3->setAccessibleName(tr("Drive"));
    Text5->setAccessibleName(tr("Preparing the web page"));

    OpenCmd = makeButton(this, "OpenCmd", tr("&OK"), tr("Keep These Settings"),
                         twRect(7920, 5430, 1260, 420));
    QFont bold = OpenCmd->font();
    bold.setBold(true);
    OpenCmd->setFont(bold);
    OpenCmd->setDefault(true);
    connect(OpenCmd, &QPushButton::clicked, this, &FileSetupWindow::OpenCmd_Click);
    dummy = makeButton(this, "dummy", QStringLiteral("z"), QString(),
                       QRect(-tw(1500), -tw(1500), tw(300), tw(300)));

    // The FTP frame takes the place of the instructions and the image options when shown.
    buildFtpFrame();

    setFixedSize(tw(9300), tw(6000));
}

void FileSetupWindow::load() {
    Settings& settings = WindowSettings();
    Text2->setText(settings.page().imagePath);
    if (settings.page().imageBase.size() > 2) Text1->setText(settings.page().imageBase);
    if (settings.page().imageExt.size() < 3)
        settings.updatePage([](PageSetup& p) { p.imageExt = kDefaultImageExt; });
    Text4->setText(settings.page().imageExt);
    // Without letters the drive is the file-system root the folder lies on.
    const QString folder = settings.page().folder;
    const QString start = folder.size() > 1 ? folder : QDir::homePath();
    selectDriveFor(start);
    if (!Dir3->setPath(Drive3->currentText())) Dir3->setPath(QStringLiteral("/"));
    if (folder.size() > 1)
        Dir3->setPath(folder);
    else
        Dir3->setPath(start);
    Text3->setText(settings.page().fileName);
    emit pagePathChanged(settings.page().folder + settings.page().fileName);
    if (settings.page().folder.size() < 3) emit pageNotSet(false);
    loadFtpFields();
}

void FileSetupWindow::selectDriveFor(const QString& folder) {
    const QString abs = QDir(folder).absolutePath();
    int best = 0;
    for (int i = 0; i < Drive3->count(); ++i) {
        const QString root = Drive3->itemText(i);
        if ((abs == root ||
             abs.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'))) &&
            root.size() > Drive3->itemText(best).size())
            best = i;
    }
    Drive3->setCurrentIndex(best);
    driveIndex_ = best;
}

void FileSetupWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    saved_ = WindowSettings().page();
    kept_ = false;
    if (!centred_) {
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
        centred_ = true;
    }
    // The page is not rewritten while its settings change.
    emit opened();
}

void FileSetupWindow::Form_Activate() {
    Requests().closeMenu();
}

void FileSetupWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // After the activation has been delivered: the menu it closes is the window that has just
    // lost activation, and Qt is still telling its widgets so.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &FileSetupWindow::Form_Activate);
}

void FileSetupWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Requests().stripLeavesTopBand();
}

void FileSetupWindow::Drive3_Change() {
    const QString drive = Drive3->currentText();
    if (IsFloppyDrive(drive)) {
        MsgBox(tr("Do NOT use a floppy drive for this purpose."), vbCritical, tr("Bad Move!"));
        Drive3->setCurrentIndex(driveIndex_);
        return;
    }
    if (!Dir3->setPath(drive)) {
        MsgBox(tr("Drive Unavailable"), vbExclamation, tr("TIKU Pagelume"));
        Drive3->setCurrentIndex(driveIndex_);
        return;
    }
    driveIndex_ = Drive3->currentIndex();
}

void FileSetupWindow::Dir3_Change() {
    Text3->clear();
    File3->setPath(Dir3->path());
}

void FileSetupWindow::File3_Click(const QString& fileName) {
    if (fileName.size() > kMaxPageName) {
        MsgBox(tr("The HTML file name must not exceed %1 characters. Rename the file or choose "
                  "another one.")
                   .arg(kMaxPageName),
               vbCritical, tr("Important"));
        return;
    }
    const QString folder = File3->path();
    WindowSettings().updatePage([&](PageSetup& p) { p.folder = folder; });
    Text3->setText(fileName);
}

void FileSetupWindow::Text3_Change() {
    const QString name = Text3->text();
    if (IsPageNameAsTyped(name)) {
        WindowSettings().updatePage([&](PageSetup& p) { p.fileName = name.trimmed(); });
        BkupChk->setText(tr("Make backup file: ") + BackupName(name.trimmed()));
        BkupChk->show();
    } else {
        BkupChk->hide();
        BkupChk->setChecked(false);
    }
}

void FileSetupWindow::problem(const QString& description) {
    MsgBox(description, vbExclamation, tr("Problem!"));
}

void FileSetupWindow::OpenCmd_Click() {
    if (IsFloppyDrive(Drive3->currentText())) {
        MsgBox(tr("Do NOT use a floppy drive for this purpose."), vbCritical, tr("Bad Move!"));
        return;
    }
    const QString name = Text3->text().trimmed();
    if (name.isEmpty()) {
        MsgBox(tr("No HTML file has been specified."), vbCritical, tr("Important"));
        return;
    }
    if (!HasPageExtension(name)) {
        MsgBox(tr("The HTML file must have a .htm or .html extension. You should also ensure the "
                  "file contains the TIKUPAGE tags."),
               vbCritical, tr("Important"));
        return;
    }
    Settings& settings = WindowSettings();
    settings.updatePage([&](PageSetup& p) {
        p.imageExt = StoredImageExt(Text4->text());
        p.imagePath = StoredImagePath(Text2->text());
        p.imageBase = Text1->text().trimmed();
        p.drive = Drive3->currentText().left(1);
        p.folder = StoredPageFolder(Dir3->path());
        p.fileName = name;
    });
    if (settings.page().folder.size() > kMaxStoredPath) {
        MsgBox(PageFolderTooLongText(int(settings.page().folder.size())), vbCritical,
               tr("Important"));
        return;
    }
    if (settings.page().imagePath.size() > kMaxStoredPath) {
        MsgBox(ImagePathTooLongText(int(settings.page().imagePath.size())), vbCritical,
               tr("Important"));
        return;
    }

    const QString page = settings.page().folder + settings.page().fileName;
    {
        QFile f(page);
        if (!f.open(QIODevice::ReadOnly)) {
            problem(tr("The web page %1 cannot be opened: %2").arg(page, f.errorString()));
            return;
        }
        if (f.size() <= kSmallestPreparedPage) {
            MsgBox(tr("The specified HTML file not been prepared correctly. Ensure that it is a "
                      "valid HTML file and that it includes the proper TIKUPAGE tags."),
                   vbCritical, tr("Warning"));
            emit pageNotSet(true);
            return;
        }
    }
    if (settings.page().imageBase.isEmpty())
        settings.updatePage([](PageSetup& p) { p.imageBase = kDefaultImageBase; });
    const PageSetup& kept = settings.page();
    emit imagePatternChanged(kept.imagePath + kept.imageBase + QStringLiteral("----") +
                             kept.imageExt);
    emit pagePathChanged(page);
    if (BkupChk->isChecked()) {
        if (FileResult copied = CopyPageBackup(page, kept.folder + BackupName(kept.fileName));
            !copied) {
            problem(copied.error);
            return;
        }
    }
    if (FileResult saved = SaveSettings(settings); !saved) {
        problem(saved.error);
        return;
    }
    kept_ = true;
    if (WebClocks().ftpOn()) {
        hide(); // it keeps the FTP settings, so it stays loaded
        emit ftpStarting(FtpDestinationText(settings.upload().server, settings.upload().folder));
    } else {
        close();
    }
}

void FileSetupWindow::restoreEntries() {
    WindowSettings().setPage(saved_);
}

void FileSetupWindow::CancelCmd_Click() {
    close();
}

void FileSetupWindow::closeEvent(QCloseEvent* e) {
    // Closing from the title bar is Cancel too: nothing chosen here is kept without OK.
    if (!kept_) restoreEntries();
    kept_ = true;
    if (WebClocks().ftpOn() || Uploading()) {
        hide(); // it keeps the FTP settings
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace tiku
