/*
 * Builds the text and title of the box that asks whether to trust a server's host key or
 * certificate, and asks it. TrustQuestionText picks one of four messages by the question's kind.
 * It fills in the server name, the fingerprint, the certificate's details for the two certificate
 * kinds and, for a changed key or certificate, where the stored fingerprints came from.
 * TrustQuestionTitle picks the matching title, and AskToTrust joins both in a yes/no box and turns
 * the answer into a bool.
 */
#include "ui/webclocks/trust_question.h"
#include "platform/msgbox.h"

#include <QCoreApplication>

namespace tiku {
namespace {

// Every string here is translated under the FileFrm context rather than a context of its own.
QString tr(const char* text) {
    return QCoreApplication::translate("FileFrm", text);
}

QString dateText(const QDateTime& at) {
    // Dates are shown in UTC to the minute; an invalid QDateTime reads as "(not given)" instead of
    // an empty field.
    return at.isValid() ? at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))
                        : tr("(not given)");
}

// Subject, issuer, validity and fingerprint, one a line.
QString certificateText(const TrustQuestion& q) {
    const InetCertificate& c = q.certificate;
    return tr("Subject: %1\nIssued by: %2\nValid from %3 until %4\nSHA-256 fingerprint:\n%5")
        .arg(c.subject, c.issuer, dateText(c.validFrom), dateText(c.validUntil), q.fingerprint);
}

QString storedText(const TrustQuestion& q) {
    // All stored fingerprints, one a line. An empty file name means they came from the command
    // line, so no file or line is named; otherwise the file and its line number lead.
    const QString known = q.knownFingerprints.join(QLatin1Char('\n'));
    if (q.file.isEmpty()) return tr("Given on the command line:\n%1").arg(known);
    return tr("Stored in %1, line %2:\n%3").arg(q.file).arg(q.line).arg(known);
}

} // namespace

QString TrustQuestionText(const TrustQuestion& q) {
    const QString server = ServerName(q.server);
    switch (q.kind) {
    case TrustQuestion::Kind::NewHostKey:
        return tr("The server %1 is not known yet. Its host key has the fingerprint\n\n%2\n\n"
                  "Do you trust this server and want to store its key?")
            .arg(server, q.fingerprint);
    case TrustQuestion::Kind::ChangedHostKey:
        return tr("WARNING: the host key of the server %1 has changed.\n\n%2\n\nThe server now "
                  "shows:\n%3\n\nSomeone may be pretending to be the server. Replace the stored "
                  "key only when the server's administrator confirms the new fingerprint.\n\n"
                  "Replace the stored key?")
            .arg(server, storedText(q), q.fingerprint);
    case TrustQuestion::Kind::NewCertificate:
        return tr("The server %1 shows a certificate that no trusted authority has signed:\n\n"
                  "%2\n\nCompare the fingerprint with the one the server's administrator gives "
                  "you. Do you trust this server and want to store its certificate?")
            .arg(server, certificateText(q));
    case TrustQuestion::Kind::ChangedCertificate:
        return tr("WARNING: the certificate of the server %1 has changed.\n\n%2\n\nThe server "
                  "now shows:\n%3\n\nSomeone may be pretending to be the server. Replace the "
                  "stored certificate only when the server's administrator confirms the new "
                  "fingerprint.\n\nReplace the stored certificate?")
            .arg(server, storedText(q), certificateText(q));
    }
    // Reached only for a kind value outside the four cases; an empty text is returned.
    return QString();
}

QString TrustQuestionTitle(const TrustQuestion& q) {
    switch (q.kind) {
    case TrustQuestion::Kind::NewHostKey:
        return tr("Unknown Server");
    case TrustQuestion::Kind::ChangedHostKey:
        return tr("Host Key Changed");
    case TrustQuestion::Kind::NewCertificate:
        return tr("Untrusted Certificate");
    case TrustQuestion::Kind::ChangedCertificate:
        return tr("Certificate Changed");
    }
    return QString();
}

bool AskToTrust(const TrustQuestion& q) {
    // A changed key or certificate gets the exclamation icon, a new one the question icon; only a
    // press of Yes counts as trust, any other result of the box is a no.
    const int icon = q.changed() ? vbExclamation : vbQuestion;
    return MsgBox(TrustQuestionText(q), vbYesNo | icon, TrustQuestionTitle(q)) == vbYes;
}

} // namespace tiku
