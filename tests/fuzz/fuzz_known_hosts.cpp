// libFuzzer target for the trust files and listings the upload reads: any known_hosts or
// known_certificates text is read without harm, every key it yields names its type, and a
// listed mode is a mode.
#include "core/webclocks/ftp_rules.h"
#include "core/webclocks/server_trust.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = dir.filePath(QStringLiteral("known"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(bytes);
    f.close();

    for (const tiku::UploadServer& server :
         {tiku::UploadServer{QStringLiteral("127.0.0.1"), 22, true},
          tiku::UploadServer{QStringLiteral("example.org"), 2222, true},
          tiku::UploadServer{QStringLiteral("example.org"), 21, false}}) {
        const QList<QByteArray> keys = tiku::KnownHostKeys({file}, server, file);
        for (const QByteArray& key : keys) {
            if (tiku::HostKeyType(key).isEmpty()) std::abort();
            if (tiku::MatchKnownHost({file}, server, key, file).kind ==
                tiku::KnownHostMatch::Kind::Unknown)
                std::abort(); // a key the file gives for the server is known or revoked
        }
        tiku::MatchKnownHost({file}, server, bytes, file);
        const tiku::CertificatePins pins = tiku::CertificatePinsFor(file, server);
        for (const QByteArray& digest : pins.digests)
            if (digest.size() != 32) std::abort();
    }
    tiku::ParseCertificateFingerprint(QString::fromUtf8(bytes));
    if (const std::optional<int> mode = tiku::ListedFileMode(bytes, QStringLiteral("index.html")))
        if (*mode < 0 || *mode > 0777) std::abort();
    return 0;
}
