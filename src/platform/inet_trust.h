// What a transfer trusts a server by, beyond the system's authorities, and what it saw of a
// server it did not trust. Deciding whom to trust is the caller's; the transfer only compares.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tiku {

struct InetTrust {
    // SSH: the host keys (raw key blobs) this server may show; any other is refused before the
    // login.
    QList<QByteArray> hostKeys;
    // TLS: SHA-256 digests of certificates trusted for this server whoever signed them. With
    // one given, a certificate no digest names passes only when a trusted authority signed it
    // for this very host.
    QList<QByteArray> certificateDigests;
    // TLS: certificates of authorities trusted for this server besides the system's.
    QString caFile;
};

// A server certificate as the transfer saw it.
struct InetCertificate {
    QByteArray der; // empty: none was seen
    QString subject, issuer;
    QDateTime validFrom, validUntil; // UTC
    bool isNull() const { return der.isEmpty(); }
};

} // namespace tiku
