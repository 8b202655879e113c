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
#include "ui/common/window_context.h"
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
    State validate(QString& input, int&) const override {
        return IsCp1252(input) ? Acceptable : Invalid;
    }
};

} // namespace

void FileSetupWindow::buildFtpFrame() {
    FTPFrame = makeFrame(this, "FTPFrame", twRect(120, 120, 4800, 5160));
    FTPFrame->setAutoFillBackground(true);
    Label4_1 = makeLabel(FTPFrame, "Label4_1", tr("FTP Setup"), twRect(120, 60, 3000, 300));
    QFont heading = Label4_1->font();
    heading.setBold(true);
    Label4_1->setFont(heading);
    Image1 = helpImage(FTPFrame, "Image1", twRect(4380, 45, 330, 330), kTopicFtpTransfers);
    Label4_6 = makeLabel(FTPFrame, "Label4_6",
                         tr("FTP is meant for users who have no local access to their web server "
                            "and who have a permanent connection to the internet. A dial-up line "
                            "is not recommended, except for brief trials."),
                         twRect(120, 420, 4560, 900));
    Label4_6->setWordWrap(true);
    Label4_6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = Label4_6->font();
    small.setPointSizeF(8);
    Label4_6->setFont(small);

    const int labelX = 120, labelW = 1650, boxX = 1830, boxW = 2850, rowH = 345;
    const auto row = [](int i) { return 1440 + 450 * i; };
    auto* stored = new Cp1252Validator(this);
    Label4_0 = makeLabel(FTPFrame, "Label4_0", tr("Remote Server"),
                         twRect(labelX, row(0) + 30, labelW, 300));
    SvrTxt =
        makeBox(FTPFrame, "SvrTxt", kMaxFtpServer, QString(), twRect(boxX, row(0), boxW, rowH));
    SvrTxt->setValidator(stored);
    Label7 = makeLabel(FTPFrame, "Label7", tr("Port"), twRect(labelX, row(1) + 30, labelW, 300));
    PrtTxt = makeBox(FTPFrame, "PrtTxt", 32767, QString(), twRect(boxX, row(1), 900, rowH));
    PrtTxt->setText(kDefaultFtpPortText);
    connect(PrtTxt, &QLineEdit::textChanged, this, &FileSetupWindow::PrtTxt_Change);
    Label4_4 = makeLabel(FTPFrame, "Label4_4", tr("Timeout"), twRect(2880, row(1) + 30, 870, 300));
    TimOutTxt = makeBox(FTPFrame, "TimOutTxt", 32767, QString(), twRect(3780, row(1), 900, rowH));
    TimOutTxt->setText(kDefaultFtpTimeoutText);
    connect(TimOutTxt, &QLineEdit::textChanged, this, &FileSetupWindow::TimOutTxt_Change);
    Label4_9 =
        makeLabel(FTPFrame, "Label4_9", tr("Login ID"), twRect(labelX, row(2) + 30, labelW, 300));
    IDtxt = makeBox(FTPFrame, "IDtxt", kMaxFtpUser, QString(), twRect(boxX, row(2), boxW, rowH));
    IDtxt->setValidator(stored);
    Label4_8 =
        makeLabel(FTPFrame, "Label4_8", tr("Password"), twRect(labelX, row(3) + 30, labelW, 300));
    PWtxt = makeBox(FTPFrame, "PWtxt", kMaxFtpPassword, tr("Password (not stored on disk)"),
                    twRect(boxX, row(3), boxW, rowH));
    PWtxt->setEchoMode(QLineEdit::Password);
    PWtxt->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    connect(PWtxt, &QLineEdit::textChanged, this, &FileSetupWindow::PWtxt_Change);
    Label4_7 = makeLabel(FTPFrame, "Label4_7", tr("Remote Directory"),
                         twRect(labelX, row(4) + 30, labelW, 300));
    SvrDirTxt = makeBox(FTPFrame, "SvrDirTxt", kMaxFtpDir,
                        tr("Directory path for the HTML file on the remote server."),
                        twRect(boxX, row(4), boxW, rowH));
    SvrDirTxt->setValidator(stored);
    // Each box is named by its label for screen readers.
    const std::pair<QLabel*, QWidget*> named[] = {{Label4_0, SvrTxt},    {Label7, PrtTxt},
                                                  {Label4_4, TimOutTxt}, {Label4_9, IDtxt},
                                                  {Label4_8, PWtxt},     {Label4_7, SvrDirTxt}};
    for (const auto& [label, box] : named)
        label->setBuddy(box);

    Frame1 = new QGroupBox(tr("Use FTP"), FTPFrame);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twRect(120, row(5) + 90, 2700, 780));
    FTPYes = makeButton(Frame1, "FTPYes", tr("Yes"), QString(), twRect(150, 300, 1140, 375));
    FTPNo = makeButton(Frame1, "FTPNo", tr("No"), QString(), twRect(1410, 300, 1140, 375));
    auto* useFtp = new QButtonGroup(Frame1);
    for (QPushButton* b : {FTPYes, FTPNo}) {
        b->setCheckable(true); // stays down while selected
        useFtp->addButton(b);
    }
    useFtp->setExclusive(true);
    // Selecting an option runs its handler, whoever selects it.
    connect(FTPYes, &QPushButton::toggled, this, [this](bool on) {
        if (on) FTPYes_Click();
    });
    connect(FTPNo, &QPushButton::toggled, this, [this](bool on) {
        if (on) FTPNo_Click();
    });
    Command1 = makeButton(FTPFrame, "Command1", tr("&OK"), QString(),
                          twRect(3300, row(5) + 300, 1380, 420));
    connect(Command1, &QPushButton::clicked, this, &FileSetupWindow::Command1_Click);
    FTPFrame->hide();

    Inet2 = WebClocksTransferControl();
}

void FileSetupWindow::loadFtpFields() {
    const Settings& settings = WindowSettings();
    if (settings.upload().port > 0) PrtTxt->setText(QString::number(settings.upload().port));
    SvrTxt->setText(settings.upload().server);
    IDtxt->setText(settings.upload().user);
    PWtxt->setText(WebClocks().password()); // held in memory only
    SvrDirTxt->setText(settings.upload().folder);
    // Showing the stored choice is no new selection: the panel keeps its size.
    const QSignalBlocker yes(FTPYes), no(FTPNo);
    (WebClocks().ftpOn() ? FTPYes : FTPNo)->setChecked(true);
    applyFtpSettings();
}

void FileSetupWindow::applyFtpSettings() {
    WebClocks().setUploadRoute(WindowSettings().uploadRoute());
}

// ---- The frame ----------------------------------------------------------------------------

void FileSetupWindow::FTPCmd_Click() {
    FTPFrame->show();
    FTPFrame->raise();
    SvrTxt->setFocus();
}

void FileSetupWindow::Command1_Click() {
    if (FTPYes->isChecked()) {
        if (!IsPlausibleFtpServer(SvrTxt->text())) {
            MsgBox(tr("To use FTP you must at the very least specify a remote server. Most "
                      "servers also require a valid user name and password."),
                   vbExclamation, tr("FTP Option Cancelled"));
            FTPNo->setChecked(true);
        } else {
            WebClocks().setFtpOn(true);
        }
    }
    if (FTPNo->isChecked()) {
        WebClocks().setFtpOn(false);
        FTPYes->setChecked(false);
    }
    FTPFrame->hide();
    Settings& settings = WindowSettings();
    settings.updateUpload([&](UploadSetup& u) {
        u.server = SvrTxt->text().trimmed();
        u.user = IDtxt->text();
        u.folder = SvrDirTxt->text().trimmed();
        u.port = quint16(RepairedPort(PrtTxt->text()).value); // 1..65535
    });
    WebClocks().setPassword(PWtxt->text());
    applyFtpSettings();
    const QString server = settings.upload().server;
    if (WebClocks().ftpOn() && FtpHostName(server).isEmpty()) {
        MsgBox(tr("Error : ") + tr("The remote server name \"%1\" cannot be used.").arg(server),
               vbExclamation, tr("Oops!"));
        FTPNo->setChecked(true);
    }
}

void FileSetupWindow::FTPYes_Click() {
    dummy->setFocus();
}

void FileSetupWindow::FTPNo_Click() {
    if (FTPFrame->isVisible()) dummy->setFocus();
    switchFtpOff();
    emit panelHeightWanted(kPanelHeight);
}

void FileSetupWindow::PrtTxt_Change() {
    const RepairedEntry port = RepairedPort(PrtTxt->text());
    if (port.text != PrtTxt->text()) {
        PrtTxt->setText(port.text); // runs this handler again with the repaired text
        return;
    }
    Inet2->setRemotePort(port.value);
    const quint16 kept = quint16(Inet2->RemotePort()); // the control holds 0..65535
    WindowSettings().updateUpload([kept](UploadSetup& u) { u.port = kept; });
}

void FileSetupWindow::PWtxt_Change() {
    WebClocks().setPassword(PWtxt->text());
}

void FileSetupWindow::TimOutTxt_Change() {
    const RepairedEntry seconds = RepairedTimeout(TimOutTxt->text());
    if (seconds.text != TimOutTxt->text()) {
        TimOutTxt->setText(seconds.text);
        return;
    }
    Inet2->setRequestTimeout(seconds.value);
}

// ---- The upload ---------------------------------------------------------------------------

void FileSetupWindow::switchFtpOff() {
    WebClocks().setFtpOn(false);
}

bool FileSetupWindow::Uploading() const {
    return WebClocks().uploading();
}

void FileSetupWindow::CancelTransfer() {
    WebClocks().cancelTransfer();
}

} // namespace tiku
