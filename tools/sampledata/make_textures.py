#!/usr/bin/env python3
"""Writes the sample textures under data/texture/sample and data/texture/icons. Run by hand; the outputs
are committed."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "sample")
ICONS = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "icons")


def chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(name, width, height, colour_type, rows, palette=None, folder=None):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    if palette is not None:
        data += chunk(b"PLTE", b"".join(bytes(entry) for entry in palette))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(folder or OUT, name), "wb") as handle:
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


def disc_rows(size, colour, soft):
    """A disc filling the square; soft fades its alpha toward the rim."""
    rows = []
    centre = (size - 1) / 2.0
    radius = size / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5 / radius
            alpha = 0 if d >= 1.0 else (int(255 * (1.0 - d)) if soft else 255)
            row += list(colour) + [alpha]
        rows.append(row)
    return rows


def corner_rows():
    """A 16 × 16 frame corner: a 3-pixel border along the top and right, a red mark near the top-left only."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            if y < 3 or x >= 13:
                pixel = [200, 170, 90, 255]
            else:
                pixel = [40, 40, 60, 255]
            if 4 <= x < 7 and 4 <= y < 7:
                pixel = [220, 30, 30, 255]
            row += pixel
        rows.append(row)
    return rows


def star_rows():
    """A white five-pointed star on transparent ground."""
    import math
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        r = 7.5 if i % 2 == 0 else 3.2
        points.append((7.5 + r * math.cos(angle), 7.5 + r * math.sin(angle)))
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            inside = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y + 0.5) != (yj > y + 0.5) and x + 0.5 < (xj - xi) * (y + 0.5 - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            row += [255, 255, 255, 255 if inside else 0]
        rows.append(row)
    return rows


def triangle_rows(colour):
    """A 16 × 16 warning triangle with a dark bar in the middle."""
    rows = []
    for y in range(16):
        row = []
        half = y / 2.0
        for x in range(16):
            inside = abs(x + 0.5 - 8) <= half + 0.5
            bar = 7 <= x <= 8 and 5 <= y <= 11 and y != 10
            if not inside:
                row += [0, 0, 0, 0]
            elif bar:
                row += [30, 30, 30, 255]
            else:
                row += list(colour) + [255]
        rows.append(row)
    return rows


def make_icons():
    os.makedirs(ICONS, exist_ok=True)
    write_png("coin.png", 16, 16, 6, disc_rows(16, (255, 200, 40), False), folder=ICONS)
    write_png("coin_big.png", 32, 32, 6, disc_rows(32, (240, 180, 30), False), folder=ICONS)
    write_png("star.png", 16, 16, 6, star_rows(), folder=ICONS)
    write_png("warning.png", 16, 16, 6, triangle_rows((250, 220, 30)), folder=ICONS)
    write_png("warning_grey.png", 16, 16, 6, triangle_rows((140, 140, 140)), folder=ICONS)
    write_png("p_hot.png", 16, 8, 6, [[230, 50, 30, 255] * 16 for _ in range(8)], folder=ICONS)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("white.png", 4, 4, 6, [[255] * 16 for _ in range(4)])
    write_png("sheet.png", 256, 256, 6, sheet_rows())
    write_png("rgb.png", 16, 16, 2, rgb_rows())
    write_png("npot.png", 100, 60, 6, [[30, 160, 90, 255] * 100 for _ in range(60)])
    palette = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
    write_png("palette.png", 16, 16, 3, [[(y // 8) * 2 + x // 8 for x in range(16)] for y in range(16)], palette)
    write_png("dot.png", 8, 8, 6, disc_rows(8, (255, 255, 255), True))
    write_png("corner.png", 16, 16, 6, corner_rows())
    make_icons()


if __name__ == "__main__":
    main()
