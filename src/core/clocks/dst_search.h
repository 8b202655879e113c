// The DST information: reading record 1 of the DST info file, the built-in extract shown
// when the file is missing or short, and the search through the text.
#pragma once
#include <QString>

namespace tiku {

// "dst.txt": fixed records of 32767 bytes; record 1 holds a 16-bit little-endian length and
// then that many bytes of Windows-1252 text.
constexpr int kDstRecordLength = 32767;
// A text shorter than this is no complete file: the built-in extract is shown instead.
constexpr int kDstMinimumText = 1000;

// The text of record 1. A missing, unreadable or empty file gives an empty text, and so does
// a damaged one whose length reaches past the record or past the end of the file.
QString ReadDstFile(const QString& path);

// The built-in extract: a heading, a note on the complete file, seven sample entries.
QString DstExtract();

// What the panel shows for a text read from the file.
QString DstPanelText(const QString& fileText);

// Text with its trailing blanks removed (the search box is trimmed this way).
QString TrimTrailingSpaces(const QString& text);

// Upper case character by character, so that positions in the result are those of the text.
QString UpperSameLength(const QString& text);

// The search's memory, kept while the window is loaded.
struct DstSearchState {
    qint32 SearchPos = 0; // characters at the start of the text that the next search skips
    QString LastSearch;   // the previous search text, upper case
};

struct DstSeekResult {
    enum Kind { TooShort, Found, NotFound } kind = TooShort;
    int start = 0;   // 0-based position of the match in the whole text
    int length = 0;  // length of the match
    QString message; // for the instruction label when nothing was found
};

// One search for `searchText` (already trimmed) in `text`: a changed search text starts again
// at the top; a match moves SearchPos just past the match's first character; no match
// reports "No further matches were found." after an earlier match, else "Sorry, no match
// found.", and starts the next search at the top.
DstSeekResult GoSeekIn(const QString& text, const QString& searchText, DstSearchState& state);

} // namespace tiku
