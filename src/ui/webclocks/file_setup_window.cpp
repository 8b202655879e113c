/*
 * Builds and runs a fixed-size tool window that picks the web page file and the clock image
 * series, and buildFtpFrame adds the FTP frame on top. Picking runs from the drive combo to
 * FolderList, whose changed signal refreshes FileList and clears the name box. A clicked file
 * stores its folder and fills the name box, and that box's textChanged stores the file name. These
 * steps write into settings_ at once, so showEvent copies the page setup into saved_ and
 * closeEvent puts it back unless OK set kept_. load() fills the controls from settings_ and must
 * run before use.
 */
#include "ui/webclocks/file_setup_window.h"
#include "core/help/help_titles.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/file_setup.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/event_controls.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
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

FileSetupWindow::FileSetupWindow(WebClocksService& webClocks, Settings& settings, Inet* transfer,
                                 WindowRequests& requests)
    : webClocks_(webClocks), settings_(settings), transfer_(transfer), requests_(requests) {
    setObjectName(QStringLiteral("FileFrm"));
    setWindowTitle(tr("TIKU Pagelume File Setup"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // With this attribute an accepted close destroys the window; closeEvent ignores the close
    // instead when FTP needs the window kept.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* instructions = new QPlainTextEdit(this);
    instructions->setObjectName(QStringLiteral("Text5"));
    instructions->setReadOnly(true);
    instructions->setFrameShape(QFrame::NoFrame);
    instructions->setGeometry(twRect(120, 120, 4800, 3540));
    QFont small = instructions->font();
    small.setPointSizeF(8);
    instructions->setFont(small);
    // The background is left unfilled so the window shows through behind the read-only text.
    instructions->viewport()->setAutoFillBackground(false);
    instructions->setPlainText(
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
    auto* pageFrame = makeFrame(this, "HTMFileFrame", twRect(5100, 120, 4080, 5160));
    auto* pageHeading =
        makeLabel(pageFrame, "Label5", tr("HTML File Options"), twRect(120, 60, 3000, 300));
    QFont heading = pageHeading->font();
    heading.setBold(true);
    pageHeading->setFont(heading);
    helpImage(pageFrame, "Image2", twRect(3660, 45, 330, 330), kTopicDynamicHtmlFile, requests_);
    auto* pageNameLabel =
        makeLabel(pageFrame, "FileNameLbl", tr("File Name"), twRect(120, 450, 1020, 300));
    // A settings record holds 15 characters; the box keeps to that.
    pageNameBox_ = makeBox(pageFrame, "Text3", kMaxPageName,
                           tr("Only an HTML file which already exists is allowed."),
                           twRect(1200, 420, 2760, 345));
    // Read-only: a name only arrives from a click in the file list or from load().
    pageNameBox_->setReadOnly(true);
    // textChanged also fires for setText from code, so every name filled in passes through
    // onPageNameChanged.
    connect(pageNameBox_, &QLineEdit::textChanged, this, &FileSetupWindow::onPageNameChanged);
    fileList_ = new FileList(pageFrame, QStringLiteral("File3"), PageNameFilters());
    fileList_->setGeometry(twRect(120, 840, 3840, 1500));
    connect(fileList_, &FileList::fileClicked, this, &FileSetupWindow::onFileClicked);
    auto* folderLabel =
        makeLabel(pageFrame, "DirLbl", tr("Directory"), twRect(120, 2400, 1500, 270));
    folderList_ = new FolderList(pageFrame, QStringLiteral("Dir3"));
    folderList_->setGeometry(twRect(120, 2700, 3840, 1560));
    connect(folderList_, &FolderList::changed, this, &FileSetupWindow::onFolderChanged);
    driveBox_ = new QComboBox(pageFrame);
    driveBox_->setObjectName(QStringLiteral("Drive3"));
    driveBox_->setGeometry(twRect(120, 4320, 3840, 345));
    // The roots are read once, when the window is built.
    driveBox_->addItems(FileSystemRoots());
    connect(driveBox_, &QComboBox::activated, this, &FileSetupWindow::onDriveChosen);
    backupBox_ = new QCheckBox(pageFrame);
    backupBox_->setObjectName(QStringLiteral("BkupChk"));
    backupBox_->setToolTip(tr("Check to automatically create a safety copy of the HTM file."));
    backupBox_->setGeometry(twRect(120, 4740, 3840, 300));
    // Stays hidden until onPageNameChanged sees a usable name.
    backupBox_->hide();

    // The clock images.
    auto* imageFrame = makeFrame(this, "MainFileFrame", twRect(120, 3720, 4800, 1560));
    auto* imageHeading =
        makeLabel(imageFrame, "Label1", tr("Clock Graphics Options"), twRect(120, 60, 3000, 300));
    imageHeading->setFont(heading);
    helpImage(imageFrame, "HelpImg", twRect(4380, 45, 330, 330), kTopicClockGraphicFiles,
              requests_);
    auto* imageBaseLabel = makeLabel(imageFrame, "BaseLbl", tr("Base Name for Clock Image Files"),
                                     twRect(120, 435, 3300, 300));
    imageBaseBox_ =
        makeBox(imageFrame, "Text1", 12, tr("Image series prefix"), twRect(3480, 405, 1200, 345));
    imageBaseBox_->setText(kDefaultImageBase);
    auto* imageTypeLabel =
        makeLabel(imageFrame, "TypeLbl", tr("Image Type"), twRect(120, 810, 3300, 300));
    imageTypeBox_ = makeBox(imageFrame, "Text4", 4, tr("Type of images in the series (e.g. PNG)"),
                            twRect(3480, 780, 1200, 345));
    imageTypeBox_->setText(kDefaultImageExt);
    auto* imagePathLabel = makeLabel(imageFrame, "ImgDirLbl", tr("Path to Clock Images"),
                                     twRect(120, 1185, 2100, 300));
    imagePathBox_ =
        makeBox(imageFrame, "Text2", kMaxStoredPath, tr("Path relative to the HTML file location"),
                twRect(2280, 1155, 2400, 345));
    imagePathBox_->setText(kDefaultImagePath);

    auto* ftpButton = makeButton(this, "FTPCmd", tr("&FTP"), tr("Use FTP only if needed."),
                                 twRect(120, 5430, 1140, 420));
    connect(ftpButton, &QPushButton::clicked, this, &FileSetupWindow::onFtpClicked);
    auto* cancelButton = makeButton(this, "CancelCmd", tr("&Cancel"), tr("Close Without Changes"),
                                    twRect(6600, 5430, 1140, 420));
    connect(cancelButton, &QPushButton::clicked, this, [this] { close(); });
    // Each box and list is named by its label for screen readers.
    const std::pair<QLabel*, QWidget*> named[] = {{pageNameLabel, pageNameBox_},
                                                  {folderLabel, folderList_},
                                                  {imageBaseLabel, imageBaseBox_},
                                                  {imageTypeLabel, imageTypeBox_},
                                                  {imagePathLabel, imagePathBox_}};
    for (const auto& [label, box] : named)
        label->setBuddy(box);
    folderList_->setAccessibleName(folderLabel->text()); // item views do not take a buddy's name
    fileList_->setAccessibleName(tr("HTML Files"));
    driveBox_->setAccessibleName(tr("Drive"));
    instructions->setAccessibleName(tr("Preparing the web page"));

    auto* okButton = makeButton(this, "OpenCmd", tr("&OK"), tr("Keep These Settings"),
                                twRect(7920, 5430, 1260, 420));
    QFont bold = okButton->font();
    bold.setBold(true);
    okButton->setFont(bold);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &FileSetupWindow::onOkClicked);
    // At negative coordinates, outside the window's area, the button can take focus without being
    // seen.
    focusKeeper_ = makeButton(this, "dummy", QStringLiteral("z"), QString(),
                              QRect(-tw(1500), -tw(1500), tw(300), tw(300)));

    // The FTP frame takes the place of the instructions and the image options when shown.
    buildFtpFrame();

    // The children all have fixed geometries, so the window size is fixed to match them.
    setFixedSize(tw(9300), tw(6000));
}

// The folder moves run before the name box is filled, because each path change reaches
// onFolderChanged, which clears that box.
void FileSetupWindow::load() {
    imagePathBox_->setText(settings_.page().imagePath);
    // A stored base of two characters or fewer is ignored, and the box keeps what it held, at
    // first kDefaultImageBase.
    if (settings_.page().imageBase.size() > 2) imageBaseBox_->setText(settings_.page().imageBase);
    // An extension under three characters is replaced in settings_ itself, not only in the box.
    if (settings_.page().imageExt.size() < 3)
        settings_.updatePage([](PageSetup& p) { p.imageExt = kDefaultImageExt; });
    imageTypeBox_->setText(settings_.page().imageExt);
    // Without letters the drive is the file-system root the folder lies on.
    const QString folder = settings_.page().folder;
    // A folder of one character or less, such as "" or "/", counts as unset, and the home folder
    // chooses the drive.
    const QString start = folder.size() > 1 ? folder : QDir::homePath();
    selectDriveFor(start);
    // Opening the drive root first builds the chain from the top; if that root cannot be listed,
    // "/" is used.
    if (!folderList_->setPath(driveBox_->currentText())) folderList_->setPath(QStringLiteral("/"));
    // If the stored folder cannot be listed, setPath returns false and the list stays at the drive
    // root.
    if (folder.size() > 1)
        folderList_->setPath(folder);
    else
        folderList_->setPath(start);
    // Setting the box also runs onPageNameChanged, which writes the trimmed name back into
    // settings_.
    pageNameBox_->setText(settings_.page().fileName);
    emit pagePathChanged(settings_.page().folder + settings_.page().fileName);
    // A folder under three characters means no page is set; false asks for "not set" without
    // HALTED.
    if (settings_.page().folder.size() < 3) emit pageNotSet(false);
    loadFtpFields();
}

// Picks the longest combo root that equals the path or is a folder prefix of it. With roots "/"
// and "/media/usb", "/media/usb/site" selects "/media/usb", but "/media/usbx" falls back to "/",
// because the prefix test adds a slash. That index also becomes the accepted drive in driveIndex_.
void FileSetupWindow::selectDriveFor(const QString& folder) {
    const QString abs = QDir(folder).absolutePath();
    int best = 0;
    for (int i = 0; i < driveBox_->count(); ++i) {
        const QString root = driveBox_->itemText(i);
        if ((abs == root ||
             abs.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'))) &&
            root.size() > driveBox_->itemText(best).size())
            best = i;
    }
    driveBox_->setCurrentIndex(best);
    driveIndex_ = best;
}

void FileSetupWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The copy is taken at each show, so Cancel undoes only what changed during this showing.
    saved_ = settings_.page();
    kept_ = false;
    if (!centred_) {
        // The window is centred on its screen's free area at the first show only; later shows keep
        // where the user moved it.
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
        centred_ = true;
    }
    // The page is not rewritten while its settings change.
    emit opened();
}

void FileSetupWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // After the activation has been delivered: the menu it closes is the window that has just
    // lost activation, and Qt is still telling its widgets so.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { requests_.closeMenu(); }); // the strip's pop-up menu
}

void FileSetupWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    requests_.stripLeavesTopBand();
}

void FileSetupWindow::onDriveChosen() {
    const QString drive = driveBox_->currentText();
    if (IsFloppyDrive(drive)) {
        MsgBox(tr("Do NOT use a floppy drive for this purpose."), vbCritical, tr("Bad Move!"));
        // driveIndex_ holds the last accepted drive, so a refused pick puts the combo back on it.
        driveBox_->setCurrentIndex(driveIndex_);
        return;
    }
    // A successful move emits changed when the path differs, and that refreshes the file list.
    if (!folderList_->setPath(drive)) {
        MsgBox(tr("Drive Unavailable"), vbExclamation, tr("TIKU Pagelume"));
        driveBox_->setCurrentIndex(driveIndex_);
        return;
    }
    driveIndex_ = driveBox_->currentIndex();
}

void FileSetupWindow::onFolderChanged() {
    // A new folder drops the chosen name, since it named a file in the old folder.
    pageNameBox_->clear();
    fileList_->setPath(folderList_->path());
}

void FileSetupWindow::onFileClicked(const QString& fileName) {
    // A name over kMaxPageName is refused before anything is stored, since the name box could not
    // hold it.
    if (fileName.size() > kMaxPageName) {
        MsgBox(tr("The HTML file name must not exceed %1 characters. Rename the file or choose "
                  "another one.")
                   .arg(kMaxPageName),
               vbCritical, tr("Important"));
        return;
    }
    const QString folder = fileList_->path();
    // The folder is stored first; filling the box then runs onPageNameChanged, which stores the
    // file name.
    settings_.updatePage([&](PageSetup& p) { p.folder = folder; });
    pageNameBox_->setText(fileName);
}

void FileSetupWindow::onPageNameChanged() {
    const QString name = pageNameBox_->text();
    // A name failing IsPageNameAsTyped hides and unchecks the backup box, so a backup chosen for
    // an earlier name is not made at OK.
    if (IsPageNameAsTyped(name)) {
        settings_.updatePage([&](PageSetup& p) { p.fileName = name.trimmed(); });
        backupBox_->setText(tr("Make backup file: ") + BackupName(name.trimmed()));
        backupBox_->show();
    } else {
        backupBox_->hide();
        backupBox_->setChecked(false);
    }
}

void FileSetupWindow::problem(const QString& description) {
    MsgBox(description, vbExclamation, tr("Problem!"));
}

// Each failed check shows a message and returns with the window open. The boxes are written into
// settings_ before the length checks, so an early return leaves them changed until a later OK
// succeeds or closeEvent restores saved_.
void FileSetupWindow::onOkClicked() {
    if (IsFloppyDrive(driveBox_->currentText())) {
        MsgBox(tr("Do NOT use a floppy drive for this purpose."), vbCritical, tr("Bad Move!"));
        return;
    }
    const QString name = pageNameBox_->text().trimmed();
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
    settings_.updatePage([&](PageSetup& p) {
        p.imageExt = StoredImageExt(imageTypeBox_->text());
        p.imagePath = StoredImagePath(imagePathBox_->text());
        p.imageBase = imageBaseBox_->text().trimmed();
        // Only the first character of the combo text is kept, so "/media/usb" is stored as "/".
        p.drive = driveBox_->currentText().left(1);
        p.folder = StoredPageFolder(folderList_->path());
        p.fileName = name;
    });
    // The lengths are tested after the Stored* conversions, so the message gives the length that
    // would be saved.
    if (settings_.page().folder.size() > kMaxStoredPath) {
        MsgBox(PageFolderTooLongText(int(settings_.page().folder.size())), vbCritical,
               tr("Important"));
        return;
    }
    if (settings_.page().imagePath.size() > kMaxStoredPath) {
        MsgBox(ImagePathTooLongText(int(settings_.page().imagePath.size())), vbCritical,
               tr("Important"));
        return;
    }

    const QString page = settings_.page().folder + settings_.page().fileName;
    {
        // The scope closes the handle before the backup copy and the save below.
        QFile f(page);
        if (!f.open(QIODevice::ReadOnly)) {
            problem(tr("The web page %1 cannot be opened: %2").arg(page, f.errorString()));
            return;
        }
        // A file no larger than kSmallestPreparedPage is refused as unprepared, and true makes the
        // panel show HALTED.
        if (f.size() <= kSmallestPreparedPage) {
            MsgBox(tr("The specified HTML file not been prepared correctly. Ensure that it is a "
                      "valid HTML file and that it includes the proper TIKUPAGE tags."),
                   vbCritical, tr("Warning"));
            emit pageNotSet(true);
            return;
        }
    }
    if (settings_.page().imageBase.isEmpty())
        settings_.updatePage([](PageSetup& p) { p.imageBase = kDefaultImageBase; });
    // kept refers to the live page setup in settings_, not to a copy, and is read after the last
    // updatePage.
    const PageSetup& kept = settings_.page();
    // The pattern joins path, base, four dashes and extension in that order.
    emit imagePatternChanged(kept.imagePath + kept.imageBase + QStringLiteral("----") +
                             kept.imageExt);
    emit pagePathChanged(page);
    // A failed copy returns before SaveSettings with kept_ still false, so closing restores
    // saved_.
    if (backupBox_->isChecked()) {
        if (FileResult copied = CopyPageBackup(page, kept.folder + BackupName(kept.fileName));
            !copied) {
            problem(copied.error);
            return;
        }
    }
    if (FileResult saved = SaveSettings(settings_); !saved) {
        problem(saved.error);
        return;
    }
    // The OK counts as kept only after the settings file has been written.
    kept_ = true;
    if (webClocks_.ftpOn()) {
        hide(); // it keeps the FTP settings, so it stays loaded
        emit ftpStarting(FtpDestinationText(settings_.upload().server, settings_.upload().folder));
    } else {
        // close() runs closeEvent, which skips the restore now that kept_ is set.
        close();
    }
}

void FileSetupWindow::restoreEntries() {
    settings_.setPage(saved_);
}

void FileSetupWindow::closeEvent(QCloseEvent* e) {
    // Closing from the title bar is Cancel too: nothing chosen here is kept without OK.
    if (!kept_) restoreEntries();
    // Set so that any further close event before the next show does not restore again.
    kept_ = true;
    // While FTP is on or an upload runs, the close is ignored and the window only hides, so
    // WA_DeleteOnClose does not destroy it.
    if (webClocks_.ftpOn() || webClocks_.uploading()) {
        hide(); // it keeps the FTP settings
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace tiku
