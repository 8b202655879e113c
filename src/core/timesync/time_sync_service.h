// The time sync: AutoSet (one attempt to set the computer's clock from an HTTP time source and
// the newsflash after it), the update retrieval, and the program downloads, as one asynchronous
// state machine. It reports each step by progress and each end by finished; the windows show
// them. It reaches the outside only through the transfers and the clock it is given.
#pragma once
#include "core/settings/internet_connection.h"
#include "core/settings/time_sync_setup.h"
#include "core/timesync/time_sync_ports.h"
#include "core/timesync/update_manifest.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace tiku {

class ServerClockEstimate;

// The outcome the last attempt, retrieval or download left: what the scheduler and the result
// picture go by.
enum class TimeSyncOutcome { None, Done, Failed };

// Which update trigger asked: the scheduler's (also the public one) or the window's logo.
enum class UpdateRequest { Scheduler, Logo };

enum class TimeSyncResult {
    TimeSet,            // the reply arrived and was used ("TIME SET COMPLETE." or the like)
    NoUsableTime,       // a reply without a usable time, or the clock was not set
    TransferFailed,     // the failure path ("Retry")
    ConnectionHint,     // too many failures: the user is pointed to the connection settings
    ProxyNotConfigured, // the named proxy is the placeholder or too short
    Busy,               // an update trigger while a transfer runs
    UpdatesArmed,       // the first update trigger: nothing fetched
    NoUpdateServer,     // an update feature without an update server to go to
    UpdatesRetrieved,
    UpdatesFailed,
    ProgramArrived, // the program's package behind "FETCH"
    ProgramFailed,
    InstallerArrived, // the same package from the newsletter's Download button
    InstallerFailed,
};

struct TimeSyncProgress {
    enum class Step {
        AttemptStarted,   // AutoSet began: the status panel takes the window
        UpdatesTriggered, // an update trigger (text: the window caption)
        LinesCleared,
        LineAdded,       // text: the line
        TransferStarted, // the connection animation runs
        TransferEnded,
        ClockSet,         // the clock may have moved: calendars refresh
        NewsflashArrived, // text: what to show (also when none could be had)
        FetchOffered,     // the newsflash offers a program: "&Retry" becomes "FETCH"
        DownloadStarted,  // the program download: wait notice, dashes, "===="
        DownloadEnded,    // the wait notice goes
    };
    Step step = Step::LineAdded;
    QString text;
};

// The files of a retrieval that brought a newsletter.
struct Newsletter {
    QString headline;
    QString text;
    QString picturePath;
    bool offersDownload = false;
};

class TimeSyncService : public QObject {
    Q_OBJECT
public:
    TimeSyncService(TimeSyncTransfers& transfers, TimeSyncClock& clock, QObject* parent = nullptr);
    ~TimeSyncService() override;

    // The settings the service works with; the caller keeps them current.
    void setSetup(const TimeSyncSetup& setup) { setup_ = setup; }
    const TimeSyncSetup& setup() const { return setup_; }
    void setConnection(const InternetConnection& connection) { connection_ = connection; }
    const InternetConnection& connection() const { return connection_; }
    void setLocalZone(const LocalZoneOffset& zone) { zone_ = zone; }

    // The system time window opened: the source index, the update arming and the newsflash
    // start afresh (the attempt count does not).
    void windowOpened();

    // One internet time attempt. Ignored while anything else runs.
    void autoSet();
    // The same from a random source (the right button on "&Retry").
    void autoSetFromRandomSource();
    // The update retrieval: the first trigger arms, the next retrieves.
    void requestUpdates(UpdateRequest which);
    // The program's package, as the newsflash offers it ("FETCH") and as the newsletter's
    // Download button asks for it; the newsletter's download stops whatever else runs first.
    // The package lands in the downloads folder; nothing is started.
    void downloadProgram();
    void downloadInstaller();
    // The user stops the transfer (or closes the window): what runs ends as a failure.
    void stop();

    bool busy() const { return operation_ != Operation::None; }
    bool transferShown() const { return animating_; }
    TimeSyncOutcome outcome() const { return outcome_; }
    int attemptsSinceAnswer() const { return autoSetTries_; }
    int timeSourceIndex() const { return timeSourceIndex_; }
    bool updatesArmed() const { return updatesArmed_; }
    QString updateServerBase() const { return updateServerBase_; }
    bool fetchOffered() const { return fetchOffered_; }
    // Why the clock was not set, after an attempt that could not set it.
    QString refusal() const { return refusal_; }
    std::optional<Newsletter> newsletter() const { return newsletter_; }
    // The saved package, after ProgramArrived or InstallerArrived; why it did not arrive, after
    // InstallerFailed.
    QString downloadedPath() const { return downloadedPath_; }
    QString downloadError() const { return downloadError_; }

    // Replies an attempt may ask for to time the source's clock (1: the first reply alone).
    void setTimingRequests(int replies) { timingRequests_ = replies; }
    // Tests: the attempt count and arming as a scene needs them.
    void setAttemptsSinceAnswer(int tries) { autoSetTries_ = tries; }
    void setUpdatesArmed(bool armed) { updatesArmed_ = armed; }
    void setOutcome(TimeSyncOutcome outcome) { outcome_ = outcome; }

Q_SIGNALS:
    void progress(const tiku::TimeSyncProgress& progress);
    void finished(tiku::TimeSyncResult result);
    // timeServerNo or updateServerNo moved on.
    void setupChanged(const tiku::TimeSyncSetup& setup);

private:
    enum class Operation { None, AutoSet, Updates, Program, Installer };
    struct Answer {
        bool answered = false; // false: a transfer failure
        QString line;
        qint64 sentMs = 0, receivedMs = 0;
    };
    // A file of the update site, checked against its signed manifest.
    struct SiteFile {
        enum class Problem { None, Transfer, Refused };
        Problem problem = Problem::None;
        QString why; // the transfer's failure or the refusal, for the user
        InetReply reply;
    };
    using SiteFileDone = std::function<void(const SiteFile&)>;

    void startAutoSet();
    void chooseUpdateServer();
    void get(const QString& url, qint64 maxBytes, bool followRedirects,
             std::function<void(const InetReply&)> then, int deadlineSeconds = 0);
    void readManifest(SiteFileDone then);
    void fetchSiteFile(const QString& path, qint64 maxBytes, SiteFileDone then,
                       int deadlineSeconds = 0);
    void fetchPackage(SiteFileDone then);
    void askTimeSource(std::function<void(const Answer&)> then);
    void useAnswer(const Answer& answer);
    void refine(int asked);
    void setClock();
    void afterClock();
    void fetchNewsflash();
    void showNewsflash(const QString& text);
    void endAttemptAfterNewsflash();
    void endAttempt(const QString& message, TimeSyncResult result);
    void failurePath();
    void fetchUpdateFile(int step);
    void saveUpdates();
    void retrievalFailed(const SiteFile& why);
    void downloadFailed(const SiteFile& why);
    void finish(TimeSyncResult result);
    void line(const QString& text);
    void clearLines();
    void step(TimeSyncProgress::Step step, const QString& text = QString());
    void setTransferShown(bool shown);
    void changedSetup();

    TimeSyncTransfers& transfers_;
    TimeSyncClock& clock_;
    TimeSyncSetup setup_;
    InternetConnection connection_;
    LocalZoneOffset zone_;

    Operation operation_ = Operation::None;
    std::function<void(const InetReply&)> awaiting_; // the step a transfer continues with
    QTimer pause_;                                   // the wait before a timing request
    std::function<void(bool stopped)> afterPause_;

    int autoSetTries_ = 0;
    int timeSourceIndex_ = 0;
    bool updatesArmed_ = false;
    bool newsflashFetched_ = false;
    bool fetchOffered_ = false;
    QString newsflash_;
    TimeSyncOutcome outcome_ = TimeSyncOutcome::None;
    QString updateServerBase_;
    int requestTimeout_ = 30;
    int timingRequests_ = 5;
    bool animating_ = false;
    bool stopped_ = false; // the user stopped the attempt

    // The attempt under way.
    QString message_;
    QString refusal_;
    std::unique_ptr<ServerClockEstimate> estimate_;
    qint64 replyMsOfDay_ = 0;
    struct Reading;
    std::unique_ptr<Reading> reading_;

    // The update site's manifest, read afresh for each newsflash, retrieval and download.
    std::optional<UpdateManifest> manifest_;

    // The retrieval under way: nothing is saved before every file has been checked.
    UpdateRequest updateRequest_ = UpdateRequest::Logo;
    QString dst_, head_, news_;
    QByteArray picture_;
    std::optional<Newsletter> newsletter_;

    QString downloadedPath_;
    QString downloadError_;
};

} // namespace tiku
