// The FTP part of the file setup window: its settings frame, the upload of the written page
// and the transfer's lines in the control panel's log.
#include "core/help/help_titles.h"
#include "core/settings/settings.h"
#include "core/webclocks/control_panel.h"
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/web_clocks_service.h"
#include "platform/cp1252.h"
#include "platform/inet.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/twips.h"
#include "ui/webclocks/file_setup_controls.h"
#include "ui/webclocks/file_setup_window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

namespace tiku {

using namespace filefrm;

namespace {

// The server, login and folder go into the settings file, which holds Windows-1252 text.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Returns Invalid, never Intermediate, so typing or pasting a character outside Windows-1252
    // is rejected and the box keeps its previous text.
    State validate(QString& input, int&) const override {
        return IsCp1252(input) ? Acceptable : Invalid;
    }
};

} // namespace

// Builds the FTP frame hidden, where the instructions and image frame lie together: it starts at
// 120,120 and with height 5160 ends at 5280, where the image frame ends (3720 + 1560).
void FileSetupWindow::buildFtpFrame() {
    ftpFrame_ = makeFrame(this, "FTPFrame", twRect(120, 120, 4800, 5160));
    // The filled background hides the controls beneath the frame while it is shown.
    ftpFrame_->setAutoFillBackground(true);
    auto* ftpHeading =
        makeLabel(ftpFrame_, "Label4_1", tr("FTP Setup"), twRect(120, 60, 3000, 300));
    QFont heading = ftpHeading->font();
    heading.setBold(true);
    ftpHeading->setFont(heading);

    helpImage(ftpFrame_, "Image1", twRect(4380, 45, 330, 330), kTopicFtpTransfers, requests_);
    auto* ftpAdvice =
        makeLabel(ftpFrame_, "Label4_6",
                  tr("FTP is meant for users who have no local access to their web server "
                     "and who have a permanent connection to the internet. A dial-up line "
                     "is not recommended, except for brief trials."),
                  twRect(120, 420, 4560, 900));
    ftpAdvice->setWordWrap(true);
    ftpAdvice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = ftpAdvice->font();
    small.setPointSizeF(8);
    ftpAdvice->setFont(small);

    const int labelX = 120, labelW = 1650, boxX = 1830, boxW = 2850, rowH = 345;
    // Rows are 450 apart from 1440, so row 5, the Use FTP group, is at 3690; each label sits 30
    // below its box's top.
    const auto row = [](int i) { return 1440 + 450 * i; };
    // One validator, owned by the window, serves the server, login and folder boxes; the password
    // box has none.
    auto* stored = new Cp1252Validator(this);
    auto* serverLabel = makeLabel(ftpFrame_, "Label4_0", tr("Remote Server"),
                                  twRect(labelX, row(0) + 30, labelW, 300));
    serverBox_ =
        makeBox(ftpFrame_, "SvrTxt", kMaxFtpServer, QString(), twRect(boxX, row(0), boxW, rowH));
    serverBox_->setValidator(stored);
    auto* portLabel =
        makeLabel(ftpFrame_, "Label7", tr("Port"), twRect(labelX, row(1) + 30, labelW, 300));
    // 32767 is QLineEdit's own default length; the port and timeout texts are kept in range by
    // their edit handlers instead.
    portBox_ = makeBox(ftpFrame_, "PrtTxt", 32767, QString(), twRect(boxX, row(1), 900, rowH));
    portBox_->setText(kDefaultFtpPortText);
    // Connected after the default text is in place, so building the frame does not run
    // onPortEdited; loading and edits do.
    connect(portBox_, &QLineEdit::textChanged, this, &FileSetupWindow::onPortEdited);
    auto* timeoutLabel =
        makeLabel(ftpFrame_, "Label4_4", tr("Timeout"), twRect(2880, row(1) + 30, 870, 300));
    timeoutBox_ =
        makeBox(ftpFrame_, "TimOutTxt", 32767, QString(), twRect(3780, row(1), 900, rowH));
    timeoutBox_->setText(kDefaultFtpTimeoutText);
    connect(timeoutBox_, &QLineEdit::textChanged, this, &FileSetupWindow::onTimeoutEdited);
    auto* userLabel =
        makeLabel(ftpFrame_, "Label4_9", tr("Login ID"), twRect(labelX, row(2) + 30, labelW, 300));
    userBox_ =
        makeBox(ftpFrame_, "IDtxt", kMaxFtpUser, QString(), twRect(boxX, row(2), boxW, rowH));
    userBox_->setValidator(stored);
    auto* passwordLabel =
        makeLabel(ftpFrame_, "Label4_8", tr("Password"), twRect(labelX, row(3) + 30, labelW, 300));
    passwordBox_ = makeBox(ftpFrame_, "PWtxt", kMaxFtpPassword, tr("Password (not stored on disk)"),
                           twRect(boxX, row(3), boxW, rowH));
    passwordBox_->setEchoMode(QLineEdit::Password);
    // 42 is the code of '*', so the password shows as stars whatever mask the style would use.
    passwordBox_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    connect(passwordBox_, &QLineEdit::textChanged, this, &FileSetupWindow::onPasswordEdited);
    auto* remoteFolderLabel = makeLabel(ftpFrame_, "Label4_7", tr("Remote Directory"),
                                        twRect(labelX, row(4) + 30, labelW, 300));
    remoteFolderBox_ = makeBox(ftpFrame_, "SvrDirTxt", kMaxFtpDir,
                               tr("Directory path for the HTML file on the remote server."),
                               twRect(boxX, row(4), boxW, rowH));
    remoteFolderBox_->setValidator(stored);
    // Each box is named by its label for screen readers.
    const std::pair<QLabel*, QWidget*> named[] = {
        {serverLabel, serverBox_},     {portLabel, portBox_},
        {timeoutLabel, timeoutBox_},   {userLabel, userBox_},
        {passwordLabel, passwordBox_}, {remoteFolderLabel, remoteFolderBox_}};
    for (const auto& [label, box] : named)
        label->setBuddy(box);

    auto* useFtpGroup = new QGroupBox(tr("Use FTP"), ftpFrame_);
    useFtpGroup->setObjectName(QStringLiteral("Frame1"));
    useFtpGroup->setGeometry(twRect(120, row(5) + 90, 2700, 780));
    ftpYesButton_ =
        makeButton(useFtpGroup, "FTPYes", tr("Yes"), QString(), twRect(150, 300, 1140, 375));
    ftpNoButton_ =
        makeButton(useFtpGroup, "FTPNo", tr("No"), QString(), twRect(1410, 300, 1140, 375));
    // Checkable push buttons in an exclusive group act as a pair of options: checking one unchecks
    // the other.
    auto* useFtp = new QButtonGroup(useFtpGroup);
    for (QPushButton* b : {ftpYesButton_, ftpNoButton_}) {
        b->setCheckable(true); // stays down while selected
        useFtp->addButton(b);
    }
    useFtp->setExclusive(true);
    // Selecting an option runs its handler, whoever selects it.
    connect(ftpYesButton_, &QPushButton::toggled, this, [this](bool on) {
        if (on) onFtpYesSelected();
    });
    connect(ftpNoButton_, &QPushButton::toggled, this, [this](bool on) {
        if (on) onFtpNoSelected();
    });
    auto* ftpOkButton = makeButton(ftpFrame_, "Command1", tr("&OK"), QString(),
                                   twRect(3300, row(5) + 300, 1380, 420));
    connect(ftpOkButton, &QPushButton::clicked, this, &FileSetupWindow::onFtpOkClicked);
    // Only onFtpClicked shows the frame.
    ftpFrame_->hide();
}

void FileSetupWindow::loadFtpFields() {
    // A stored port of 0 leaves the box's current text. Filling these boxes runs onPortEdited and
    // onPasswordEdited, which pass the values on to the transfer control and the service.
    if (settings_.upload().port > 0) portBox_->setText(QString::number(settings_.upload().port));
    serverBox_->setText(settings_.upload().server);
    userBox_->setText(settings_.upload().user);
    passwordBox_->setText(webClocks_.password()); // held in memory only
    remoteFolderBox_->setText(settings_.upload().folder);
    // Showing the stored choice is no new selection: the panel keeps its size.
    const QSignalBlocker yes(ftpYesButton_), no(ftpNoButton_);
    (webClocks_.ftpOn() ? ftpYesButton_ : ftpNoButton_)->setChecked(true);
    applyFtpSettings();
}

void FileSetupWindow::applyFtpSettings() {
    // Passes the upload route from settings_ to the service; called after loading and after each
    // FTP OK.
    webClocks_.setUploadRoute(settings_.uploadRoute());
}

// ---- The frame ----------------------------------------------------------------------------

void FileSetupWindow::onFtpClicked() {
    ftpFrame_->show();
    // raise() puts the frame above its siblings so it covers the page and image controls.
    ftpFrame_->raise();
    serverBox_->setFocus();
}

void FileSetupWindow::onFtpOkClicked() {
    // An implausible server turns the choice to No, which through toggled runs onFtpNoSelected and
    // switches FTP off; the check below then sees No.
    if (ftpYesButton_->isChecked()) {
        if (!IsPlausibleFtpServer(serverBox_->text())) {
            MsgBox(tr("To use FTP you must at the very least specify a remote server. Most "
                      "servers also require a valid user name and password."),
                   vbExclamation, tr("FTP Option Cancelled"));
            ftpNoButton_->setChecked(true);
        } else {
            webClocks_.setFtpOn(true);
        }
    }
    if (ftpNoButton_->isChecked()) {
        webClocks_.setFtpOn(false);
        ftpYesButton_->setChecked(false);
    }
    ftpFrame_->hide();
    // The fields are saved whichever option is chosen, so a No keeps the server typed in for
    // later.
    settings_.updateUpload([&](UploadSetup& u) {
        u.server = serverBox_->text().trimmed();
        u.user = userBox_->text();
        u.folder = remoteFolderBox_->text().trimmed();
        u.port = quint16(RepairedPort(portBox_->text()).value); // 1..65535
    });
    webClocks_.setPassword(passwordBox_->text());
    applyFtpSettings();
    const QString server = settings_.upload().server;
    // The host check runs on the saved, trimmed server; a failure switches to No after the frame
    // is hidden, so focus stays where it is.
    if (webClocks_.ftpOn() && FtpHostName(server).isEmpty()) {
        MsgBox(tr("Error : ") + tr("The remote server name \"%1\" cannot be used.").arg(server),
               vbExclamation, tr("Oops!"));
        ftpNoButton_->setChecked(true);
    }
}

void FileSetupWindow::onFtpYesSelected() {
    // Moves focus off the option just chosen.
    focusKeeper_->setFocus();
}

void FileSetupWindow::onFtpNoSelected() {
    // When No is selected after the frame is hidden, as at the end of onFtpOkClicked, focus is
    // left where it is.
    if (ftpFrame_->isVisible()) focusKeeper_->setFocus();
    switchFtpOff();
    // The panel's standard height is asked for each time No is selected.
    emit panelHeightWanted(kPanelHeight);
}

void FileSetupWindow::onPortEdited() {
    const RepairedEntry port = RepairedPort(portBox_->text());
    // Writing the repaired text back runs this handler again; RepairedPort must return that text
    // unchanged on the second pass, or the handler keeps re-entering.
    if (port.text != portBox_->text()) {
        portBox_->setText(port.text); // runs this handler again with the repaired text
        return;
    }
    transfer_->setRemotePort(port.value);
    // The value is read back from the control, not taken from port.value, so settings_ stores what
    // the control holds.
    const quint16 kept = quint16(transfer_->RemotePort()); // the control holds 0..65535
    settings_.updateUpload([kept](UploadSetup& u) { u.port = kept; });
}

void FileSetupWindow::onPasswordEdited() {
    webClocks_.setPassword(passwordBox_->text());
}

void FileSetupWindow::onTimeoutEdited() {
    const RepairedEntry seconds = RepairedTimeout(timeoutBox_->text());
    if (seconds.text != timeoutBox_->text()) {
        // Same repair and re-entry as the port; the timeout goes only to the transfer control, not
        // into settings_.
        timeoutBox_->setText(seconds.text);
        return;
    }
    transfer_->setRequestTimeout(seconds.value);
}

// ---- The upload ---------------------------------------------------------------------------

void FileSetupWindow::switchFtpOff() {
    webClocks_.setFtpOn(false);
}

} // namespace tiku
