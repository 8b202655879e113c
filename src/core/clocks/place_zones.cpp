/*
 * Maps a clock caption to a time zone identifier through one hash, built on first use from three
 * sources. Keys are trimmed and upper-cased, so lookups ignore case and surrounding blanks.
 */
#include "core/clocks/place_zones.h"

#include <QHash>
#include <QTimeZone>

namespace tiku {

namespace {

QString keyOf(const QString& s) {
    return s.trimmed().toUpper();
}

// Built once: the lookups run at every tick.
const QHash<QString, QByteArray>& captionTable() {
    // Order sets priority: cities and countries insert only absent keys, and the places list then
    // overwrites.
    static const QHash<QString, QByteArray> table = [] {
        QHash<QString, QByteArray> t;
        // Places of the list win, then cities of the database, then countries.
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
            const qsizetype slash = id.lastIndexOf('/');
            // Identifiers without a "/" and "Etc/" identifiers supply no city.
            if (slash < 0 || id.startsWith("Etc/")) continue;
            const QString city = QString::fromLatin1(id.mid(slash + 1)).replace(u'_', u' ');
            if (!t.contains(keyOf(city))) t.insert(keyOf(city), id);
        }
        for (const PlaceZone& p : CountryZones())
            if (!t.contains(keyOf(QString::fromUtf16(p.name))))
                t.insert(keyOf(QString::fromUtf16(p.name)), QByteArray(p.zone));
        for (const PlaceZone& p : PlaceZones())
            t.insert(keyOf(QString::fromUtf16(p.name)), QByteArray(p.zone));
        return t;
    }();
    return table;
}

} // namespace

QByteArray ZoneIdForCaption(const QString& caption) {
    // A blank caption is answered before the table is built.
    if (caption.trimmed().isEmpty()) return {};
    return captionTable().value(keyOf(caption));
}

} // namespace tiku
