"""The one PNG writer of the project's picture generators: 8-bit RGBA, no filter, zlib level 9,
no timestamps, so the same pixels always give the same bytes."""

import struct
import zlib


def png_bytes(width, height, rows):
    """rows: `height` rows of `width` (r, g, b, a) tuples, 0..255 -> PNG file bytes."""
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter type "none" for every scanline
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png(path, width, height, rows):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rows))
