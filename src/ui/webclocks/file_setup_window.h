// The web page file setup window: the page file, the clock image series, the backup copy, and
// the FTP settings of the web clocks' upload. It stays loaded (hidden) while FTP is on.
#pragma once
#include "core/settings/page_setup.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tiku {

class EventLabel;
class FileList;
class FolderList;
class Inet;

class FileSetupWindow : public QWidget {
    Q_OBJECT
public:
    FileSetupWindow();
    void load();
    void Form_Activate(); // closes the strip's pop-up menu

    // Stops a transfer under way.
    void CancelTransfer();
    // True while an upload of the page is under way.
    bool Uploading() const;

    // Handlers.
    void Drive3_Change();
    void Dir3_Change();
    void File3_Click(const QString& fileName);
    void Text3_Change();
    void OpenCmd_Click();
    void CancelCmd_Click();
    // FTP frame.
    void FTPCmd_Click();
    void Command1_Click(); // the frame's OK
    void FTPYes_Click();
    void FTPNo_Click();
    void PrtTxt_Change();
    void PWtxt_Change();
    void TimOutTxt_Change();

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
    // The FTP settings frame.
    QFrame* FTPFrame = nullptr;
    QLabel *Label4_1 = nullptr, *Label4_6 = nullptr;
    QLabel* Label4_0 = nullptr;
    QLineEdit* SvrTxt = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* PrtTxt = nullptr;
    QLabel* Label4_9 = nullptr;
    QLineEdit* IDtxt = nullptr;
    QLabel* Label4_4 = nullptr;
    QLineEdit* TimOutTxt = nullptr;
    QLabel* Label4_8 = nullptr;
    QLineEdit* PWtxt = nullptr;
    QLabel* Label4_7 = nullptr;
    QLineEdit* SvrDirTxt = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton *FTPYes = nullptr, *FTPNo = nullptr; // options drawn as push buttons
    QPushButton* Command1 = nullptr;
    EventLabel* Image1 = nullptr;
    Inet* Inet2 = nullptr; // the web clocks service's transfer control

    // FTP errors since the last completed upload (the service's count).
    qint16& FTPFaultCount;

signals:
    // What the control panel shows of the page setup; the program routes them to it.
    void opened(); // the page is not rewritten while its settings change
    void pagePathChanged(const QString& path);
    void pageNotSet(bool halted); // no usable page: "not set", and HALTED when refused
    void imagePatternChanged(const QString& pattern);
    void ftpStarting(const QString& destination);
    void panelHeightWanted(int twips);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The page setup as this window found it: it may change before OK; Cancel puts it back.
    PageSetup saved_;
    bool kept_ = false; // OK went through
    bool centred_ = false;
    int driveIndex_ = 0;

    void buildFtpFrame();
    void loadFtpFields();
    void applyFtpSettings();
    void switchFtpOff();

    void selectDriveFor(const QString& folder);
    void restoreEntries();
    void problem(const QString& description);
};

} // namespace tiku
