#!/usr/bin/env python3
"""Writes the sample textures under data/texture/sample. Run by hand; the outputs are committed."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "sample")


def chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(name, width, height, colour_type, rows, palette=None):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    if palette is not None:
        data += chunk(b"PLTE", b"".join(bytes(entry) for entry in palette))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as handle:
        handle.write(data)


# The 16 cell colours of sheet.png (RGB); cell i sits at column i % 4, row i // 4.
SHEET_COLOURS = [
    (230, 40, 40), (40, 200, 60), (50, 80, 230), (240, 220, 40),
    (220, 60, 220), (40, 210, 210), (250, 140, 20), (140, 60, 200),
    (120, 200, 40), (250, 160, 180), (20, 110, 90), (180, 120, 60),
    (200, 200, 200), (90, 90, 160), (160, 30, 80), (60, 150, 250),
]


def sheet_rows():
    rows = []
    for y in range(256):
        row = []
        for x in range(256):
            r, g, b = SHEET_COLOURS[(y // 64) * 4 + x // 64]
            if x % 64 < 6 and y % 64 < 6:
                r, g, b = 16, 16, 16  # the dark mark in each cell's top-left corner
            row += [r, g, b, 255]
        rows.append(row)
    return rows


def rgb_rows():
    quadrants = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
    return [sum((list(quadrants[(y // 8) * 2 + x // 8]) for x in range(16)), []) for y in range(16)]


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("white.png", 4, 4, 6, [[255] * 16 for _ in range(4)])
    write_png("sheet.png", 256, 256, 6, sheet_rows())
    write_png("rgb.png", 16, 16, 2, rgb_rows())
    write_png("npot.png", 100, 60, 6, [[30, 160, 90, 255] * 100 for _ in range(60)])
    palette = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
    write_png("palette.png", 16, 16, 3, [[(y // 8) * 2 + x // 8 for x in range(16)] for y in range(16)], palette)


if __name__ == "__main__":
    main()
