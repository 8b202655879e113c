// The web page file setup window (the classic FileFrm): the page file, the clock image series,
// the backup copy, and the FTP settings of the web clocks' upload. It stays loaded (hidden) while
// FTP is on.
#pragma once
#include "core/settings/page_setup.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace tiku {

class FileList;
class FolderList;
class Inet;
class Settings;
class WebClocksService;
class WindowRequests;

class FileSetupWindow : public QWidget {
    Q_OBJECT
public:
    // `transfer` is the web clocks service's transfer control: the port and timeout boxes set it.
    FileSetupWindow(WebClocksService& webClocks, Settings& settings, Inet* transfer,
                    WindowRequests& requests);
    void load();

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
    // The page file and the images.
    void onDriveChosen();
    void onFolderChanged();
    void onFileClicked(const QString& fileName);
    void onPageNameChanged();
    void onOkClicked();
    // The FTP frame.
    void onFtpClicked();
    void onFtpOkClicked();
    void onFtpYesSelected();
    void onFtpNoSelected();
    void onPortEdited();
    void onPasswordEdited();
    void onTimeoutEdited();

    void buildFtpFrame();
    void loadFtpFields();
    void applyFtpSettings();
    void switchFtpOff();

    void selectDriveFor(const QString& folder);
    void restoreEntries();
    void problem(const QString& description);

    WebClocksService& webClocks_;
    Settings& settings_;
    Inet* transfer_;
    WindowRequests& requests_;

    QLineEdit* pageNameBox_ = nullptr;
    FileList* fileList_ = nullptr;
    FolderList* folderList_ = nullptr;
    QComboBox* driveBox_ = nullptr;
    QCheckBox* backupBox_ = nullptr;
    QLineEdit* imageBaseBox_ = nullptr;
    QLineEdit* imageTypeBox_ = nullptr;
    QLineEdit* imagePathBox_ = nullptr;
    QPushButton* focusKeeper_ = nullptr; // off-screen: takes the focus from the buttons
    // The FTP settings frame.
    QFrame* ftpFrame_ = nullptr;
    QLineEdit* serverBox_ = nullptr;
    QLineEdit* portBox_ = nullptr;
    QLineEdit* userBox_ = nullptr;
    QLineEdit* timeoutBox_ = nullptr;
    QLineEdit* passwordBox_ = nullptr;
    QLineEdit* remoteFolderBox_ = nullptr;
    QPushButton* ftpYesButton_ = nullptr; // options drawn as push buttons
    QPushButton* ftpNoButton_ = nullptr;

    // The page setup as this window found it: it may change before OK; Cancel puts it back.
    PageSetup saved_;
    bool kept_ = false; // OK went through
    bool centred_ = false;
    int driveIndex_ = 0;
};

} // namespace tiku
