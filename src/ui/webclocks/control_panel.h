// The web page clocks control panel (the classic GeneratorFrm): a view of the web clocks
// service. It shows the service's status (the switch the rest of the program reads), its FTP log
// and its faults, and turns Run, Clear and Files into calls of the service.
#pragma once
#include "core/webclocks/page_writer.h"
#include "core/webclocks/web_clock_status.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tiku {

class EventLabel;
class SecondSource;
class SecondTimer;
class Settings;
class WebClocksService;
class WindowRequests;
struct ClockReadings;

class ControlPanel : public QWidget {
    Q_OBJECT
public:
    // `seconds` paces the status label's flashing.
    ControlPanel(WebClocksService& webClocks, Settings& settings, SecondSource& seconds,
                 WindowRequests& requests);
    void load();

    // Rewrites the page's clock region at the start of the clocks' minute (or empties it while
    // clearing): the world clocks as they read at the wall clock's minute before, since each
    // picture is named one minute on.
    void writeMinute(const ClockReadings& minute);
    // The writer refused the page: Run off, Clear hidden, the message.
    void showRefusal(PageCheck check);

    // The red mark: shown with the reason as its tool tip, hidden when the reason is empty.
    void showFault(const QString& why);
    // Puts a line in front of the FTP log.
    void addLogLine(const QString& line);
    // Outer height in twips, as the file setup and FTP windows set it.
    void setPanelHeight(int twips);
    int panelHeight() const;
    int panelWidth() const;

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

    // One second of the status label's flashing, as the flash timer runs it; public so that
    // tests step the seconds without waiting for them.
    void flashStatus();

    // The system beep (tests listen here).
    std::function<void()> beep;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void onRunPressed();
    void onRunToggled();
    void onFilesClicked();
    void onClearClicked();
    void onStatusChanged();
    void onStatusDoubleClicked();
    void trimLog();
    void fitToSize();

    void setStatus(WebClockStatus status);
    void setRunChecked(bool checked);
    void setOuterSize(int widthTwips, int heightTwips);

    WebClocksService& webClocks_;
    Settings& settings_;
    WindowRequests& requests_;

    QPushButton* runButton_ = nullptr; // a check box drawn as a push button
    EventLabel* statusLabel_ = nullptr;
    QPushButton* filesButton_ = nullptr;
    QWidget* clearArea_ = nullptr; // holds the Clear button; shown while a clear is offered
    QPushButton* clearButton_ = nullptr;
    QCheckBox* amPmBox_ = nullptr;
    QLabel* pagePathLabel_ = nullptr;
    QLabel* imagePatternLabel_ = nullptr;
    QLabel* ftpDestinationLabel_ = nullptr;
    QPlainTextEdit* ftpLog_ = nullptr;
    QLabel* faultMark_ = nullptr;
    SecondTimer* flashTimer_ = nullptr;
    QPushButton* focusKeeper_ = nullptr; // off-screen: takes the focus from the buttons

    qint16 flashCount_ = 0; // seconds of the flashing, 0..5
    QString pagePath_;
    bool inRunClick_ = false;
    bool inResize_ = false;
};

} // namespace tiku
