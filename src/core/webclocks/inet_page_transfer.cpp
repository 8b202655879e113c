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

bool InetPageTransfer::put(const QString& localPath, const QString& remotePath) {
    return inet_->ExecutePut(localPath, remotePath);
}

bool InetPageTransfer::rename(const QString& from, const QString& to,
                              const QStringList& alsoRemove) {
    return inet_->ExecuteRename(from, to, alsoRemove);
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

QByteArray InetPageTransfer::pendingHostKey() const {
    return inet_->PendingHostKey();
}

QString InetPageTransfer::pendingHostKeyFingerprint() const {
    return inet_->PendingHostKeyFingerprint();
}

void InetPageTransfer::acceptHostKey(const QByteArray& key) {
    inet_->AcceptHostKey(key);
}

QString InetPageTransfer::knownHostsFile() const {
    return inet_->KnownHostsFile();
}

PageTransfer* MakeInetPageTransfer(QObject* owner) {
    return new InetPageTransfer(owner);
}

} // namespace tiku
