// The FTP part of the file setup window: its settings frame, the upload of the written page
// and the transfer's lines in the control panel's log.
#include "help/help_titles.h"
#include "platform/cp1252.h"
#include "platform/inet.h"
#include "platform/msgbox.h"
#include "platform/now.h"
#include "platform/twips.h"
#include "state/Module1.h"
#include "state/forms.h"
#include "webclocks/FileFrm.h"
#include "webclocks/FileFrm_controls.h"
#include "webclocks/GeneratorFrm.h"
#include "webclocks/control_panel.h"
#include "webclocks/ftp_rules.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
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

// The host a server text names, as the transfer control reads it; empty when it names none.
QString hostOf(const QString& server) {
    const QString text = server.trimmed();
    const bool hasScheme = text.contains(QLatin1String("://"));
    return QUrl(hasScheme ? text : QStringLiteral("ftp://") + text, QUrl::TolerantMode).host();
}

// libcurl: the server's certificate is not signed by a trusted authority or names another host.
constexpr int kCertificateRefused = 60;

} // namespace

void FileFrm::buildFtpFrame() {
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
    connect(PrtTxt, &QLineEdit::textChanged, this, &FileFrm::PrtTxt_Change);
    Label4_4 = makeLabel(FTPFrame, "Label4_4", tr("Timeout"), twRect(2880, row(1) + 30, 870, 300));
    TimOutTxt = makeBox(FTPFrame, "TimOutTxt", 32767, QString(), twRect(3780, row(1), 900, rowH));
    TimOutTxt->setText(kDefaultFtpTimeoutText);
    connect(TimOutTxt, &QLineEdit::textChanged, this, &FileFrm::TimOutTxt_Change);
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
    connect(PWtxt, &QLineEdit::textChanged, this, &FileFrm::PWtxt_Change);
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
    connect(Command1, &QPushButton::clicked, this, &FileFrm::Command1_Click);
    FTPFrame->hide();

    Inet2 = new Inet(this);
    Inet2->setObjectName(QStringLiteral("Inet2"));
    Inet2->setRequestTimeout(kDefaultFtpTimeout); // not saved: each new window starts here
    connect(Inet2, &Inet::StateChanged, this, &FileFrm::Inet2_StateChanged);
}

void FileFrm::loadFtpFields() {
    if (FtpPortFromStored(FtpPort) > 0)
        PrtTxt->setText(QString::number(FtpPortFromStored(FtpPort)));
    SvrTxt->setText(FtpServer);
    IDtxt->setText(FtpUser);
    PWtxt->setText(FtpPassword); // held in memory only
    SvrDirTxt->setText(FtpDir);
    // Showing the stored choice is no new selection: the panel keeps its size.
    const QSignalBlocker yes(FTPYes), no(FTPNo);
    (FtpActive == -1 ? FTPYes : FTPNo)->setChecked(true);
    applyFtpSettings();
}

void FileFrm::applyFtpSettings() {
    Inet2->setAccessType(NetAccess);
    // The named proxy goes with its option, as for the time server requests.
    Inet2->setProxy(NetAccess == Inet::icNamedProxy ? ProxyName : QString());
    Inet2->setProtocol(Inet::icFTP);
    Inet2->setRemotePort(FtpPortFromStored(FtpPort));
    // One separator between server and folder, so a folder never lengthens the host name.
    QString url = FtpServer;
    if (!FtpDir.isEmpty() && !FtpDir.startsWith(QLatin1Char('/')) &&
        !FtpDir.startsWith(QLatin1Char('\\')))
        url += QLatin1Char('/');
    Inet2->setURL(url + FtpDir);
    Inet2->setUserName(FtpUser);
    Inet2->setPassword(FtpPassword);
    // Another server may well take renames.
    renameRefused_ = false;
    encryptedSaid_ = -1;
}

// ---- The frame ----------------------------------------------------------------------------

void FileFrm::FTPCmd_Click() {
    FTPFrame->show();
    FTPFrame->raise();
    SvrTxt->setFocus();
}

void FileFrm::Command1_Click() {
    if (FTPYes->isChecked()) {
        if (!IsPlausibleFtpServer(SvrTxt->text())) {
            MsgBox(tr("To use FTP you must at the very least specify a remote server. Most "
                      "servers also require a valid user name and password."),
                   vbExclamation, tr("FTP Option Cancelled"));
            FTPNo->setChecked(true);
        } else {
            FtpActive = -1;
            // A link closed after errors starts counting afresh when the user turns it on.
            FTPFaultCount = 0;
        }
    }
    if (FTPNo->isChecked()) {
        FtpActive = 0;
        FTPYes->setChecked(false);
    }
    FTPFrame->hide();
    FtpServer = SvrTxt->text().trimmed();
    FtpUser = IDtxt->text();
    FtpPassword = PWtxt->text();
    FtpDir = SvrDirTxt->text().trimmed();
    FtpPort = StoredFtpPort(RepairedPort(PrtTxt->text()).value);
    applyFtpSettings();
    if (FtpActive == -1 && hostOf(FtpServer).isEmpty()) {
        MsgBox(tr("Error : ") + tr("The remote server name \"%1\" cannot be used.").arg(FtpServer),
               vbExclamation, tr("Oops!"));
        FTPNo->setChecked(true);
    }
}

void FileFrm::FTPYes_Click() {
    dummy->setFocus();
}

void FileFrm::FTPNo_Click() {
    if (FTPFrame->isVisible()) dummy->setFocus();
    switchFtpOff();
    Form<GeneratorFrm>()->SetPanelHeight(kPanelHeight);
}

void FileFrm::PrtTxt_Change() {
    const RepairedEntry port = RepairedPort(PrtTxt->text());
    if (port.text != PrtTxt->text()) {
        PrtTxt->setText(port.text); // runs this handler again with the repaired text
        return;
    }
    Inet2->setRemotePort(port.value);
    FtpPort = StoredFtpPort(Inet2->RemotePort());
}

void FileFrm::PWtxt_Change() {
    Inet2->setPassword(PWtxt->text());
    FtpPassword = Inet2->Password();
}

void FileFrm::TimOutTxt_Change() {
    const RepairedEntry seconds = RepairedTimeout(TimOutTxt->text());
    if (seconds.text != TimOutTxt->text()) {
        TimOutTxt->setText(seconds.text);
        return;
    }
    Inet2->setRequestTimeout(seconds.value);
}

// ---- The upload ---------------------------------------------------------------------------

void FileFrm::switchFtpOff() {
    FtpActive = 0;
    ftpOn_ = false; // an upload waiting now leaves FTP off when it ends
}

void FileFrm::FTPSend() {
    // A page written while an upload waits goes up with the next write.
    if (Inet2->StillExecuting()) return;
    const QString local = (HtmlDir + HtmlFile).trimmed();
    const QString remote = RemotePageFolder(FtpDir) + HtmlFile.trimmed();
    const QString partial = PartialUploadName(remote, partialGeneration_);
    const quint64 send = ++sendSerial_;
    ftpOn_ = true;

    QPointer<FileFrm> self(this);
    const auto goneOrTakenOver = [&] { return !self || interruptedSend_ == send; };
    bool done = false;
    if (renameRefused_) {
        done = putTrustingHost(send, local, remote, SendStep::Direct);
    } else {
        // The page goes up under a name of its own and then replaces the old one on the
        // server: a visitor never gets half a page, and a failed upload leaves the old page.
        done = putTrustingHost(send, local, partial, SendStep::Put);
        if (!self) return;
        if (!done && interruptedSend_ != send) {
            if (!leftoverPartials_.contains(partial)) leftoverPartials_ << partial;
            ++partialGeneration_;
        }
        if (done && interruptedSend_ != send) {
            // Temporary files of uploads that broke off go in the same visit.
            const QStringList leftovers = leftoverPartials_;
            done = runSendStep(send, SendStep::Rename,
                               Inet2->ExecuteRename(partial, remote, leftovers));
            if (!self) return;
            if (done)
                for (const QString& name : leftovers)
                    leftoverPartials_.removeAll(name);
            const int code = Inet2->ResponseCode();
            if (!done && interruptedSend_ != send && code >= 500 && code < 600) {
                // The server will not rename: the page goes up under its own name, which
                // visitors may then catch half written. Said once; the temporary file goes.
                renameRefused_ = true;
                Form<GeneratorFrm>()->AddLogLine(
                    LogTime(Now()) +
                    tr("  The server refuses to rename files: the page is stored directly "
                       "under its name"));
                if (!leftoverPartials_.contains(partial)) leftoverPartials_ << partial;
                done = runSendStep(send, SendStep::Direct, Inet2->ExecutePut(local, remote));
            }
        }
    }
    if (goneOrTakenOver()) return; // a clearing write took over: FtpActive is its business now
    // Stored directly: temporary files of uploads that broke off go once it has gone through.
    if (done && renameRefused_ && !leftoverPartials_.isEmpty()) {
        if (runSendStep(send, SendStep::Cleanup, Inet2->ExecuteDelete(leftoverPartials_))) {
            if (!self) return;
            leftoverPartials_.clear();
        }
        if (goneOrTakenOver()) return;
    }
    FtpActive = ftpOn_ ? -1 : 0;
}

bool FileFrm::putTrustingHost(quint64 send, const QString& local, const QString& remote,
                              SendStep step) {
    QPointer<FileFrm> self(this);
    bool done = runSendStep(send, step, Inet2->ExecutePut(local, remote));
    if (!self || done || interruptedSend_ == send) return done;
    const int code = Inet2->ResponseCode();
    if (code == Inet::icUnknownHostKey) {
        // A host seen for the first time: the user compares the fingerprint, as with ssh.
        const QByteArray key = Inet2->PendingHostKey();
        const int answer =
            MsgBox(tr("The server %1 is not known yet. Its host key has the fingerprint\n\n%2\n\n"
                      "Do you trust this server and want to store its key?")
                       .arg(hostOf(FtpServer), Inet2->PendingHostKeyFingerprint()),
                   vbYesNo | vbQuestion, tr("Unknown Server"));
        if (!self) return false;
        if (answer != vbYes) {
            // Declined: an error like any refused login, and counted as one.
            Form<GeneratorFrm>()->AddLogLine(
                LogTime(Now()) + tr("  FTP ERROR %1: the user does not trust the server's host "
                                    "key (%2)")
                                     .arg(code)
                                     .arg(Inet2->PendingHostKeyFingerprint()));
            FTPFaultCount = qint16(FTPFaultCount + 1);
            return false;
        }
        Inet2->AcceptHostKey(key);
        done = runSendStep(send, step, Inet2->ExecutePut(local, remote));
        if (!self) return false;
    } else if (code == Inet::icHostKeyChanged || code == kCertificateRefused) {
        // Not the server it claims to be: nothing was sent, and the user must look.
        Form<GeneratorFrm>()->ErLbl->show();
    }
    return done;
}

bool FileFrm::runSendStep(quint64 send, SendStep step, bool started) {
    sendStep_ = step;
    stepCompleted_ = false;
    if (!started) {
        // Nothing was sent (the control refused the request): the log says why, and it counts.
        Inet2_StateChanged(Inet::icError);
        return false;
    }
    QPointer<FileFrm> self(this);
    waitingSend_ = send;
    while (Inet2->StillExecuting() && interruptedSend_ != send) {
        // FTP switched on again meanwhile (the frame's OK) is remembered for the end.
        if (FtpActive == -1) ftpOn_ = true;
        FtpActive = 0; // a page written meanwhile starts no second upload
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self) return false;
    }
    if (waitingSend_ == send) waitingSend_ = 0;
    return stepCompleted_ && interruptedSend_ != send;
}

void FileFrm::InterruptUpload() {
    if (!waitingSend_) return;
    interruptedSend_ = waitingSend_;
    waitingSend_ = 0;
    Inet2->Cancel();
    if (sendStep_ == SendStep::Put) {
        // The broken upload's file stays on the server until the next one gets through.
        const QString partial =
            PartialUploadName(RemotePageFolder(FtpDir) + HtmlFile.trimmed(), partialGeneration_);
        if (!leftoverPartials_.contains(partial)) leftoverPartials_ << partial;
        ++partialGeneration_;
    }
    FtpActive = ftpOn_ ? -1 : 0;
}

void FileFrm::CancelTransfer() {
    Inet2->Cancel();
}

void FileFrm::Inet2_StateChanged(int state) {
    GeneratorFrm* panel = Form<GeneratorFrm>();
    const QString time = LogTime(Now());
    // A host seen for the first time is a question to the user (putTrustingHost), not yet an
    // error.
    if (state == Inet::icError && Inet2->ResponseCode() == Inet::icUnknownHostKey) return;
    if (state == Inet::icResponseCompleted) {
        stepCompleted_ = true;
        if ((sendStep_ == SendStep::Put || sendStep_ == SendStep::Direct) &&
            encryptedSaid_ != int(Inet2->Encrypted())) {
            encryptedSaid_ = int(Inet2->Encrypted());
            panel->AddLogLine(time + (Inet2->Encrypted()
                                          ? tr("  The session is encrypted")
                                          : tr("  The session is NOT encrypted: the server "
                                               "offers no TLS, the password went in clear")));
        }
        // The upload is done once the page has replaced the old one.
        if (sendStep_ == SendStep::Rename || sendStep_ == SendStep::Direct) {
            panel->AddLogLine(FtpUpdatedLogLine(time));
            FTPFaultCount = 0;
        }
    } else if (const std::optional<QString> line = FtpStateLogLine(
                   state, time, FtpServer, Inet2->ResponseCode(), Inet2->ResponseInfo())) {
        panel->AddLogLine(*line);
    }
    if (state == Inet::icError) FTPFaultCount = qint16(FTPFaultCount + 1);
    if (FTPFaultCount >= kFtpFaultLimit && (FtpActive == -1 || ftpOn_)) {
        panel->AddLogLine(FtpClosedLogLine(time));
        switchFtpOff();
        Inet2->Cancel();
    }
}

} // namespace tiku
