/*
 * Converts SettingsValues to and from a fixed 969-byte file of 57 records, 17 bytes each. The
 * kRecords table binds each record number to a member of a SettingsValues through a lambda that
 * returns a Field variant. Decoding and encoding both walk that table and std::visit the Field,
 * choosing the byte layout by the Field's type. Values too long for one record are Split over two
 * records: decoding joins the halves after every record is read, and encoding cuts them with
 * SplitFirstPart and SplitSecondPart. Encoding stops at the first value that does not fit.
 */
#include "core/settings/settings_records.h"
#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <optional>
#include <variant>

namespace tiku {
namespace {

// Written into record 1 with its length in front; 15 bytes fits the 15-byte text room.
const QByteArray kBanner = QByteArrayLiteral("TIKU Pagelume 1"); // 15 characters, never read
// A text record is a 2-byte length followed by up to 15 bytes.
constexpr int kMaxString = kSettingsRecordLength - 2;            // 15
// A string Variant is a 2-byte type tag, a 2-byte length and up to 13 bytes.
constexpr int kMaxVariantString = kSettingsRecordLength - 4;     // 13
constexpr quint16 kVariantEmpty = 0;
// The tag that marks a Variant record as holding a string; the decoder reads any other tag as an
// empty Variant.
constexpr quint16 kVariantString = 8;
// Written through u16, this becomes the bytes FF FF.
constexpr qint16 kFlagTrue = -1; // a flag record reads 0 as false and anything else as true

QString tr(const char* text) {
    return QCoreApplication::translate("Settings", text);
}

// One record's content; split strings name the joined value and the half they hold.
struct Split {
    // The joined value both halves of a split belong to; decoding matches the two halves by this
    // pointer.
    QString* value;
    bool secondHalf;
};
struct Reserved {
    // Both forms write only zero bytes. Decoding has no branch for Reserved, so these records are
    // never read.
    bool asVariant; // otherwise a Long 0
};
// An Integer read as 0..65535: a port above 32767 keeps its bit pattern.
using Unsigned = quint16*;
// A Variant that is empty or holds a string (the auto scheduler's time).
using StringVariant = std::optional<QString>*;
using Field = std::variant<qint16*, Unsigned, qint32*, float*, bool*, IntegerSwitch*,
                           InternetConnection::Access*, QString*, StringVariant, Split, Reserved>;

// Record n starts at byte 17*(n-1). Split halves need not be adjacent: FtpDir is kept in records
// 49 and 56.
struct Record {
    int number;
    const char* name; // names the value in a failed save's message
    // The returned pointers point into the SettingsValues that was passed in, so a Field is only
    // usable while that object lives.
    Field (*bind)(SettingsValues& v);
};

// The one table of the file: records 2..57 in order (record 1 is the banner).
// One line a record, so the table reads as the file is laid out.
// clang-format off
const Record kRecords[] = {
    {2, "WinHeight", [](SettingsValues& v) -> Field { return &v.strip.height; }},
    {3, "HtmlDrive", [](SettingsValues& v) -> Field { return &v.page.drive; }},
    {4, "LocalToGmt", [](SettingsValues& v) -> Field { return &v.localZone.localToGmt; }},
    {5, "CaptionC", [](SettingsValues& v) -> Field { return &v.worldClocks[0].caption; }},
    {6, "OffsetC", [](SettingsValues& v) -> Field { return &v.worldClocks[0].offsetHours; }},
    {7, "CaptionD", [](SettingsValues& v) -> Field { return &v.worldClocks[1].caption; }},
    {8, "OffsetD", [](SettingsValues& v) -> Field { return &v.worldClocks[1].offsetHours; }},
    {9, "CaptionE", [](SettingsValues& v) -> Field { return &v.worldClocks[2].caption; }},
    {10, "OffsetE", [](SettingsValues& v) -> Field { return &v.worldClocks[2].offsetHours; }},
    {11, "", [](SettingsValues&) -> Field { return Reserved{false}; }},
    {12, "DstC", [](SettingsValues& v) -> Field { return &v.worldClocks[0].dstHour; }},
    {13, "DstD", [](SettingsValues& v) -> Field { return &v.worldClocks[1].dstHour; }},
    {14, "DstE", [](SettingsValues& v) -> Field { return &v.worldClocks[2].dstHour; }},
    {15, "LocalDst", [](SettingsValues& v) -> Field { return &v.localZone.localDst; }},
    {16, "CaptionColour", [](SettingsValues& v) -> Field { return &v.strip.captionColour; }},
    {17, "WinTop", [](SettingsValues& v) -> Field { return &v.strip.top; }},
    {18, "WinLeft", [](SettingsValues& v) -> Field { return &v.strip.left; }},
    {19, "AnalogHidden", [](SettingsValues& v) -> Field { return &v.strip.analogHidden; }},
    {20, "LocalCaption", [](SettingsValues& v) -> Field { return &v.localZone.caption; }},
    {21, "UpdateServerNo", [](SettingsValues& v) -> Field { return &v.timeSync.updateServerNo; }},
    {22, "CaptionF", [](SettingsValues& v) -> Field { return &v.worldClocks[3].caption; }},
    {23, "OffsetF", [](SettingsValues& v) -> Field { return &v.worldClocks[3].offsetHours; }},
    {24, "DstF", [](SettingsValues& v) -> Field { return &v.worldClocks[3].dstHour; }},
    {25, "CaptionG", [](SettingsValues& v) -> Field { return &v.worldClocks[4].caption; }},
    {26, "OffsetG", [](SettingsValues& v) -> Field { return &v.worldClocks[4].offsetHours; }},
    {27, "DstG", [](SettingsValues& v) -> Field { return &v.worldClocks[4].dstHour; }},
    {28, "ShowSeconds", [](SettingsValues& v) -> Field { return &v.strip.secondHandsShown; }},
    {29, "WinWidth", [](SettingsValues& v) -> Field { return &v.strip.width; }},
    {30, "AutoTime", [](SettingsValues& v) -> Field { return &v.timeSync.autoTime; }},
    {31, "AutoEnabled", [](SettingsValues& v) -> Field { return &v.timeSync.autoEnabled; }},
    {32, "AutoGetNews", [](SettingsValues& v) -> Field { return &v.timeSync.autoGetNews; }},
    {33, "NetAccess", [](SettingsValues& v) -> Field { return &v.connection.access; }},
    {34, "ProxyName", [](SettingsValues& v) -> Field { return Split{&v.connection.proxyName, false}; }},
    {35, "ProxyName", [](SettingsValues& v) -> Field { return Split{&v.connection.proxyName, true}; }},
    {36, "TimeServerNo", [](SettingsValues& v) -> Field { return &v.timeSync.timeServerNo; }},
    {37, "CalendarShown", [](SettingsValues& v) -> Field { return &v.strip.calendarShown; }},
    {38, "UsedBefore", [](SettingsValues& v) -> Field { return &v.strip.usedBefore; }},
    {39, "", [](SettingsValues&) -> Field { return Reserved{true}; }},
    {40, "DaylightMapLeft", [](SettingsValues& v) -> Field { return &v.daylightMap.left; }},
    {41, "DaylightMapTop", [](SettingsValues& v) -> Field { return &v.daylightMap.top; }},
    {42, "MapBackColour", [](SettingsValues& v) -> Field { return &v.daylightMap.backColour; }},
    {43, "", [](SettingsValues&) -> Field { return Reserved{true}; }},
    {44, "ImagePath", [](SettingsValues& v) -> Field { return Split{&v.page.imagePath, false}; }},
    {45, "ImagePath", [](SettingsValues& v) -> Field { return Split{&v.page.imagePath, true}; }},
    {46, "FtpUser", [](SettingsValues& v) -> Field { return &v.upload.user; }},
    {47, "ImageExt", [](SettingsValues& v) -> Field { return &v.page.imageExt; }},
    {48, "RedBackground", [](SettingsValues& v) -> Field { return &v.strip.redBackground; }},
    {49, "FtpDir", [](SettingsValues& v) -> Field { return Split{&v.upload.folder, false}; }},
    {50, "HtmlDir", [](SettingsValues& v) -> Field { return Split{&v.page.folder, false}; }},
    {51, "HtmlDir", [](SettingsValues& v) -> Field { return Split{&v.page.folder, true}; }},
    {52, "ImageBase", [](SettingsValues& v) -> Field { return &v.page.imageBase; }},
    {53, "HtmlFile", [](SettingsValues& v) -> Field { return &v.page.fileName; }},
    {54, "FtpServer", [](SettingsValues& v) -> Field { return Split{&v.upload.server, false}; }},
    {55, "FtpServer", [](SettingsValues& v) -> Field { return Split{&v.upload.server, true}; }},
    {56, "FtpDir", [](SettingsValues& v) -> Field { return Split{&v.upload.folder, true}; }},
    {57, "FtpPort", [](SettingsValues& v) -> Field { return &v.upload.port; }},
};
// clang-format on

// Reads inside one record; bytes beyond the end of the file read as zero.
class RecordReader {
public:
    // Record 2, for example, starts at byte 17.
    RecordReader(const QByteArray& file, int number)
        : file_(file), start_(kSettingsRecordLength * (number - 1)) {}

    // Little-endian: the bytes 34 12 give 0x1234.
    quint16 u16(int at) const { return quint16(byte(at) | (byte(at + 1) << 8)); }
    qint32 i32(int at) const {
        return qint32(quint32(byte(at)) | quint32(byte(at + 1)) << 8 | quint32(byte(at + 2)) << 16 |
                      quint32(byte(at + 3)) << 24);
    }
    // The four bytes are taken as an IEEE single, so the bytes 00 00 80 3F read as 1.0f.
    float single(int at) const {
        const quint32 bits = quint32(i32(at));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    QString text(int at, int maxLength) const {
        // With a stored length of 40 and maxLength 15, only 15 bytes are read. Then at 0 reads
        // bytes 2..16, and at 2 with 13 reads bytes 4..16, so neither reads past its 17-byte
        // record.
        const int n = qMin<int>(u16(at), maxLength); // a length beyond the record is clamped
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes.append(char(byte(at + 2 + i)));
        return FromCp1252(bytes);
    }

private:
    quint32 byte(int at) const {
        const qsizetype pos = start_ + at;
        // In a short file every missing byte reads as 0, so a text record past the end has length
        // 0 and reads as empty.
        return pos < file_.size() ? quint8(file_[pos]) : 0u;
    }
    const QByteArray& file_;
    int start_;
};

class RecordWriter {
public:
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

// Converts value to Windows-1252 in out and fails when a character has no byte in that code page
// or the result is longer than maxLength. The length check counts bytes, which equals characters
// because the code page uses one byte per character. On failure the caller drops the whole output
// buffer.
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

} // namespace

// Together the two halves cover characters 0..29. A 20-character value "abcdefghijklmnopqrst"
// splits into "abcdefghijklmno" and "pqrst", and "  abc" gives the first part "abc".
QString SplitFirstPart(const QString& value) {
    QString part = value.left(15);
    qsizetype i = 0;
    while (i < part.size() && part.at(i) == QLatin1Char(' '))
        ++i;
    return part.mid(i);
}

QString SplitSecondPart(const QString& value) {
    // A value of 15 characters or fewer gives an empty second part, which is stored with length 0.
    // Trailing spaces are dropped, so "pqrst   " is stored as "pqrst".
    QString part = value.mid(15, 15);
    while (part.endsWith(QLatin1Char(' ')))
        part.chop(1);
    return part;
}

void DecodeSettingsRecords(const QByteArray& file, SettingsValues* values) {
    // Split halves are read first and joined after every record is read.
    constexpr int kSplitCount = 5;
    QString firstHalf[kSplitCount], secondHalf[kSplitCount];
    QString* joined[kSplitCount] = {};
    // Gives each distinct split target an index: the one it already has, or else the first free
    // slot. kSplitCount must be at least the number of distinct split values in the table, which
    // is five (proxy, image path, both folders and the upload server).
    auto slot = [&](QString* v) {
        const auto end = joined + kSplitCount;
        auto at = std::find(joined, end, v);
        if (at == end) at = std::find(joined, end, nullptr);
        *at = v;
        return int(at - joined);
    };

    // Records are read in table order, so one half may be read well before the other (FtpDir 49
    // and 56). That is why halves are buffered here.
    for (const Record& r : kRecords) {
        const RecordReader in(file, r.number);
        std::visit(
            [&](auto&& f) {
                using T = std::decay_t<decltype(f)>;
                // The 16-bit pattern is read as signed, so FF FF gives -1 here and 65535 for an
                // Unsigned field.
                if constexpr (std::is_same_v<T, qint16*>)
                    *f = qint16(in.u16(0));
                else if constexpr (std::is_same_v<T, Unsigned>)
                    *f = in.u16(0);
                else if constexpr (std::is_same_v<T, IntegerSwitch*>)
                    *f = IntegerSwitch::fromStored(qint16(in.u16(0)));
                else if constexpr (std::is_same_v<T, InternetConnection::Access*>)
                    *f = InternetConnection::Access(qint16(in.u16(0)));
                else if constexpr (std::is_same_v<T, bool*>)
                    *f = in.u16(0) != 0;
                else if constexpr (std::is_same_v<T, qint32*>)
                    *f = in.i32(0);
                else if constexpr (std::is_same_v<T, float*>)
                    *f = in.single(0);
                else if constexpr (std::is_same_v<T, QString*>)
                    *f = in.text(0, kMaxString);
                else if constexpr (std::is_same_v<T, StringVariant>)
                    *f = in.u16(0) == kVariantString
                             ? std::optional<QString>(in.text(2, kMaxVariantString))
                             : std::nullopt;
                else if constexpr (std::is_same_v<T, Split>)
                    (f.secondHalf ? secondHalf : firstHalf)[slot(f.value)] = in.text(0, kMaxString);
            },
            r.bind(*values));
    }
    // Joining waits until the loop ends because the halves come in any order. Slots that no split
    // record used stay null and are skipped.
    for (int k = 0; k < kSplitCount; ++k)
        if (joined[k]) *joined[k] = firstHalf[k] + secondHalf[k];
}

FileResult EncodeSettingsRecords(const SettingsValues& values, QByteArray* file) {
    // Zero-filled, so unused bytes after a text, Reserved records and any record the table does
    // not name are all zero in the file.
    QByteArray out(kSettingsFileSize, '\0');
    // Record 1 is the banner, which is outside the table, so it is written here.
    RecordWriter(&out, 1).u16(0, quint16(kBanner.size()));
    RecordWriter(&out, 1).bytes(2, kBanner);

    // bind takes a non-const SettingsValues, so the table is bound to this copy; the encoder only
    // reads through it.
    SettingsValues bound = values; // the table binds to values it may write; these are not kept
    for (const Record& r : kRecords) {
        RecordWriter w(&out, r.number);
        FileResult result;
        std::visit(
            [&](auto&& f) {
                using T = std::decay_t<decltype(f)>;
                QByteArray bytes;
                if constexpr (std::is_same_v<T, qint16*>) {
                    w.u16(0, quint16(*f));
                } else if constexpr (std::is_same_v<T, Unsigned>) {
                    w.u16(0, *f);
                } else if constexpr (std::is_same_v<T, IntegerSwitch*>) {
                    w.u16(0, quint16(f->stored()));
                } else if constexpr (std::is_same_v<T, InternetConnection::Access*>) {
                    w.u16(0, quint16(*f));
                } else if constexpr (std::is_same_v<T, bool*>) {
                    // true is stored as -1 (FF FF) and false as 0. Decoding reads any nonzero
                    // value as true.
                    w.u16(0, quint16(*f ? kFlagTrue : qint16(0)));
                } else if constexpr (std::is_same_v<T, qint32*>) {
                    w.i32(0, *f);
                } else if constexpr (std::is_same_v<T, float*>) {
                    w.single(0, *f);
                } else if constexpr (std::is_same_v<T, QString*>) {
                    result = encodeText(*f, kMaxString, r.name, &bytes);
                    // The length written is the encoded byte count, even when encodeText fails;
                    // the loop then stops after this record.
                    w.u16(0, quint16(bytes.size()));
                    w.bytes(2, bytes);
                } else if constexpr (std::is_same_v<T, StringVariant>) {
                    if (!f->has_value()) {
                        w.u16(0, kVariantEmpty);
                    } else {
                        result = encodeText(**f, kMaxVariantString, r.name, &bytes);
                        // The tag goes in bytes 0..1, the length in 2..3 and the text from byte 4,
                        // matching in.text(2, ...) on decoding.
                        w.u16(0, kVariantString);
                        w.u16(2, quint16(bytes.size()));
                        w.bytes(4, bytes);
                    }
                } else if constexpr (std::is_same_v<T, Split>) {
                    // Each record of a pair stores its own half, cut again from the whole value,
                    // so the table order of the pair does not matter.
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
            r.bind(bound));
        // On the first failure the caller's buffer is left unassigned, so it keeps whatever it
        // held before.
        if (!result) return result;
    }
    *file = out;
    return FileResult::success();
}

} // namespace tiku
