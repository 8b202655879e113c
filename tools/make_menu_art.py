#!/usr/bin/python3
"""Draws the pop-up menu's vertical product pictures into assets/ (standard library only).

menu_product.png  21x70  the product name "TIKU", navy, written upwards (read from bottom to top)
menu_edition.png  12x65  the edition name "PAGELUME", dark red, written upwards

Both stand in the white strip down the menu's right edge: the edition above, the product name
below, so that read upwards the strip says the product's whole name. Letters are drawn from a
small stroke font of our own (round-capped strokes and elliptic arcs), sampled 8x8 per pixel
for smooth edges; the background is transparent. Deterministic: every run gives byte-identical
files.

Each is drawn a second time at twice the size from the same strokes (menu_product@2x.png,
menu_edition@2x.png) for screens at 200 %.

Run from the top of the source tree:  /usr/bin/python3 tools/make_menu_art.py [OUTPUT_DIR]
"""
import math
import os
import sys
from png import png_bytes

SUB = 8  # samples per pixel along each axis




def arc(cx, cy, rx, ry, start_deg, end_deg, steps=24):
    """Points of an elliptic arc; angles counter-clockwise from 3 o'clock, y pointing down."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


def glyph(letter):
    """Polylines of a capital in a box 1 unit high; returns (advance width, polylines)."""
    w = 0.62
    if letter == "T":
        return w, [[(0, 0), (w, 0)], [(w / 2, 0), (w / 2, 1)]]
    if letter == "I":
        return 0.0, [[(0, 0), (0, 1)]]
    if letter == "K":
        return w, [[(0, 0), (0, 1)], [(w, 0), (0, 0.62)], [(0.24 * w, 0.45), (w, 1)]]
    if letter == "U":
        r = w / 2
        return w, [[(0, 0), (0, 1 - r)] + arc(r, 1 - r, r, r, 180, 360) + [(w, 0)]]
    if letter == "P":
        return w, [[(0, 1), (0, 0), (0.55 * w, 0)]
                   + arc(0.55 * w, 0.26, 0.45 * w, 0.26, 90, -90) + [(0, 0.52)]]
    if letter == "A":
        return w, [[(0, 1), (w / 2, 0), (w, 1)], [(0.2 * w, 0.64), (0.8 * w, 0.64)]]
    if letter == "G":
        return w, [arc(w / 2, 0.5, w / 2, 0.5, 40, 360) + [(w / 2 + 0.05, 0.5)]]
    if letter == "E":
        return w * 0.9, [[(w * 0.9, 0), (0, 0), (0, 1), (w * 0.9, 1)], [(0, 0.5), (w * 0.75, 0.5)]]
    if letter == "L":
        return w * 0.85, [[(0, 0), (0, 1), (w * 0.85, 1)]]
    if letter == "M":
        m = w * 1.25
        return m, [[(0, 1), (0, 0), (m / 2, 0.7), (m, 0), (m, 1)]]
    raise ValueError(letter)


def layout(text, gap):
    """Polylines of a line of capitals (units: letter height 1) and its total width."""
    lines, x = [], 0.0
    for i, letter in enumerate(text):
        advance, strokes = glyph(letter)
        for s in strokes:
            lines.append([(x + px, py) for px, py in s])
        x += advance + (gap if i < len(text) - 1 else 0)
    return lines, x


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    d2 = dx * dx + dy * dy
    t = 0.0 if d2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / d2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def upward_text(width, height, text, letter_height, stroke, gap, colour, zoom=1):
    """A picture width x height holding `text` turned a quarter left (read upwards), centred;
    drawn on `zoom` device pixels a pixel of the 1x picture.

    In the unturned line, x runs along the text and y down the letters; the picture's bottom
    edge is the start of the line and its left edge the top of the letters.
    """
    lines, run = layout(text, gap)
    scale = letter_height
    segments = []
    for poly in lines:
        for (ax, ay), (bx, by) in zip(poly, poly[1:]):
            segments.append((ax * scale, ay * scale, bx * scale, by * scale))
    # Centre the line: along the picture's height, and across its width.
    along0 = (height - run * scale) / 2
    across0 = (width - letter_height) / 2
    half = stroke / 2
    pixels = []
    for py in range(height * zoom):
        row = []
        for px in range(width * zoom):
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / zoom
                    y = (py + (sy + 0.5) / SUB) / zoom
                    tx = (height - y) - along0  # along the text, from the bottom edge
                    ty = x - across0            # down the letters, from the left edge
                    for ax, ay, bx, by in segments:
                        if segment_distance(tx, ty, ax, ay, bx, by) <= half:
                            hits += 1
                            break
            alpha = round(255 * hits / (SUB * SUB))
            row.append(colour + (alpha,) if alpha else (0, 0, 0, 0))
        pixels.append(row)
    return pixels


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    pictures = {}
    for suffix, scale in (("", 1), ("@2x", 2)):
        # Image6, 315 x 1050 twips.
        pictures["menu_product%s.png" % suffix] = (
            21 * scale, 70 * scale,
            upward_text(21, 70, "TIKU", 16.0, 2.8, 0.36, (0, 0, 128), scale))
        # Image5, 180 x 975 twips.
        pictures["menu_edition%s.png" % suffix] = (
            12 * scale, 65 * scale,
            upward_text(12, 65, "PAGELUME", 8.0, 1.45, 0.3, (160, 0, 0), scale))
    for name, (w, h, pixels) in pictures.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png_bytes(w, h, pixels))
        print("wrote", name, w, "x", h)


if __name__ == "__main__":
    main(sys.argv)
