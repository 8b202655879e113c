#!/usr/bin/python3
"""Generate the program's desktop icon into assets/icons/: a clock face like the strip's dial,
hands at ten past ten, as PNG files at the sizes desktops look for and as an SVG drawn from the
same geometry.

Standard library only and deterministic (no timestamps): re-running gives byte-identical files.

Usage:  /usr/bin/python3 tools/make_icon.py [OUTPUT_DIR]
        (OUTPUT_DIR defaults to assets/icons/ next to tools/)
"""

import math
import os
import sys

from png import write_png

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# Geometry in units of the icon's half width, centre at (0, 0), y pointing down.
RIM_OUTER, RIM_INNER = 0.94, 0.82
RIM_RGB = (0x4a, 0x4a, 0x4a)
FACE_RGB = (0xff, 0xff, 0xff)
INK_RGB = (0x00, 0x00, 0x00)
SECOND_RGB = (0xe5, 0x39, 0x3e)  # the strip's red arrow
# (angle in degrees clockwise from 12, inner radius, outer radius, half width)
QUARTER_MARK = (0.56, 0.74, 0.07)
HOUR_MARK = (0.64, 0.74, 0.03)
HOUR_HAND = (305.0, 0.0, 0.46, 0.075)  # 10:10
MINUTE_HAND = (60.0, 0.0, 0.70, 0.05)
SECOND_HAND = (210.0, -0.16, 0.72, 0.022)
HUB_RADIUS = 0.09


def marks(size):
    """The hour marks as bars; small icons keep only the four quarters."""
    out = []
    for h in range(12):
        if h % 3 == 0:
            out.append((h * 30.0,) + QUARTER_MARK)
        elif size >= 32:
            out.append((h * 30.0,) + HOUR_MARK)
    return out


def bars(size):
    """Every straight stroke, painted in this order, with its colour."""
    out = [(b, INK_RGB) for b in marks(size)]
    out += [(HOUR_HAND, INK_RGB), (MINUTE_HAND, INK_RGB)]
    if size >= 32:
        out.append((SECOND_HAND, SECOND_RGB))
    return out


def in_bar(x, y, bar):
    angle, r0, r1, half = bar
    a = math.radians(angle)
    ux, uy = math.sin(a), -math.cos(a)
    along = x * ux + y * uy
    across = abs(x * -uy + y * ux)
    return r0 <= along <= r1 and across <= half


def colour_at(x, y, size):
    """The colour at a point, or None outside the icon."""
    r = math.hypot(x, y)
    if r > RIM_OUTER:
        return None
    if r >= RIM_INNER:
        return RIM_RGB
    c = FACE_RGB
    for bar, ink in bars(size):
        if in_bar(x, y, bar):
            c = ink
    if r <= HUB_RADIUS:
        c = INK_RGB
    return c


def render(size):
    ss = 4 if size >= 128 else 8  # supersampling per axis
    half = size / 2.0
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(ss):
                y = (py + (sy + 0.5) / ss - half) / half
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss - half) / half
                    c = colour_at(x, y, size)
                    if c is None:
                        continue
                    hits += 1
                    for i in range(3):
                        acc[i] += c[i]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(v / hits)) for v in acc)
                           + (int(round(255.0 * hits / (ss * ss))),))
        rows.append(row)
    return rows


def svg():
    """The same drawing, scalable: 256 units wide, centre at 128."""
    k = 128.0

    def hexc(rgb):
        return "#%02x%02x%02x" % rgb

    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 256 256">',
             '<circle cx="128" cy="128" r="%.2f" fill="%s"/>' % (RIM_OUTER * k, hexc(RIM_RGB)),
             '<circle cx="128" cy="128" r="%.2f" fill="%s"/>' % (RIM_INNER * k, hexc(FACE_RGB))]
    for (angle, r0, r1, half), ink in bars(256):
        a = math.radians(angle)
        ux, uy = math.sin(a), -math.cos(a)
        parts.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" '
                     'stroke-width="%.2f"/>' % (k + ux * r0 * k, k + uy * r0 * k,
                                                k + ux * r1 * k, k + uy * r1 * k,
                                                hexc(ink), 2 * half * k))
    parts.append('<circle cx="128" cy="128" r="%.2f" fill="%s"/>' % (HUB_RADIUS * k,
                                                                     hexc(INK_RGB)))
    parts.append('</svg>')
    return "\n".join(parts) + "\n"


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     "..", "assets", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        write_png(os.path.join(out, "tikupage-%d.png" % size), size, size, render(size))
    with open(os.path.join(out, "tikupage.svg"), "w", encoding="ascii") as f:
        f.write(svg())


if __name__ == "__main__":
    main(sys.argv)
