#!/usr/bin/python3
"""Generate the daylight map's world map and night shading, and the about window's globe strip.

Input: the Natural Earth 1:110m country outlines (naturalearth_lowres.shp, public domain),
read directly from the .shp file with the standard library. Output: three PNG files.

    /usr/bin/python3 tools/make_world_art.py [SHAPEFILE] [OUTPUT_DIR]

SHAPEFILE defaults to ../shared/data/naturalearth_lowres/naturalearth_lowres.shp beside the
source tree, OUTPUT_DIR to assets/. Deterministic: no timestamps, no randomness, so every run
gives byte-identical files.

world_map.png (199 x 91): land drawn opaque, the sea transparent so that the window's chosen
background colour shows through. Longitude is linear over the whole width (360 degrees, from
MAP_WEST); latitude is linear from MAP_NORTH down MAP_DEG_PER_ROW a row.

night_shading.png (432 x 155): black of varying opacity. The daylight map window slides it by
a fixed table: its left edge by the GMT hour, its top edge by the month (both in twips, rounded
to whole pixels the way the program rounds). Every pixel of the shading is therefore seen over
known map places at known hours and months. For each pixel the generator takes all the
(hour, month) pairs that show it, computes the sun's elevation at the map place it covers at
the middle of that hour on the 15th of that month (2026), and keeps the median elevation,
weighted by the area each map row stands for (rows under the window's lower border count
little); the pixel's darkness follows from that elevation (day above the horizon, full night
below civil twilight). A median keeps the day/night side that most of those moments agree on,
which puts the night edge as close to the true terminator as one sliding picture allows. The
table moves the picture a little faster than the earth turns under a whole-world map, and the
same rows serve long and short days, so the edge cannot be
exact at every hour; the generator prints the worst offsets it leaves.

globe.png (12 cells of 48 x 48 in one row): an orthographic globe seen from 20 degrees north,
turning 30 degrees eastward from one cell to the next, on white.
"""

import math
import os
import struct
import sys
from png import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# ---------------------------------------------------------------------------
# PNG writing (8-bit RGBA, no ancillary chunks)




def clamp8(v):
    return max(0, min(255, int(round(v))))


# ---------------------------------------------------------------------------
# Shapefile reading: polygons (type 5) as lists of rings of (lon, lat)


def read_polygons(path):
    with open(path, "rb") as f:
        data = f.read()
    pos = 100
    shapes = []
    while pos + 8 <= len(data):
        _, words = struct.unpack(">ii", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + words * 2]
        pos += 8 + words * 2
        (kind,) = struct.unpack("<i", body[:4])
        if kind == 0:
            continue
        if kind != 5:
            raise ValueError("unexpected shape type %d" % kind)
        nparts, npoints = struct.unpack("<ii", body[36:44])
        parts = list(struct.unpack("<%di" % nparts, body[44:44 + 4 * nparts]))
        off = 44 + 4 * nparts
        pts = [struct.unpack("<dd", body[off + 16 * i:off + 16 * i + 16]) for i in range(npoints)]
        parts.append(npoints)
        shapes.append([pts[parts[i]:parts[i + 1]] for i in range(nparts)])
    return shapes


# ---------------------------------------------------------------------------
# Land mask: an equirectangular grid, MASK_RES cells a degree, filled by scanlines (even-odd
# inside each country, countries joined).

MASK_RES = 4
MASK_W, MASK_H = 360 * MASK_RES, 180 * MASK_RES


def land_mask(shapes):
    mask = [bytearray(MASK_W) for _ in range(MASK_H)]
    for rings in shapes:
        edges = []
        for ring in rings:
            for i in range(len(ring) - 1):
                (x0, y0), (x1, y1) = ring[i], ring[i + 1]
                if y0 != y1:
                    edges.append((x0, y0, x1, y1))
        if not edges:
            continue
        ymin = min(min(e[1], e[3]) for e in edges)
        ymax = max(max(e[1], e[3]) for e in edges)
        r0 = max(0, int((90 - ymax) * MASK_RES))
        r1 = min(MASK_H - 1, int((90 - ymin) * MASK_RES) + 1)
        for r in range(r0, r1 + 1):
            lat = 90 - (r + 0.5) / MASK_RES
            xs = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= lat < y1) or (y1 <= lat < y0):
                    xs.append(x0 + (lat - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            row = mask[r]
            for i in range(0, len(xs) - 1, 2):
                c0 = max(0, int(math.ceil((xs[i] + 180) * MASK_RES - 0.5)))
                c1 = min(MASK_W - 1, int(math.floor((xs[i + 1] + 180) * MASK_RES - 0.5)))
                for c in range(c0, c1 + 1):
                    row[c] = 1
    return mask


def is_land(mask, lon, lat):
    c = int(((lon + 180) % 360) * MASK_RES) % MASK_W
    r = min(MASK_H - 1, max(0, int((90 - lat) * MASK_RES)))
    return mask[r][c]


# ---------------------------------------------------------------------------
# Map geometry. The window shows the map from its left edge; the right-most few columns and
# the bottom rows lie under the window's border, so the map starts east of the date line
# (open sea is what the border hides) and its bottom rows are the Antarctic.

MAP_W, MAP_H = 199, 91
MAP_WEST = -169.0
MAP_DEG_PER_COL = 360.0 / MAP_W
MAP_NORTH = 84.0
MAP_DEG_PER_ROW = 1.88

SHADE_W, SHADE_H = 432, 155

# The window's placement table for the shading, twips.
LEFT_BY_HOUR = [-130, -260, -390, -540, -720, -850, -990, -1150, -1250, -1400, -1540, -1650,
                -1750, -1860, -1990, -2130, -2260, -2390, -2580, -2710, -2850, -3000, -3100, -3200]
TOP_BY_MONTH = [-110, -250, -470, -780, -900, -1025, -900, -780, -470, -250, -110, -5]


def twips_to_px(t):
    # The program's rounding: halves away from zero.
    px = t / 15.0
    return int(px - 0.5) if px < 0 else int(px + 0.5)


def map_lon(u):
    return MAP_WEST + (u + 0.5) * MAP_DEG_PER_COL


def map_lat(v):
    return MAP_NORTH - (v + 0.5) * MAP_DEG_PER_ROW


LAND_RGB = (86, 156, 70)
COAST_RGB = (60, 112, 48)


def make_world_map(mask):
    ss = 4  # samples a pixel each way
    rows = []
    for v in range(MAP_H):
        row = []
        for u in range(MAP_W):
            hits = 0
            for j in range(ss):
                lat = MAP_NORTH - (v + (j + 0.5) / ss) * MAP_DEG_PER_ROW
                for i in range(ss):
                    lon = MAP_WEST + (u + (i + 0.5) / ss) * MAP_DEG_PER_COL
                    hits += is_land(mask, lon, lat)
            cover = hits / (ss * ss)
            # Partly covered pixels are the coast: a little darker, so small islands show.
            rgb = LAND_RGB if cover > 0.99 else COAST_RGB
            row.append(rgb + (clamp8(255 * min(1.0, cover * 1.4)),))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# The sun (low-precision almanac formulas, good to about 0.01 degree)


def sun_position(year, month, day, hours_utc):
    """Declination and the longitude where the sun stands overhead, degrees."""
    # Days from J2000.0 (2000-01-01 12:00 UTC).
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jdn = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    n = jdn - 2451545 + (hours_utc - 12) / 24.0
    mean_lon = (280.460 + 0.9856474 * n) % 360
    anomaly = math.radians((357.528 + 0.9856003 * n) % 360)
    ecl_lon = math.radians(mean_lon + 1.915 * math.sin(anomaly) + 0.020 * math.sin(2 * anomaly))
    obliquity = math.radians(23.439 - 0.0000004 * n)
    decl = math.degrees(math.asin(math.sin(obliquity) * math.sin(ecl_lon)))
    ra = math.degrees(math.atan2(math.cos(obliquity) * math.sin(ecl_lon), math.cos(ecl_lon)))
    eot = (mean_lon - ra + 180) % 360 - 180  # equation of time, degrees
    subsolar_lon = -(15 * (hours_utc - 12) + eot)
    return decl, subsolar_lon


def elevation(lat, lon, decl, sublon):
    p, d = math.radians(lat), math.radians(decl)
    s = math.sin(p) * math.sin(d) + math.cos(p) * math.cos(d) * math.cos(math.radians(lon - sublon))
    return math.degrees(math.asin(max(-1.0, min(1.0, s))))


SHADE_YEAR = 2026
SUNSET = -0.833      # upper limb on the horizon, with refraction
NIGHT_FULL = -6.0    # end of civil twilight
NIGHT_ALPHA = 150    # full night's opacity
VISIBLE_ROWS = 75    # map rows above the window's lower border
HIDDEN_WEIGHT = 0.05


def darkness(elev):
    if elev >= SUNSET:
        return 0.0
    if elev <= NIGHT_FULL:
        return 1.0
    return (SUNSET - elev) / (SUNSET - NIGHT_FULL)


def moments():
    """(hour, month, left px, top px, decl, subsolar lon) for every table position."""
    out = []
    for month in range(1, 13):
        for hour in range(24):
            decl, sublon = sun_position(SHADE_YEAR, month, 15, hour + 0.5)
            out.append((hour, month, twips_to_px(LEFT_BY_HOUR[hour]),
                        twips_to_px(TOP_BY_MONTH[month - 1]), decl, sublon))
    return out


def weighted_median(pairs):
    pairs.sort()
    half = 0.5 * sum(w for _, w in pairs)
    acc = 0.0
    for value, w in pairs:
        acc += w
        if acc >= half:
            return value
    return pairs[-1][0]


def make_shading():
    ms = moments()
    # Elevation grids of the map for every moment.
    lats = [map_lat(v) for v in range(MAP_H)]
    lons = [map_lon(u) for u in range(MAP_W)]
    grids = []
    for hour, month, left, top, decl, sublon in ms:
        grids.append([[elevation(lat, lon, decl, sublon) for lon in lons] for lat in lats])
    # Gather, for each shading pixel, the elevations of the moments that show it, weighted by
    # the area a map row stands for; rows under the window's border count for little.
    weights = [math.cos(math.radians(lat)) * (1.0 if v < VISIBLE_ROWS else HIDDEN_WEIGHT)
               for v, lat in enumerate(lats)]
    samples = [[[] for _ in range(SHADE_W)] for _ in range(SHADE_H)]
    for (hour, month, left, top, decl, sublon), grid in zip(ms, grids):
        for v in range(MAP_H):
            y = v - top
            if not 0 <= y < SHADE_H:
                continue
            srow = samples[y]
            grow = grid[v]
            for u in range(MAP_W):
                x = u - left
                if 0 <= x < SHADE_W:
                    srow[x].append((grow[u], weights[v]))
    medians = [[None] * SHADE_W for _ in range(SHADE_H)]
    rows = []
    for y in range(SHADE_H):
        row = []
        for x in range(SHADE_W):
            s = samples[y][x]
            if s:
                med = weighted_median(s)
                medians[y][x] = med
                a = clamp8(NIGHT_ALPHA * darkness(med))
            else:
                a = 0  # never shown
            row.append((0, 0, 0, a))
        rows.append(row)
    report_error(ms, grids, medians)
    return rows


def report_error(ms, grids, medians):
    """Prints how much of the map the shading gets wrong, over all hours and months, between
    60 degrees south and north (where the sliding picture can follow the seasons) and beyond."""
    counts = {True: [0, 0, 0.0], False: [0, 0, 0.0]}  # wrong, total, largest sun angle
    for (hour, month, left, top, decl, sublon), grid in zip(ms, grids):
        for v in range(VISIBLE_ROWS):
            mid = abs(map_lat(v)) < 60
            c = counts[mid]
            for u in range(MAP_W):
                shown = medians[v - top][u - left] if 0 <= v - top < SHADE_H else None
                true_night = grid[v][u] < SUNSET
                shown_night = shown is not None and shown < SUNSET
                c[1] += 1
                if true_night != shown_night:
                    c[0] += 1
                    c[2] = max(c[2], abs(grid[v][u] - SUNSET))
    for mid, name in ((True, "60S-60N"), (False, "polar rows")):
        wrong, total, worst = counts[mid]
        print("night shading, %s: %.1f%% of pixels on the wrong side; the sun is at most "
              "%.1f degrees from the horizon on those" % (name, 100.0 * wrong / total, worst))


# ---------------------------------------------------------------------------
# Globe frames

GLOBE_CELL = 48
GLOBE_R = 21.5
GLOBE_TILT = 20.0
GLOBE_FRAMES = 12
GLOBE_START_LON = 0.0
SEA_RGB = (40, 96, 190)
GLOBE_LAND_RGB = (70, 150, 60)


def make_globe(mask):
    ss = 4
    cx = cy = GLOBE_CELL / 2.0
    t = math.radians(GLOBE_TILT)
    rows = [[(255, 255, 255, 255)] * (GLOBE_CELL * GLOBE_FRAMES) for _ in range(GLOBE_CELL)]
    for f in range(GLOBE_FRAMES):
        centre = GLOBE_START_LON - 30.0 * f  # the surface moves eastward, so the view drifts west
        for py in range(GLOBE_CELL):
            for px in range(GLOBE_CELL):
                acc = [0.0, 0.0, 0.0]
                covered = 0
                for j in range(ss):
                    for i in range(ss):
                        x = (px + (i + 0.5) / ss - cx) / GLOBE_R
                        y = (cy - (py + (j + 0.5) / ss)) / GLOBE_R
                        rr = x * x + y * y
                        if rr > 1.0:
                            continue
                        z = math.sqrt(1.0 - rr)
                        # Undo the tilt (rotation about the x axis), then to latitude/longitude.
                        y2 = y * math.cos(t) + z * math.sin(t)
                        z2 = -y * math.sin(t) + z * math.cos(t)
                        lat = math.degrees(math.asin(max(-1.0, min(1.0, y2))))
                        lon = centre + math.degrees(math.atan2(x, z2))
                        base = GLOBE_LAND_RGB if is_land(mask, lon, lat) else SEA_RGB
                        light = 0.55 + 0.45 * z  # darker towards the rim: reads as a ball
                        for k in range(3):
                            acc[k] += base[k] * light
                        covered += 1
                n = ss * ss
                if covered:
                    rgb = tuple(clamp8((acc[k] + 255.0 * (n - covered)) / n) for k in range(3))
                    rows[py][f * GLOBE_CELL + px] = rgb + (255,)
    return rows


def main():
    shp = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        ROOT, "..", "shared", "data", "naturalearth_lowres", "naturalearth_lowres.shp")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "assets")
    mask = land_mask(read_polygons(shp))
    write_png(os.path.join(out, "world_map.png"), MAP_W, MAP_H, make_world_map(mask))
    write_png(os.path.join(out, "night_shading.png"), SHADE_W, SHADE_H, make_shading())
    write_png(os.path.join(out, "globe.png"), GLOBE_CELL * GLOBE_FRAMES, GLOBE_CELL,
              make_globe(mask))


if __name__ == "__main__":
    main()
