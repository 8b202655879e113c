// The update retrieval's rules: the server paths, the two triggers' differences, the DST info
// file's record, the newsletter's download offer and the status texts.
#pragma once
#include <QByteArray>
#include <QString>
#include <QTime>
#include <optional>

namespace tiku {

inline constexpr const char* kDstPath = "x__c51/dst.txt";
inline constexpr const char* kHeadlinePath = "x__c51/head2.txt";
inline constexpr const char* kNewsPath = "x__c51/news2.txt";
inline constexpr const char* kPicturePath = "x__c51/picc2.gif";
// The program itself is the package the site's manifest names (update_manifest.h).

// The files written in the user's data folder.
inline constexpr const char* kDstFile = "dst.txt";
inline constexpr const char* kPictureFile = "ct.pic";

// Size caps of the replies: a DST text must fit its record (a larger one is fetched in full
// so that it fails as too long rather than arriving cut), the rest are generous.
inline constexpr qint64 kMaxDstReply = 1024 * 1024;
inline constexpr qint64 kMaxNewsReply = 256 * 1024;
inline constexpr qint64 kMaxPictureReply = 8 * 1024 * 1024;
inline constexpr qint64 kMaxProgramReply = 256 * 1024 * 1024;

// The logo double-click and the public trigger the auto scheduler calls.
enum class UpdateTrigger { Scheduler, Logo };

struct UpdateTriggerValues {
    QString caption;
    int timeout = 0; // seconds
    QString busyLine;
};
UpdateTriggerValues UpdateTriggerValuesOf(UpdateTrigger trigger);

// Whether a received DST text replaces "dst.txt": the scheduler's trigger keeps the old file
// unless the text is longer than 500 characters.
bool SavesDstText(UpdateTrigger trigger, const QString& text);

// Record 1 of "dst.txt" (32767 bytes: 16-bit little-endian length, Windows-1252 text, zero
// fill); nothing when the text does not fit. Characters without a Windows-1252 byte become "?".
std::optional<QByteArray> DstRecord(const QString& text);

// A newsletter text of fewer than 6 characters means there is none today.
bool IsNewsletter(const QString& text);
// The Download button is offered for texts matching "*free*space*", "*TIKU 5*saved*folder" or
// "*download*registered users only*" (case-sensitive).
bool OffersDownload(const QString& newsletter);
// A case-sensitive wildcard match where "*" stands for any run of characters.
bool WildcardMatch(const QString& text, const QString& pattern);

namespace update_texts {
QString ReadyToRetrieve();
QString DoubleClickAgain();
QString EstablishingConnection();
QString TikuServer(int serverNo);
QString RetrievingUpdates();
QString PleaseWait();
QString RetrievedDstAt(const QTime& now);
QString NoTimesToday();
QString RetrievalComplete();
QString BadLink();
QString DownloadingPleaseWait();
// 43 dashes separated by single blanks: the newsflash label while a download runs.
QString DownloadDashes();
QString DownloadComplete();
QString NoUpdateServer();
// The line that says why AutoSet shows no newsflash.
QString NoNewsflashBecause(const QString& why);
QString NoPackageOffered();
// The boxes after a package has arrived.
QString PackageArrived(const QString& name);
QString OpenPackageQuestion(const QString& path, const QString& aptLine);
QString InstallItYourself(const QString& path, const QString& aptLine);
} // namespace update_texts

} // namespace tiku
