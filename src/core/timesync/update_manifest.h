// The update site's signed manifest: every file the site offers, each with its size, SHA-256,
// the program version it belongs to and the date it was published, signed as a whole with the
// release key (Ed25519). A file from the site is used only when a manifest that verifies lists
// it with the same size and hash, and a manifest older than the newest one accepted is refused,
// so that an old signed site served again (a rollback) is not taken for the present one.
//
// The format, UTF-8 text with one item a line (scripts/publish-updates writes it):
//   TIKU Pagelume update manifest 1
//   published 2026-12-17T10:20:30Z
//   version 0.2
//   program x__c51/tikupage_0.2_amd64.deb
//   file x__c51/flash2.txt 25 <sha256 in hex> 0.2 2026-12-17T10:20:30Z
//   ...
//   signature <base64 of the 64-byte signature of every byte before this line>
// Lines of other kinds are skipped, so that later sites can add some.
#pragma once
#include "platform/file_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tiku {

inline constexpr const char* kManifestPath = "x__c51/manifest.txt";
inline constexpr qint64 kMaxManifestReply = 256 * 1024;

struct ManifestEntry {
    QString path; // below the update server's base: "x__c51/" and a plain file name
    qint64 size = 0;
    QByteArray sha256; // the 32 bytes
    QString version;   // of the program the file belongs to
    QDateTime published;
};

struct UpdateManifest {
    QDateTime published;
    QString version;     // of the program the site offers
    QString programPath; // the entry of the program's package; empty when the site has none
    QList<ManifestEntry> files;

    const ManifestEntry* find(const QString& path) const;
};

// What reading a manifest gave: the manifest, or why it is refused (a line for the user).
struct ManifestReading {
    std::optional<UpdateManifest> manifest;
    QString refusal;
};

// Verifies the manifest's signature with publicKey (the 32 bytes of an Ed25519 public key) and
// reads it. Nothing of an unsigned or wrongly signed manifest is read.
ManifestReading ReadUpdateManifest(const QByteArray& bytes, const QByteArray& publicKey);

// Empty when a manifest of this date may be used after newestAccepted, else why not.
QString ManifestAgeRefusal(const QDateTime& published,
                           const std::optional<QDateTime>& newestAccepted);

// Empty when the manifest lists path with exactly these bytes, else why the file is refused.
QString SiteFileRefusal(const UpdateManifest& manifest, const QString& path,
                        const QByteArray& bytes);
// Why path is refused before it is fetched (it is not listed), else empty.
QString UnlistedFileRefusal(const UpdateManifest& manifest, const QString& path);

// The release key's public half the program was built with (the CMake option
// TIKU_RELEASE_PUBLIC_KEY), or the tests' own; empty when it was built without one.
QByteArray ReleasePublicKey();
// Tests put their own public key (32 bytes) in place of the built-in one; empty restores it.
void OverrideReleasePublicKey(const QByteArray& publicKey);

// The publication date of the newest manifest accepted so far, kept in the user's data folder;
// none before the first.
std::optional<QDateTime> NewestAcceptedManifest();
FileResult RememberAcceptedManifest(const QDateTime& published);

// The date as manifests write it: "2026-12-17T10:20:30Z".
QString ManifestDateText(const QDateTime& utc);

} // namespace tiku
