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

class EventLabel;
class Inet;
class ServerClockEstimate;

class SystTimeFrm : public QWidget {
    Q_OBJECT
public:
    SystTimeFrm();
    ~SystTimeFrm() override;
    void Form_Load();

    // Manual setting and the local caption.
    void Timer1_Timer();
    void Text1_Click();
    void Command1_Click();
    void Text2_Change();
    void HlpImg2_Click();
    void HlpImg3_Click();
    void HelpImg_MouseDown(int button);
    // Closing is never refused; it stops a transfer under way.
    bool Form_QueryUnload();

    // Internet time: one attempt (also the auto scheduler's call); the outcome is TimeSetResult.
    void AutoSetBtn_Click();
    // An attempt is waiting for a reply or for the clock to be set (the user may be asked).
    bool AttemptUnderWay() const { return transferring_; }
    void Command2_Click();
    void Command2_MouseDown(int button);
    void SetMserver();
    void LinkAniTimer_Timer();
    void LinkAniImg_DblClick();
    // Shows a cell of the connection strip in LinkAniImg (0..3 running, 4 success, 5 failure).
    void ShowLinkCell(int cell);

    // Update retrieval: the first call arms, the next retrieves (the index has no effect).
    void TIKULBL_DblClick(int index);
    // The same trigger as the auto scheduler pulls it once a day (twice: arm, then retrieve).
    void TriggerScheduledRetrieval();
    void Image1_DblClick();
    // The program download behind "FETCH".
    void FetchNewProgram();

    // The program download behind "FETCH" (the updates code installs it).
    using FetchHandler = std::function<void(SystTimeFrm&)>;
    static void SetFetchHandler(FetchHandler handler);
    // Shows the preferences window and returns it (the preferences code installs it).
    using PreferencesOpener = std::function<QWidget*()>;
    static void SetPreferencesOpener(PreferencesOpener opener);

    // Kept for the life of the program, across closing and opening the window.
    static inline qint16 AutoSetTries = 0;
    static inline qint16 UpdatesArmed = 0;
    // Replies an attempt may ask for to time the source's clock (1: the first reply alone).
    static inline int TimingRequests = 5;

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
    Inet* Inet1 = nullptr;
    PictureClip PictureClip1;
    QTimer* LinkAniTimer = nullptr;
    SecondTimer* Timer1 = nullptr;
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
    QWidget* showPreferences();
    struct TimeSourceAnswer {
        bool answered = false; // false: a transfer failure
        QString line;          // the body, or the Date header's date line when the body is none
        qint64 sentMs = 0, receivedMs = 0;
    };
    TimeSourceAnswer askTimeSource();
    bool pauseUntil(qint64 epochMs);
    bool refineServerClock(ServerClockEstimate* estimate);
    void stopWaiting();
    // Steps after the reply has arrived; false means the failure path.
    bool useTimeReply(const TimeSourceAnswer& answer, QString* message);
    bool fetchNewsflash();
    void failurePath();
    void finishAttempt();
    void retrieveUpdates(int trigger);
    void retrievalFailed();
    void downloadFailed();

    bool transferring_ = false; // an attempt is waiting for its reply
    bool stopAsked_ = false;    // the user stopped the transfer
    class QEventLoop* pauseLoop_ = nullptr;
    // Replies closer than this do not need more timing.
    static constexpr qint64 kEnoughMs = 40;
    QString refusal_; // why the clock was not set, told when the attempt is over
};

} // namespace tiku
