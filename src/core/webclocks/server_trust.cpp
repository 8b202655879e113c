/*
 * Decides which SSH host keys and TLS certificate digests an upload accepts for a server. It reads
 * OpenSSH known_hosts files and a known_certificates pin file, and rewrites the account's own
 * files when a key or certificate is accepted. UploadServerOf and ServerName turn the server box
 * into the name that lines are matched against. ServerTrust ties it together: anchorsFor gives the
 * transfer what to compare with, the two question methods turn a refusal into a TrustQuestion, and
 * accept stores the answer through StoreHostKey or PinCertificate. Files are reread on every
 * lookup; only command-line pins and the CA file stay in memory.
 */
#include "core/webclocks/server_trust.h"
#include "platform/atomic_file.h"
#include "platform/dirs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUrl>
#include <QtEndian>

namespace tiku {
namespace {

constexpr int kSshPort = 22;
constexpr int kFtpPort = 21;
// known_hosts files are small; a larger one is not one.
constexpr qint64 kMaxTrustFile = 4 * 1024 * 1024;

// A file that cannot be opened, a missing one included, gives no lines, so lookups find nothing
// and a store starts a new file; a CR before each LF is dropped so CRLF files parse alike.
QList<QByteArray> fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.read(kMaxTrustFile).split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

// simplified() collapses runs of spaces and tabs, so "host  ssh-ed25519\tAAAA" splits into exactly
// three fields.
QList<QByteArray> fieldsOf(const QByteArray& line) {
    return line.simplified().split(' ');
}

bool isComment(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    return t.isEmpty() || t.startsWith('#');
}

// OpenSSH's host patterns: "*" and "?" wildcards, compared without regard to case.
bool globMatches(const QString& pattern, const QString& name) {
    // starP and starN remember the last '*' and where in the name it began; on a mismatch that
    // star takes one more character and matching resumes after it. Example: "*.lan" against
    // "pi.lan": the star first takes nothing, fails at 'p' and 'i', then ".lan" matches.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == QLatin1Char('?') || pattern[p].toLower() == name[n].toLower())) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match an empty rest, so "pi*" matches "pi"; any other leftover pattern
    // character means no match.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// A hashed host field, "|1|salt|hash": the HMAC-SHA1 of the name keyed by the salt.
bool hashedMatches(const QByteArray& field, const QString& name) {
    // The field must split into "", "1", salt and hash; an empty hash, as from undecodable text,
    // never matches.
    const QList<QByteArray> parts = field.split('|');
    if (parts.size() != 4 || parts[1] != "1") return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2]);
    const QByteArray hash = QByteArray::fromBase64(parts[3]);
    return !hash.isEmpty() &&
           QMessageAuthenticationCode::hash(name.toUtf8(), salt, QCryptographicHash::Sha1) == hash;
}

// Whether a line's host field names `name` ("host" or "[host]:port").
bool hostFieldMatches(const QByteArray& field, const QString& name) {
    if (field.startsWith("|1|")) return hashedMatches(field, name);
    bool matched = false;
    // A matching negated pattern rejects the line whatever order it stands in, and at least one
    // plain pattern must match: "*.lan,!nas.lan" matches "pi.lan" but not "nas.lan".
    for (const QByteArray& part : field.split(',')) {
        const bool negated = part.startsWith('!');
        const QString pattern = QString::fromUtf8(negated ? part.mid(1) : part);
        if (pattern.isEmpty() || !globMatches(pattern, name)) continue;
        if (negated) return false;
        matched = true;
    }
    return matched;
}

// One usable line of a known_hosts file.
struct HostLine {
    bool revoked = false;
    QByteArray hostField;
    QByteArray key;
};
// The line is dropped unless the key decodes without error and the blob's own type equals the type
// field, so a line claiming ssh-rsa for an ed25519 blob is ignored.
std::optional<HostLine> parseHostLine(const QByteArray& line) {
    if (isComment(line)) return std::nullopt;
    QList<QByteArray> f = fieldsOf(line);
    HostLine h;
    if (f.first().startsWith('@')) {
        // Keys of certificate authorities sign host certificates, which this program does not
        // take: such a line trusts nothing here.
        if (f.first() != "@revoked") return std::nullopt;
        h.revoked = true;
        f.removeFirst();
    }
    if (f.size() < 3) return std::nullopt;
    h.hostField = f[0];
    h.key = QByteArray::fromBase64(f[2], QByteArray::AbortOnBase64DecodingErrors);
    if (h.key.isEmpty() || HostKeyType(h.key) != QString::fromUtf8(f[1])) return std::nullopt;
    return h;
}

// Whether the line is for the server; in the legacy file a bare host name also counts for
// other ports, but only with the very same key.
bool lineIsFor(const HostLine& h, const UploadServer& server, const QString& name, bool legacy,
               const QByteArray& key) {
    // Port-22 servers already match their bare name above, so the legacy rule only widens other
    // ports, and never for hashed or revoked lines. Example: a legacy line "nas ssh-ed25519 K"
    // counts for [nas]:2222 only when the server shows K.
    if (hostFieldMatches(h.hostField, name)) return true;
    return legacy && server.port != kSshPort && !h.revoked && h.key == key &&
           !h.hostField.startsWith("|1|") && hostFieldMatches(h.hostField, server.host);
}

int defaultPort(bool ssh) {
    return ssh ? kSshPort : kFtpPort;
}

// Only a new file gets MakePrivatePath on its folder and owner-only permissions; an existing file
// keeps its own. Every line gets an LF, so the file ends with one.
FileResult writeLines(const QString& file, const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& l : lines)
        bytes += l + '\n';
    const bool existed = QFile::exists(file);
    if (!existed) MakePrivatePath(QFileInfo(file).absolutePath());
    const FileResult written = WriteFileAtomically(file, bytes);
    if (written && !existed) QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return written;
}

// Blank lines at the end are dropped so that repeated stores do not leave a growing gap before the
// appended line.
QList<QByteArray> withoutTrailingEmpty(QList<QByteArray> lines) {
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

UploadServer UploadServerOf(const QString& server, int port) {
    const QString text = server.trimmed();
    const bool hasScheme = text.contains(QLatin1String("://"));
    const QUrl url(hasScheme ? text : QStringLiteral("ftp://") + text, QUrl::TolerantMode);
    UploadServer s;
    s.ssh = url.scheme().compare(QLatin1String("sftp"), Qt::CaseInsensitive) == 0;
    s.host = url.host();
    s.port = url.port() > 0 ? url.port() : port > 0 ? port : defaultPort(s.ssh);
    return s;
}

QString ServerName(const UploadServer& server) {
    // Example: {nas, 22, ssh} gives "nas", {nas, 2222, ssh} gives "[nas]:2222", and FTP on 21
    // gives "nas".
    if (server.port == defaultPort(server.ssh)) return server.host;
    return QStringLiteral("[%1]:%2").arg(server.host).arg(server.port);
}

// ---- SSH host keys ---------------------------------------------------------------------------

QString HostKeyType(const QByteArray& key) {
    // The blob starts in SSH wire format: a big-endian 32-bit length, then that many bytes of type
    // name. Bytes 00 00 00 0B followed by "ssh-ed25519" give that 11-byte name; a length of 0,
    // above 64, or past the end gives an empty type.
    if (key.size() < 4) return QString();
    const quint32 n = qFromBigEndian<quint32>(key.constData());
    if (n == 0 || n > 64 || qsizetype(n) > key.size() - 4) return QString();
    return QString::fromLatin1(key.mid(4, n));
}

QString HostKeyFingerprint(const QByteArray& key) {
    // A 32-byte SHA-256 has a 44-character base64 form ending in one '='; dropping it leaves 43
    // characters.
    QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64();
    while (hash.endsWith('='))
        hash.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(hash);
}

KnownHostMatch MatchKnownHost(const QStringList& files, const UploadServer& server,
                              const QByteArray& key, const QString& legacyFile) {
    const QString name = ServerName(server);
    const QString type = HostKeyType(key);
    KnownHostMatch other;
    bool known = false;
    for (const QString& file : files) {
        const QList<QByteArray> lines = fileLines(file);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const std::optional<HostLine> h = parseHostLine(lines[i]);
            if (!h || !lineIsFor(*h, server, name, file == legacyFile, key)) continue;
            const bool revokedHere = h->revoked && h->key == key;
            const bool otherKey = !h->revoked && h->key != key && HostKeyType(h->key) == type;
            // Only the first conflict across all files in order is kept, so file and line point at
            // the earliest one.
            if ((revokedHere || otherKey) && other.kind != KnownHostMatch::Kind::Changed) {
                other.kind = KnownHostMatch::Kind::Changed;
                other.file = file;
                other.line = int(i + 1);
                other.knownKey = h->key;
            }
            // A revoked key ends the search even after a matching line, so Known cannot outrank
            // it.
            if (revokedHere) return other; // a revoked key is never good
            if (!h->revoked && h->key == key) known = true;
        }
    }
    // A matching line anywhere outranks a conflict with another key; with neither, other still
    // says Unknown.
    if (known) return {KnownHostMatch::Kind::Known, {}, 0, {}};
    return other;
}

QList<QByteArray> KnownHostKeys(const QStringList& files, const UploadServer& server,
                                const QString& legacyFile) {
    const QString name = ServerName(server);
    QList<QByteArray> keys, revoked;
    for (const QString& file : files)
        for (const QByteArray& line : fileLines(file)) {
            const std::optional<HostLine> h = parseHostLine(line);
            if (!h) continue;
            // The line's own key is passed as the shown key, so the legacy same-key test holds for
            // every line here.
            if (!lineIsFor(*h, server, name, file == legacyFile, h->key)) continue;
            QList<QByteArray>& into = h->revoked ? revoked : keys;
            if (!into.contains(h->key)) into << h->key;
        }
    // Revocations apply after all files are read, so a @revoked line removes the key whatever file
    // or position it stands in.
    for (const QByteArray& r : revoked)
        keys.removeAll(r);
    return keys;
}

QByteArray KnownHostsLine(const UploadServer& server, const QByteArray& key) {
    return ServerName(server).toUtf8() + ' ' + HostKeyType(key).toLatin1() + ' ' + key.toBase64();
}

FileResult StoreHostKey(const QString& file, const UploadServer& server, const QByteArray& key) {
    const QString name = ServerName(server);
    const QString type = HostKeyType(key);
    QList<QByteArray> kept;
    for (const QByteArray& line : withoutTrailingEmpty(fileLines(file))) {
        const std::optional<HostLine> h = parseHostLine(line);
        // Only lines naming exactly this server, plainly or hashed, with a key of the same type
        // are replaced. Wildcard, comma-list and revoked lines stay, as do comments and unparsable
        // lines.
        const bool same = h && !h->revoked && HostKeyType(h->key) == type &&
                          (h->hostField == name.toUtf8() ||
                           (h->hostField.startsWith("|1|") && hashedMatches(h->hostField, name)));
        if (!same) kept << line;
    }
    kept << KnownHostsLine(server, key);
    return writeLines(file, kept);
}

// ---- TLS certificates ------------------------------------------------------------------------

QString CertificateFingerprint(const QByteArray& digest) {
    // A 32-byte digest gives 32 uppercase hex pairs joined by colons.
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest.toHex(':').toUpper());
}

QByteArray CertificateDigest(const QByteArray& der) {
    return QCryptographicHash::hash(der, QCryptographicHash::Sha256);
}

std::optional<QByteArray> ParseCertificateFingerprint(const QString& text) {
    QString t = text.trimmed();
    // Hex is tried first, with colons removed, and must be exactly 64 digits. Otherwise the text,
    // colons kept, must be base64 that decodes to exactly 32 bytes.
    if (t.startsWith(QLatin1String("SHA256:"), Qt::CaseInsensitive)) t = t.mid(7);
    QString hex = t;
    hex.remove(QLatin1Char(':'));
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (hexDigits.match(hex).hasMatch()) return QByteArray::fromHex(hex.toLatin1());
    const QByteArray::FromBase64Result b64 =
        QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (b64 && b64.decoded.size() == 32) return b64.decoded;
    return std::nullopt;
}

CertificatePins CertificatePinsFor(const QString& file, const UploadServer& server) {
    // The name is always bracketed, even on port 21, so a bare host is accepted as a second form
    // on that port alone.
    const QString name = QStringLiteral("[%1]:%2").arg(server.host).arg(server.port);
    CertificatePins pins;
    const QList<QByteArray> lines = fileLines(file);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isComment(lines[i])) continue;
        const QList<QByteArray> f = fieldsOf(lines[i]);
        if (f.size() < 2) continue;
        const QString host = QString::fromUtf8(f[0]);
        const bool forServer =
            host.compare(name, Qt::CaseInsensitive) == 0 ||
            (server.port == kFtpPort && host.compare(server.host, Qt::CaseInsensitive) == 0);
        if (!forServer) continue;
        bool used = false;
        // Only the first ca line counts; a later one falls through to the fingerprint test, which
        // "ca" fails, so it is ignored.
        if (f[1] == "ca" && f.size() >= 3 && pins.caFile.isEmpty()) {
            pins.caFile = QString::fromUtf8(f[2]);
            used = true;
        } else if (const std::optional<QByteArray> d =
                       ParseCertificateFingerprint(QString::fromUtf8(f[1]))) {
            pins.digests << *d;
            used = true;
        }
        if (used && pins.line == 0) {
            pins.file = file;
            pins.line = int(i + 1);
        }
    }
    return pins;
}

FileResult PinCertificate(const QString& file, const UploadServer& server, const QByteArray& digest,
                          const QString& comment) {
    const QString name = QStringLiteral("[%1]:%2").arg(server.host).arg(server.port);
    QList<QByteArray> kept;
    for (const QByteArray& line : withoutTrailingEmpty(fileLines(file))) {
        const QList<QByteArray> f = isComment(line) ? QList<QByteArray>() : fieldsOf(line);
        // Only fingerprint lines under the bracketed name are replaced; ca lines, comments and
        // bare-host lines for port 21 stay.
        const bool pinOfServer = f.size() >= 2 &&
                                 QString::fromUtf8(f[0]).compare(name, Qt::CaseInsensitive) == 0 &&
                                 ParseCertificateFingerprint(QString::fromUtf8(f[1])).has_value();
        if (!pinOfServer) kept << line;
    }
    QByteArray line = name.toUtf8() + ' ' + CertificateFingerprint(digest).toLatin1();
    // simplified() turns line breaks in the subject into spaces, so the comment stays on the pin's
    // line.
    if (!comment.isEmpty()) line += ' ' + comment.simplified().toUtf8();
    kept << line;
    return writeLines(file, kept);
}

// ---- The account's trust -----------------------------------------------------------------------

ServerTrust::ServerTrust(const QString& configDir, std::optional<QStringList> sshKnownHosts)
    : configDir_(configDir), sshKnownHosts_(std::move(sshKnownHosts)) {}

// Looked up when used: the configuration folder is made only by those who need it.
QString ServerTrust::folder() const {
    return WithTrailingSeparator(configDir_.isEmpty() ? ConfigDirPath() : configDir_);
}

QString ServerTrust::knownHostsFile() const {
    return folder() + QStringLiteral("known_hosts");
}

QString ServerTrust::certificatesFile() const {
    return folder() + QStringLiteral("known_certificates");
}

QStringList ServerTrust::DefaultSshKnownHosts() {
    return {QDir::homePath() + QStringLiteral("/.ssh/known_hosts"),
            QStringLiteral("/etc/ssh/ssh_known_hosts")};
}

InetTrust ServerTrust::anchorsFor(const UploadServer& server) const {
    InetTrust t;
    if (server.ssh) {
        t.hostKeys = KnownHostKeys(hostFiles(), server, knownHostsFile());
        return t;
    }
    const CertificatePins pins = CertificatePinsFor(certificatesFile(), server);
    // Command-line pins are added to the file's, but a ca line in the file wins over the
    // command-line CA file.
    t.certificateDigests = pins.digests + extraPins_;
    t.caFile = pins.caFile.isEmpty() ? extraCaFile_ : pins.caFile;
    return t;
}

TrustQuestion ServerTrust::hostKeyQuestion(const UploadServer& server,
                                           const QByteArray& key) const {
    TrustQuestion q;
    q.server = server;
    q.key = key;
    q.fingerprint = HostKeyFingerprint(key);
    // Known and Unknown both become NewHostKey, pointing at the account's own known_hosts.
    const KnownHostMatch m = MatchKnownHost(hostFiles(), server, key, knownHostsFile());
    if (m.kind == KnownHostMatch::Kind::Changed) {
        q.kind = TrustQuestion::Kind::ChangedHostKey;
        q.knownFingerprints << HostKeyFingerprint(m.knownKey);
        q.file = m.file;
        q.line = m.line;
    } else {
        q.kind = TrustQuestion::Kind::NewHostKey;
        q.file = knownHostsFile();
    }
    return q;
}

TrustQuestion ServerTrust::certificateQuestion(const UploadServer& server,
                                               const InetCertificate& certificate) const {
    TrustQuestion q;
    q.server = server;
    q.certificate = certificate;
    q.fingerprint = CertificateFingerprint(CertificateDigest(certificate.der));
    const CertificatePins pins = CertificatePinsFor(certificatesFile(), server);
    QList<QByteArray> known = pins.digests;
    for (const QByteArray& d : extraPins_)
        if (!known.contains(d)) known << d;
    // Only digests count: a server with just a ca line still gets a NewCertificate question.
    if (known.isEmpty()) {
        q.kind = TrustQuestion::Kind::NewCertificate;
        q.file = certificatesFile();
        return q;
    }
    q.kind = TrustQuestion::Kind::ChangedCertificate;
    for (const QByteArray& d : known)
        q.knownFingerprints << CertificateFingerprint(d);
    // Pins given on the command line stand in no file.
    q.file = pins.digests.isEmpty() ? QString() : pins.file;
    q.line = pins.digests.isEmpty() ? 0 : pins.line;
    return q;
}

FileResult ServerTrust::accept(const TrustQuestion& question) const {
    switch (question.kind) {
    case TrustQuestion::Kind::NewHostKey:
    case TrustQuestion::Kind::ChangedHostKey:
        return StoreHostKey(knownHostsFile(), question.server, question.key);
    case TrustQuestion::Kind::NewCertificate:
    case TrustQuestion::Kind::ChangedCertificate: {
        const InetCertificate& c = question.certificate;
        QString comment = c.subject;
        // The comment is the subject, then " until " and the ISO expiry date when the certificate
        // gives one.
        if (c.validUntil.isValid())
            comment += QStringLiteral(" until ") + c.validUntil.toString(Qt::ISODate);
        return PinCertificate(certificatesFile(), question.server, CertificateDigest(c.der),
                              comment);
    }
    }
    return FileResult::failure(QString());
}

} // namespace tiku
