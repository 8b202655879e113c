#include "state/world_clocks.h"
#include "state/Module1.h"

namespace tiku {

const std::array<WorldClockRow, 5> kWorldClocks = {{
    {'C', 3, &CaptionC, &OffsetC, &DstC, "CC", "CCap", "CTime", "CDay"},
    {'D', 4, &CaptionD, &OffsetD, &DstD, "DC", "DCap", "DTime", "DDay"},
    {'E', 5, &CaptionE, &OffsetE, &DstE, "EC", "ECap", "ETime", "EDay"},
    {'F', 6, &CaptionF, &OffsetF, &DstF, "FC", "FCap", "FTime", "FDay"},
    {'G', 7, &CaptionG, &OffsetG, &DstG, "GC", "GCap", "GTime", "GDay"},
}};

const WorldClockRow* WorldClockById(const QString& id) {
    for (const WorldClockRow& c : kWorldClocks)
        if (id.size() == 1 && id.at(0) == QLatin1Char(c.id)) return &c;
    return nullptr;
}

} // namespace tiku
