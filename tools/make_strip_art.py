#!/usr/bin/python3
"""Generate the clock strip's artwork and sounds into assets/.

Standard library only, and deterministic: no timestamps are written into the
PNG/WAV files and the noise generator has a fixed seed, so re-running this
script gives byte-identical output and the committed assets can be checked
against it.

Usage:  /usr/bin/python3 tools/make_strip_art.py [OUTPUT_DIR]
        (OUTPUT_DIR defaults to assets/ next to tools/)
"""

import math
import os
import random
import struct
import sys
import wave
from png import write_png

# ---------------------------------------------------------------------------
# PNG writing



def clamp8(v):
    return max(0, min(255, int(round(v))))


def hex_rgb(s):
    return tuple(int(s[i:i + 2], 16) for i in (1, 3, 5))


# ---------------------------------------------------------------------------
# Dial

DIAL_W, DIAL_H = 61, 59
# Centre of the box; it falls on the centre of pixel (30, 29), so the face is
# symmetric about a pixel column/row and the axis marks come out crisp.
DIAL_CX, DIAL_CY = DIAL_W / 2.0, DIAL_H / 2.0
RIM_OUTER = 29.0      # fits the 59 px height with a half-pixel to spare
RIM_INNER = 27.0
RIM_RGB = hex_rgb("#8c8c8c")
FACE_RGB = (255, 255, 255)
MARK_RGB = (0, 0, 0)
WORD_RGB = hex_rgb("#8f8f8f")
CROSS_RGB = hex_rgb("#4a4a4a")

# 3x5 bitmap glyphs for the word mark.
FONT_3X5 = {
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
}
WORD = "TIKU"


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from point P to segment AB."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy)


def make_dial():
    ss = 8  # supersampling per axis for the anti-aliased rim edges
    img = []
    for y in range(DIAL_H):
        row = []
        for x in range(DIAL_W):
            # Accumulate premultiplied colour over the subsamples.
            acc_r = acc_g = acc_b = acc_a = 0.0
            for sy in range(ss):
                fy = y + (sy + 0.5) / ss - DIAL_CY
                for sx in range(ss):
                    fx = x + (sx + 0.5) / ss - DIAL_CX
                    d = math.hypot(fx, fy)
                    if d > RIM_OUTER:
                        continue
                    c = RIM_RGB if d >= RIM_INNER else FACE_RGB
                    acc_r += c[0]
                    acc_g += c[1]
                    acc_b += c[2]
                    acc_a += 1.0
            n = ss * ss
            if acc_a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((clamp8(acc_r / acc_a), clamp8(acc_g / acc_a),
                            clamp8(acc_b / acc_a), clamp8(255 * acc_a / n)))
        img.append(row)

    def put(x, y, rgb):
        img[y][x] = (rgb[0], rgb[1], rgb[2], 255)

    # Hour marks, hard-edged: a pixel is inked when its centre lies within the
    # mark's half-width of the mark's axis.  Quarter marks are longer and
    # three pixels wide.
    for h in range(12):
        ang = math.radians(h * 30)
        ux, uy = math.sin(ang), -math.cos(ang)
        if h % 3 == 0:
            r0, r1, hw = 20.0, 26.0, 1.5
        else:
            r0, r1, hw = 22.5, 26.0, 0.6
        ax, ay = DIAL_CX + ux * r0, DIAL_CY + uy * r0
        bx, by = DIAL_CX + ux * r1, DIAL_CY + uy * r1
        for y in range(DIAL_H):
            for x in range(DIAL_W):
                px, py = x + 0.5, y + 0.5
                if h % 3 == 0:
                    # Axis-aligned bar: test the rectangle directly so the
                    # ends are square rather than rounded.
                    along = (px - DIAL_CX) * ux + (py - DIAL_CY) * uy
                    across = abs((px - DIAL_CX) * -uy + (py - DIAL_CY) * ux)
                    if r0 <= along <= r1 and across <= hw:
                        put(x, y, MARK_RGB)
                elif seg_dist(px, py, ax, ay, bx, by) <= hw:
                    put(x, y, MARK_RGB)

    # Word mark, centred horizontally, between the 12 mark and the centre.
    cx_pix, cy_pix = int(DIAL_CX), int(DIAL_CY)
    word_w = len(WORD) * 4 - 1
    x0 = cx_pix - word_w // 2
    y0 = 15
    for i, ch in enumerate(WORD):
        for gy, line in enumerate(FONT_3X5[ch]):
            for gx, bit in enumerate(line):
                if bit == "#":
                    put(x0 + i * 4 + gx, y0 + gy, WORD_RGB)

    # Small centre cross, kept short so the hands cover most of it.
    for d in range(-2, 3):
        put(cx_pix + d, cy_pix, CROSS_RGB)
        put(cx_pix, cy_pix + d, CROSS_RGB)
    return img


# ---------------------------------------------------------------------------
# Arrows

ARROW_W, ARROW_H = 7, 17
# Up-pointing silhouette; "#" is the arrow, "." transparent.
ARROW_UP = [
    "...#...",
    "..###..",
    ".#####.",
    "#######",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
    "..###..",
]

ARROW_COLOURS = {
    # name: (fill, outline); outline is darker for contrast on #efefef.
    "grey": ("#a6a6a6", "#6c6c6c"),
    "green": ("#36b843", "#1e7a28"),
    "red": ("#e5393e", "#a11c21"),
}


def make_arrow(colour, up=True):
    shape = ARROW_UP if up else ARROW_UP[::-1]
    fill, edge = (hex_rgb(c) for c in ARROW_COLOURS[colour])

    def inside(x, y):
        return 0 <= x < ARROW_W and 0 <= y < ARROW_H and shape[y][x] == "#"

    img = []
    for y in range(ARROW_H):
        row = []
        for x in range(ARROW_W):
            if not inside(x, y):
                row.append((0, 0, 0, 0))
                continue
            # Outline: any pixel with a 4-neighbour outside the shape.
            border = not all(inside(x + dx, y + dy) for dx, dy in
                             ((1, 0), (-1, 0), (0, 1), (0, -1)))
            c = edge if border else fill
            row.append((c[0], c[1], c[2], 255))
        img.append(row)
    return img


# The same arrow as a shape, for the 2x pictures: a head from the tip down to a base as wide
# as the picture, then the shaft, in 1x pixel units; the outline keeps about one device pixel.
ARROW_OUTLINE = [(3.5, 0.0), (7.0, 5.0), (5.0, 5.0), (5.0, 17.0), (2.0, 17.0), (2.0, 5.0),
                 (0.0, 5.0)]
ARROW_EDGE_WIDTH = 0.6
SUB = 8  # samples per device pixel along each axis


def make_arrow_scaled(colour, up, scale):
    fill, edge = (hex_rgb(c) for c in ARROW_COLOURS[colour])
    outline = ARROW_OUTLINE if up else [(x, ARROW_H - y) for x, y in ARROW_OUTLINE]
    edges = list(zip(outline, outline[1:] + outline[:1]))

    def inside(x, y):
        crossings = 0
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings += 1
        return crossings % 2 == 1

    img = []
    for py in range(ARROW_H * scale):
        row = []
        for px in range(ARROW_W * scale):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SUB):
                y = (py + (sy + 0.5) / SUB) / scale
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / scale
                    if not inside(x, y):
                        continue
                    near = min(seg_dist(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in edges)
                    c = edge if near * scale < ARROW_EDGE_WIDTH * 2 else fill
                    for k in range(3):
                        acc[k] += c[k]
                    hits += 1
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((clamp8(acc[0] / hits), clamp8(acc[1] / hits), clamp8(acc[2] / hits),
                            clamp8(255 * hits / (SUB * SUB))))
        img.append(row)
    return img


# ---------------------------------------------------------------------------
# Sounds

RATE = 22050
PEAK = 10 ** (-6 / 20.0)  # -6 dBFS


def write_wav(path, samples, peak=PEAK):
    """Normalise samples to the given peak and write 16-bit mono PCM."""
    top = max(abs(s) for s in samples) or 1.0
    scale = peak / top
    data = bytearray()
    for s in samples:
        v = int(round(s * scale * 32767))
        data += struct.pack("<h", max(-32768, min(32767, v)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


def fade(i, n):
    """Raised-cosine ramp 0..1 over n samples; avoids clicks at note edges."""
    if i >= n:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * i / n)


def tone(freq, dur, attack, release, harmonics=((1, 1.0),)):
    n = int(round(dur * RATE))
    na, nr = int(attack * RATE), int(release * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = fade(i, na) * fade(n - 1 - i, nr)
        s = sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)
        out.append(env * s)
    return out


def mix_into(buf, samples, start):
    for i, s in enumerate(samples):
        if 0 <= start + i < len(buf):
            buf[start + i] += s


def make_click():
    # A 2 kHz blip plus a little low-passed noise, dying away in a few ms.
    n = int(0.030 * RATE)
    rng = random.Random(20240501)
    lp = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        lp += 0.35 * (rng.uniform(-1.0, 1.0) - lp)  # one-pole low-pass
        env = math.exp(-t / 0.004) * fade(i, 22) * fade(n - 1 - i, 44)
        out.append(env * (math.sin(2 * math.pi * 2000 * t) + 0.5 * lp))
    return out


def make_chime():
    n = int(0.250 * RATE)
    buf = [0.0] * n
    partials = ((1, 1.0), (2, 0.12))
    for freq, start, dur in ((880, 0.0, 0.120), (1320, 0.095, 0.155)):
        m = int(round(dur * RATE))
        note = tone(freq, dur, 0.006, 0.0, partials)
        # Exponential decay that is then brought smoothly to zero at the end.
        for i in range(m):
            t = i / RATE
            note[i] *= math.exp(-t / (dur * 0.45)) * fade(m - 1 - i, int(0.03 * RATE))
        mix_into(buf, note, int(round(start * RATE)))
    return buf


def make_alarm():
    n = int(0.700 * RATE)
    buf = [0.0] * n
    beep, gap = 0.140, 0.035
    partials = ((1, 1.0), (3, 0.18))  # a touch of edge so it carries
    for k, freq in enumerate((1000, 1250, 1000, 1250)):
        mix_into(buf, tone(freq, beep, 0.008, 0.012, partials),
                 int(round(k * (beep + gap) * RATE)))
    return buf


# ---------------------------------------------------------------------------

def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, os.pardir, "assets")
    out = os.path.normpath(out)
    os.makedirs(out, exist_ok=True)

    write_png(os.path.join(out, "dial.png"), DIAL_W, DIAL_H, make_dial())
    for name, colour, up in (("upgrey", "grey", True), ("upgreen", "green", True),
                             ("dngreen", "green", False), ("upred", "red", True),
                             ("dnred", "red", False)):
        write_png(os.path.join(out, name + ".png"), ARROW_W, ARROW_H,
                  make_arrow(colour, up))
        write_png(os.path.join(out, name + "@2x.png"), ARROW_W * 2, ARROW_H * 2,
                  make_arrow_scaled(colour, up, 2))

    # The click is meant to be unobtrusive, so it sits well below the others.
    write_wav(os.path.join(out, "a.wav"), make_click(), peak=10 ** (-12 / 20.0))
    write_wav(os.path.join(out, "b.wav"), make_chime())
    write_wav(os.path.join(out, "alarm.wav"), make_alarm())
    print("wrote assets to", out)


if __name__ == "__main__":
    main(sys.argv)
