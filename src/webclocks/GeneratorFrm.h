// The web page clocks control panel. Its status (shown by its status label) is the switch the
// rest of the program reads; the page writer lives here too.
#pragma once
#include "platform/event_controls.h"
#include "platform/page_lock.h"
#include "platform/second_source.h"
#include "webclocks/web_clock_status.h"

#include <QByteArray>
#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace tiku {

class GeneratorFrm : public QWidget {
    Q_OBJECT
public:
    GeneratorFrm();
    void Form_Load();

    // The status the other windows read and set; OffLBL shows it.
    WebClockStatusModel& Status() { return status_; }
    const WebClockStatusModel& Status() const { return status_; }

    // Rewrites the page's clock region (or empties it while ClearingClocks is -1).
    void DoDHTML();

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

    // The writer's working texts: the page as bytes, never re-encoded, so its line breaks and
    // the characters outside the region stay as they were. The before- and after-parts are
    // kept as their bounds in the page rather than as copies of large pages.
    QByteArray WholeFileTxt, LiveHTML;
    qsizetype PreText = 0;  // the before-part ends here
    qsizetype PostText = 0; // the after-part starts here

    qint16 BusyTime = 0;

    // The system beep (tests listen here).
    std::function<void()> beep;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    enum class WriteOutcome { Written, Skipped, Refused, Failed };
    WriteOutcome writePage();
    void setStatus(WebClockStatus status);
    void setRunChecked(bool checked);
    void refusePage(const QString& text, int style, const QString& title);
    void setOuterSize(int widthTwips, int heightTwips);

    WebClockStatusModel status_;
    bool inRunClick_ = false;
    bool inResize_ = false;
    // Held from Run until the region is cleared or the panel is left idle, so that no other
    // writer (a headless one) fights over the page meanwhile.
    PageLock pageLock_;
};

} // namespace tiku
