#!/usr/bin/env python3
"""Draws the connection animation of the system time window into assets/linkanim.png.

One strip of six 40x20 cells (240x20 RGBA), cut into cells by the program:
  cells 0..3  a computer at the left, a globe at the right, a dotted link between them and a
              bright parcel on it, one step further right in each cell (the window plays
              1, 2, 3, 0 while it waits for a reply)
  cell 4      success: the link drawn solid green with a green tick above it
  cell 5      failure: the link broken in the middle under a red cross

Standard library only; shapes are sampled 8x8 per pixel; the output is byte-identical on every
run. Run from the top of the source tree:  /usr/bin/python3 tools/make_link_anim.py
"""
import math
import os
from png import png_bytes

CELL_W, CELL_H, CELLS = 40, 20, 6
SUB = 8
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

LINK_Y = 10.0
LINK_X0, LINK_X1 = 14.0, 26.0
PARCEL_X = [15.5, 19.0, 22.5, 26.0]




def segment(ax, ay, bx, by, radius):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= radius
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def globe_colour(x, y):
    """Sea blue with two green land masses and a darker rim."""
    cx, cy, r = 33.0, 10.0, 6.5
    d = math.hypot(x - cx, y - cy) / r
    land = ((x - 31.0) ** 2 / 4.0 + (y - 8.0) ** 2 / 9.0 <= 1.0
            or (x - 36.0) ** 2 / 3.0 + (y - 12.5) ** 2 / 2.5 <= 1.0)
    base = (40, 150, 60) if land else (40, 100, 210)
    shade = 1.0 - 0.45 * d ** 3
    return tuple(int(c * shade) for c in base)


def layers_for(cell):
    """(shape, colour) pairs painted in order; colour may be a function of (x, y)."""
    layers = [
        # the computer: case, screen, stand
        (box(1.0, 3.0, 12.0, 13.0), (70, 70, 80)),
        (box(2.5, 4.5, 10.5, 11.5), (30, 60, 140)),
        (box(5.0, 13.0, 8.0, 15.0), (70, 70, 80)),
        (box(3.0, 15.0, 10.0, 16.5), (70, 70, 80)),
        # the globe
        (disc(33.0, 10.0, 6.5), globe_colour),
    ]
    if cell < 4:
        for i in range(5):
            x = LINK_X0 + i * (LINK_X1 - LINK_X0) / 4
            layers.append((disc(x, LINK_Y, 0.8), (150, 150, 150)))
        px = PARCEL_X[cell]
        layers.append((disc(px, LINK_Y, 2.2), (255, 200, 0)))
        layers.append((disc(px - 0.5, LINK_Y - 0.5, 0.9), (255, 250, 200)))
    elif cell == 4:
        layers.append((segment(LINK_X0, LINK_Y, LINK_X1, LINK_Y, 1.0), (0, 170, 0)))
        layers.append((segment(17.0, 4.5, 19.5, 7.0, 1.1), (0, 170, 0)))
        layers.append((segment(19.5, 7.0, 24.0, 1.5, 1.1), (0, 170, 0)))
    else:
        layers.append((segment(LINK_X0, LINK_Y, 17.5, LINK_Y, 1.0), (120, 120, 120)))
        layers.append((segment(22.5, LINK_Y, LINK_X1, LINK_Y, 1.0), (120, 120, 120)))
        layers.append((segment(17.5, 6.5, 22.5, 13.5, 1.2), (220, 0, 0)))
        layers.append((segment(17.5, 13.5, 22.5, 6.5, 1.2), (220, 0, 0)))
    return layers


def render_cell(cell):
    layers = layers_for(cell)
    rows = []
    for py in range(CELL_H):
        row = []
        for px in range(CELL_W):
            # Each sample takes the colour of the topmost shape covering it.
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    x, y = px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB
                    colour = None
                    for inside, paint in layers:
                        if inside(x, y):
                            colour = paint(x, y) if callable(paint) else paint
                    if colour is not None:
                        hits += 1
                        for k in range(3):
                            acc[k] += colour[k]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(c / hits)) for c in acc)
                           + (int(round(255 * hits / (SUB * SUB))),))
        rows.append(row)
    return rows


def main():
    cells = [render_cell(c) for c in range(CELLS)]
    rows = [sum((cells[c][y] for c in range(CELLS)), []) for y in range(CELL_H)]
    path = os.path.join(ASSETS, "linkanim.png")
    with open(path, "wb") as f:
        f.write(png_bytes(CELL_W * CELLS, CELL_H, rows))
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
