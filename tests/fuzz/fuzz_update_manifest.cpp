// libFuzzer target for the update site's manifest: any bytes, raw (the signature line's place
// and form) and signed with the target's own key (so that the reading of the list itself is
// reached), must be read without crashing, and a list that is read must hold only plain site
// paths and a package that it lists.
#include "core/timesync/update_manifest.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>
#include <sodium.h>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct Key {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    Key() {
        unsigned char seed[crypto_sign_SEEDBYTES] = {7};
        check(sodium_init() >= 0);
        crypto_sign_seed_keypair(pk, sk, seed);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Key key;
    const QByteArray publicKey(reinterpret_cast<const char*>(key.pk), sizeof key.pk);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const tiku::ManifestReading raw = tiku::ReadUpdateManifest(bytes, publicKey);
    check(raw.manifest.has_value() == raw.refusal.isEmpty());

    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, data, size, key.sk);
    QByteArray signedBytes = bytes;
    if (!signedBytes.isEmpty() && !signedBytes.endsWith('\n')) return 0; // not a whole last line
    signedBytes +=
        "signature " + QByteArray(reinterpret_cast<const char*>(sig), sizeof sig).toBase64() + '\n';
    const tiku::ManifestReading r = tiku::ReadUpdateManifest(signedBytes, publicKey);
    check(r.manifest.has_value() == r.refusal.isEmpty());
    if (!r.manifest) return 0;
    static const QRegularExpression plain(QStringLiteral("^x__c51/[A-Za-z0-9][^/]*$"));
    for (const tiku::ManifestEntry& e : r.manifest->files) {
        check(plain.match(e.path).hasMatch() && e.size >= 0 && e.sha256.size() == 32);
        check(r.manifest->find(e.path) == &e || r.manifest->find(e.path)->path == e.path);
        (void)tiku::SiteFileRefusal(*r.manifest, e.path, bytes);
    }
    if (!r.manifest->programPath.isEmpty())
        check(r.manifest->find(r.manifest->programPath) != nullptr);
    return 0;
}
