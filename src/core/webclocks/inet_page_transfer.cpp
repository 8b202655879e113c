#include "core/webclocks/inet_page_transfer.h"
#include "core/webclocks/ftp_rules.h"
#include "platform/inet.h"

namespace tiku {

InetPageTransfer::InetPageTransfer(QObject* parent) : PageTransfer(parent), inet_(new Inet(this)) {
    inet_->setRequestTimeout(kDefaultFtpTimeout); // not saved: each new transfer starts here
    connect(inet_, &Inet::StateChanged, this, &PageTransfer::stateChanged);
}

void InetPageTransfer::configure(const UploadRoute& route) {
    const UploadSetup& setup = route.setup;
    const InternetConnection::Access access = route.connection.access;
    // A number the control does not know leaves it as it was (at first the system's default).
    inet_->setAccessType(int(access));
    // The named proxy goes with its option, as for the time server requests.
    inet_->setProxy(access == InternetConnection::Access::NamedProxy ? route.connection.proxyName
                                                                     : QString());
    inet_->setProtocol(Inet::icFTP);
    inet_->setRemotePort(setup.port);
    // One separator between server and folder, so a folder never lengthens the host name.
    QString url = setup.server;
    if (!setup.folder.isEmpty() && !setup.folder.startsWith(QLatin1Char('/')) &&
        !setup.folder.startsWith(QLatin1Char('\\')))
        url += QLatin1Char('/');
    inet_->setURL(url + setup.folder);
    inet_->setUserName(setup.user);
}

void InetPageTransfer::setPassword(const QString& password) {
    inet_->setPassword(password);
}

void InetPageTransfer::setTrust(const InetTrust& trust) {
    inet_->setTrust(trust);
}

bool InetPageTransfer::put(const QString& localPath, const QString& remotePath,
                           const InetPutOptions& options) {
    return inet_->ExecutePut(localPath, remotePath, options);
}

bool InetPageTransfer::rename(const QString& from, const QString& to, const QStringList& alsoRemove,
                              int mode) {
    return inet_->ExecuteRename(from, to, alsoRemove, mode);
}

bool InetPageTransfer::list(const QString& folder) {
    // The login folder is the listing without a name.
    return inet_->Execute(QString(), folder.isEmpty() ? QStringLiteral("DIR")
                                                      : QStringLiteral("DIR \"%1\"").arg(folder));
}

bool InetPageTransfer::remove(const QStringList& names) {
    return inet_->ExecuteDelete(names);
}

void InetPageTransfer::cancel() {
    inet_->Cancel();
}

bool InetPageTransfer::busy() const {
    return inet_->StillExecuting();
}

int InetPageTransfer::responseCode() const {
    return inet_->ResponseCode();
}

QString InetPageTransfer::responseInfo() const {
    return inet_->ResponseInfo();
}

bool InetPageTransfer::encrypted() const {
    return inet_->Encrypted();
}

QByteArray InetPageTransfer::listing() const {
    return inet_->ReplyData();
}

bool InetPageTransfer::modeRefused() const {
    return inet_->ModeRefused();
}

bool InetPageTransfer::remoteFileTouched() const {
    return inet_->RemoteFileTouched();
}

QByteArray InetPageTransfer::refusedHostKey() const {
    return inet_->RefusedHostKey();
}

InetCertificate InetPageTransfer::refusedCertificate() const {
    return inet_->RefusedCertificate();
}

PageTransfer* MakeInetPageTransfer(QObject* owner) {
    return new InetPageTransfer(owner);
}

} // namespace tiku
