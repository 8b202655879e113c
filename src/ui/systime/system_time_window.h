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

struct ClockReadings;
class EventLabel;
class TimeSyncService;
struct TimeSyncProgress;
enum class TimeSyncResult;

// A view of the time sync service: it shows the service's progress and results and turns the
// buttons into calls of it.
class SystemTimeWindow : public QWidget {
    Q_OBJECT
public:
    SystemTimeWindow();
    ~SystemTimeWindow() override;
    void load();

    // Manual setting and the local caption. The time box runs with the clocks until the user
    // clicks or types in it.
    void showRunningTime(const ClockReadings& readings);
    bool timeRunning() const { return timeRunning_; }
    void Text1_Click();
    void Command1_Click();
    void Text2_Change();
    void HlpImg2_Click();
    void HlpImg3_Click();
    void HelpImg_MouseDown(int button);
    // Closing is never refused; it stops a transfer under way.
    bool Form_QueryUnload();

    // Internet time: one attempt; the outcome comes by the service's finished.
    void AutoSetBtn_Click();
    void Command2_Click();
    void Command2_MouseDown(int button);
    void LinkAniTimer_Timer();
    void LinkAniImg_DblClick();
    // Shows a cell of the connection strip in LinkAniImg (0..3 running, 4 success, 5 failure).
    void ShowLinkCell(int cell);

    // Update retrieval: the first call arms, the next retrieves (the index has no effect).
    void TIKULBL_DblClick(int index);
    // The scheduler's attempt is under way: its panel shows.
    void showAutoPanel();
    void Image1_DblClick();

    // Controls, named as the window's design names them.
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1[2] = {nullptr, nullptr};
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* Text2 = nullptr;
    EventLabel* HlpImg2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* AutoSetBtn = nullptr;
    EventLabel* HlpImg3 = nullptr;
    QWidget* AutoPanel = nullptr;
    QListWidget* Stat = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* WaitLbl = nullptr;
    EventLabel* HelpImg = nullptr;
    PictureClip PictureClip1;
    QTimer* LinkAniTimer = nullptr;
    QLabel* Label3 = nullptr;
    EventLabel* Image1 = nullptr;
    EventLabel* LinkAniImg = nullptr;

    // Status list helpers for the internet features.
    void AddStat(const QString& line);
    QStringList StatLines() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void playSound(const char* file);
    void showProgress(const TimeSyncProgress& progress);
    void showResult(TimeSyncResult result);
    void programArrived();
    // The running time shows the clocks' seconds, which keeps them ticking every second.
    void setTimeRunning(bool running);

    TimeSyncService& service_;
    qint16 linkAnimFrame_ = 0; // the connection animation's frame
    bool timeRunning_ = false;
};

} // namespace tiku
