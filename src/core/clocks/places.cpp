/*
 * Sorts place names into list order by comparing in three tiers and filters the places table by
 * offset.
 */
#include "core/clocks/places.h"

#include <algorithm>

namespace tiku {
namespace {

// The primary key: base letters in upper case, hyphens and apostrophes left out.
QString primaryKey(const QString& name) {
    QString key;
    key.reserve(name.size());
    for (QChar c : name) {
        // Hyphens and both apostrophe forms are dropped, so "P'SYLVANIA" keys as "PSYLVANIA".
        if (c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019)) continue;
        if (c.isLetter()) {
            // Decomposing keeps the base letter, so "É" keys as "E".
            const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
            c = decomposed.isEmpty() ? c : decomposed[0];
        }
        key += c.toUpper();
    }
    return key;
}

} // namespace

int ComparePlaces(const QString& a, const QString& b) {
    if (const int primary = primaryKey(a).compare(primaryKey(b)); primary != 0) return primary;
    // Ties on the primary key fall to case-insensitive order, then to exact order.
    if (const int accents = a.compare(b, Qt::CaseInsensitive); accents != 0) return accents;
    return a.compare(b);
}

QStringList PlacesFor(float offset) {
    QStringList names;
    for (const PlaceEntry& e : PlacesTable())
        if (e.offset == offset) names << QString::fromUtf16(e.name);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return ComparePlaces(a, b) < 0; });
    return names;
}

} // namespace tiku
