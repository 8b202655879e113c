// The update retrieval (the logo and the auto scheduler's trigger) and the program download
// behind "FETCH".
#include "platform/atomic_file.h"
#include "platform/inet.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/window_geometry.h"
#include "state/Module1.h"
#include "state/data_files.h"
#include "state/forms.h"
#include "systime/SystTimeFrm.h"
#include "systime/TTimesFrm.h"
#include "systime/updates.h"
#include "systime/verified_download.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace tiku {
namespace {
// Values of TimeSetResult; ShowLinkCell takes the same numbers, 4 for the success cell and 5 for
// the failure cell.
constexpr qint16 kDone = 4, kFailed = 5;
} // namespace

// The index is ignored, so a double-click on any of the labels takes the same path as the
// scheduler's trigger.
void SystTimeFrm::TIKULBL_DblClick(int) {
    TriggerScheduledRetrieval();
}

void SystTimeFrm::TriggerScheduledRetrieval() {
    retrieveUpdates(int(UpdateTrigger::Scheduler));
}

void SystTimeFrm::Image1_DblClick() {
    retrieveUpdates(int(UpdateTrigger::Logo));
}

// Works across two calls. While UpdatesArmed is 0, a call only arms. A later call fetches four
// files in order: the DST text, the headline, the news and the picture. When the news is a
// newsletter, they are handed to TTimesFrm. Any failed fetch ends the call through
// retrievalFailed.
void SystTimeFrm::retrieveUpdates(int which) {
    const auto trigger = UpdateTrigger(which);
    const UpdateTriggerValues values = UpdateTriggerValuesOf(trigger);
    // The title, the server choice and the timeout are applied first, so they also take effect on
    // a busy call or on a call that only arms.
    setWindowTitle(values.caption);
    SetMserver();
    Inet1->setRequestTimeout(values.timeout);

    // A retrieval waiting for a file counts as busy too: a double-click meanwhile must not
    // start a second one inside it.
    if (LinkAniTimer->isActive() || transferring_) {
        Stat->clear();
        AddStat(values.busyLine);
        return;
    }
    // UpdatesArmed is static, so the armed state survives closing the window; arming touches no
    // network.
    if (UpdatesArmed == 0) {
        AddStat(update_texts::ReadyToRetrieve());
        AddStat(update_texts::DoubleClickAgain());
        UpdatesArmed = -1;
        return;
    }

    Stat->clear();
    AddStat(update_texts::EstablishingConnection());
    AddStat(update_texts::TikuServer(UpdateServerNo));
    // Success is recorded before any fetch; each failure branch overwrites it with kFailed, so at
    // the end it still reads kDone only if every step worked.
    TimeSetResult = kDone;
    AddStat(update_texts::RetrievingUpdates());
    AddStat(update_texts::PleaseWait());

    QPointer<SystTimeFrm> self(this);
    // Read once, so that all four fetches go to the same server even if UpdateServerBase changes
    // while events run during a transfer.
    const QString base = UpdateServerBase;
    // Each fetch: false when the window went meanwhile or the transfer failed.
    auto fetched = [&]() {
        if (!self) return false;
        transferring_ = false;
        return Inet1->ResponseCode() == 0;
    };

    transferring_ = true;
    const QString dst = Inet1->OpenURL(base + QLatin1String(kDstPath), kMaxDstReply);
    // If the window has gone, only the global result is marked failed, because retrievalFailed
    // works on the window's members.
    if (!fetched()) return self ? retrievalFailed() : void(TimeSetResult = kFailed);
    // Whether the DST text is saved depends on the trigger. A text that yields no record, or a
    // failed write, fails the whole retrieval.
    if (SavesDstText(trigger, dst)) {
        const std::optional<QByteArray> record = DstRecord(dst);
        if (!record || !WriteFileAtomically(DataFileForWriting(QLatin1String(kDstFile)), *record))
            return retrievalFailed();
    }
    Inet1->Cancel();

    transferring_ = true;
    const QString head = Inet1->OpenURL(base + QLatin1String(kHeadlinePath), kMaxNewsReply);
    if (!fetched()) return self ? retrievalFailed() : void(TimeSetResult = kFailed);
    Inet1->Cancel();

    transferring_ = true;
    const QString news = Inet1->OpenURL(base + QLatin1String(kNewsPath), kMaxNewsReply);
    if (!fetched()) return self ? retrievalFailed() : void(TimeSetResult = kFailed);
    Inet1->Cancel();

    transferring_ = true;
    const QByteArray picture =
        Inet1->OpenURLBytes(base + QLatin1String(kPicturePath), kMaxPictureReply);
    if (!fetched()) return self ? retrievalFailed() : void(TimeSetResult = kFailed);
    const QString picturePath = DataFileForWriting(QLatin1String(kPictureFile));
    // The picture must be on disk before display, because the newsletter window loads it from this
    // path.
    if (!WriteFileAtomically(picturePath, picture)) return retrievalFailed();

    AddStat(update_texts::RetrievedDstAt(Now().time()));

    // When the news is not a newsletter, the window stays open and UpdatesArmed stays -1, so the
    // next trigger retrieves without arming again.
    const bool newsletter = IsNewsletter(news);
    if (!newsletter) AddStat(update_texts::NoTimesToday());

    Inet1->Cancel();
    AddStat(update_texts::RetrievalComplete());
    LinkAniTimer->stop();
    if (TimeSetResult >= 1 && TimeSetResult <= 5) ShowLinkCell(TimeSetResult);

    if (newsletter) {
        TTimesFrm* times = Form<TTimesFrm>();
        times->ParagLbl->setText(news);
        times->HeadLbl->setText(head);
        times->Image1->setPixmap(QPixmap(picturePath));
        times->DLDBtn->setVisible(OffersDownload(news));
        times->show();
        close();
        // Closed for good: the next trigger meets a freshly loaded window, which arms first.
        UpdatesArmed = 0;
    }
}

// An invisible window, such as one used by an unattended run, only cancels the transfer; the
// status list and the strip are left alone.
void SystTimeFrm::retrievalFailed() {
    transferring_ = false;
    TimeSetResult = kFailed;
    if (!isVisible()) {
        Inet1->Cancel();
        return;
    }
    Inet1->setRequestTimeout(1);
    Inet1->Cancel();
    AddStat(update_texts::BadLink());
    LinkAniTimer->stop();
    ShowLinkCell(kFailed);
}

// Refused while any transfer is running. The program is saved before the signature is asked for,
// so a failed signature fetch still leaves the download on disk.
void SystTimeFrm::FetchNewProgram() {
    if (transferring_) return;
    Stat->clear();
    WaitLbl->show();
    LinkAniTimer->start();
    AddStat(update_texts::DownloadingPleaseWait());
    Label2->setText(update_texts::DownloadDashes());
    Command2->setText(QStringLiteral("===="));
    Inet1->Cancel();

    QPointer<SystTimeFrm> self(this);
    const QString url = UpdateServerBase + QLatin1String(kNewProgramPath);
    transferring_ = true;
    const QByteArray program = Inet1->OpenURLBytes(url, kMaxProgramReply);
    if (!self) return;
    transferring_ = false;
    const QString path = DataFileForWriting(QLatin1String(kNewProgramFile));
    // A non-zero response code or a failed write goes to downloadFailed, and no signature is
    // requested.
    if (Inet1->ResponseCode() != 0 || !WriteFileAtomically(path, program)) return downloadFailed();

    // The signature travels beside the program; without one the program is kept, not started.
    Inet1->Cancel();
    transferring_ = true;
    QByteArray signature =
        Inet1->OpenURLBytes(url + QLatin1String(kSignatureSuffix), kMaxSignatureReply);
    if (!self) return;
    transferring_ = false;
    // After a failed signature fetch the signature is emptied, so a returned error body is never
    // used as a signature.
    if (Inet1->ResponseCode() != 0) signature.clear();

    Inet1->setRequestTimeout(1);
    Inet1->Cancel();
    WaitLbl->hide();
    LinkAniTimer->stop();
    TimeSetResult = kDone;
    ShowLinkCell(kDone);
    Stat->clear();
    AddStat(update_texts::DownloadComplete());
    MakeNotTopmost(this);
    MsgBox(tr("Your new file 'NEW.EXE' has arrived."), vbInformation, tr("Download Successful"));
    if (!StartIfVerified(path, signature))
        MsgBox(update_texts::RunItYourself(QStringLiteral("NEW.EXE")), vbInformation,
               tr("Installing the New File"));
    // The message boxes and the start attempt can run events, so the window is checked again
    // before it is closed.
    if (self) close();
}

// A failed download says so and leaves nothing running; FETCH stays offered for another try.
void SystTimeFrm::downloadFailed() {
    Inet1->setRequestTimeout(1);
    Inet1->Cancel();
    WaitLbl->hide();
    LinkAniTimer->stop();
    TimeSetResult = kFailed;
    ShowLinkCell(kFailed);
    Stat->clear();
    AddStat(update_texts::BadLink());
    // Restores the button text, so the next Command2_Click routes to the download again.
    Command2->setText(QStringLiteral("FETCH"));
}

} // namespace tiku
