// The web page clocks control panel: a view of the web clocks service. It shows the service's
// status (the switch the rest of the program reads), its FTP log and its faults, and turns Run,
// Clear and Files into calls of the service.
#pragma once
#include "core/webclocks/page_writer.h"
#include "core/webclocks/web_clock_status.h"
#include "platform/event_controls.h"
#include "platform/second_source.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace tiku {

struct ClockReadings;

class ControlPanel : public QWidget {
    Q_OBJECT
public:
    ControlPanel();
    void load();

    // The service's status, which the other windows read and set; OffLBL shows it.
    WebClockStatusModel& Status();

    // Rewrites the page's clock region at the start of the clocks' minute (or empties it while
    // clearing): the world clocks as they read at the wall clock's minute before, since each
    // picture is named one minute on.
    void DoDHTML(const ClockReadings& minute);
    // The writer refused the page: Run off, Clear hidden, the message.
    void ShowRefusal(PageCheck check);

    // The red mark: shown with the reason as its tool tip, hidden when the reason is empty.
    void ShowFault(const QString& why);
    // Puts a line in front of the FTP log.
    void AddLogLine(const QString& line);
    // Outer height in twips, as the file setup and FTP windows set it.
    void SetPanelHeight(int twips);
    int PanelHeight() const;
    int PanelWidth() const;

    // Handlers.
    void ActivateCheck_MouseDown();
    void ActivateCheck_Click();
    void Command1_Click();
    void ClearBtn_Click();
    void OffLBL_Change();
    void OffLBL_DblClick();
    void FTPLogTxt_Change();
    void Timer2_Timer();
    void Form_Resize();
    void Form_MouseMove(); // closes the strip's pop-up menu

    // The page Run writes, shown beside "HTML file:"; kNoPathSet (or any path that is no web
    // page) leaves Run refusing until the file setup gives one.
    void showPagePath(const QString& path);
    // Moves the panel where the strip does not cover it and it is on the strip's screen.
    void keepClearOfStrip();
    // What the file setup window tells the panel.
    void pauseForFileSetup(); // Run off and STOPPED while the page's settings change
    void showNoPage(bool halted);
    void showImagePattern(const QString& pattern);
    void showFtpStarting(const QString& destination);
    // A clear that failed offers the Clear button again.
    void showClearFailed();

    // Controls, named as the window's design names them.
    QPushButton* ActivateCheck = nullptr; // a check box drawn as a push button
    EventLabel* OffLBL = nullptr;         // shows Status()
    QPushButton* Command1 = nullptr;
    QWidget* Picture6 = nullptr;
    QPushButton* ClearBtn = nullptr;
    QCheckBox* AMPMcheck = nullptr;
    QLabel *Label3 = nullptr, *PathLabel = nullptr;
    QLabel *Label1_0 = nullptr, *ImgPathLbl = nullptr;
    QLabel *Label1_1 = nullptr, *FTPPathLbl = nullptr;
    QPlainTextEdit* FTPLogTxt = nullptr;
    QLabel* ErLbl = nullptr;
    EventLabel* HelpImg = nullptr;
    SecondTimer* Timer2 = nullptr;
    QPushButton* dummy = nullptr;

    qint16 BusyTime = 0;

    // The system beep (tests listen here).
    std::function<void()> beep;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void setStatus(WebClockStatus status);
    void setRunChecked(bool checked);
    void setOuterSize(int widthTwips, int heightTwips);

    QString pagePath_;
    bool inRunClick_ = false;
    bool inResize_ = false;
};

} // namespace tiku
