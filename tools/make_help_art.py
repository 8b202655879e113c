#!/usr/bin/env python3
"""Draws the help pictures of TIKU Pagelume into assets/ (standard library only).

help_icon.png    32x32  icon of the help viewer and the topics list: a blue disc with a white
                        question mark.
help_bubble.png  18x16  the small "Get Help" picture other windows show: a pale yellow speech
                        bubble with a blue question mark.

Each is also drawn at twice the size from the same shapes (help_icon@2x.png, help_bubble@2x.png)
for screens at 200 %. Shapes are sampled 8x8 per pixel for smooth edges; the output is
byte-identical on every run.
Run from the top of the source tree:  /usr/bin/python3 tools/make_help_art.py
"""
import math
import os
from png import png_bytes

SUB = 8  # samples per pixel along each axis
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")




def coverage(width, height, inside, scale=1):
    """Fraction of each pixel's samples for which inside(x, y) holds; x and y are in design
    units, `scale` pixels each."""
    grid = []
    for py in range(height):
        row = []
        for px in range(width):
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    if inside((px + (sx + 0.5) / SUB) / scale, (py + (sy + 0.5) / SUB) / scale):
                        hits += 1
            row.append(hits / (SUB * SUB))
        grid.append(row)
    return grid


def capsule(ax, ay, bx, by, radius):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= radius
    return inside


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def question_mark(ox, oy, size, stroke):
    """A question mark filling a size x size box at (ox, oy): hook, stem and dot."""
    cx, cy, r = ox + 0.5 * size, oy + 0.33 * size, 0.21 * size
    end = math.radians(-55)  # where the hook turns down into the stem
    ex, ey = cx + r * math.cos(end), cy - r * math.sin(end)
    stem_top = (cx, oy + 0.62 * size)
    stem_bottom = (cx, oy + 0.70 * size)
    half = stroke / 2

    def hook(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > half:
            return False
        a = math.atan2(-(y - cy), x - cx)
        return a >= end or a >= math.radians(150)  # from the left, over the top, down the right

    parts = [hook, capsule(ex, ey, *stem_top, half), capsule(*stem_top, *stem_bottom, half),
             disc(cx, oy + 0.86 * size, stroke * 0.62)]
    return lambda x, y: any(p(x, y) for p in parts)


def compose(width, height, layers, scale=1):
    """layers: (inside, (r, g, b)) painted in order with their coverage as alpha; the picture is
    width x height device pixels, `scale` of them a design unit."""
    img = [[(0.0, 0.0, 0.0, 0.0) for _ in range(width)] for _ in range(height)]
    for inside, colour in layers:
        cov = coverage(width, height, inside, scale)
        for y in range(height):
            for x in range(width):
                a = cov[y][x]
                if a == 0:
                    continue
                r0, g0, b0, a0 = img[y][x]
                out_a = a + a0 * (1 - a)
                mix = [(c * a + c0 * a0 * (1 - a)) / out_a for c, c0 in zip(colour, (r0, g0, b0))]
                img[y][x] = (mix[0], mix[1], mix[2], out_a)
    return [[(round(r), round(g), round(b), round(a * 255)) for r, g, b, a in row] for row in img]


def help_icon(scale=1):
    w = h = 32
    layers = [
        (disc(16, 16, 15.5), (20, 40, 110)),        # dark rim
        (disc(16, 16, 14.2), (30, 90, 200)),        # blue face
        (question_mark(7, 4.5, 18, 3.4), (255, 255, 255)),
    ]
    return w * scale, h * scale, compose(w * scale, h * scale, layers, scale)


def help_bubble(scale=1):
    w, h = 18, 16

    def body(x, y, grow=0.0):
        # a rounded box with a small tail at the lower left
        left, top, right, bottom, rad = 1.0 - grow, 0.5 - grow, 17.0 + grow, 12.0 + grow, 3.0 + grow
        qx = min(max(x, left + rad), right - rad)
        qy = min(max(y, top + rad), bottom - rad)
        in_box = math.hypot(x - qx, y - qy) <= rad and left <= x <= right and top <= y <= bottom
        # tail: triangle from (4, 11) (8, 11) down to (3, 15.5)
        def side(ax, ay, bx, by):
            return (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        tri = [(4 - grow, 11.0), (8 + grow, 11.0), (3 - grow, 15.5 + grow)]
        s1 = side(*tri[0], *tri[1])
        s2 = side(*tri[1], *tri[2])
        s3 = side(*tri[2], *tri[0])
        in_tail = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
        return in_box or in_tail

    layers = [
        (lambda x, y: body(x, y, 0.0), (90, 80, 20)),                         # outline
        (lambda x, y: body(x, y, -1.0), (255, 246, 170)),                     # pale yellow
        (question_mark(5.0, 1.2, 10.5, 2.1), (20, 60, 190)),                  # blue mark
    ]
    return w * scale, h * scale, compose(w * scale, h * scale, layers, scale)


def main():
    for name, make, scale in (("help_icon.png", help_icon, 1), ("help_bubble.png", help_bubble, 1),
                              ("help_icon@2x.png", help_icon, 2),
                              ("help_bubble@2x.png", help_bubble, 2)):
        w, h, pixels = make(scale)
        path = os.path.join(ASSETS, name)
        with open(path, "wb") as f:
            f.write(png_bytes(w, h, pixels))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
