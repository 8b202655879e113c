// The places table: cities, countries, regions and zone abbreviations by zone offset, offered
// as clock captions in the clock settings window.
#pragma once
#include <QString>
#include <QStringList>
#include <span>

namespace tiku {

struct PlaceEntry {
    float offset;         // hours east of GMT
    const char16_t* name; // as listed; at most 14 characters, all of them in Windows-1252
};

// Every entry, zone by zone.
std::span<const PlaceEntry> PlacesTable();

// The places of the zone whose offset equals `offset` exactly, in list order (see
// ComparePlaces). An offset that is not in the table has no places.
QStringList PlacesFor(float offset);

// The list's order, without regard to case: letters compare by their base letter (accents
// set aside), hyphens and apostrophes are passed over, blanks and points sort before
// digits and letters. Names equal by that measure are ordered unaccented first, then by case.
int ComparePlaces(const QString& a, const QString& b);

} // namespace tiku
