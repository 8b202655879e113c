// The five world clocks C..G of the strip in one table: each one's index into
// Settings::worldClocks() and the names of its controls, so code that walks the clocks need not
// spell them out again.
#pragma once
#include <QString>
#include <array>

namespace tiku {

struct WorldClockRow {
    char id;          // 'C'..'G', the clock's letter
    int number;       // 3..7, the clock's number in the pop-up menu
    int index;        // 0..4, the clock in Settings::worldClocks()
    const char* face; // control names on the strip
    const char* captionLabel;
    const char* timeLabel;
    const char* dayLabel;
};

inline constexpr std::array<WorldClockRow, 5> kWorldClocks = {{
    {'C', 3, 0, "CC", "CCap", "CTime", "CDay"},
    {'D', 4, 1, "DC", "DCap", "DTime", "DDay"},
    {'E', 5, 2, "EC", "ECap", "ETime", "EDay"},
    {'F', 6, 3, "FC", "FCap", "FTime", "FDay"},
    {'G', 7, 4, "GC", "GCap", "GTime", "GDay"},
}};

// The clock with letter id ("C".."G"), or null for any other text.
const WorldClockRow* WorldClockById(const QString& id);

} // namespace tiku
