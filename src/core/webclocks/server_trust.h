// Whom the page upload trusts: SSH host keys in OpenSSH's known_hosts files, and TLS
// certificates pinned for a host and port in known_certificates, as the user (or an
// administrator) accepted them. The decision and the files are here; windows only ask.
#pragma once
#include "platform/file_result.h"
#include "platform/inet_trust.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tiku {

// Where an upload goes, as trust is kept for it.
struct UploadServer {
    QString host;
    int port = 0; // never 0: the protocol's own when none is given
    bool ssh = false;
    bool operator==(const UploadServer&) const = default;
};
// From the server box ("host", "ftps://host:990", "sftp://host") and the port box (0: none).
UploadServer UploadServerOf(const QString& server, int port);
// As OpenSSH names a host: "host" on the protocol's own port (22 for SSH, 21 for FTP), else
// "[host]:port".
QString ServerName(const UploadServer& server);

// ---- SSH host keys ---------------------------------------------------------------------------

// The key's type ("ssh-ed25519"), read from the key blob itself; empty when it holds none.
QString HostKeyType(const QByteArray& key);
// "SHA256:" and the unpadded base64 of the key's SHA-256, as ssh shows it.
QString HostKeyFingerprint(const QByteArray& key);

struct KnownHostMatch {
    enum class Kind { Known, Unknown, Changed };
    Kind kind = Kind::Unknown;
    // Changed: where a key of the same type (or this key, revoked) stands for the host.
    QString file;
    int line = 0;
    QByteArray knownKey;
};
// Looks for the server in known_hosts files (plain, wildcard, negated and hashed host names,
// "[host]:port"). A line with this key makes it Known; else the first line with another key of
// the same type (or a @revoked line with this key) makes it Changed. In legacyFile, a line for
// the bare host name with this very key counts for every port (older versions wrote no port).
KnownHostMatch MatchKnownHost(const QStringList& files, const UploadServer& server,
                              const QByteArray& key, const QString& legacyFile = {});
// Every key the files hold for the server.
QList<QByteArray> KnownHostKeys(const QStringList& files, const UploadServer& server,
                                const QString& legacyFile = {});
// The line OpenSSH writes for the key: "[host]:port ssh-ed25519 AAAA...".
QByteArray KnownHostsLine(const UploadServer& server, const QByteArray& key);
// Stores the key for the server in file (made 0600 when new): lines naming exactly this server
// with a key of the same type go, the new line is added; written whole.
FileResult StoreHostKey(const QString& file, const UploadServer& server, const QByteArray& key);

// ---- TLS certificates ------------------------------------------------------------------------

// "SHA256:" and the digest's bytes in hex pairs, as openssl x509 -fingerprint -sha256 shows them.
QString CertificateFingerprint(const QByteArray& digest);
QByteArray CertificateDigest(const QByteArray& der);
// A fingerprint as people give one: "SHA256:" (optional) and hex (colons optional) or base64.
std::optional<QByteArray> ParseCertificateFingerprint(const QString& text);

struct CertificatePins {
    QList<QByteArray> digests;
    QString caFile;
    QString file; // where the pins stand (the first line's file)
    int line = 0;
};
// known_certificates: "[host]:port SHA256:AB:CD:..." pins a certificate, "[host]:port ca FILE"
// names an authority's certificates for the server; "#" comments; a bare host is port 21.
CertificatePins CertificatePinsFor(const QString& file, const UploadServer& server);
// Pins the certificate for the server in file (made 0600 when new), replacing its other pins.
FileResult PinCertificate(const QString& file, const UploadServer& server, const QByteArray& digest,
                          const QString& comment);

// ---- The question and its answer ---------------------------------------------------------------

// A server the upload did not trust, for someone to decide on.
struct TrustQuestion {
    enum class Kind { NewHostKey, ChangedHostKey, NewCertificate, ChangedCertificate };
    Kind kind = Kind::NewHostKey;
    UploadServer server;
    QByteArray key;                // SSH: the key the server showed
    InetCertificate certificate;   // TLS: the certificate it showed
    QString fingerprint;           // of what it showed
    QStringList knownFingerprints; // Changed: what is stored for it
    QString file;                  // Changed: where; New: where a yes stores it
    int line = 0;
    bool changed() const {
        return kind == Kind::ChangedHostKey || kind == Kind::ChangedCertificate;
    }
};

// The trust of one account: its own known_hosts and known_certificates (in the configuration
// folder, the files a yes writes to), then ssh's files, which are only read.
class ServerTrust {
public:
    // sshKnownHosts: ssh's files; by default ~/.ssh/known_hosts and /etc/ssh/ssh_known_hosts,
    // found when used.
    explicit ServerTrust(const QString& configDir = QString(),
                         std::optional<QStringList> sshKnownHosts = std::nullopt);
    static QStringList DefaultSshKnownHosts();

    // In the configuration folder unless another folder was given.
    QString knownHostsFile() const;
    QString certificatesFile() const;

    // Given on the headless writer's command line, for whatever server it uploads to.
    void addPinnedCertificate(const QByteArray& digest) { extraPins_ << digest; }
    void setCaFile(const QString& file) { extraCaFile_ = file; }

    // What the transfer compares the server with; read afresh each time, so a key or pin an
    // administrator adds counts at the next upload.
    InetTrust anchorsFor(const UploadServer& server) const;
    // A refused host key or certificate, as a question.
    TrustQuestion hostKeyQuestion(const UploadServer& server, const QByteArray& key) const;
    TrustQuestion certificateQuestion(const UploadServer& server,
                                      const InetCertificate& certificate) const;
    // The yes: the key or the certificate stored for the server.
    FileResult accept(const TrustQuestion& question) const;

private:
    QStringList hostFiles() const {
        return QStringList{knownHostsFile()} + sshKnownHosts_.value_or(DefaultSshKnownHosts());
    }
    QString folder() const;

    QString configDir_;
    std::optional<QStringList> sshKnownHosts_;
    QList<QByteArray> extraPins_;
    QString extraCaFile_;
};

} // namespace tiku
