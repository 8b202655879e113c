// The window as a view of the time sync service: its status lines, the connection animation, the
// newsflash and the FETCH offer, the boxes that follow a result, and the buttons as calls of the
// service.
#include "core/settings/settings.h"
#include "core/timesync/time_sync_service.h"
#include "core/timesync/updates.h"
#include "platform/msgbox.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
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

int cellOf(TimeSyncOutcome outcome) {
    return outcome == TimeSyncOutcome::Done ? 4 : 5;
}

} // namespace

void SystemTimeWindow::AutoSetBtn_Click() {
    service_.autoSet();
}

void SystemTimeWindow::Command2_Click() {
    if (service_.fetchOffered()) return service_.downloadProgram();
    AutoSetBtn_Click();
}

void SystemTimeWindow::Command2_MouseDown(int button) {
    if (button != 2) return;
    service_.autoSetFromRandomSource();
}

void SystemTimeWindow::TIKULBL_DblClick(int) {
    service_.requestUpdates(UpdateRequest::Scheduler);
}

void SystemTimeWindow::Image1_DblClick() {
    service_.requestUpdates(UpdateRequest::Logo);
}

void SystemTimeWindow::LinkAniTimer_Timer() {
    if (linkAnimFrame_ > 4) linkAnimFrame_ = 0;
    linkAnimFrame_ = qint16(linkAnimFrame_ + 1);
    if (linkAnimFrame_ == 4) linkAnimFrame_ = 0;
    ShowLinkCell(linkAnimFrame_);
}

void SystemTimeWindow::LinkAniImg_DblClick() {
    service_.stop();
    LinkAniTimer->stop();
}

void SystemTimeWindow::showProgress(const TimeSyncProgress& p) {
    using Step = TimeSyncProgress::Step;
    switch (p.step) {
    case Step::AttemptStarted:
        AutoPanel->show();
        PictureClip1.setCols(6);
        Frame1->hide();
        Frame2->hide();
        return;
    case Step::UpdatesTriggered:
        setWindowTitle(p.text);
        return;
    case Step::LinesCleared:
        Stat->clear();
        return;
    case Step::LineAdded:
        AddStat(p.text);
        return;
    case Step::TransferStarted:
        LinkAniTimer->start();
        return;
    case Step::TransferEnded:
        LinkAniTimer->stop();
        return;
    case Step::ClockSet:
        Requests().refreshStripDate();
        return;
    case Step::NewsflashArrived:
        Label2->setText(p.text);
        Label2->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
        return;
    case Step::FetchOffered:
        Command2->setText(QStringLiteral("FETCH"));
        Command2->setToolTip(QString());
        return;
    case Step::DownloadStarted:
        WaitLbl->show();
        Label2->setText(update_texts::DownloadDashes());
        Command2->setText(QStringLiteral("===="));
        return;
    case Step::DownloadEnded:
        WaitLbl->hide();
        return;
    }
}

void SystemTimeWindow::showResult(TimeSyncResult result) {
    switch (result) {
    case TimeSyncResult::ConnectionHint: {
        Requests().showPreferences();
        MakeNotTopmost(this);
        Requests().preferencesLeaveTopBand();
        MsgBox(tr("If you are consistently unable to connect with the current setting, you may "
                  "need to alter the 'Internet Connection' settings in 'Preferences'."),
               vbInformation, tr("For your information..."));
        return;
    }
    case TimeSyncResult::ProxyNotConfigured:
        Requests().showPreferences();
        MsgBox(tr("You are attempting to connect via a proxy server but you have not configured "
                  "the server path correctly. Alter the 'Internet Connection' settings in "
                  "'Preferences'."),
               vbInformation, tr("Proxy Error"));
        return;
    case TimeSyncResult::Busy:
    case TimeSyncResult::UpdatesArmed:
    case TimeSyncResult::NoUpdateServer:
    case TimeSyncResult::InstallerArrived:
    case TimeSyncResult::InstallerFailed:
        return;
    case TimeSyncResult::TransferFailed:
    case TimeSyncResult::UpdatesFailed:
        if (isVisible()) ShowLinkCell(5);
        return;
    case TimeSyncResult::TimeSet:
    case TimeSyncResult::NoUsableTime:
        ShowLinkCell(cellOf(service_.outcome()));
        // A refusal to set the clock is told once the attempt is over, and not from inside it,
        // so that an unattended attempt (the scheduler's) is not held up by the question.
        if (const QString refusal = service_.refusal(); !refusal.isEmpty())
            QTimer::singleShot(0, qApp, [refusal] {
                MsgBox(refusal, vbExclamation, tr("System Time Not Changed"));
            });
        return;
    case TimeSyncResult::UpdatesRetrieved:
        ShowLinkCell(cellOf(service_.outcome()));
        if (const std::optional<Newsletter> news = service_.newsletter()) {
            Requests().showNewsletter(*news);
            close();
        }
        return;
    case TimeSyncResult::ProgramFailed:
        ShowLinkCell(5);
        return;
    case TimeSyncResult::ProgramArrived:
        return programArrived();
    }
}

// The package is in the downloads folder; the program starts nothing: the user may hand it to
// the desktop's software installer, or install it by hand.
void SystemTimeWindow::programArrived() {
    ShowLinkCell(4);
    MakeNotTopmost(this);
    QPointer<SystemTimeWindow> self(this);
    const QString path = service_.downloadedPath();
    MsgBox(update_texts::PackageArrived(QFileInfo(path).fileName()), vbInformation,
           tr("Download Successful"));
    OfferPackage(path);
    if (self) close();
}

} // namespace tiku
