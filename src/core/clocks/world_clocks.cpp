/*
 * Looks a world clock up by its one-letter id in kWorldClocks and returns a pointer into that
 * fixed table.
 */
#include "core/clocks/world_clocks.h"

namespace tiku {

const WorldClockRow* WorldClockById(const QString& id) {
    for (const WorldClockRow& c : kWorldClocks)
        if (id.size() == 1 && id.at(0) == QLatin1Char(c.id)) return &c;
    return nullptr;
}

} // namespace tiku
