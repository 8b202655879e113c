// The web page file setup window: the page file, the clock image series, the backup copy.
// It also owns the FTP upload, so it stays loaded (hidden) while FTP is on.
#pragma once
#include <QString>
#include <QStringList>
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

class FileFrm : public QWidget {
    Q_OBJECT
public:
    FileFrm();
    void Form_Load();
    void Form_Activate(); // closes the strip's pop-up menu

    // Uploads the page once (called by the page writer while FtpActive is -1) and returns when
    // the transfer has ended. Events run meanwhile; FtpActive reads 0 until it returns.
    void FTPSend();
    // Stops a transfer under way.
    void CancelTransfer();
    // True while FTPSend waits for its transfer.
    bool Uploading() const { return waitingSend_ != 0; }
    // For a clearing write: an upload still waiting is stopped, so that the emptied page goes
    // up in its place, and FtpActive shows again whether FTP is on.
    void InterruptUpload();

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
    void Inet2_StateChanged(int state);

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
    Inet* Inet2 = nullptr;

    // FTP errors since the last completed upload.
    qint16 FTPFaultCount = 0;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The settings this window may change before OK; Cancel puts them back.
    struct Entries {
        QString htmlDrive, htmlDir, htmlFile, imageBase, imageExt, imagePath;
    };
    Entries saved_;
    bool kept_ = false; // OK went through
    bool centred_ = false;
    int driveIndex_ = 0;

    // Put: under the temporary name; Rename: over the page; Direct: under the page's own name
    // (the server refuses renames); Cleanup: temporary files of broken uploads removed.
    enum class SendStep { Put, Rename, Direct, Cleanup };

    void buildFtpFrame();
    void loadFtpFields();
    void applyFtpSettings();
    bool runSendStep(quint64 send, SendStep step, bool started);
    bool putTrustingHost(quint64 send, const QString& local, const QString& remote, SendStep step);
    void switchFtpOff();

    // FTP on as the user left it, while FtpActive reads 0 during a wait.
    bool ftpOn_ = false;
    SendStep sendStep_ = SendStep::Put;
    bool stepCompleted_ = false;
    quint64 sendSerial_ = 0;       // one per FTPSend
    quint64 waitingSend_ = 0;      // the FTPSend waiting for its transfer
    quint64 interruptedSend_ = 0;  // the FTPSend whose transfer a clearing write took over
    int partialGeneration_ = 0;    // see PartialUploadName
    QStringList leftoverPartials_; // temporary names broken uploads may have left on the server
    bool renameRefused_ = false;   // this server refuses renames: store under the page's name
    int encryptedSaid_ = -1;       // what the log last said about encryption (-1: nothing)

    void selectDriveFor(const QString& folder);
    void restoreEntries();
    void problem(const QString& description);
};

} // namespace tiku
