// Downloaded programs are started only when they carry a valid release signature: an Ed25519
// detached signature, fetched from the program's server path with ".sig" appended, made with
// the release key whose public half is built in here (tools/sign-release makes both).
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace tiku {

inline constexpr const char* kSignatureSuffix = ".sig";
// A signature file is 64 bytes; anything much larger is no signature.
inline constexpr qint64 kMaxSignatureReply = 4096;

// True when signature is a valid Ed25519 signature of bytes by the release key.
bool VerifyReleaseSignature(const QByteArray& bytes, const QByteArray& signature);

// Tests put their own public key (32 bytes) in place of the built-in one; empty restores it.
void OverrideReleasePublicKey(const QByteArray& publicKey);

// Starts a program in its own process; false when it could not be started.
using ProgramLauncher = std::function<bool(const QString& path)>;
// Tests record the starts instead; an empty launcher restores the real one.
void SetProgramLauncher(ProgramLauncher launcher);

// Reads the saved file back and starts it only when signature verifies for its bytes as they
// are on disk. False when it was not started (unsigned, wrong signature, unreadable, refused).
bool StartIfVerified(const QString& path, const QByteArray& signature);

} // namespace tiku
