/*
 * Checks the update site's signed list of files and the files fetched against it.
 * ReadUpdateManifest needs a key of libsodium's public-key size. It verifies the detached
 * signature on the last line against every byte before it, then parses only those signed bytes
 * into an UpdateManifest, or leaves a refusal for the user. ManifestAgeRefusal compares a list's
 * date with the one NewestAcceptedManifest reads back, and RememberAcceptedManifest stores a date
 * for later comparisons. SiteFileRefusal checks each file's size and SHA-256. Throughout, an empty
 * refusal string means accepted.
 */
#include "core/timesync/update_manifest.h"
#include "core/settings/data_files.h"
#include "core/timesync/update_site_config.h"
#include "platform/atomic_file.h"
#include "platform/dirs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <sodium.h>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("UpdateManifest", text);
}

constexpr const char* kHeader = "TIKU Pagelume update manifest 1";
constexpr const char* kSignatureKey = "signature ";
// Where the newest accepted manifest's date is kept, in the user's data folder.
constexpr const char* kAcceptedFile = "update-manifest-accepted.txt";

// Empty means no override, so ReleasePublicKey falls back to the built-in key.
QByteArray& publicKeyOverride() {
    static QByteArray key;
    return key;
}

// "x__c51/" and a plain name: no folder, no "." or "..", nothing a shell or URL reads twice.
bool isSitePath(const QString& path) {
    // The first character must be alphanumeric, so ".", ".." and names starting with "-" fail; the
    // name after the slash is 1 to 128 characters.
    static const QRegularExpression re(
        QStringLiteral("^x__c51/[A-Za-z0-9][A-Za-z0-9._+~-]{0,127}$"));
    return re.match(path).hasMatch();
}

// 1 to 64 characters, starting alphanumeric; ':' is allowed here but not in site paths.
bool isVersion(const QString& v) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.+~:-]{0,63}$"));
    return re.match(v).hasMatch();
}

std::optional<QDateTime> readDate(const QString& text) {
    // Only whole seconds with a literal Z pass, so offsets and fractions are refused before Qt
    // parses; Qt then rejects impossible values such as month 13.
    static const QRegularExpression re(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    if (!re.match(text).hasMatch()) return std::nullopt;
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t.toUTC();
}

std::optional<qint64> readSize(const QString& text) {
    // At most 12 digits, so toLongLong cannot overflow, and signs or spaces never reach it.
    static const QRegularExpression re(QStringLiteral("^\\d{1,12}$"));
    if (!re.match(text).hasMatch()) return std::nullopt;
    return text.toLongLong();
}

std::optional<QByteArray> readHash(const QString& text) {
    // Exactly 64 lowercase hex digits give the 32-byte SHA-256 that SiteFileRefusal compares.
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{64}$"));
    if (!re.match(text).hasMatch()) return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

// The file's name as the user knows it.
QString shownName(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

QString unreadable() {
    return tr("Update list refused: it cannot be read.");
}

// Reads the signed text; nullopt when any line of a known kind is malformed.
std::optional<UpdateManifest> parse(const QByteArray& text) {
    const QString utf8 = QString::fromUtf8(text);
    // Invalid sequences decode to replacement characters, so the re-encoded bytes differ and the
    // text is refused.
    if (utf8.toUtf8() != text) return std::nullopt; // not UTF-8
    QStringList lines = utf8.split(QLatin1Char('\n'));
    // The first line must equal the header exactly; a trailing '\r' already fails.
    if (lines.isEmpty() || lines.takeFirst() != QLatin1String(kHeader)) return std::nullopt;
    UpdateManifest m;
    QSet<QString> paths;
    bool haveVersion = false;
    for (const QString& line : lines) {
        // Blank lines are skipped, and lines of any other kind fall through the chain unread.
        if (line.isEmpty()) continue;
        const QStringList w = line.split(QLatin1Char(' '));
        const QString& kind = w.first();
        if (kind == QLatin1String("published")) {
            const auto date = w.size() == 2 ? readDate(w[1]) : std::nullopt;
            // A second published line is refused as malformed, as are repeated version and program
            // lines.
            if (!date || m.published.isValid()) return std::nullopt;
            m.published = *date;
        } else if (kind == QLatin1String("version")) {
            if (w.size() != 2 || !isVersion(w[1]) || haveVersion) return std::nullopt;
            m.version = w[1];
            haveVersion = true;
        } else if (kind == QLatin1String("program")) {
            if (w.size() != 2 || !isSitePath(w[1]) || !m.programPath.isEmpty()) return std::nullopt;
            m.programPath = w[1];
        } else if (kind == QLatin1String("file")) {
            if (w.size() != 6) return std::nullopt;
            ManifestEntry e;
            e.path = w[1];
            const auto size = readSize(w[2]);
            const auto hash = readHash(w[3]);
            const auto date = readDate(w[5]);
            // Duplicate paths are refused, so find's first match is the only one.
            if (!isSitePath(e.path) || paths.contains(e.path) || !size || !hash ||
                !isVersion(w[4]) || !date)
                return std::nullopt;
            e.size = *size;
            e.sha256 = *hash;
            e.version = w[4];
            e.published = *date;
            paths.insert(e.path);
            m.files.append(e);
        }
    }
    // published and version are required; the file and program lines are not.
    if (!m.published.isValid() || !haveVersion) return std::nullopt;
    // The program must also be listed as a file, so its bytes get the same size and hash check,
    // and it must end in ".deb".
    if (!m.programPath.isEmpty() &&
        (!paths.contains(m.programPath) || !m.programPath.endsWith(QLatin1String(".deb"))))
        return std::nullopt;
    return m;
}

} // namespace

const ManifestEntry* UpdateManifest::find(const QString& path) const {
    for (const ManifestEntry& e : files)
        if (e.path == path) return &e;
    return nullptr;
}

ManifestReading ReadUpdateManifest(const QByteArray& bytes, const QByteArray& publicKey) {
    ManifestReading r;
    // sodium_init returns 0 or 1 on success; only a negative result is failure.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0) {
        r.refusal = tr("Update list refused: this copy of TIKU Pagelume has no release key to "
                       "check it.");
        return r;
    }
    // The signature line is the last one; it signs every byte before it.
    QByteArray body = bytes;
    // Dropping one final newline keeps the signature as the last line when the file ends with
    // '\n'.
    if (body.endsWith('\n')) body.chop(1);
    // at < 0 means a single line, so there is no signature line.
    const qsizetype at = body.lastIndexOf('\n');
    if (at < 0 || !body.mid(at + 1).startsWith(kSignatureKey)) {
        r.refusal = tr("Update list refused: it is not signed with the release key.");
        return r;
    }
    // The newline ending the last signed line stays in, so the verified bytes are exactly those
    // before the signature line.
    const QByteArray signedPart = body.left(at + 1);
    // With AbortOnBase64DecodingErrors, bad base64 yields an empty result, which then fails the
    // size check.
    const QByteArray signature =
        QByteArray::fromBase64(body.mid(at + 1 + qsizetype(qstrlen(kSignatureKey))),
                               QByteArray::AbortOnBase64DecodingErrors);
    if (signature.size() != crypto_sign_BYTES ||
        crypto_sign_verify_detached(
            reinterpret_cast<const unsigned char*>(signature.constData()),
            reinterpret_cast<const unsigned char*>(signedPart.constData()),
            static_cast<unsigned long long>(signedPart.size()),
            reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0) {
        r.refusal = tr("Update list refused: it is not signed with the release key.");
        return r;
    }
    // Only signed bytes reach parse; the signature line is never read as content.
    r.manifest = parse(signedPart);
    if (!r.manifest) r.refusal = unreadable();
    return r;
}

QString ManifestAgeRefusal(const QDateTime& published,
                           const std::optional<QDateTime>& newestAccepted) {
    // Without a remembered date any list passes, and an equal date passes, so the same list can be
    // read again.
    if (!newestAccepted || published >= *newestAccepted) return {};
    return tr("Update list refused: it was published %1, before the list of %2 already used; "
              "an old copy may be served in its place.")
        .arg(ManifestDateText(published), ManifestDateText(*newestAccepted));
}

QString UnlistedFileRefusal(const UpdateManifest& manifest, const QString& path) {
    if (manifest.find(path)) return {};
    return tr("%1 refused: it is not in the signed list of files.").arg(shownName(path));
}

QString SiteFileRefusal(const UpdateManifest& manifest, const QString& path,
                        const QByteArray& bytes) {
    const ManifestEntry* e = manifest.find(path);
    if (!e) return UnlistedFileRefusal(manifest, path);
    // The size is compared first, so a wrong-length file is refused without hashing.
    if (e->size != bytes.size() ||
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) != e->sha256)
        return tr("%1 refused: it does not match the signed list of files.").arg(shownName(path));
    return {};
}

QByteArray ReleasePublicKey() {
    if (!publicKeyOverride().isEmpty()) return publicKeyOverride();
    return QByteArray::fromBase64(QByteArray(kBuiltInReleasePublicKey));
}

void OverrideReleasePublicKey(const QByteArray& publicKey) {
    publicKeyOverride() = publicKey;
}

std::optional<QDateTime> NewestAcceptedManifest() {
    QFile f(UserDataDirPath() + QLatin1String(kAcceptedFile));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // At most 64 bytes are read; a missing or malformed file gives nullopt, the same as no date
    // stored yet.
    return readDate(QString::fromLatin1(f.read(64)).trimmed());
}

FileResult RememberAcceptedManifest(const QDateTime& published) {
    // The stored text is ManifestDateText plus a newline, which NewestAcceptedManifest trims
    // before readDate.
    return WriteFileAtomically(DataFileForWriting(QLatin1String(kAcceptedFile)),
                               ManifestDateText(published).toLatin1() + '\n');
}

QString ManifestDateText(const QDateTime& utc) {
    // This format matches readDate's pattern, so a stored date reads back unchanged.
    return utc.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

} // namespace tiku
