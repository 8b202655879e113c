"""Glyph outlines from a TrueType file, for the picture generators that write text: the same
Liberation faces the build compiles into the program, read directly, so no picture depends on
the fonts of the machine that made it. Standard library only; simple and composite glyphs,
quadratic outlines flattened to polygons."""

import os
import struct

FONT_DIR = os.environ.get("TIKU_FONT_DIR", "/usr/share/fonts/truetype/liberation2")


class Font:
    def __init__(self, path):
        self.data = open(path, "rb").read()
        count = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.metrics_count = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack(">H", self.data[base + 2:base + 4])[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack(
                ">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            at = base + offset
            if (platform, encoding) in ((3, 1), (0, 3)) and \
                    struct.unpack(">H", self.data[at:at + 2])[0] == 4:
                return self._read_format4(at)
        raise ValueError("no Unicode BMP character map")

    def _read_format4(self, at):
        segs = struct.unpack(">H", self.data[at + 6:at + 8])[0] // 2
        ends = struct.unpack(">%dH" % segs, self.data[at + 14:at + 14 + 2 * segs])
        p = at + 16 + 2 * segs
        starts = struct.unpack(">%dH" % segs, self.data[p:p + 2 * segs])
        deltas = struct.unpack(">%dh" % segs, self.data[p + 2 * segs:p + 4 * segs])
        range_at = p + 4 * segs
        ranges = struct.unpack(">%dH" % segs, self.data[range_at:range_at + 2 * segs])
        table = {}
        for k in range(segs):
            for c in range(starts[k], ends[k] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[k] == 0:
                    g = (c + deltas[k]) & 0xFFFF
                else:
                    q = range_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                    g = struct.unpack(">H", self.data[q:q + 2])[0]
                    if g:
                        g = (g + deltas[k]) & 0xFFFF
                table[c] = g
        return table

    def advance(self, char):
        g = self.cmap[ord(char)]
        hmtx = self.tables["hmtx"][0]
        k = min(g, self.metrics_count - 1)
        return struct.unpack(">H", self.data[hmtx + 4 * k:hmtx + 4 * k + 2])[0]

    def _glyph_range(self, g):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * g:loca + 4 * g + 8])
        else:
            a, b = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * g:loca + 2 * g + 4]))
        return self.tables["glyf"][0] + a, b - a

    def contours(self, char, steps=8):
        """The outline of a character as closed polygons in font units, y up."""
        return self._glyph_contours(self.cmap[ord(char)], steps)

    def _glyph_contours(self, g, steps):
        at, length = self._glyph_range(g)
        if length == 0:
            return []
        n = struct.unpack(">h", self.data[at:at + 2])[0]
        if n < 0:
            return self._composite(at + 10, steps)
        ends = struct.unpack(">%dH" % n, self.data[at + 10:at + 10 + 2 * n])
        points = ends[-1] + 1 if n else 0
        p = at + 10 + 2 * n
        p += 2 + struct.unpack(">H", self.data[p:p + 2])[0]  # skip the instructions
        flags = []
        while len(flags) < points:
            f = self.data[p]
            p += 1
            flags.append(f)
            if f & 8:
                flags += [f] * self.data[p]
                p += 1
        coords = []
        for axis_short, axis_same in ((2, 16), (4, 32)):
            v, values = 0, []
            for f in flags:
                if f & axis_short:
                    d = self.data[p]
                    p += 1
                    v += d if f & axis_same else -d
                elif not f & axis_same:
                    v += struct.unpack(">h", self.data[p:p + 2])[0]
                    p += 2
                values.append(v)
            coords.append(values)
        pts = [(x, y, bool(f & 1)) for x, y, f in zip(coords[0], coords[1], flags)]
        out, start = [], 0
        for end in ends:
            out.append(_flatten(pts[start:end + 1], steps))
            start = end + 1
        return out

    def _composite(self, p, steps):
        out = []
        while True:
            flags, g = struct.unpack(">HH", self.data[p:p + 4])
            p += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", self.data[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack(">h", self.data[p:p + 2])[0] / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = (v / 16384.0 for v in struct.unpack(">hh", self.data[p:p + 4]))
                p += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384.0 for v in struct.unpack(">hhhh", self.data[p:p + 8]))
                p += 8
            for contour in self._glyph_contours(g, steps):
                out.append([(a * x + c * y + dx, b * x + d * y + dy) for x, y in contour])
            if not flags & 0x20:
                return out


def _flatten(pts, steps):
    """A quadratic TrueType contour (on- and off-curve points) as a polygon."""
    if not pts:
        return []
    # Start on an on-curve point; two off-curve points in a row imply one between them.
    full = []
    for i, (x, y, on) in enumerate(pts):
        px, py, pon = pts[i - 1]
        if not on and not pon:
            full.append(((x + px) / 2.0, (y + py) / 2.0, True))
        full.append((x, y, on))
    first = next(i for i, q in enumerate(full) if q[2])
    full = full[first:] + full[:first]
    poly = []
    i = 0
    n = len(full)
    while i < n:
        x0, y0, _ = full[i]
        x1, y1, on1 = full[(i + 1) % n]
        if on1:
            poly.append((x0, y0))
            i += 1
            continue
        x2, y2, _ = full[(i + 2) % n]
        for s in range(steps):
            t = s / steps
            poly.append(((1 - t) ** 2 * x0 + 2 * (1 - t) * t * x1 + t * t * x2,
                         (1 - t) ** 2 * y0 + 2 * (1 - t) * t * y1 + t * t * y2))
        i += 2
    return poly


def load(name):
    return Font(os.path.join(FONT_DIR, name))
