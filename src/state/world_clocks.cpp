/*
 * Holds the table of the five world clocks lettered C to G, and finds a row by its one-letter id.
 */
#include "state/world_clocks.h"

namespace tiku {

const std::array<WorldClockRow, 5> kWorldClocks = {{
    {'C', 3, 0, "CC", "CCap", "CTime", "CDay"},
    {'D', 4, 1, "DC", "DCap", "DTime", "DDay"},
    {'E', 5, 2, "EC", "ECap", "ETime", "EDay"},
    {'F', 6, 3, "FC", "FCap", "FTime", "FDay"},
    {'G', 7, 4, "GC", "GCap", "GTime", "GDay"},
}};

const WorldClockRow* WorldClockById(const QString& id) {
    // A linear scan over the five rows: any id that is not exactly one character long, such as
    // "CC", matches no row and the result is null.
    for (const WorldClockRow& c : kWorldClocks)
        if (id.size() == 1 && id.at(0) == QLatin1Char(c.id)) return &c;
    return nullptr;
}

} // namespace tiku
