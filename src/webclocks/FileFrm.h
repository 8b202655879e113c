// The web page file setup window: the page file, the clock image series, the backup copy.
// It also owns the FTP upload, so it stays loaded (hidden) while FTP is on.
#pragma once
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tiku {

class EventLabel;
class FileList;
class FolderList;

class FileFrm : public QWidget {
    Q_OBJECT
public:
    FileFrm();
    void Form_Load();

    // Uploads the page once (called by the page writer while FtpActive is -1).
    // Lands with the FTP upload; until then there is nothing to send with.
    void FTPSend();
    // Stops a transfer under way (none before the FTP upload lands).
    void CancelTransfer();

    // Handlers.
    void Drive3_Change();
    void Dir3_Change();
    void File3_Click(const QString& fileName);
    void Text3_Change();
    void OpenCmd_Click();
    void CancelCmd_Click();

    // Controls, named as the window's design names them.
    QPlainTextEdit* Text5 = nullptr;
    QFrame* HTMFileFrame = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* FileNameLbl = nullptr;
    QLineEdit* Text3 = nullptr;
    FileList* File3 = nullptr;
    QLabel* DirLbl = nullptr;
    FolderList* Dir3 = nullptr;
    QComboBox* Drive3 = nullptr;
    EventLabel* Image2 = nullptr;
    QCheckBox* BkupChk = nullptr;
    QFrame* MainFileFrame = nullptr;
    QLabel* Label1 = nullptr;
    QLabel *BaseLbl = nullptr, *TypeLbl = nullptr, *ImgDirLbl = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text2 = nullptr;
    EventLabel* HelpImg = nullptr;
    QPushButton* FTPCmd = nullptr;
    QPushButton* CancelCmd = nullptr;
    QPushButton* OpenCmd = nullptr;
    QPushButton* dummy = nullptr;
    // The FTP settings frame; its fields land with the FTP upload.
    QFrame* FTPFrame = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The settings this window may change before OK; Cancel puts them back.
    struct Entries {
        QString htmlDrive, htmlDir, htmlFile, imageBase, imageExt, imagePath;
    };
    Entries saved_;
    bool kept_ = false; // OK went through
    bool centred_ = false;
    int driveIndex_ = 0;

    void selectDriveFor(const QString& folder);
    void restoreEntries();
    void problem(const QString& description);
};

} // namespace tiku
