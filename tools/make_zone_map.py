#!/usr/bin/python3
"""Generate the time zone map of the clock settings window, and its search button picture.

The world comes from Natural Earth's country outlines (public domain, 1:110m, in
shared/data/naturalearth_lowres/). Every country is painted in the colour of its
standard time zone as the program's places list knows them; countries that span several
zones are split by longitude (and, for a few, a latitude: Hawaii, Alaska, Newfoundland,
Queensland). A few small islands that the outlines leave out but the places list names
(Samoa, Tahiti, the Azores, Guam, ...) are added as dots at their coordinates.

The map's clickable hotspots (src/core/clocks/map_hotspots.cpp, read from there) were laid out
over a hand-drawn world, not over a true projection. So the outlines are warped smoothly
until each zone lies under the hotspots of its own offset: a grid of control points every
20 degrees of longitude and 15 of latitude, bilinear in between, is fitted from a plain
equirectangular start by deterministic coordinate descent (land area that falls under a
hotspot of another offset counts against, bending of the grid is penalised). The share of
land pixels under a hotspot of their own offset is printed.

Each zone is labelled with its offset in hours and minutes ("-8", "0", "+5:30") on the
sea, inside a hotspot of that offset where one is free. The picture is 400 x 181 pixels
with a 16-colour palette.

zonemap@2x.png is the same map on 800 x 362 pixels for screens at 200 %: the same warp and
label places, the outlines filled at the finer pixels, and the labels written in Liberation
Sans Bold, read from the font file the build compiles into the program (TIKU_FONT_DIR, else
Debian's fonts-liberation2 folder), anti-aliased over the sea.

Standard library plus python3-pyshp; deterministic (same input, same bytes).

Usage:  /usr/bin/python3 tools/make_zone_map.py [--check DEBUG.png] [OUTPUT_DIR]
        OUTPUT_DIR defaults to assets/ next to tools/. --check also writes a 4x enlarged
        picture with every hotspot outlined and mismatching land hatched in red.
"""

import math
import os
import re
import struct
import sys
import zlib

import shapefile  # python3-pyshp
import ttf_outline
from png import png_bytes

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SHAPES = os.path.join(ROOT, "..", "shared", "data", "naturalearth_lowres", "naturalearth_lowres")
if not os.path.exists(SHAPES + ".shp"):
    SHAPES = "/work/shared/data/naturalearth_lowres/naturalearth_lowres"
HOTSPOTS = os.path.join(ROOT, "src", "core", "clocks", "map_hotspots.cpp")

W, H = 400, 181           # picture size in pixels (6000 x 2715 twips)
TWIPS = 15                # twips per pixel

# ---------------------------------------------------------------------------
# Zones

# Countries in one zone.
SINGLE = {
    "Afghanistan": 4.5, "Albania": 1, "Algeria": 1, "Angola": 1, "Argentina": -3, "Armenia": 4,
    "Austria": 1, "Azerbaijan": 4, "Bahamas": -5, "Bangladesh": 6, "Belarus": 2, "Belgium": 1,
    "Belize": -6, "Benin": 1, "Bhutan": 6, "Bolivia": -4, "Bosnia and Herz.": 1, "Botswana": 2,
    "Brunei": 8, "Bulgaria": 2, "Burkina Faso": 0, "Burundi": 2, "Cambodia": 7, "Cameroon": 1,
    "Central African Rep.": 1, "Chad": 1, "Chile": -4, "China": 8, "Colombia": -5, "Congo": 1,
    "Costa Rica": -6, "Croatia": 1, "Cuba": -5, "Cyprus": 2, "Czechia": 1,
    "C\u00f4te d'Ivoire": 0, "Denmark": 1, "Djibouti": 3, "Dominican Rep.": -4, "Ecuador": -5,
    "Egypt": 2, "El Salvador": -6, "Eq. Guinea": 1, "Eritrea": 3, "Estonia": 2, "Ethiopia": 3,
    "Falkland Is.": -3, "Fiji": 12, "Finland": 2, "Fr. S. Antarctic Lands": 5, "Gabon": 1,
    "Gambia": 0, "Georgia": 4, "Germany": 1, "Ghana": 0, "Greece": 2, "Guatemala": -6,
    "Guinea": 0, "Guinea-Bissau": 0, "Guyana": -4, "Haiti": -5, "Honduras": -6, "Hungary": 1,
    "Iceland": 0, "India": 5.5, "Iran": 3.5, "Iraq": 3, "Ireland": 0, "Israel": 2, "Italy": 1,
    "Jamaica": -5, "Japan": 9, "Jordan": 2, "Kenya": 3, "Kosovo": 1, "Kuwait": 3,
    "Kyrgyzstan": 5, "Laos": 7, "Latvia": 2, "Lebanon": 2, "Lesotho": 2, "Liberia": 0,
    "Libya": 1, "Lithuania": 2, "Luxembourg": 1, "Madagascar": 3, "Malawi": 2, "Malaysia": 8,
    "Mali": 0, "Mauritania": 0, "Moldova": 2, "Montenegro": 1, "Morocco": 0, "Mozambique": 2,
    "Myanmar": 6.5, "N. Cyprus": 2, "Namibia": 1, "Nepal": 5.5, "Netherlands": 1,
    "New Caledonia": 11, "New Zealand": 12, "Nicaragua": -6, "Niger": 1, "Nigeria": 1,
    "North Korea": 9, "North Macedonia": 1, "Norway": 1, "Oman": 4, "Pakistan": 5,
    "Palestine": 2, "Panama": -5, "Papua New Guinea": 10, "Paraguay": -4, "Peru": -5,
    "Philippines": 8, "Poland": 1, "Portugal": 0, "Puerto Rico": -4, "Qatar": 3, "Romania": 2,
    "Rwanda": 2, "S. Sudan": 2, "Saudi Arabia": 3, "Senegal": 0, "Serbia": 1,
    "Sierra Leone": 0, "Slovakia": 1, "Slovenia": 1, "Solomon Is.": 11, "Somalia": 3,
    "Somaliland": 3, "South Africa": 2, "South Korea": 9, "Spain": 1, "Sri Lanka": 5.5,
    "Sudan": 2, "Suriname": -3, "Sweden": 1, "Switzerland": 1, "Syria": 2, "Taiwan": 8,
    "Tajikistan": 5, "Tanzania": 3, "Thailand": 7, "Timor-Leste": 9, "Togo": 0,
    "Trinidad and Tobago": -4, "Tunisia": 1, "Turkey": 2, "Turkmenistan": 5, "Uganda": 3,
    "Ukraine": 2, "United Arab Emirates": 4, "United Kingdom": 0, "Uruguay": -3,
    "Uzbekistan": 5, "Vanuatu": 11, "Venezuela": -4, "Vietnam": 7, "W. Sahara": 0, "Yemen": 3,
    "Zambia": 2, "Zimbabwe": 2, "eSwatini": 2,
}

ANY = (-90.0, 90.0)


def bands(edges, zones, lat=ANY):
    """Longitude bands: edges between consecutive zones, west to east."""
    lons = [-180.0] + list(edges) + [180.0]
    return [(lons[i], lons[i + 1], lat[0], lat[1], zones[i]) for i in range(len(zones))]


# Countries in several zones: disjoint boxes (lon0, lon1, lat0, lat1, offset).
SPLIT = {
    "United States of America":
        [(-180, -150, -90, 24, -10), (-180, -169, 24, 90, -10),      # Hawaii, far Aleutians
         (-169, -129, 50, 90, -9), (-169, -129, 24, 50, -8),         # Alaska
         (-150, -129, -90, 24, -8), (-129, -114.5, -90, 90, -8),
         (-114.5, -101.5, -90, 90, -7), (-101.5, -86, -90, 90, -6), (-86, 180, -90, 90, -5)],
    "Canada":
        bands([-120, -110, -89, -68], [-8, -7, -6, -5, -4])[:4]
        + [(-68, -59.5, -90, 90, -4), (-59.5, 180, -90, 51.6, -3.5), (-59.5, 180, 51.6, 90, -4)],
    "Mexico": bands([-114.5, -104.5], [-8, -7, -6]),
    "Greenland": bands([-60, -26], [-4, -3, -1]),
    "Brazil": bands([-67, -52], [-5, -4, -3]),
    "France": bands([-30], [-3, 1]),                       # French Guiana
    "Dem. Rep. Congo": bands([23], [1, 2]),
    "Kazakhstan": bands([53.5, 70], [4, 5, 6]),
    "Mongolia": bands([99.5], [7, 8]),
    "Indonesia": bands([114.5, 125.5], [7, 8, 9]),
    "Australia": [(-180, 129, -90, 90, 8), (129, 138, -90, 90, 9.5), (138, 141, -26, 90, 10),
                  (138, 141, -90, -26, 9.5), (141, 180, -90, 90, 10)],
    "Russia": bands([0, 23, 47.5, 55, 70, 85, 103, 119, 136, 151, 161],
                    [12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]),  # west of 0: Chukotka past 180
}

# Small islands of the places list that the outlines leave out: (lon, lat, offset).
ISLANDS = [
    (-177.4, 28.2, -11), (-172.1, -13.8, -11), (-171.8, -9.2, -10), (-169.5, 16.7, -10),
    (-159.8, -21.2, -10), (-149.4, -17.7, -10), (-140.0, -9.0, -9.5), (-134.9, -23.1, -9),
    (-130.1, -25.1, -8), (-64.8, 32.3, -4), (-36.6, -54.3, -2), (-32.4, -3.9, -2),
    (-28.0, 38.6, -1), (-23.6, 15.1, -1), (-16.9, 32.7, 0), (-16.5, 28.2, 0), (-15.6, 28.0, 0),
    (-13.6, 29.0, 0), (-5.7, -15.9, 0), (55.5, -4.6, 4), (57.6, -20.3, 4), (73.5, 4.2, 5),
    (96.8, -12.2, 6.5), (105.7, -10.5, 7), (138.1, 9.5, 10), (144.8, 13.4, 10),
    (145.7, 15.2, 10), (151.8, 7.4, 10), (158.2, 6.9, 11), (159.1, -31.6, 10.5),
    (163.0, 5.3, 12), (167.7, 9.2, 12), (168.0, -29.0, 11.5), (171.4, 7.1, 12),
]


def country_boxes(name):
    if name in SINGLE:
        return [(-180, 180, -90, 90, SINGLE[name])]
    if name in SPLIT:
        return SPLIT[name]
    if name == "Antarctica":
        return []  # below the map
    raise KeyError("no time zone for " + name)


def zone_at(name, lon, lat):
    for lon0, lon1, lat0, lat1, z in country_boxes(name):
        if lon0 <= lon < lon1 and lat0 <= lat < lat1:
            return z
    return None


def load_countries():
    reader = shapefile.Reader(SHAPES, encoding="latin-1")
    out = []
    for rec, shp in zip(reader.records(), reader.shapes()):
        name = rec["name"]
        parts = list(shp.parts) + [len(shp.points)]
        rings = [shp.points[parts[i]:parts[i + 1]] for i in range(len(parts) - 1)]
        out.append((name, rings))
    return out


def load_hotspots():
    """(name, left, top, width, height, offset) in stacking order, topmost first."""
    text = open(HOTSPOTS, encoding="utf-8").read()
    rows = re.findall(r'\{"(Image\d+)", (\d+), (\d+), (\d+), (\d+), (-?[\d.]+)f, (?:true|false)\}',
                      text)
    spots = [(n, int(a), int(b), int(c), int(d), float(o)) for n, a, b, c, d, o in rows]
    if len(spots) != 86:
        raise SystemExit("expected 78 + 8 hotspots in %s, found %d" % (HOTSPOTS, len(spots)))
    return spots


def hotspot_grid(spots):
    """Offset of the topmost hotspot over each pixel centre, or None."""
    grid = [[None] * W for _ in range(H)]
    for py in range(H):
        ty = (py + 0.5) * TWIPS
        for px in range(W):
            tx = (px + 0.5) * TWIPS
            for _, a, b, c, d, o in spots:
                if a <= tx < a + c and b <= ty < b + d:
                    grid[py][px] = o
                    break
    return grid


# ---------------------------------------------------------------------------
# Polygon filling and clipping

def fill_rings(rings, width, height, out, value):
    """Even-odd scanline fill of rings ((x, y) in pixel units) at pixel centres."""
    edges = []
    for ring in rings:
        n = len(ring)
        for i in range(n):
            x0, y0 = ring[i]
            x1, y1 = ring[(i + 1) % n]
            if y0 == y1:
                continue
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0)))
    if not edges:
        return
    top = max(0, int(math.floor(min(e[0] for e in edges))))
    bottom = min(height - 1, int(math.ceil(max(e[1] for e in edges))))
    for row in range(top, bottom + 1):
        yc = row + 0.5
        xs = sorted(x0 + (yc - y0) * k for (y0, y1, x0, k) in edges if y0 <= yc < y1)
        line = out[row]
        for i in range(0, len(xs) - 1, 2):
            a = max(0, int(math.ceil(xs[i] - 0.5)))
            b = min(width - 1, int(math.floor(xs[i + 1] - 0.5)))
            for c in range(a, b + 1):
                line[c] = value


def clip_ring(ring, lon0, lon1, lat0, lat1):
    """Sutherland-Hodgman clip of a ring against a longitude/latitude box."""
    def clip(points, inside, cut):
        out = []
        for i in range(len(points)):
            p, q = points[i - 1], points[i]
            if inside(q):
                if not inside(p):
                    out.append(cut(p, q))
                out.append(q)
            elif inside(p):
                out.append(cut(p, q))
        return out

    def at_lon(v):
        return lambda p, q: (v, p[1] + (q[1] - p[1]) * (v - p[0]) / (q[0] - p[0]))

    def at_lat(v):
        return lambda p, q: (p[0] + (q[0] - p[0]) * (v - p[1]) / (q[1] - p[1]), v)

    pts = list(ring)
    for inside, cut in ((lambda p: p[0] >= lon0, at_lon(lon0)), (lambda p: p[0] <= lon1, at_lon(lon1)),
                        (lambda p: p[1] >= lat0, at_lat(lat0)), (lambda p: p[1] <= lat1, at_lat(lat1))):
        if not pts:
            break
        pts = clip(pts, inside, cut)
    return pts


def densify(ring, step):
    out = []
    for i in range(len(ring)):
        (x0, y0), (x1, y1) = ring[i], ring[(i + 1) % len(ring)]
        n = max(1, int(math.ceil(max(abs(x1 - x0), abs(y1 - y0)) / step)))
        for t in range(n):
            out.append((x0 + (x1 - x0) * t / n, y0 + (y1 - y0) * t / n))
    return out


# ---------------------------------------------------------------------------
# The warp: control points every DLON x DLAT degrees, bilinear in between.

DLON, DLAT = 20, 15
GLON = list(range(-180, 181, DLON))
GLAT = list(range(90, -91, -DLAT))
NI, NJ = len(GLON), len(GLAT)
BEND = 0.15               # weight of the grid's bending against misplaced land
SWEEPS = 40


def start_grid():
    """Equirectangular: 172 W at the left edge, 180 E at the right, 72 N to 55 S."""
    return [[[(lon + 172.0) * W / 352.0, (72.0 - lat) * H / 127.0] for lat in GLAT]
            for lon in GLON]


def cell_of(lon, lat):
    i = min(NI - 2, max(0, int((lon - GLON[0]) // DLON)))
    j = min(NJ - 2, max(0, int((GLAT[0] - lat) // DLAT)))
    return i, j, (lon - GLON[i]) / DLON, (GLAT[j] - lat) / DLAT


def warp_in(grid, i, j, u, v):
    a, b, c, d = grid[i][j], grid[i + 1][j], grid[i][j + 1], grid[i + 1][j + 1]
    x = (1 - u) * (1 - v) * a[0] + u * (1 - v) * b[0] + (1 - u) * v * c[0] + u * v * d[0]
    y = (1 - u) * (1 - v) * a[1] + u * (1 - v) * b[1] + (1 - u) * v * c[1] + u * v * d[1]
    return x, y


def warp(grid, lon, lat):
    i, j, u, v = cell_of(lon, lat)
    return warp_in(grid, i, j, u, v)


def land_samples(countries, per_degree=2):
    """Land points every half degree with their zone and area weight, by grid cell."""
    gw, gh = 360 * per_degree, 150 * per_degree    # 85 N to 65 S
    owner = [[-1] * gw for _ in range(gh)]
    for index, (name, rings) in enumerate(countries):
        if name == "Antarctica":
            continue
        fill_rings([[((lon + 180) * per_degree, (85 - lat) * per_degree) for lon, lat in ring]
                    for ring in rings], gw, gh, owner, index)
    cells = {}
    for row in range(gh):
        lat = 85 - (row + 0.5) / per_degree
        weight = math.cos(math.radians(lat))
        for col in range(gw):
            index = owner[row][col]
            if index < 0:
                continue
            lon = -180 + (col + 0.5) / per_degree
            z = zone_at(countries[index][0], lon, lat)
            if z is None:
                raise SystemExit("no zone at %.1f %.1f in %s" % (lon, lat, countries[index][0]))
            i, j, u, v = cell_of(lon, lat)
            cells.setdefault((i, j), []).append((u, v, z, weight))
    for lon, lat, z in ISLANDS:
        i, j, u, v = cell_of(lon, lat)
        cells.setdefault((i, j), []).append((u, v, z, 1.0))
    return cells


def fit(cells, spots_grid):
    grid = start_grid()

    def cell_score(i, j):
        s = 0.0
        for u, v, z, w in cells.get((i, j), ()):
            x, y = warp_in(grid, i, j, u, v)
            if not (0 <= x < W and 0 <= y < H):
                s -= 0.3 * w
                continue
            o = spots_grid[int(y)][int(x)]
            s += -0.3 * w if o is None else (w if o == z else -w)
        return s

    def bending(i, j):
        r = 0.0
        for di, dj in ((1, 0), (0, 1)):
            for k in (-1, 0, 1):
                a = (i + (k - 1) * di, j + (k - 1) * dj)
                b = (i + k * di, j + k * dj)
                c = (i + (k + 1) * di, j + (k + 1) * dj)
                if all(0 <= q[0] < NI and 0 <= q[1] < NJ for q in (a, b, c)):
                    pa, pb, pc = grid[a[0]][a[1]], grid[b[0]][b[1]], grid[c[0]][c[1]]
                    r += (pa[0] - 2 * pb[0] + pc[0]) ** 2 + (pa[1] - 2 * pb[1] + pc[1]) ** 2
        return r

    def untangled(i, j):
        for ci in (i - 1, i):
            for cj in (j - 1, j):
                if 0 <= ci < NI - 1 and 0 <= cj < NJ - 1:
                    a, b = grid[ci][cj], grid[ci + 1][cj]
                    c, d = grid[ci][cj + 1], grid[ci + 1][cj + 1]
                    if min(b[0] - a[0], d[0] - c[0], c[1] - a[1], d[1] - b[1]) < 6:
                        return False
        return True

    def local(i, j):
        s = sum(cell_score(ci, cj) for ci in (i - 1, i) for cj in (j - 1, j)
                if 0 <= ci < NI - 1 and 0 <= cj < NJ - 1)
        return s - BEND * bending(i, j)

    for sweep in range(SWEEPS):
        step = 6.0 if sweep < 4 else 3.0 if sweep < 10 else 1.5 if sweep < 22 else 0.75
        for i in range(NI):
            for j in range(NJ):
                for axis in (0, 1):
                    base = local(i, j)
                    for delta in (step, -step):
                        old = grid[i][j][axis]
                        grid[i][j][axis] = old + delta
                        if untangled(i, j) and local(i, j) > base + 1e-9:
                            break
                        grid[i][j][axis] = old
    return grid


# ---------------------------------------------------------------------------
# Drawing

PALETTE = [
    (0, 0, 0),          # 0  black (unused sea floor of the frame)
    (16, 40, 104),      # 1  sea
    (255, 255, 255),    # 2  label text
    (96, 176, 72),      # 3  whole-hour zones, hour mod 4 = 0
    (224, 200, 80),     # 4  hour mod 4 = 1
    (216, 120, 72),     # 5  hour mod 4 = 2
    (176, 112, 184),    # 6  hour mod 4 = 3
    (80, 200, 208),     # 7  half-hour zones (3:30, 5:30, 9:30, -3:30, ...)
    (232, 136, 160),    # 8  half-hour zones next to the others (4:30, 6:30, ...)
    (12, 28, 76),       # 9  label shadow
    (128, 128, 128), (160, 160, 160), (192, 192, 192), (64, 64, 64), (32, 32, 32),
    (224, 224, 224),    # 10-15 spare greys
]
SEA, INK, SHADOW = 1, 2, 9


def zone_colour(z):
    if z == int(z):
        return 3 + int(z) % 4
    # Neighbouring half-hour zones (3:30 and 4:30, 5:30 and 6:30) take different colours.
    return 7 + int(math.floor(z)) % 2


def zone_label(z):
    hours = int(z) if z >= 0 else -int(-z)
    minutes = int(round(abs(z - hours) * 60))
    sign = "+" if z > 0 else "-" if z < 0 else ""
    text = "%s%d" % (sign, abs(hours))
    if minutes:
        text += ":%02d" % minutes
    return text


GLYPHS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "+": ["...", ".#.", "###", ".#.", "..."], "-": ["...", "...", "###", "...", "..."],
    ":": [".", "#", ".", "#", "."],
}


def text_width(text):
    return sum(len(GLYPHS[ch][0]) + 1 for ch in text) - 1


def draw_text(img, x, y, text):
    for ch in text:
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark == "#":
                    img[y + gy + 1][x + gx + 1] = SHADOW
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark == "#":
                    img[y + gy][x + gx] = INK
        x += len(glyph[0]) + 1


def place_labels(img, zones_grid, spots_grid, spots):
    """One label per zone: on open sea inside a hotspot of its offset where there is room,
    else on open sea near the zone, else over the zone's own land. Returns the labels as
    (x, y, text), the top left corner of the text in pixels."""
    offsets = sorted({z for row in zones_grid for z in row if z is not None}
                     | {o for (_, _, _, _, _, o) in spots})
    taken = []
    placed = []
    near = 24 * 24                                  # "near the zone", squared pixels
    for z in offsets:
        text = zone_label(z)
        tw, th = text_width(text) + 1, 6            # with the shadow
        land = [(x, y) for y in range(H) for x in range(W) if zones_grid[y][x] == z]
        mine = [(x, y) for y in range(H) for x in range(W) if spots_grid[y][x] == z]
        target = land or mine
        cx = sum(p[0] for p in target) / len(target)
        cy = sum(p[1] for p in target) / len(target)

        def free(x, y):
            return not any(x < a + c + 3 and a < x + tw + 3 and y < b + d + 2 and b < y + th + 2
                           for a, b, c, d in taken)

        def at_sea(x, y):
            return all(img[y + dy][x + dx] == SEA for dy in range(-1, th + 1)
                       for dx in range(-1, tw + 1))

        def in_spot(x, y):
            return all(spots_grid[y + dy][x + dx] == z for dy in range(th) for dx in range(tw))

        def own_or_sea(x, y):
            return all(zones_grid[y + dy][x + dx] in (z, None) for dy in range(th)
                       for dx in range(tw))

        tests = []
        if mine:
            tests.append((lambda x, y: at_sea(x, y) and in_spot(x, y), None))
        tests += [(at_sea, near), (own_or_sea, near), (at_sea, None)]
        best = None
        for test, limit in tests:
            for y in range(1, H - th - 1):
                for x in range(1, W - tw - 1):
                    dist = (x + tw / 2 - cx) ** 2 + (y + th / 2 - cy) ** 2
                    if (limit and dist > limit) or (best and dist >= best[0]):
                        continue
                    if free(x, y) and test(x, y):
                        best = (dist, x, y)
            if best:
                break
        if best is None:
            print("no room for the label", text)
            continue
        _, x, y = best
        taken.append((x, y, tw, th))
        draw_text(img, x, y, text)
        placed.append((x, y, text))
    return placed


def zone_pixels(countries, grid, scale, step):
    """Each pixel's zone (None for sea) on `scale` times the map's pixels: the countries warped
    onto the grid scaled alike, their borders densified every `step` degrees; the islands' 1x
    dots on their scale x scale pixels."""
    w, h = scale * W, scale * H
    scaled = grid if scale == 1 else [[[scale * x, scale * y] for x, y in column] for column in grid]
    zones = [[None] * w for _ in range(h)]
    for name, rings in countries:
        for lon0, lon1, lat0, lat1, z in country_boxes(name):
            pieces = []
            for ring in rings:
                clipped = clip_ring(ring, lon0, lon1, lat0, lat1)
                if len(clipped) >= 3:
                    pieces.append([warp(scaled, lon, lat) for lon, lat in densify(clipped, step)])
            if pieces:
                fill_rings(pieces, w, h, zones, z)
    for lon, lat, z in ISLANDS:
        x, y = warp(grid, lon, lat)
        if 0 <= x < W and 0 <= y < H:
            for dy in range(scale):
                for dx in range(scale):
                    zones[scale * int(y) + dy][scale * int(x) + dx] = z
    return zones


def render(countries, grid):
    zones_grid = zone_pixels(countries, grid, 1, 0.5)
    img = [[SEA if z is None else zone_colour(z) for z in row] for row in zones_grid]
    return img, zones_grid


# ---------------------------------------------------------------------------
# The 2x map

LABEL_FONT = "LiberationSans-Bold.ttf"
SUB = 8  # samples per device pixel along each axis, for the labels' edges


def coverage_of(polygons, width, height):
    """Coverage 0..1 of each pixel by the polygons (even-odd), from SUB x SUB samples."""
    cov = [[0.0] * width for _ in range(height)]
    edges = []
    for poly in polygons:
        for i in range(len(poly)):
            (x0, y0), (x1, y1) = poly[i - 1], poly[i]
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
    for py in range(height):
        row = cov[py]
        for sy in range(SUB):
            y = py + (sy + 0.5) / SUB
            xs = sorted(x0 + (y - y0) * (x1 - x0) / (y1 - y0) for x0, y0, x1, y1 in edges
                        if (y0 <= y < y1) or (y1 <= y < y0))
            for k in range(0, len(xs) - 1, 2):
                a, b = xs[k], xs[k + 1]
                # Samples at x = px + (sx + 0.5) / SUB with a <= x < b.
                first = max(0, int(math.ceil(a * SUB - 0.5)))
                last = min(width * SUB - 1, int(math.ceil(b * SUB - 0.5)) - 1)
                for sample in range(first, last + 1):
                    row[sample // SUB] += 1.0 / (SUB * SUB)
    return cov


def label_polygons(font, text, left, top, right, bottom):
    """The text's outlines in device pixels: digits as tall as the box, centred across it."""
    digit_top = max(y for contour in font.contours("0") for _, y in contour)
    scale = (bottom - top) / digit_top
    run = sum(font.advance(ch) for ch in text) * scale
    x = (left + right - run) / 2.0
    polygons = []
    for ch in text:
        for contour in font.contours(ch):
            polygons.append([(x + cx * scale, bottom - cy * scale) for cx, cy in contour])
        x += font.advance(ch) * scale
    return polygons


def render_2x(countries, grid, labels):
    w2, h2 = 2 * W, 2 * H
    zones = zone_pixels(countries, grid, 2, 0.25)
    img = [[list(PALETTE[SEA if z is None else zone_colour(z)]) for z in row] for row in zones]

    font = ttf_outline.load(LABEL_FONT)
    for x, y, text in labels:
        # The 1x label's box: the text's glyphs, 5 pixels high, with a shadow one pixel down
        # and right; here the same box on twice the pixels.
        left, top = 2 * x, 2 * y
        right, bottom = 2 * (x + text_width(text)), 2 * (y + 5)
        pad = 4
        bx0, by0 = max(0, left - pad), max(0, top - pad)
        bx1, by1 = min(w2, right + pad + 2), min(h2, bottom + pad + 2)
        for offset, colour in ((2, PALETTE[SHADOW]), (0, PALETTE[INK])):
            polys = [[(px + offset - bx0, py + offset - by0) for px, py in poly]
                     for poly in label_polygons(font, text, left, top, right, bottom)]
            cov = coverage_of(polys, bx1 - bx0, by1 - by0)
            for dy, row in enumerate(cov):
                for dx, a in enumerate(row):
                    if a > 0:
                        a = min(1.0, a)
                        pixel = img[by0 + dy][bx0 + dx]
                        for k in range(3):
                            pixel[k] = pixel[k] * (1 - a) + colour[k] * a
    return [[(int(round(r)), int(round(g)), int(round(b)), 255) for r, g, b in row]
            for row in img]


def write_png(path, rows, palette, bits):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    per_byte = 8 // bits
    for row in rows:
        raw.append(0)
        for x in range(0, width, per_byte):
            byte = 0
            for k in range(per_byte):
                value = row[x + k] if x + k < width else 0
                byte |= value << (8 - bits * (k + 1))
            raw.append(byte)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, bits, 3, 0, 0, 0)
    plte = b"".join(bytes(c) for c in palette)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"PLTE", plte)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def write_rgb_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def check_picture(path, img, zones_grid, spots_grid, spots, scale=4):
    rows = []
    for py in range(H):
        line = []
        for px in range(W):
            c = PALETTE[img[py][px]]
            z, o = zones_grid[py][px], spots_grid[py][px]
            if z is not None and o != z and (px + py) % 2:
                c = (255, 0, 0) if o is not None else (255, 255, 255)
            line += [c] * scale
        rows += [list(line) for _ in range(scale)]
    for _, a, b, c, d, o in spots[:78]:
        colour = PALETTE[zone_colour(o)]
        x0, y0 = a * scale // TWIPS, b * scale // TWIPS
        x1, y1 = (a + c) * scale // TWIPS - 1, (b + d) * scale // TWIPS - 1
        for x in range(max(0, x0), min(W * scale, x1 + 1)):
            for y in (y0, y1):
                if 0 <= y < H * scale:
                    rows[y][x] = colour
        for y in range(max(0, y0), min(H * scale, y1 + 1)):
            for x in (x0, x1):
                if 0 <= x < W * scale:
                    rows[y][x] = colour
    write_rgb_png(path, rows)


# ---------------------------------------------------------------------------
# The search button's picture: a magnifier, 16 x 16.

def make_search_icon(out_dir):
    pal = [(0, 0, 0), (255, 255, 255), (40, 72, 160), (250, 220, 90), (60, 60, 60),
           (200, 228, 250), (120, 120, 120)] + [(0, 0, 0)] * 9
    seek_rows = []
    for y in range(16):
        row = []
        for x in range(16):
            d = math.hypot(x - 6.0, y - 6.0)
            on_handle = x >= 9 and y >= 9 and abs((x - y)) <= 1 and x <= 14
            row.append(4 if on_handle else 2 if 3.6 < d <= 5.2 else 5 if d <= 3.6 else 0)
        seek_rows.append(row)
    write_png_alpha(os.path.join(out_dir, "zonesearch.png"), seek_rows, pal, transparent=0)


def write_png_alpha(path, rows, palette, transparent):
    """A 4-bit palette PNG whose entry `transparent` is fully transparent."""
    write_png(path, rows, palette, 4)
    data = open(path, "rb").read()
    trns = bytes(0 if i == transparent else 255 for i in range(len(palette)))
    body = b"tRNS" + trns
    chunk = struct.pack(">I", len(trns)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    at = data.index(b"IDAT") - 4
    with open(path, "wb") as f:
        f.write(data[:at] + chunk + data[at:])


# ---------------------------------------------------------------------------

def main(argv):
    check = None
    if "--check" in argv:
        k = argv.index("--check")
        check = argv[k + 1]
        del argv[k:k + 2]
    out_dir = argv[1] if len(argv) > 1 else os.path.join(ROOT, "assets")

    countries = load_countries()
    spots = load_hotspots()
    spots_grid = hotspot_grid(spots)
    cells = land_samples(countries)
    grid = fit(cells, spots_grid)
    img, zones_grid = render(countries, grid)
    labels = place_labels(img, zones_grid, spots_grid, spots)

    land = under = wrong = 0
    for y in range(H):
        for x in range(W):
            z = zones_grid[y][x]
            if z is None:
                continue
            land += 1
            o = spots_grid[y][x]
            if o == z:
                under += 1
            elif o is not None:
                wrong += 1
    print("land pixels %d: under a hotspot of their own offset %.1f%%, of another %.1f%%, "
          "of none %.1f%%" % (land, 100.0 * under / land, 100.0 * wrong / land,
                               100.0 * (land - under - wrong) / land))

    write_png(os.path.join(out_dir, "zonemap.png"), img, PALETTE, 4)
    with open(os.path.join(out_dir, "zonemap@2x.png"), "wb") as f:
        f.write(png_bytes(2 * W, 2 * H, render_2x(countries, grid, labels)))
    make_search_icon(out_dir)
    if check:
        check_picture(check, img, zones_grid, spots_grid, spots)


if __name__ == "__main__":
    main(list(sys.argv))
