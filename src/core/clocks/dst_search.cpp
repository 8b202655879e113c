/*
 * Reads the DST text from record 1 of a fixed-record file, falls back to a built-in extract when
 * that text is too short, and runs a case-insensitive search through whatever the panel shows. The
 * search has no memory of its own: GoSeekIn keeps its position and last search text in a
 * DstSearchState that the caller holds between calls. Each match moves that position one character
 * past the match's start, so repeated calls walk through successive matches, and a failed search
 * sends the next one back to the top.
 */
#include "core/clocks/dst_search.h"
#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QtEndian>
#include <algorithm>

namespace tiku {
namespace {

// Messages from this file are looked up under the "DstPanel" translation context.
QString tr(const char* text) {
    return QCoreApplication::translate("DstPanel", text);
}

} // namespace

QString ReadDstFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // At most one record is read, so bytes of later records never reach the text.
    const QByteArray record = file.read(kDstRecordLength);
    // With fewer than two bytes there is no length prefix; an empty file ends here.
    if (record.size() < 2) return {};
    const int length = qFromLittleEndian<quint16>(record.constData());
    // A length past the record or past the end of the file marks a damaged file.
    if (2 + length > kDstRecordLength || 2 + length > record.size()) return {};
    // Exactly `length` bytes after the prefix are taken and the rest of the record is ignored;
    // e.g. bytes 05 00 followed by "Hello..." give "Hello".
    return FromCp1252(record.mid(2, length));
}

QString DstExtract() {
    // Empty entries become blank lines, and the parenthesised pair of literals is joined into one
    // line by the compiler; these lines are not passed through tr.
    static const char* const kLines[] = {
        "TIME ZONES AND DAYLIGHT SAVING TIME",
        "",
        "You do not have the complete DST info file in the program folder. This file can help "
        "you find up-to-date time-zone information and daylight saving time rules for hundreds "
        "of worldwide locations. The complete file is installed in the program folder, and kept "
        "up to date, automatically whenever you retrieve the TIKU TIMES newsletter over the "
        "internet.",
        "",
        "Here is a brief extract...",
        "",
        ("(No guarantee is given that the following information is correct or up-to-date. If "
         "you rely on this information you do so at your own risk.)"),
        "",
        "-------------",
        "",
        "Tijuana, Mexico (Baja Norte) = GMT-8",
        "DST begins first Sun. in Apr. 02:00.",
        "DST ends last Sun. in Oct. 02:00.",
        "",
        "Tirana, Albania = GMT+1",
        "DST begins last Sun. in Mar. 02:00.",
        "DST ends last Sun. in Oct. 02:00.",
        "",
        "Tokyo, Japan = GMT+9",
        "No DST",
        "",
        "Toronto, Ontario, Canada = GMT-5",
        "DST begins first Sun. in Apr. 02:00.",
        "DST ends last Sun. in Oct. 02:00.",
        "",
        "Trinidad & Tobago = GMT-4",
        "No DST",
        "",
        "Tunis, Tunisia = GMT+1",
        "DST begins last Sun. in Mar. 02:00.",
        "DST ends last Sun. in Oct. 02:00.",
        "",
        "Ujung-Pandang, Indonesia = GMT+8",
        "No DST",
        "",
        "......................................",
    };
    QStringList lines;
    for (const char* line : kLines)
        lines << QString::fromLatin1(line);
    // Lines are joined with CR LF, so no line break follows the last line.
    return lines.join(QLatin1String("\r\n"));
}

QString DstPanelText(const QString& fileText) {
    // An empty text from a failed read is also below the threshold and so shows the extract.
    return fileText.size() < kDstMinimumText ? DstExtract() : fileText;
}

// Only U+0020 is removed, and only at the end: "Tokyo  " gives "Tokyo", a text of blanks alone
// gives "", and tabs and leading blanks stay.
QString TrimTrailingSpaces(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString UpperSameLength(const QString& text) {
    QString upper = text;
    // Mapping each QChar separately keeps the length, so an index found in the upper-case copy
    // points at the same character of the original.
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

DstSeekResult GoSeekIn(const QString& text, const QString& searchText, DstSearchState& state) {
    DstSeekResult result;
    // Searches of fewer than two characters return TooShort and leave the state untouched.
    if (searchText.size() < 2) return result;
    const QString wanted = UpperSameLength(searchText);
    // Only a changed search text restarts from the top; repeating the same text continues after
    // the last match.
    if (wanted != state.LastSearch) state.SearchPos = 0;
    state.LastSearch = wanted;

    // The clamp keeps a stale position inside the current text, for example after the text was
    // replaced by a shorter one.
    const qsizetype from = std::clamp<qsizetype>(state.SearchPos, 0, text.size());
    const qsizetype at = UpperSameLength(text.mid(from)).indexOf(state.LastSearch);
    if (at < 0) {
        result.kind = DstSeekResult::NotFound;
        // SearchPos above 1 means an earlier match moved it, e.g. a match at 40 left it at 41, so
        // the "further" message is chosen.
        result.message = state.SearchPos > 1 ? tr("No further matches were found.")
                                             : tr("Sorry, no match found.");
        state.SearchPos = 0;
        return result;
    }
    result.kind = DstSeekResult::Found;
    // `at` is relative to `from`: with from 41 and at 10, the match starts at 51.
    result.start = static_cast<int>(from + at);
    result.length = static_cast<int>(state.LastSearch.size());
    // Advancing by one rather than by the match length also finds overlapping matches: "AA" in
    // "AAA" is found at 0, then at 1.
    state.SearchPos = result.start + 1;
    return result;
}

} // namespace tiku
