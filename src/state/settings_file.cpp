/*
 * Maps each fixed-size record of the settings file to one persisted global and converts between
 * the byte image and those globals. The records table drives both directions: DecodeSettings reads
 * every record through RecordReader, and EncodeSettings writes them through RecordWriter into a
 * zeroed buffer. A value longer than one record is split over two records and joined again after
 * all records are read. LoadSettings and SaveSettings wrap the two with the file named by
 * SettingsFilePath, and a save touches the file only after the whole image has been encoded.
 */
#include "state/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/dirs.h"
#include "state/Module1.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <cstring>
#include <variant>

namespace tiku {
namespace {

const QByteArray kBanner = QByteArrayLiteral("TIKU Pagelume 1"); // 15 characters, never read
// A plain string record is a u16 byte count followed by at most 17 - 2 = 15 text bytes.
constexpr int kMaxString = kSettingsRecordLength - 2;            // 15
// A variant record spends two more bytes on its type tag: tag at 0, count at 2, text from 4, so 17
// - 4 = 13 bytes.
constexpr int kMaxVariantString = kSettingsRecordLength - 4;     // 13
// Any tag other than kVariantString reads back as an empty QVariant.
constexpr quint16 kVariantEmpty = 0;
constexpr quint16 kVariantString = 8;

QString tr(const char* text) {
    return QCoreApplication::translate("Settings", text);
}

// One record's content; split strings name the joined global and the half they hold.
struct Split {
    // Points at one of the five globals in DecodeSettings' joined array, where slot() looks it up.
    QString* value;
    // False for the first 15 characters, true for the next 15.
    bool secondHalf;
};
// A record that keeps its place in the file but is tied to no global: ignored on reading, written
// empty.
struct Reserved {
    bool asVariant; // otherwise a Long 0
};
using Field = std::variant<qint16*, qint32*, float*, QString*, QVariant*, Split, Reserved>;

struct Record {
    // The 1-based record position: the record starts at byte 17 × (number − 1), so record 57
    // starts at 952.
    int number;
    // Used in error messages; empty for reserved records.
    const char* name;
    Field field;
};

// Lists records 2 to 57, each once and in file order. Record 1 holds the banner and is written by
// EncodeSettings alone. Both halves of a split value carry its name, and FtpDir's halves lie
// apart, at 49 and 56.
const Record* records(int* count) {
    static const Record table[] = {
        {2, "WinHeight", &WinHeight},
        {3, "HtmlDrive", &HtmlDrive},
        {4, "LocalToGmt", &LocalToGmt},
        {5, "CaptionC", &CaptionC},
        {6, "OffsetC", &OffsetC},
        {7, "CaptionD", &CaptionD},
        {8, "OffsetD", &OffsetD},
        {9, "CaptionE", &CaptionE},
        {10, "OffsetE", &OffsetE},
        {11, "", Reserved{false}},
        {12, "DstC", &DstC},
        {13, "DstD", &DstD},
        {14, "DstE", &DstE},
        {15, "LocalDst", &LocalDst},
        {16, "CaptionColour", &CaptionColour},
        {17, "WinTop", &WinTop},
        {18, "WinLeft", &WinLeft},
        {19, "AnalogHidden", &AnalogHidden},
        {20, "LocalCaption", &LocalCaption},
        {21, "UpdateServerNo", &UpdateServerNo},
        {22, "CaptionF", &CaptionF},
        {23, "OffsetF", &OffsetF},
        {24, "DstF", &DstF},
        {25, "CaptionG", &CaptionG},
        {26, "OffsetG", &OffsetG},
        {27, "DstG", &DstG},
        {28, "ShowSeconds", &ShowSeconds},
        {29, "WinWidth", &WinWidth},
        {30, "AutoTime", &AutoTime},
        {31, "AutoEnabled", &AutoEnabled},
        {32, "AutoGetNews", &AutoGetNews},
        {33, "NetAccess", &NetAccess},
        {34, "ProxyName", Split{&ProxyName, false}},
        {35, "ProxyName", Split{&ProxyName, true}},
        {36, "TimeServerNo", &TimeServerNo},
        {37, "CalendarShown", &CalendarShown},
        {38, "UsedBefore", &UsedBefore},
        {39, "", Reserved{true}},
        {40, "DaylightMapLeft", &DaylightMapLeft},
        {41, "DaylightMapTop", &DaylightMapTop},
        {42, "MapBackColour", &MapBackColour},
        {43, "", Reserved{true}},
        {44, "ImagePath", Split{&ImagePath, false}},
        {45, "ImagePath", Split{&ImagePath, true}},
        {46, "FtpUser", &FtpUser},
        {47, "ImageExt", &ImageExt},
        {48, "RedBackground", &RedBackground},
        {49, "FtpDir", Split{&FtpDir, false}},
        {50, "HtmlDir", Split{&HtmlDir, false}},
        {51, "HtmlDir", Split{&HtmlDir, true}},
        {52, "ImageBase", &ImageBase},
        {53, "HtmlFile", &HtmlFile},
        {54, "FtpServer", Split{&FtpServer, false}},
        {55, "FtpServer", Split{&FtpServer, true}},
        {56, "FtpDir", Split{&FtpDir, true}},
        {57, "FtpPort", &FtpPort},
    };
    *count = int(std::size(table));
    return table;
}

// Reads inside one record; bytes beyond the end of the file read as zero.
class RecordReader {
public:
    RecordReader(const QByteArray& file, int number)
        : file_(file), start_(kSettingsRecordLength * (number - 1)) {}

    // Little-endian, assembled bytewise, so the host's byte order does not matter. A flag stored
    // as -1 reads back as 0xFFFF and becomes -1 again when cast to qint16.
    quint16 u16(int at) const { return quint16(byte(at) | (byte(at + 1) << 8)); }
    qint32 i32(int at) const {
        return qint32(quint32(byte(at)) | quint32(byte(at + 1)) << 8 | quint32(byte(at + 2)) << 16 |
                      quint32(byte(at + 3)) << 24);
    }
    // Reinterprets the stored 32-bit pattern as a float through memcpy, without converting the
    // value.
    float single(int at) const {
        const quint32 bits = quint32(i32(at));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Text starts two bytes after the count. A count of 40 with maxLength 15 yields 15 characters.
    // Past the file's end the count reads 0, giving an empty string.
    QString text(int at, int maxLength) const {
        const int n = qMin<int>(u16(at), maxLength); // a length beyond the record is clamped
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes.append(char(byte(at + 2 + i)));
        return FromCp1252(bytes);
    }

private:
    // Every read passes through this one bounds check, so a short or empty file decodes to zeros
    // instead of failing.
    quint32 byte(int at) const {
        const qsizetype pos = start_ + at;
        return pos < file_.size() ? quint8(file_[pos]) : 0u;
    }
    const QByteArray& file_;
    int start_;
};

class RecordWriter {
public:
    // Points into the buffer with no bounds check: the buffer must hold kSettingsFileSize bytes.
    RecordWriter(QByteArray* file, int number)
        : p_(reinterpret_cast<uchar*>(file->data()) + kSettingsRecordLength * (number - 1)) {}
    void u16(int at, quint16 v) { qToLittleEndian(v, p_ + at); }
    void i32(int at, qint32 v) { qToLittleEndian(v, p_ + at); }
    void single(int at, float v) {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian(bits, p_ + at);
    }
    void bytes(int at, const QByteArray& b) { std::memcpy(p_ + at, b.constData(), b.size()); }

private:
    uchar* p_;
};

// Encodes to Windows-1252 into out, then checks the length on the encoded bytes, one byte per
// character in that code page.
FileResult encodeText(const QString& value, int maxLength, const char* name, QByteArray* out) {
    if (!ToCp1252(value, out))
        return FileResult::failure(
            tr("The setting %1 (\"%2\") holds characters that cannot be saved.")
                .arg(QLatin1String(name), value));
    if (out->size() > maxLength)
        return FileResult::failure(
            tr("The setting %1 (\"%2\") is longer than %3 characters and cannot be saved.")
                .arg(QLatin1String(name), value)
                .arg(maxLength));
    return FileResult::success();
}

// Empty until UseSettingsFile names a file; an empty name brings back the default path.
QString& namedSettingsFile() {
    static QString path;
    return path;
}

} // namespace

// Takes the first 15 characters and drops their leading spaces. For example, two spaces followed
// by "ABCDEFGHIJKLMNOPQ" give "ABCDEFGHIJKLM" here and "NOPQ" as the second part, which join back
// without the spaces.
QString SplitFirstPart(const QString& value) {
    QString part = value.left(15);
    qsizetype i = 0;
    while (i < part.size() && part.at(i) == QLatin1Char(' '))
        ++i;
    return part.mid(i);
}

// Characters 16 to 30 with trailing spaces dropped; anything past 30 characters is not stored.
QString SplitSecondPart(const QString& value) {
    QString part = value.mid(15, 15);
    while (part.endsWith(QLatin1Char(' ')))
        part.chop(1);
    return part;
}

QString SettingsFilePath() {
    // GetWindowsDir is called before WindowsDir is read, since the path is built from it.
    if (!namedSettingsFile().isEmpty()) return namedSettingsFile();
    GetWindowsDir();
    return WindowsDir + ProgramBaseName() + QStringLiteral(".cfg");
}

void UseSettingsFile(const QString& path) {
    namedSettingsFile() = path;
}

// Every global in the table is overwritten, so a short or empty image sets the rest to zero, empty
// or invalid. Reserved records are read into nothing.
void DecodeSettings(const QByteArray& file) {
    int count = 0;
    const Record* table = records(&count);
    // Split halves are read first and joined after every record is read.
    QString firstHalf[5], secondHalf[5];
    // Indexes 0 to 4 pair each split global with its two halves; slot() returns a global's index
    // here.
    QString* joined[5] = {&ProxyName, &ImagePath, &FtpDir, &HtmlDir, &FtpServer};
    auto slot = [&](QString* v) { return int(std::find(joined, joined + 5, v) - joined); };

    for (int i = 0; i < count; ++i) {
        const Record& r = table[i];
        const RecordReader in(file, r.number);
        std::visit(
            [&](auto&& f) {
                using T = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<T, qint16*>)
                    *f = qint16(in.u16(0));
                else if constexpr (std::is_same_v<T, qint32*>)
                    *f = in.i32(0);
                else if constexpr (std::is_same_v<T, float*>)
                    *f = in.single(0);
                else if constexpr (std::is_same_v<T, QString*>)
                    *f = in.text(0, kMaxString);
                else if constexpr (std::is_same_v<T, QVariant*>)
                    *f = in.u16(0) == kVariantString ? QVariant(in.text(2, kMaxVariantString))
                                                     : QVariant();
                else if constexpr (std::is_same_v<T, Split>)
                    (f.secondHalf ? secondHalf : firstHalf)[slot(f.value)] = in.text(0, kMaxString);
            },
            r.field);
    }
    // The halves are joined only after the loop, because FtpDir's halves are records 49 and 56,
    // far apart in the file.
    for (int k = 0; k < 5; ++k)
        *joined[k] = firstHalf[k] + secondHalf[k];
}

// Fills a local buffer and assigns *file only when every record has been encoded, so a failure
// leaves the caller's buffer as it was.
FileResult EncodeSettings(QByteArray* file) {
    QByteArray out(kSettingsFileSize, '\0');
    // Record 1 holds the banner's length and text, laid out like a string record.
    RecordWriter(&out, 1).u16(0, quint16(kBanner.size()));
    RecordWriter(&out, 1).bytes(2, kBanner);

    int count = 0;
    const Record* table = records(&count);
    for (int i = 0; i < count; ++i) {
        const Record& r = table[i];
        RecordWriter w(&out, r.number);
        FileResult result;
        std::visit(
            [&](auto&& f) {
                using T = std::decay_t<decltype(f)>;
                QByteArray bytes;
                if constexpr (std::is_same_v<T, qint16*>) {
                    w.u16(0, quint16(*f));
                } else if constexpr (std::is_same_v<T, qint32*>) {
                    w.i32(0, *f);
                } else if constexpr (std::is_same_v<T, float*>) {
                    w.single(0, *f);
                } else if constexpr (std::is_same_v<T, QString*>) {
                    // Text over 15 encoded bytes, or with characters outside Windows-1252, sets
                    // result, and the check after the visit stops the loop.
                    result = encodeText(*f, kMaxString, r.name, &bytes);
                    w.u16(0, quint16(bytes.size()));
                    w.bytes(2, bytes);
                } else if constexpr (std::is_same_v<T, QVariant*>) {
                    // An invalid AutoTime is stored as tag 0 with no text. A valid one is stored
                    // as tag 8, a byte count and up to 13 text bytes; "HH:MM" takes 5.
                    if (!f->isValid()) {
                        w.u16(0, kVariantEmpty);
                    } else {
                        result = encodeText(f->toString(), kMaxVariantString, r.name, &bytes);
                        w.u16(0, kVariantString);
                        w.u16(2, quint16(bytes.size()));
                        w.bytes(4, bytes);
                    }
                } else if constexpr (std::is_same_v<T, Split>) {
                    // Each half is cut by SplitFirstPart or SplitSecondPart, so the two records
                    // together hold up to 30 characters.
                    const QString part =
                        f.secondHalf ? SplitSecondPart(*f.value) : SplitFirstPart(*f.value);
                    result = encodeText(part, kMaxString, r.name, &bytes);
                    w.u16(0, quint16(bytes.size()));
                    w.bytes(2, bytes);
                } else if constexpr (std::is_same_v<T, Reserved>) {
                    if (f.asVariant)
                        w.u16(0, kVariantEmpty);
                    else
                        w.i32(0, 0);
                }
            },
            r.field);
        // Stops at the first record whose text cannot be stored and passes back its reason, which
        // is meant for the user.
        if (!result) return result;
    }
    *file = out;
    return FileResult::success();
}

void LoadSettings() {
    QFile f(SettingsFilePath());
    // For a missing file, an empty one is created and the globals decode from an empty image. A
    // failed create is ignored.
    if (!f.exists()) {
        // A new file, created empty; a folder we cannot write to only means defaults.
        f.open(QIODevice::WriteOnly);
        f.close();
        DecodeSettings(QByteArray());
        return;
    }
    QByteArray bytes;
    // Reads at most kSettingsFileSize bytes. A file that exists but cannot be opened decodes as
    // empty, like a missing one.
    if (f.open(QIODevice::ReadOnly)) bytes = f.read(kSettingsFileSize);
    DecodeSettings(bytes);
}

FileResult SaveSettings() {
    QByteArray bytes;
    // Encoding comes first, so a value that does not fit stops the save before the file on disk is
    // touched.
    if (FileResult encoded = EncodeSettings(&bytes); !encoded) return encoded;
    const FileResult written = WriteFileAtomically(SettingsFilePath(), bytes);
    if (!written)
        return FileResult::failure(tr("The settings could not be saved. %1").arg(written.error));
    return written;
}

} // namespace tiku
