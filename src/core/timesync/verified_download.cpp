/*
 * Checks Ed25519 detached signatures of release files and starts a file only after its on-disk
 * bytes verify. VerifyReleaseSignature uses the built-in public key unless a test key was set with
 * OverrideReleasePublicKey. StartIfVerified reads the file, verifies it and starts it through the
 * launcher set by SetProgramLauncher, or detached when none is set. The override key and the
 * launcher are process-wide statics shared by these calls.
 */
#include "core/timesync/verified_download.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sodium.h>
#include <utility>

namespace tiku {
namespace {

// The public half of the release key (tools/sign-release; the secret half is never stored with
// the sources).
constexpr unsigned char kReleasePublicKey[crypto_sign_PUBLICKEYBYTES] = {
    0x01, 0x7a, 0x82, 0x98, 0xdd, 0x2d, 0x33, 0x47, 0x43, 0xd6, 0xd6, 0x7c, 0x34, 0x5a, 0xbd, 0xcc,
    0x78, 0xaf, 0xe1, 0x4a, 0xb3, 0x81, 0xce, 0x2a, 0x5d, 0x47, 0x3f, 0xa7, 0xc7, 0xeb, 0xdc, 0x6b};

// While this is empty, the built-in key is used.
QByteArray& publicKeyOverride() {
    static QByteArray key;
    return key;
}

ProgramLauncher& launcher() {
    static ProgramLauncher l;
    return l;
}

bool startDetached(const QString& path) {
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

} // namespace

bool VerifyReleaseSignature(const QByteArray& bytes, const QByteArray& signature) {
    // sodium_init may be called repeatedly. A negative result means libsodium cannot be used, so
    // no signature verifies.
    if (sodium_init() < 0) return false;
    if (signature.size() != crypto_sign_BYTES) return false;
    const QByteArray& override = publicKeyOverride();
    const unsigned char* key = kReleasePublicKey;
    if (!override.isEmpty()) {
        // An override of the wrong length makes every check fail; there is no fallback to the
        // built-in key.
        if (override.size() != crypto_sign_PUBLICKEYBYTES) return false;
        key = reinterpret_cast<const unsigned char*>(override.constData());
    }
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long long>(bytes.size()), key) == 0;
}

void OverrideReleasePublicKey(const QByteArray& publicKey) {
    publicKeyOverride() = publicKey;
}

void SetProgramLauncher(ProgramLauncher l) {
    launcher() = std::move(l);
}

bool StartIfVerified(const QString& path, const QByteArray& signature) {
    QFile file(path);
    // The file is read once, and these same bytes are both verified and then started from disk.
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    file.close();
    if (!VerifyReleaseSignature(bytes, signature)) return false;
    // The file must be executable to start; the bytes were just checked.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // A test launcher is used when set. Otherwise the program starts detached, with the file's own
    // folder as its working directory.
    return launcher() ? launcher()(path) : startDetached(path);
}

} // namespace tiku
