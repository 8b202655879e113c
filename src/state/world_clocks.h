// The five world clocks C..G of the strip in one table: the globals each one keeps and the
// names of its controls, so code that walks the clocks need not spell them out again.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

namespace tiku {

struct WorldClockRow {
    char id;          // 'C'..'G', the clock's letter (SetClockId)
    int number;       // 3..7, the clock's number in the pop-up menu
    QString* caption; // CaptionC..CaptionG
    float* offset;    // OffsetC..OffsetG
    qint16* dst;      // DstC..DstG
    const char* face; // control names on the strip
    const char* captionLabel;
    const char* timeLabel;
    const char* dayLabel;
};

extern const std::array<WorldClockRow, 5> kWorldClocks;

// The clock with letter id ("C".."G"), or null for any other text.
const WorldClockRow* WorldClockById(const QString& id);

} // namespace tiku
