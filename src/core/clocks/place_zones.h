// Which time zone a clock caption names: a place of the places list (a generated table, see
// tools/make_place_zones.py), a city of the time zone database, or a country with one zone.
#pragma once
#include <QByteArray>
#include <QString>
#include <span>

namespace tiku {

struct PlaceZone {
    const char16_t* name;
    const char* zone; // time zone identifier
};

// The places list's names that have a zone, and the countries of the database with one zone:
// the generated tables (place_zones_table.cpp).
std::span<const PlaceZone> PlaceZones();
std::span<const PlaceZone> CountryZones();

// The zone identifier a caption names, or empty (then the clock is set by hand). Case and the
// blanks around the caption do not matter; "_" in a database city reads as a blank.
QByteArray ZoneIdForCaption(const QString& caption);

} // namespace tiku
