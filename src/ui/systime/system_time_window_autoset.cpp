// The window as a view of the time sync service: its status lines, the connection animation, the
// newsflash and the FETCH offer, the boxes that follow a result, and the buttons as calls of the
// service.
#include "core/settings/settings.h"
#include "core/timesync/time_sync_service.h"
#include "core/timesync/updates.h"
#include "platform/msgbox.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"
#include "ui/systime/newsletter_window.h"
#include "ui/systime/package_offer.h"
#include "ui/systime/system_time_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace tiku {
namespace {

// The connection strip's success cell (4) for a finished attempt, and the failure cell (5) for any
// other outcome.
int cellOf(TimeSyncOutcome outcome) {
    return outcome == TimeSyncOutcome::Done ? 4 : 5;
}

} // namespace

void SystemTimeWindow::autoSet() {
    timeSync_.autoSet();
}

void SystemTimeWindow::onRetryClicked() {
    // While the button reads FETCH, a click downloads the offered program instead of trying the
    // time again.
    if (timeSync_.fetchOffered()) return timeSync_.downloadProgram();
    autoSet();
}

void SystemTimeWindow::onRetryPressed(int button) {
    // Any other button number does nothing here.
    if (button != 2) return;
    timeSync_.autoSetFromRandomSource();
}

void SystemTimeWindow::requestUpdates() {
    timeSync_.requestUpdates(UpdateRequest::Logo);
}

void SystemTimeWindow::animateLink() {
    // Cycles the running cells 1, 2, 3, 0, 1, and so on: a frame of 3 steps to 4, which wraps to
    // 0.
    if (linkAnimFrame_ > 4) linkAnimFrame_ = 0;
    linkAnimFrame_ = qint16(linkAnimFrame_ + 1);
    if (linkAnimFrame_ == 4) linkAnimFrame_ = 0;
    showLinkCell(linkAnimFrame_);
}

void SystemTimeWindow::stopTransfer() {
    // The service's transfer is stopped before the animation, so no further frame follows the
    // stop.
    timeSync_.stop();
    linkTimer_->stop();
}

void SystemTimeWindow::showProgress(const TimeSyncProgress& p) {
    using Step = TimeSyncProgress::Step;
    switch (p.step) {
    case Step::AttemptStarted:
        statusPanel_->show();
        // Six columns, one for each cell from 0 to 5 that showLinkCell can show.
        linkCells_.setCols(6);
        // The status panel takes the place of both frames for the length of the attempt.
        manualFrame_->hide();
        internetFrame_->hide();
        return;
    case Step::UpdatesTriggered:
        setWindowTitle(p.text);
        return;
    case Step::LinesCleared:
        statusList_->clear();
        return;
    case Step::LineAdded:
        addStatusLine(p.text);
        return;
    case Step::TransferStarted:
        linkTimer_->start();
        return;
    case Step::TransferEnded:
        linkTimer_->stop();
        return;
    case Step::ClockSet:
        // The strip's date may have changed with the clock, so it is redrawn.
        requests_.refreshStripDate();
        return;
    case Step::NewsflashArrived:
        newsflashLabel_->setText(p.text);
        newsflashLabel_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
        return;
    case Step::FetchOffered:
        retryButton_->setText(QStringLiteral("FETCH"));
        retryButton_->setToolTip(QString());
        return;
    case Step::DownloadStarted:
        waitLabel_->show();
        newsflashLabel_->setText(update_texts::DownloadDashes());
        retryButton_->setText(QStringLiteral("===="));
        return;
    case Step::DownloadEnded:
        waitLabel_->hide();
        return;
    }
}

void SystemTimeWindow::showResult(TimeSyncResult result) {
    switch (result) {
    case TimeSyncResult::ConnectionHint: {
        requests_.showPreferences();
        // The window steps back from the top so that Preferences and the message can appear above
        // it.
        MakeNotTopmost(this);
        requests_.preferencesLeaveTopBand();
        MsgBox(tr("If you are consistently unable to connect with the current setting, you may "
                  "need to alter the 'Internet Connection' settings in 'Preferences'."),
               vbInformation, tr("For your information..."));
        return;
    }
    case TimeSyncResult::ProxyNotConfigured:
        requests_.showPreferences();
        MsgBox(tr("You are attempting to connect via a proxy server but you have not configured "
                  "the server path correctly. Alter the 'Internet Connection' settings in "
                  "'Preferences'."),
               vbInformation, tr("Proxy Error"));
        return;
    case TimeSyncResult::Busy:
    // These outcomes change nothing on this window.
    case TimeSyncResult::UpdatesArmed:
    case TimeSyncResult::NoUpdateServer:
    case TimeSyncResult::InstallerArrived:
    case TimeSyncResult::InstallerFailed:
        return;
    case TimeSyncResult::TransferFailed:
    case TimeSyncResult::UpdatesFailed:
        // A failure is drawn only on a visible window.
        if (isVisible()) showLinkCell(5);
        return;
    case TimeSyncResult::TimeSet:
    case TimeSyncResult::NoUsableTime:
        showLinkCell(cellOf(timeSync_.outcome()));
        // A refusal to set the clock is told once the attempt is over, and not from inside it,
        // so that an unattended attempt (the scheduler's) is not held up by the question.
        if (const QString refusal = timeSync_.refusal(); !refusal.isEmpty())
            QTimer::singleShot(0, qApp, [refusal] {
                MsgBox(refusal, vbExclamation, tr("System Time Not Changed"));
            });
        return;
    case TimeSyncResult::UpdatesRetrieved:
        showLinkCell(cellOf(timeSync_.outcome()));
        // A retrieved newsletter takes over: it is shown, and this window closes. Without one the
        // window stays open.
        if (const std::optional<Newsletter> news = timeSync_.newsletter()) {
            requests_.showNewsletter(*news);
            close();
        }
        return;
    case TimeSyncResult::ProgramFailed:
        showLinkCell(5);
        return;
    case TimeSyncResult::ProgramArrived:
        return programArrived();
    }
}

// The package is in the downloads folder; the program starts nothing: the user may hand it to
// the desktop's software installer, or install it by hand.
void SystemTimeWindow::programArrived() {
    showLinkCell(4);
    MakeNotTopmost(this);
    // The message box and the package offer run while this window still exists and may be closed
    // or deleted during them; the guard prevents a close on a deleted window.
    QPointer<SystemTimeWindow> self(this);
    const QString path = timeSync_.downloadedPath();
    MsgBox(update_texts::PackageArrived(QFileInfo(path).fileName()), vbInformation,
           tr("Download Successful"));
    OfferPackage(path);
    if (self) close();
}

} // namespace tiku
