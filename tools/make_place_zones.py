#!/usr/bin/python3
"""Generate the table that ties the places list's names to time zone identifiers.

The names come from the places table (src/core/clocks/places_table.cpp, read from there). Each name
is matched against the time zone database's own tables in /usr/share/zoneinfo (Debian's tzdata):

1. a city of a zone identifier ("Europe/Berlin" is BERLIN), including the old names the database
   keeps as links ("Asia/Calcutta" is CALCUTTA);
2. a country of iso3166.tab ("Albania" is ALBANIA), taking the country's zone from zone.tab;
   where a country has several zones, the first one listed whose standard offset is the
   place's zone offset;
3. otherwise the hand entries below (regions, zone abbreviations, states, cities the database
   does not name). A name in neither stays without a zone: its clock is set by hand.

Names are compared in upper case with accents, points, apostrophes and hyphens set aside and
underscores read as blanks. The output also lists, for captions that are no place of the
list, the countries with one zone only (a caption "Japan" follows Asia/Tokyo).

Standard library only; deterministic (same input, same bytes).

Usage:  /usr/bin/python3 tools/make_place_zones.py [--report] [OUTPUT]
        OUTPUT defaults to src/core/clocks/place_zones_table.cpp next to tools/.
"""

import datetime
import os
import re
import sys
import unicodedata
import zoneinfo

ZONEINFO = "/usr/share/zoneinfo"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Names the tables cannot match. A name left out here and unmatched stays set by hand.
HAND = {
    # -11
    "MIDWAY Is": "Pacific/Midway", "SAMOA": "Pacific/Pago_Pago", "W.SAMOA": "Pacific/Apia",
    # -10
    "ADAK": "America/Adak", "ALEUTIANS": "America/Adak", "COOK Is": "Pacific/Rarotonga",
    "HAWAII": "Pacific/Honolulu", "HST": "Pacific/Honolulu", "JOHNSON Is": "Pacific/Honolulu",
    "TAHITI": "Pacific/Tahiti", "TOKELAU Is": "Pacific/Fakaofo",
    # -9.5, -9
    "MARQUESAS Is": "Pacific/Marquesas", "ALASKA": "America/Anchorage",
    "EASTER Is": "Pacific/Easter", "GAMBIER Is": "Pacific/Gambier", "YST/YDT": "America/Anchorage",
    # -8
    "CALIFORNIA": "America/Los_Angeles", "FRISCO": "America/Los_Angeles",
    "L.A.": "America/Los_Angeles", "MOSCOW ID": "America/Los_Angeles",
    "OREGON": "America/Los_Angeles", "PACIFIC": "America/Los_Angeles",
    "PST / PDT": "America/Los_Angeles", "SEATTLE": "America/Los_Angeles",
    "WASHINGTON": "America/Los_Angeles", "YUKON": "America/Whitehorse",
    # -7
    "ALBERTA": "America/Edmonton", "ALBUQUERQUE": "America/Denver", "ARIZONA": "America/Phoenix",
    "COLORADO": "America/Denver", "EL PASO TX": "America/Denver", "MMT": "America/Denver",
    "MONTANA": "America/Denver", "MOUNTAIN": "America/Denver", "MST / MDT": "America/Denver",
    "NEW MEXICO": "America/Denver", "UTAH": "America/Denver",
    # -6
    "ALABAMA": "America/Chicago", "ARKANSAS": "America/Chicago", "AUSTIN TX": "America/Chicago",
    "CENTRAL": "America/Chicago", "CST / CDT": "America/Chicago", "DALLAS TX": "America/Chicago",
    "DANVILLE KY": "America/New_York", "HOUSTON TX": "America/Chicago",
    "ILLINOIS": "America/Chicago", "IOWA": "America/Chicago", "KANSAS": "America/Chicago",
    "LOUISIANA": "America/Chicago", "MEMPHIS TN": "America/Chicago",
    "MENOMINEE MI": "America/Menominee", "MINNESOTA": "America/Chicago",
    "MISSISSIPPI": "America/Chicago", "MISSOURI": "America/Chicago",
    "N.DAKOTA": "America/Chicago", "NASHVILLE TN": "America/Chicago",
    "NEBRASKA": "America/Chicago", "OKLAHOMA": "America/Chicago", "S.DAKOTA": "America/Chicago",
    "S.SALVADOR": "America/El_Salvador", "SAN JOSÉ CR": "America/Costa_Rica",
    "St LOUIS": "America/Chicago", "WAGER BAY": "America/Rankin_Inlet",
    "WISCONSIN": "America/Chicago",
    # -5
    "ATLANTA": "America/New_York", "BOSTON": "America/New_York", "CAYMANS": "America/Cayman",
    "CONNECTICUT": "America/New_York", "DELAWARE": "America/New_York",
    "DETROIT MI": "America/Detroit", "EASTERN": "America/New_York",
    "EST / EDT": "America/New_York", "FLORIDA": "America/New_York",
    "GEORGIA": "America/New_York", "HAITI": "America/Port-au-Prince",
    "INDIANA": "America/Indiana/Indianapolis", "KNOXVILLE TN": "America/New_York",
    "LOUISVILLE KY": "America/Kentucky/Louisville", "MAINE": "America/New_York",
    "MARYLAND": "America/New_York", "MASSACHUSETTS": "America/New_York",
    "N.CAROLINA": "America/New_York", "NEW JERSEY": "America/New_York",
    "NewHAMPSHIRE": "America/New_York", "OHIO": "America/New_York", "OTTAWA": "America/Toronto",
    "P'SYLVANIA": "America/New_York", "QUITO": "America/Guayaquil",
    "RHODE Is": "America/New_York", "ROCHESTER MI": "America/Detroit",
    "S.CAROLINA": "America/New_York", "VERMONT": "America/New_York",
    "VIRGINIA": "America/New_York", "W.VIRGINIA": "America/New_York",
    "WASH'TN DC": "America/New_York",
    # -4
    "AST / ADT": "America/Halifax", "ATLANTIC": "America/Halifax", "BARBUDA": "America/Antigua",
    "CATAMARCA": "America/Argentina/Catamarca", "GRENADINES": "America/St_Vincent",
    "LABRADOR": "America/Goose_Bay", "MATO GROSSO": "America/Cuiaba",
    "RORAIMA": "America/Boa_Vista", "S.DOMINGO": "America/Santo_Domingo",
    "SAN JUAN": "America/Puerto_Rico", "St.KITTS": "America/St_Kitts",
    "St.LUCIA": "America/St_Lucia", "St.VINCENT": "America/St_Vincent",
    "TOBAGO": "America/Port_of_Spain", "TRINIDAD": "America/Port_of_Spain",
    "VIRGIN Is": "America/St_Thomas",
    # -3.5, -3
    "Newfoundland": "America/St_Johns", "St JOHN'S": "America/St_Johns",
    "Bns.AIRES": "America/Argentina/Buenos_Aires", "BRASÍLIA": "America/Sao_Paulo",
    "FALKLANDS": "Atlantic/Stanley", "GODTHÅB": "America/Nuuk",
    "JUJUY": "America/Argentina/Jujuy", "MENDOZA": "America/Argentina/Mendoza",
    "RIO de JANEIRO": "America/Sao_Paulo", "St.PIERRE": "America/Miquelon",
    "SURINAM": "America/Paramaribo",
    # -2, -1
    "FERNANDO dN": "America/Noronha", "S.GEORGIA Is": "Atlantic/South_Georgia",
    "E.GREENLAND": "America/Scoresbysund",
    # 0
    "BRITAIN": "Europe/London", "CANARIES": "Atlantic/Canary", "CHANNEL Is": "Europe/Jersey",
    "EDINBURGH": "Europe/London", "EL-AAIUN": "Africa/El_Aaiun", "G.CANARIA": "Atlantic/Canary",
    "GLASGOW": "Europe/London", "GMT / BST": "Europe/London", "GMT / UTC": "Etc/UTC",
    "LANZAROTE": "Atlantic/Canary", "MANCHESTER": "Europe/London",
    "St.HELENA": "Atlantic/St_Helena", "TANGER": "Africa/Casablanca",
    "TENERIFE": "Atlantic/Canary", "UK": "Europe/London", "UST": "Etc/UTC",
    "WET / WEST": "Europe/Lisbon", "ZULU TIME": "Etc/UTC",
    # +1
    "BALEARICS": "Europe/Madrid", "BARCELONA": "Europe/Madrid", "BOSNIA": "Europe/Sarajevo",
    "C.EUROPE": "Europe/Berlin", "CET / CEST": "Europe/Paris", "CONGO": "Africa/Brazzaville",
    "CORSICA": "Europe/Paris", "GENEVA": "Europe/Zurich", "GREEK IS.": "Europe/Athens",
    "HAMBURG": "Europe/Berlin", "HERZEGOVINA": "Europe/Sarajevo", "HOLLAND": "Europe/Amsterdam",
    "IBIZA": "Europe/Madrid", "KANO": "Africa/Lagos", "MAJORCA": "Europe/Madrid",
    "MENORCA": "Europe/Madrid", "MILAN": "Europe/Rome", "MUNICH": "Europe/Berlin",
    "NAPLES": "Europe/Rome", "SARDINIA": "Europe/Rome", "SICILY": "Europe/Rome",
    "THE HAGUE": "Europe/Amsterdam", "TIRANA": "Europe/Tirane", "W.AFRICA": "Africa/Lagos",
    # +2
    "C.AFRICA": "Africa/Maputo", "CAPETOWN": "Africa/Johannesburg", "CAT": "Africa/Maputo",
    "E.EUROPE": "Europe/Bucharest", "EET / EEST": "Europe/Athens", "HARARE": "Africa/Harare",
    "ISRAEL": "Asia/Jerusalem", "PALESTINE": "Asia/Gaza", "PRETORIA": "Africa/Johannesburg",
    "S.AFRICA": "Africa/Johannesburg", "TEL AVIV": "Asia/Jerusalem",
    # +3
    "CRIMEA": "Europe/Simferopol", "DarEsSalaam": "Africa/Dar_es_Salaam",
    "E.AFRICA": "Africa/Nairobi", "MECCA": "Asia/Riyadh", "MSK / MSD": "Europe/Moscow",
    "SAUDI": "Asia/Riyadh",
    # +3.5 .. +5
    "TEHRÃN": "Asia/Tehran", "TBLISI": "Asia/Tbilisi", "CHIMKENT": "Asia/Almaty",
    "ISLAMABAD": "Asia/Karachi",
    # +5.5 .. +7
    "BOMBAY": "Asia/Kolkata", "JAIPUR": "Asia/Kolkata", "NEPAL (5:45)": "Asia/Kathmandu",
    "NEW DELHI": "Asia/Kolkata", "RAJASTHAN": "Asia/Kolkata", "ALMA-ATA": "Asia/Almaty",
    "BURMA": "Asia/Yangon", "RANGOON": "Asia/Yangon", "COCOS": "Indian/Cocos",
    "CHRISTMAS Is": "Indian/Christmas", "JAVA": "Asia/Jakarta", "KAMPUCHEA": "Asia/Phnom_Penh",
    "KRAZNOYARSK": "Asia/Krasnoyarsk", "SAIGON": "Asia/Ho_Chi_Minh", "HANOI": "Asia/Bangkok",
    # +8 .. +9.5
    "BEIJING": "Asia/Shanghai", "K. LUMPUR": "Asia/Kuala_Lumpur",
    "U-PANDANG": "Asia/Makassar", "ULAN BATOR": "Asia/Ulaanbaatar", "ULAN-UDE": "Asia/Irkutsk",
    "W.AUST.": "Australia/Perth", "OSAKA": "Asia/Tokyo", "S.KOREA": "Asia/Seoul",
    "SAPPORO": "Asia/Tokyo", "ALICE SPR.": "Australia/Darwin", "N.TERR.": "Australia/Darwin",
    "S.AUST.": "Australia/Adelaide",
    # +10 .. +12
    "AGANA": "Pacific/Guam", "AUST CAP TERR": "Australia/Sydney", "CAIRNS": "Australia/Brisbane",
    "CANBERRA": "Australia/Sydney", "N.S.W": "Australia/Sydney",
    "Pt.MORESBY": "Pacific/Port_Moresby", "QUEENSLAND": "Australia/Brisbane",
    "SAIPAN": "Pacific/Saipan", "TRUK": "Pacific/Chuuk", "YAP": "Pacific/Chuuk",
    "LORD HOWE Is": "Australia/Lord_Howe", "MAGADAN": "Asia/Magadan",
    "N.HEBRIDES": "Pacific/Efate", "PONAPE": "Pacific/Pohnpei", "SOLOMON Is": "Pacific/Guadalcanal",
    "VANATU": "Pacific/Efate", "NORFOLK Is": "Pacific/Norfolk", "KAMCHATKA": "Asia/Kamchatka",
    "KWAJALEIN": "Pacific/Kwajalein", "WELLINGTON": "Pacific/Auckland",
    # names the tables spell otherwise
    "NEVADA": "America/Los_Angeles", "BERN": "Europe/Zurich", "MACEDONIA": "Europe/Skopje",
    "ANKARA": "Europe/Istanbul", "SWAZILAND": "Africa/Mbabane", "DOHA": "Asia/Qatar",
    "MURMANSK": "Europe/Moscow", "ABU DHABI": "Asia/Dubai",
}

# Names that must stay set by hand although the tables would match them.
NO_ZONE = {
    # listed in the -5 zone, yet the abbreviation is Eastern European Time: no place to follow
    "EET",
}


def key(name):
    s = unicodedata.normalize("NFD", name)
    s = "".join(c for c in s if not unicodedata.combining(c))
    s = s.replace("_", " ").upper()
    s = re.sub(r"[.'\-]", "", s)
    return re.sub(r"\s+", " ", s).strip()


def read_places():
    text = open(os.path.join(ROOT, "src/core/clocks/places_table.cpp"), encoding="utf-8").read()
    return [(float(o), n) for o, n in re.findall(r'\{(-?[\d.]+)f, u"([^"]*)"\}', text)]


def read_tables():
    zone_tab = []  # (country code, zone) in file order
    for line in open(os.path.join(ZONEINFO, "zone.tab"), encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        f = line.rstrip("\n").split("\t")
        zone_tab.append((f[0], f[2]))
    zones1970 = []
    for line in open(os.path.join(ZONEINFO, "zone1970.tab"), encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        zones1970.append(line.split("\t")[2].strip())
    countries = {}
    for line in open(os.path.join(ZONEINFO, "iso3166.tab"), encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        code, name = line.rstrip("\n").split("\t")
        countries[code] = name
    links = []  # (target, link name)
    for line in open(os.path.join(ZONEINFO, "tzdata.zi"), encoding="utf-8"):
        if line.startswith("L "):
            _, target, name = line.split()
            links.append((target, name))
    return zone_tab, zones1970, countries, links


def standard_offset(zone):
    """The zone's standard offset today in hours: the lower of its January and July offsets."""
    tz = zoneinfo.ZoneInfo(zone)
    year = datetime.date.today().year
    offs = [datetime.datetime(year, m, 15, 12, tzinfo=tz).utcoffset().total_seconds()
            for m in (1, 7)]
    return min(offs) / 3600.0


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    report = "--report" in sys.argv
    out = args[0] if args else os.path.join(ROOT, "src/core/clocks/place_zones_table.cpp")
    places = read_places()
    zone_tab, zones1970, countries, links = read_tables()

    cities = {}
    for z in [z for _, z in zone_tab] + zones1970:
        cities.setdefault(key(z.split("/")[-1]), z)
    for target, name in links:
        if "/" in name and not name.startswith("Etc/"):
            cities.setdefault(key(name.split("/")[-1]), target)
    by_country = {}
    for code, z in zone_tab:
        by_country.setdefault(code, []).append(z)
    country_names = {key(n): c for c, n in countries.items()}

    table = {}
    how = {}
    for offset, name in places:
        if name in table or name in NO_ZONE:
            continue
        zone = None
        if name in HAND:
            zone, how[name] = HAND[name], "hand"
        elif key(name) in cities:
            zone, how[name] = cities[key(name)], "city"
        elif key(name) in country_names:
            zs = by_country.get(country_names[key(name)], [])
            fit = [z for z in zs if standard_offset(z) == offset]
            if fit or zs:
                zone, how[name] = (fit or zs)[0], "country"
        if zone:
            zoneinfo.ZoneInfo(zone)  # every name must exist in the database
            table[name] = zone

    single = []
    for code, name in sorted(countries.items(), key=lambda c: c[1]):
        zs = by_country.get(code, [])
        if len(zs) == 1:
            single.append((name, zs[0]))

    names = sorted({n for _, n in places})
    if report:
        for offset, name in places:
            z = table.get(name)
            mark = how.get(name, "none")
            diff = ""
            if z and standard_offset(z) != offset:
                diff = "  standard offset now %+g" % standard_offset(z)
            print("%+5g %-15s %-8s %s%s" % (offset, name, mark, z or "-", diff))
        print("%d of %d names follow a zone" % (len(table), len(names)), file=sys.stderr)

    def c16(s):
        return s.replace("\\", "\\\\").replace('"', '\\"')

    lines = [
        "// Generated by tools/make_place_zones.py from the time zone database's tables",
        "// (zone.tab, zone1970.tab, iso3166.tab, tzdata.zi) and its hand entries. Do not edit:",
        "// change the tool and run it again.",
        '#include "core/clocks/place_zones.h"',
        "",
        "namespace tiku {",
        "namespace {",
        "",
        "// clang-format off",
        "constexpr PlaceZone kPlaceZones[] = {",
    ]
    for name in sorted(table, key=lambda n: (key(n), n)):
        lines.append('    {u"%s", "%s"},' % (c16(name), table[name]))
    lines += [
        "};",
        "",
        "// Countries of iso3166.tab that have one zone only.",
        "constexpr PlaceZone kCountryZones[] = {",
    ]
    for name, z in single:
        lines.append('    {u"%s", "%s"},' % (c16(name), z))
    lines += [
        "};",
        "// clang-format on",
        "",
        "} // namespace",
        "",
        "std::span<const PlaceZone> PlaceZones() {",
        "    return kPlaceZones;",
        "}",
        "",
        "std::span<const PlaceZone> CountryZones() {",
        "    return kCountryZones;",
        "}",
        "",
        "} // namespace tiku",
        "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("%s: %d of %d place names follow a zone, %d countries" %
          (out, len(table), len(names), len(single)))


if __name__ == "__main__":
    main()
