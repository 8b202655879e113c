/*
 * Implements the update retrieval's rules: the caption, time-out and busy line of each trigger,
 * whether a DST text is saved, the fixed-size DST record, the newsletter tests with their wildcard
 * matcher, and the status texts. Every user-facing text goes through translation in the "Updates"
 * context.
 */
#include "core/timesync/updates.h"
#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtEndian>

namespace tiku {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Updates", text);
}

// The record has a fixed size and its first two bytes hold the length, so at most 32765 text bytes
// fit.
constexpr int kDstRecordBytes = 32767;
constexpr int kDstTextBytes = kDstRecordBytes - 2;

} // namespace

UpdateTriggerValues UpdateTriggerValuesOf(UpdateTrigger trigger) {
    // The scheduler gets a 45-second time-out; the logo trigger gets 55.
    if (trigger == UpdateTrigger::Scheduler)
        return {tr("TIKU Updates"), 45, tr("BUSY - PLEASE WAIT.")};
    return {tr("Getting Updates"), 55, tr(" - PLEASE WAIT - ")};
}

bool SavesDstText(UpdateTrigger trigger, const QString& text) {
    // The logo trigger always saves. The scheduler saves only above 500 UTF-16 units, so 500 keeps
    // the old file and 501 replaces it.
    return trigger == UpdateTrigger::Logo || text.size() > 500;
}

std::optional<QByteArray> DstRecord(const QString& text) {
    QByteArray bytes;
    // The whole text is tried first. Only when that fails is it converted one QChar at a time, so
    // each character without a byte becomes "?" while the rest stay exact.
    if (!ToCp1252(text, &bytes)) {
        bytes.clear();
        for (const QChar c : text) {
            QByteArray one;
            bytes += ToCp1252(QString(c), &one) ? one : QByteArray("?");
        }
    }
    // The limit applies to the converted bytes: 32765 bytes fit, 32766 give nothing.
    if (bytes.size() > kDstTextBytes) return std::nullopt;
    QByteArray record(kDstRecordBytes, '\0');
    // The length goes in little-endian order: 300 bytes are written as 0x2C 0x01. The bytes after
    // the text stay zero from construction.
    qToLittleEndian<quint16>(quint16(bytes.size()), record.data());
    std::copy(bytes.cbegin(), bytes.cend(), record.begin() + 2);
    return record;
}

bool IsNewsletter(const QString& text) {
    // The count is in QChars: "Hello" (5) means no newsletter today, "Hello!" (6) is one.
    return text.size() >= 6;
}

// Splits the pattern on "*". The first piece must be a prefix, each middle piece is found at its
// earliest position after the previous one, and the last piece must be a suffix. For
// "*free*space*" the pieces are "", "free", "space" and "", so "free" and then "space" must appear
// in that order.
bool WildcardMatch(const QString& text, const QString& pattern) {
    const QStringList parts = pattern.split(QLatin1Char('*'));
    if (parts.size() == 1) return text == pattern;
    if (!text.startsWith(parts.first())) return false;
    qsizetype pos = parts.first().size();
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const qsizetype at = text.indexOf(parts[i], pos);
        if (at < 0) return false;
        pos = at + parts[i].size();
    }
    const QString& last = parts.last();
    // The size check keeps the suffix from overlapping text already matched. For "ab*b" against
    // "ab", pos is 2 and 0 < 1, so the result is false even though "ab" ends with "b".
    return text.size() - pos >= last.size() && text.endsWith(last);
}

bool OffersDownload(const QString& newsletter) {
    // The second pattern has no trailing "*", so a matching text must end with "folder".
    static const char* const kPatterns[] = {"*free*space*", "*TIKU 5*saved*folder",
                                            "*download*registered users only*"};
    for (const char* p : kPatterns)
        if (WildcardMatch(newsletter, QLatin1String(p))) return true;
    return false;
}

namespace update_texts {
QString ReadyToRetrieve() {
    return tr("Ready to retrieve updates");
}
QString DoubleClickAgain() {
    return tr("double-click again to proceed.");
}
QString EstablishingConnection() {
    return tr("Establishing connection...");
}
// The server number is appended outside the translated text.
QString TikuServer(int serverNo) {
    return tr("TIKU server ") + QString::number(serverNo);
}
QString RetrievingUpdates() {
    return tr("Retrieving Updates...");
}
QString PleaseWait() {
    return tr("PLEASE WAIT");
}
QString RetrievedDstAt(const QTime& now) {
    // The time is written on the 24-hour clock, for example "14:05:09".
    return tr("Retrieved dst.txt at ") + now.toString(QStringLiteral("HH:mm:ss")) + tr(" (local)");
}
QString NoTimesToday() {
    return tr("No TIKU TIMES today.");
}
QString RetrievalComplete() {
    return tr("RETRIEVAL COMPLETE");
}
QString BadLink() {
    return tr("bad link");
}
QString DownloadingPleaseWait() {
    return tr("Downloading PLEASE WAIT");
}
QString DownloadDashes() {
    // 43 dashes joined by single blanks make a label of 85 characters.
    QStringList dashes;
    for (int i = 0; i < 43; ++i)
        dashes << QStringLiteral("-");
    return dashes.join(QLatin1Char(' '));
}
QString DownloadComplete() {
    return tr("DOWNLOAD COMPLETE");
}
QString NoUpdateServer() {
    return tr("No update server is set up.");
}
QString NoNewsflashBecause(const QString& why) {
    return tr("No newsflash: ") + why;
}
QString NoPackageOffered() {
    return tr("The update server offers no program package.");
}
QString PackageArrived(const QString& name) {
    return tr("Your new file '%1' has arrived.").arg(name);
}
QString OpenPackageQuestion(const QString& path, const QString& aptLine) {
    return tr("The new version is saved as\n%1\n\nOpen it with the software installer now? "
              "TIKU Pagelume never starts a downloaded file itself; to install it from a "
              "terminal instead:\n%2")
        .arg(path, aptLine);
}
QString InstallItYourself(const QString& path, const QString& aptLine) {
    return tr("The new version is saved as\n%1\n\nTo install it, open it with your "
              "software installer or type in a terminal:\n%2")
        .arg(path, aptLine);
}
} // namespace update_texts

} // namespace tiku
