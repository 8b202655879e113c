/*
 * Tests reading the DST info file, the built-in extract, and the text helpers that the panel's
 * search uses. dstRecord builds a file's bytes: a little-endian 16-bit length, the text, and
 * optional padding. Giving it a declared length or file size that disagrees with the text lets a
 * test build damaged files. ReadDstFile must decode bytes as Windows-1252 and return an empty
 * string for any file it cannot use, and DstPanelText picks between the file's text and the
 * extract.
 */
#include "core/clocks/dst_search.h"
#include "support/fixtures.h"

#include <QDir>
#include <QtEndian>

namespace tiku {
namespace {

// Record 1 of a DST info file: the 16-bit length, the text, and the rest of the record.
QByteArray dstRecord(const QByteArray& text, int declaredLength = -1, int fileSize = -1) {
    QByteArray file(2, '\0');
    // A negative declaredLength means the text's true byte count; any other value is written as
    // given.
    qToLittleEndian<quint16>(quint16(declaredLength < 0 ? text.size() : declaredLength),
                             file.data());
    file += text;
    // fileSize pads with spaces, or cuts the bytes off when it is smaller than what is already
    // there.
    if (fileSize >= 0) file.resize(fileSize, ' ');
    return file;
}

class DstFileTest : public test::TikuTest {
protected:
    QString path() const { return programDir() + QStringLiteral("dst.txt"); }
};

TEST_F(DstFileTest, ReadsRecordOneAsWindows1252) {
    // 0xFC and 0x80 must come back as ü and €, which Windows-1252 gives; Latin-1 would turn 0x80
    // into a control character.
    const QByteArray text = "Z\xfcrich, Switzerland = GMT+1\r\nNo DST \x80";
    writeFile(path(), dstRecord(text, -1, kDstRecordLength));
    EXPECT_EQ(ReadDstFile(path()),
              QStringLiteral("Z\u00fcrich, Switzerland = GMT+1\r\nNo DST \u20ac"));

    // A text that fills the record exactly, in a file that ends with it.
    const QByteArray full(kDstRecordLength - 2, 'x');
    // Without a fileSize the file ends right after the text, so a text filling the whole record
    // must still be read.
    writeFile(path(), dstRecord(full));
    EXPECT_EQ(ReadDstFile(path()).size(), kDstRecordLength - 2);
}

TEST_F(DstFileTest, MissingEmptyTruncatedOrDamagedFilesReadAsNoText) {
    EXPECT_TRUE(ReadDstFile(path()).isEmpty()); // missing
    // Each case leaves a file whose length field cannot be satisfied: too short to hold a length,
    // a length beyond the file's bytes, beyond one record, or 0xFFFF.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("\x05")},
        {"length past the end of the file", dstRecord(QByteArray(1500, 'a'), 3000)},
        {"length past the record", dstRecord(QByteArray(1500, 'a'), 40000, 2 * kDstRecordLength)},
        {"length of all ones", dstRecord(QByteArray(10, 'a'), 0xFFFF, 70000)},
    };
    for (const auto& c : cases) {
        writeFile(path(), c.bytes);
        EXPECT_TRUE(ReadDstFile(path()).isEmpty()) << c.what;
    }
    // A folder in the file's place cannot be read either.
    ASSERT_TRUE(QDir(programDir()).mkpath(QStringLiteral("dir.txt")));
    EXPECT_TRUE(ReadDstFile(programDir() + QStringLiteral("dir.txt")).isEmpty());
}

TEST(DstExtract, HasItsPartsAndSevenEntriesInOrder) {
    const QString extract = DstExtract();
    EXPECT_GT(extract.size(), 1100);
    EXPECT_LT(extract.size(), 1250);
    EXPECT_TRUE(extract.startsWith(QLatin1String("TIME ZONES AND DAYLIGHT SAVING TIME\r\n\r\n")));
    EXPECT_TRUE(extract.contains(QLatin1String("You do not have the complete DST info file in the "
                                               "program folder.")));
    EXPECT_TRUE(extract.contains(QLatin1String("\r\nHere is a brief extract...\r\n")));
    EXPECT_TRUE(extract.contains(QLatin1String("\r\n-------------\r\n")));
    EXPECT_TRUE(extract.endsWith(QString(38, QLatin1Char('.'))));
    EXPECT_FALSE(extract.endsWith(QString(39, QLatin1Char('.'))));
    qsizetype at = 0;
    // Each entry is searched from where the previous one was found; the strict greater-than fails
    // both when an entry is missing (indexOf gives -1) and when it comes before the previous one.
    for (const char* entry : {"Tijuana, Mexico (Baja Norte) = GMT-8\r\nDST begins first Sun. in "
                              "Apr. 02:00.\r\nDST ends "
                              "last Sun. in Oct. 02:00.",
                              "Tirana, Albania = GMT+1\r\nDST begins last Sun. in Mar. 02:00.",
                              "Tokyo, Japan = GMT+9\r\nNo DST", "Toronto, Ontario, Canada = GMT-5",
                              "Trinidad & Tobago = GMT-4\r\nNo DST", "Tunis, Tunisia = GMT+1",
                              "Ujung-Pandang, Indonesia = GMT+8\r\nNo DST"}) {
        const qsizetype found = extract.indexOf(QLatin1String(entry), at);
        EXPECT_GT(found, at) << entry;
        at = std::max(at, found);
    }
    // Exactly two "GMT+1" entries, Tirana and Tunis, which the panel's search tests walk through.
    EXPECT_EQ(extract.count(QLatin1String("GMT+1")), 2);
}

// 1000 characters is the threshold: shorter texts, the empty one included, give the extract.
TEST(DstExtract, ShownForTextsShorterThanAThousandCharacters) {
    EXPECT_EQ(DstPanelText(QString()), DstExtract());
    EXPECT_EQ(DstPanelText(QString(999, QLatin1Char('a'))), DstExtract());
    EXPECT_EQ(DstPanelText(QString(1000, QLatin1Char('a'))), QString(1000, QLatin1Char('a')));
}

TEST(DstSearch, UpperCaseKeepsPositions) {
    // Full case mapping would turn the sharp s into two letters and shift every match after it.
    EXPECT_EQ(UpperSameLength(QStringLiteral("Stra\u00dfe gmt")).size(), 10);
    EXPECT_EQ(UpperSameLength(QStringLiteral("\u00e9t\u00e9")), QStringLiteral("\u00c9T\u00c9"));
    // Only trailing blanks go; the leading blank stays.
    EXPECT_EQ(TrimTrailingSpaces(QStringLiteral(" t  ")), QStringLiteral(" t"));
}

} // namespace
} // namespace tiku
