// The system time window: setting the computer's clock by hand, the local clock's caption, and
// the internet features (AutoSet from an HTTP time source, the newsflash, the update triggers).
#pragma once
#include "platform/picture_clip.h"
#include "platform/second_source.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace tiku {

class ClockService;
struct ClockReadings;
class EventLabel;
class Settings;
class TimeSyncService;
struct TimeSyncProgress;
enum class TimeSyncResult;
class WindowRequests;

// A view of the time sync service (the classic SystTimeFrm): it shows the service's progress and
// results and turns the buttons into calls of it.
class SystemTimeWindow : public QWidget {
    Q_OBJECT
public:
    SystemTimeWindow(TimeSyncService& timeSync, ClockService& clocks, Settings& settings,
                     WindowRequests& requests);
    ~SystemTimeWindow() override;
    void load();

    // The time box runs with the clocks until the user clicks or types in it.
    bool timeRunning() const { return timeRunning_; }
    // The scheduler's attempt is under way: its panel shows.
    void showAutoPanel();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void playSound(const char* file);

    // Manual setting and the local caption.
    void showRunningTime(const ClockReadings& readings);
    void stopRunningTime();
    // The running time shows the clocks' seconds, which keeps them ticking every second.
    void setTimeRunning(bool running);
    void keepTypedTime();
    void onCaptionEdited();
    // Closing is never refused; it stops a transfer under way.
    void stopWork();

    // Internet time: one attempt; the outcome comes by the service's finished.
    void autoSet();
    void onRetryClicked();
    // The right button tries a time source chosen at random.
    void onRetryPressed(int button);
    // Update retrieval from the logo: the first double-click arms, the next retrieves.
    void requestUpdates();
    void animateLink();
    void stopTransfer();
    // Shows a cell of the connection strip (0..3 running, 4 success, 5 failure).
    void showLinkCell(int cell);
    void addStatusLine(const QString& line);
    void showProgress(const TimeSyncProgress& progress);
    void showResult(TimeSyncResult result);
    void programArrived();

    TimeSyncService& timeSync_;
    ClockService& clocks_;
    Settings& settings_;
    WindowRequests& requests_;

    QGroupBox* manualFrame_ = nullptr;
    QLabel* manualHintLabel_ = nullptr;
    QLineEdit* timeBox_ = nullptr;
    QPushButton* keepButton_ = nullptr;
    QLineEdit* captionBox_ = nullptr;
    EventLabel* manualHelpPicture_ = nullptr;
    QGroupBox* internetFrame_ = nullptr;
    QLabel* internetHintLabel_ = nullptr;
    QPushButton* autoSetButton_ = nullptr;
    EventLabel* internetHelpPicture_ = nullptr;
    QWidget* statusPanel_ = nullptr; // takes the frames' place while internet work runs
    QListWidget* statusList_ = nullptr;
    QPushButton* retryButton_ = nullptr; // "Retry", or "FETCH" when a new program is offered
    QLabel* newsflashLabel_ = nullptr;
    QLabel* waitLabel_ = nullptr;
    EventLabel* autoSetHelpPicture_ = nullptr;
    PictureClip linkCells_;
    QTimer* linkTimer_ = nullptr;
    QLabel* brandLabel_ = nullptr;
    EventLabel* updatesLogo_ = nullptr;
    EventLabel* linkPicture_ = nullptr;

    qint16 linkAnimFrame_ = 0; // the connection animation's frame
    bool timeRunning_ = false;
};

} // namespace tiku
