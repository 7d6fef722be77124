#!/usr/bin/env python3
"""Writes the sample textures under data/texture and the list of those that carry marks for tests
(data/texture/placeholders.xml). Run by hand; the outputs are committed."""
import math
import os
import struct
import zlib

DATA = os.path.join(os.path.dirname(__file__), "..", "..", "data")
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "sample")
ICONS = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "icons")


def chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


# The pictures written with a mark for tests (an orientation mark, a frame number, a pure test colour): by
# resource path ("/texture/gui/tab.png"), what marks them. A player should never see one of them.
PLACEHOLDERS = {}
# The plain pictures (one flat colour) by path: what the screen check reports where a flat quad stands alone.
PLAIN = {}
# The marked pictures' pixels by path: (width, height, CRC-32 of their RGBA bytes, rows top first), so the
# screen check knows a copy of one under any file name.
PRINTS = {}
# The pure test colours (each channel 0 or 255, neither black nor white): a picture that shows one of them
# alone is a test picture whatever its name.
TEST_COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255)]


def rgba_bytes(colour_type, rows, palette):
    """The pixels as 8-bit RGBA, rows top first: what a reader decodes the written picture to."""
    out = bytearray()
    for row in rows:
        if colour_type == 6:
            out += bytes(row)
        elif colour_type == 2:
            for x in range(0, len(row), 3):
                out += bytes(row[x:x + 3]) + b"\xff"
        elif colour_type == 3:
            for index in row:
                out += bytes(palette[index]) + b"\xff"
        else:
            raise ValueError("no RGBA expansion for colour type %d" % colour_type)
    return bytes(out)


def write_png(name, width, height, colour_type, rows, palette=None, folder=None, mark=None, plain=None):
    path = "/" + os.path.relpath(os.path.join(folder or OUT, name), DATA).replace(os.sep, "/")
    if mark is not None:
        PLACEHOLDERS[path] = mark
        PRINTS[path] = (width, height, zlib.crc32(rgba_bytes(colour_type, rows, palette)) & 0xFFFFFFFF)
    if plain is not None:
        PLAIN[path] = plain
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


def cell_mark_rows(width, height):
    """A map cell's diamond in white: a faint fill inside a solid rim two pixels wide."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = abs(x + 0.5 - width / 2.0) / (width / 2.0) + abs(y + 0.5 - height / 2.0) / (height / 2.0)
            alpha = 0 if d > 1.0 else (255 if d > 1.0 - 4.0 / width else 70)
            row += [255, 255, 255, alpha]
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


def map_rows():
    """A 16 × 16 green map sheet with a blue river running down from the top-left corner."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            if x == 0 or y == 0 or x == 15 or y == 15:
                row += [60, 110, 40, 255]
            elif abs(x - y) <= 1:
                row += [40, 90, 230, 255]
            else:
                row += [90, 190, 70, 255]
        rows.append(row)
    return rows


def trade_rows():
    """A 16 × 16 purple tile with two white arrows, one to the right above one to the left."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            right = (y == 4 and 2 <= x <= 13) or (abs(y - 4) + (13 - x) <= 2 and x <= 13 and x >= 11)
            left = (y == 11 and 2 <= x <= 13) or (abs(y - 11) + (x - 2) <= 2 and x >= 2 and x <= 4)
            row += [255, 255, 255, 255] if right or left else [130, 50, 170, 255]
        rows.append(row)
    return rows


def friend_rows():
    """A 16 × 16 friend mark: a green head and shoulders on a transparent ground."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            head = (x + 0.5 - 8) ** 2 + (y + 0.5 - 5) ** 2 <= 9
            body = y >= 10 and (x + 0.5 - 8) ** 2 + (y + 0.5 - 16) ** 2 <= 36
            row += [60, 200, 90, 255] if head or body else [0, 0, 0, 0]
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
    write_png("map16.png", 16, 16, 6, map_rows(), folder=ICONS)
    write_png("trade16.png", 16, 16, 6, trade_rows(), folder=ICONS)
    write_png("friend16.png", 16, 16, 6, friend_rows(), folder=ICONS)


# The lobby's tab and rank icons: a 16 × 16 tile of its own colour with a white mark of its own shape.
LOBBY_ICONS = [
    ("btn_info", (60, 120, 220), "dot"), ("btn_find", (70, 170, 90), "ring"),
    ("btn_attack", (210, 60, 50), "cross"), ("clanwar", (170, 60, 60), "bars"),
    ("btn_squad", (90, 110, 170), "dots"), ("shield", (120, 120, 140), "shield"),
    ("tournament32", (220, 170, 40), "cup"), ("btn_sort", (100, 100, 100), "steps"),
    ("btn_map", (60, 150, 80), "diagonal"), ("top_fame", (200, 160, 30), "dot"),
    ("top_pipe1", (60, 160, 200), "steps"), ("top_pipe2", (40, 120, 170), "steps"),
    ("top_war1", (190, 50, 50), "cross"), ("top_exp", (150, 80, 200), "bars"),
    ("top_rank", (200, 120, 40), "ring"), ("top_promo", (50, 170, 150), "dots"),
    ("clanaward621s", (210, 190, 60), "shield"), ("btn_cancel", (200, 60, 50), "cross"),
]


def lobby_mark(shape, x, y):
    cx, cy = x + 0.5 - 8, y + 0.5 - 8
    if shape == "dot":
        return cx * cx + cy * cy <= 9
    if shape == "ring":
        return 9 <= cx * cx + cy * cy <= 25
    if shape == "cross":
        return abs(cx - cy) <= 1 or abs(cx + cy) <= 1
    if shape == "bars":
        return 3 <= y <= 12 and x % 4 in (2, 3)
    if shape == "dots":
        return (x // 4) % 2 == 1 and (y // 4) % 2 == 1
    if shape == "shield":
        return 3 <= x <= 12 and 3 <= y <= 12 and abs(cx) <= 5 - max(0, y - 8)
    if shape == "cup":
        return (4 <= x <= 11 and 3 <= y <= 8) or (7 <= x <= 8 and 9 <= y <= 11) or (5 <= x <= 10 and y == 12)
    if shape == "steps":
        return y >= 13 - 3 * (x // 4) and 2 <= y <= 13
    return abs(cx - cy) <= 1


def lobby_icon_rows(colour, shape):
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            border = x in (0, 15) or y in (0, 15)
            if lobby_mark(shape, x, y):
                row += [255, 255, 255, 255]
            elif border:
                row += [20, 20, 20, 255]
            else:
                row += list(colour) + [255]
        rows.append(row)
    return rows


def make_lobby_icons():
    os.makedirs(ICONS, exist_ok=True)
    for name, colour, shape in LOBBY_ICONS:
        write_png(name + ".png", 16, 16, 6, lobby_icon_rows(colour, shape), folder=ICONS)


STATUS = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "status")


def figure_at(x, y, cx, top, colour):
    """A standing figure 7 wide and 20 high whose head's centre is (cx, top + 3): head, body and legs."""
    if (x + 0.5 - cx) ** 2 + (y + 0.5 - (top + 3)) ** 2 <= 9:
        return colour
    if abs(x + 0.5 - cx) <= 3.5 and top + 6 <= y <= top + 13:
        return colour
    if top + 14 <= y <= top + 19 and (abs(x + 0.5 - (cx - 2)) <= 1 or abs(x + 0.5 - (cx + 2)) <= 1):
        return tuple(max(0, c - 60) for c in colour)
    return None


def gametype_rows(kind):
    """A 64 × 48 game-type picture on a dark ground: 0 three lone figures, 1 two teams facing each other,
    2 a flag on its pole, 3 one figure inside a ring."""
    rows = []
    for y in range(48):
        row = []
        for x in range(64):
            colour = (44, 52, 64)
            if x in (0, 63) or y in (0, 47):
                colour = (20, 24, 30)
            elif y >= 40:
                colour = (70, 90, 60)
            mark = None
            if kind == 0:
                for cx, top, c in ((14, 14, (230, 80, 70)), (32, 8, (80, 140, 240)), (50, 18, (240, 200, 60))):
                    mark = mark or figure_at(x, y, cx, top, c)
            elif kind == 1:
                for cx, c in ((10, (80, 140, 240)), (21, (80, 140, 240)), (43, (230, 80, 70)), (54, (230, 80, 70))):
                    mark = mark or figure_at(x, y, cx, 18, c)
            elif kind == 2:
                if 22 <= x <= 23 and 6 <= y <= 40:
                    mark = (220, 220, 220)
                elif 24 <= x <= 46 and abs(y - 14) <= (46 - x) * 8 / 22.0:
                    mark = (230, 60, 50)
            else:
                d = ((x + 0.5 - 32) ** 2 + (y + 0.5 - 23) ** 2) ** 0.5
                if 17 <= d <= 20:
                    mark = (240, 200, 60)
                mark = mark or figure_at(x, y, 32, 13, (230, 230, 230))
            row += list(mark or colour) + [255]
        rows.append(row)
    return rows


def team_each_rows():
    """A 40 × 40 team-count tile for one player a team: three lone figures of three colours, apart, on the
    tiles' blue with a darker rim."""
    rows = []
    for y in range(40):
        row = []
        for x in range(40):
            colour = (30, 36, 90) if x in (0, 39) or y in (0, 39) else (64, 80, 192)
            mark = None
            for cx, top, c in ((8, 12, (240, 90, 80)), (20, 7, (120, 230, 140)), (32, 14, (250, 210, 70))):
                mark = mark or figure_at(x, y, cx, top, c)
            row += list(mark or colour) + [255]
        rows.append(row)
    return rows


def chosen_frame_rows(size, border):
    """A gold frame of the given border round a transparent middle: the chosen tile's mark."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            row += [250, 200, 50, 255] if edge < border else [0, 0, 0, 0]
        rows.append(row)
    return rows


def resampled(rows, size, target):
    """Nearest-neighbour copy of a square RGBA picture at another size."""
    out = []
    for y in range(target):
        source = rows[y * size // target]
        row = []
        for x in range(target):
            i = (x * size // target) * 4
            row += source[i:i + 4]
        out.append(row)
    return out


def neutral_figure_rows():
    """A 32 × 64 grey figure standing for a unit without an outfit: head, body and legs, darker rimmed."""
    fill, rim = (150, 154, 162), (70, 72, 78)

    def inside(x, y):
        if (x + 0.5 - 16) ** 2 + (y + 0.5 - 9) ** 2 <= 36:
            return True
        if 9 <= x <= 22 and 16 <= y <= 40:
            return True
        return 40 < y <= 62 and (10 <= x <= 14 or 17 <= x <= 21)

    rows = []
    for y in range(64):
        row = []
        for x in range(32):
            if not inside(x, y):
                row += [0, 0, 0, 0]
            elif all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                row += list(fill) + [255]
            else:
                row += list(rim) + [255]
        rows.append(row)
    return rows


def grave_rows():
    """A 40 × 48 grave: a grey stone with a rounded top and a dark cross on a strip of earth."""
    rows = []
    for y in range(48):
        row = []
        for x in range(40):
            cx = x + 0.5 - 20
            top = (cx * cx + (y + 0.5 - 16) ** 2 <= 144) and y < 16
            stone = top or (abs(cx) <= 12 and 16 <= y <= 41)
            cross = (abs(cx) <= 1.5 and 9 <= y <= 31) or (abs(cx) <= 7 and 15 <= y <= 18)
            if y >= 40 and abs(cx) <= 18:
                row += [90, 70, 45, 255]
            elif stone and cross:
                row += [40, 40, 46, 255]
            elif stone:
                edge = not ((cx - 1) ** 2 + (y + 0.5 - 16) ** 2 <= 144 or y >= 16) or abs(cx) > 11
                row += [120, 124, 132, 255] if edge else [170, 174, 182, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def make_room_pictures():
    """The game types' pictures, the chosen type's frame, the one-player-a-team tile, the figure of a unit without an outfit, a fallen
    unit's grave in its portrait and the room's four battle signs (40 × 40)."""
    os.makedirs(STATUS, exist_ok=True)
    for kind in range(4):
        write_png("gametype%d.png" % kind, 64, 48, 6, gametype_rows(kind), folder=STATUS)
    write_png("gametype_chosen.png", 100, 100, 6, chosen_frame_rows(100, 4), folder=STATUS)
    write_png("teamcount_each.png", 40, 40, 6, team_each_rows(), folder=STATUS)
    write_png("unit_neutral.png", 32, 64, 6, neutral_figure_rows(), folder=STATUS)
    write_png("grave_portrait.png", 40, 48, 6, grave_rows(), folder=STATUS)
    signs = (("sign_clanwar", lobby_icon_rows((170, 60, 60), "cross")),
             ("sign_extraexp", lobby_icon_rows((150, 80, 200), "bars")),
             ("sign_suspicious", triangle_rows((250, 220, 30))),
             ("sign_tournament", lobby_icon_rows((220, 170, 40), "cup")))
    for name, rows in signs:
        write_png(name + ".png", 40, 40, 6, resampled(rows, 16, 40), folder=STATUS)


def portrait_marker_rows(width, height, ring):
    """The selected unit's marker: a gold ring of the given width, rimmed dark inside and out so that it reads on
    a light portrait and on a dark one, round a transparent middle."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            if edge >= ring:
                row += [0, 0, 0, 0]
            elif edge == 0 or edge == ring - 1:
                row += [40, 28, 0, 255]
            else:
                row += [255, 206, 40, 255]
        rows.append(row)
    return rows


def make_unit_selectors():
    """The markers of the selected unit's portrait: the shop's (round a 70 × 90 portrait) and the storage's
    (round a 64 × 64 one), each standing 5 and 3 pixels out of the portrait and as far into it."""
    os.makedirs(STATUS, exist_ok=True)
    write_png("unit_selector_shop.png", 80, 100, 6, portrait_marker_rows(80, 100, 10), folder=STATUS)
    write_png("unit_selector_storage.png", 70, 70, 6, portrait_marker_rows(70, 70, 6), folder=STATUS)


GUI = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "gui")
FACES = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "faces")
OUTFIT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "outfit")

PANEL_BORDER = (200, 200, 200)
PANEL_INSIDE = (120, 120, 140)


def panel_corner_rows():
    """A 16 × 16 top-left panel corner: a bright 4-pixel border along the outer edges over a darker inside,
    and a red 4 × 2 mark near the outer corner (wider than tall, so mirroring shows)."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            if 5 <= x < 9 and 5 <= y < 7:
                pixel = (255, 0, 0)
            elif x < 4 or y < 4:
                pixel = PANEL_BORDER
            else:
                pixel = PANEL_INSIDE
            row += list(pixel) + [255]
        rows.append(row)
    return rows


def frame_corner_rows():
    """The panel corner mirrored left to right: a top-right corner, the sample a frame builder mirrors and
    stretches. Its first column continues into the top edge and its last row into the right edge, so the
    bright rim of every edge lies on the frame's outer side."""
    rows = []
    for row in panel_corner_rows():
        pixels = [row[i:i + 4] for i in range(0, len(row), 4)]
        rows.append([value for pixel in reversed(pixels) for value in pixel])
    return rows


def panel_side_rows(horizontal):
    """A 16 × 16 panel side: the outer 4 pixels grey growing lighter along the side, the rest the inside."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            along, across = (x, y) if horizontal else (y, x)
            if across < 4:
                grey = 150 + 6 * along
                pixel = (grey, grey, grey)
            else:
                pixel = PANEL_INSIDE
            row += list(pixel) + [255]
        rows.append(row)
    return rows


def panel_center_rows():
    """White with a faint checker of 4-pixel cells."""
    return [sum(([235, 235, 235, 255] if (x // 4 + y // 4) % 2 else [255, 255, 255, 255] for x in range(16)), [])
            for y in range(16)]


def panel_deco_rows():
    """An 8 × 8 blue diamond on transparent ground."""
    rows = []
    for y in range(8):
        row = []
        for x in range(8):
            inside = abs(x - 3.5) + abs(y - 3.5) <= 4
            row += [40, 80, 240, 255] if inside else [0, 0, 0, 0]
        rows.append(row)
    return rows


BUTTON_ROWS = [(60, 120, 200), (90, 190, 250), (30, 60, 130), (84, 90, 100)]  # normal, hover, pressed, disabled


def button_rows():
    """64 × 32: four 8-pixel rows for normal, hover, pressed and disabled, each with a dark top and bottom line."""
    rows = []
    for y in range(32):
        state = y // 8
        row = []
        for x in range(64):
            if state >= len(BUTTON_ROWS):
                row += [0, 0, 0, 0]
            elif y % 8 in (0, 7):
                row += [20, 20, 40, 255]
            else:
                row += list(BUTTON_ROWS[state]) + [255]
        rows.append(row)
    return rows


FACE_COLOURS = [(220, 60, 60), (60, 200, 80), (70, 90, 230), (230, 200, 50)]


def face_pixel(colour, x, y):
    # The dark mark in the top-left corner shows which way a face is turned.
    return [16, 16, 16, 255] if x < 12 and y < 6 else list(colour) + [255]


def face_rows(colour):
    return [sum((face_pixel(colour, x, y) for x in range(64)), []) for y in range(64)]


def atlas_rows():
    """128 × 128: the four face colours in quadrants, each with its mark."""
    return [sum((face_pixel(FACE_COLOURS[(y // 64) * 2 + x // 64], x % 64, y % 64) for x in range(128)), [])
            for y in range(128)]


def make_panels_and_faces():
    os.makedirs(GUI, exist_ok=True)
    os.makedirs(FACES, exist_ok=True)
    write_png("panel_corner.png", 16, 16, 6, panel_corner_rows(), folder=GUI, mark="red orientation mark")
    write_png("frame_corner.png", 16, 16, 6, frame_corner_rows(), folder=GUI, mark="red orientation mark")
    write_png("panel_side_h.png", 16, 16, 6, panel_side_rows(True), folder=GUI)
    write_png("panel_side_v.png", 16, 16, 6, panel_side_rows(False), folder=GUI)
    write_png("panel_center.png", 16, 16, 6, panel_center_rows(), folder=GUI)
    write_png("panel_deco.png", 8, 8, 6, panel_deco_rows(), folder=GUI)
    write_png("button.png", 64, 32, 6, button_rows(), folder=GUI)
    for index, colour in enumerate(FACE_COLOURS):
        write_png("face_%d.png" % index, 64, 64, 6, face_rows(colour), folder=FACES, mark="dark orientation mark")
    write_png("atlas.png", 128, 128, 6, atlas_rows(), folder=FACES, mark="dark orientation marks")


def cursor_rows(size):
    """An arrow with its tip at (0, 0): white with a black rim, and a red 3 × 3 mark at (8, 14) on its
    right-hand side only."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            inside = x <= y * 0.6 and y < 20
            rim = inside and (x == 0 or x >= int(y * 0.6) - 1 or y == 19)
            if 8 <= x <= 10 and 14 <= y <= 16 and inside:
                row += [230, 30, 30, 255]
            elif rim:
                row += [0, 0, 0, 255]
            elif inside:
                row += [255, 255, 255, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def arrow_rows():
    """16 × 16: a triangle pointing up on transparent ground."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            half = (y - 3) * 0.5
            on = 3 <= y <= 12 and abs(x - 7.5) <= half + 0.5
            row += [220, 220, 230, 255] if on else [0, 0, 0, 0]
        rows.append(row)
    return rows


def thumb_rows():
    """16 × 32: 6-pixel caps (orange) at the top and bottom, a blue body between."""
    rows = []
    for y in range(32):
        colour = [240, 150, 30, 255] if y < 6 or y >= 26 else [60, 90, 200, 255]
        rows.append(colour * 16)
    return rows


def thumb_body_rows():
    """16 × 16: the thumb's blue body alone, so that a long thumb repeats it without its caps."""
    return [[60, 90, 200, 255] * 16 for _ in range(16)]


def track_rows():
    """16 × 16: a dark groove with lighter edges."""
    return [([90, 90, 90, 255] + [40, 40, 50, 255] * 14 + [90, 90, 90, 255]) for _ in range(16)]


def progress_rows():
    """64 × 16: a 2-pixel light frame around diagonal stripes."""
    rows = []
    for y in range(16):
        row = []
        for x in range(64):
            if x < 2 or x >= 62 or y < 2 or y >= 14:
                row += [230, 230, 230, 255]
            elif (x + y) % 8 < 4:
                row += [40, 180, 60, 255]
            else:
                row += [20, 110, 40, 255]
        rows.append(row)
    return rows


def tab_rows():
    """64 × 16: a left piece (red edge), a middle piece and a right piece (blue edge), 16, 32 and 16 wide."""
    rows = []
    for y in range(16):
        row = []
        for x in range(64):
            if x < 3:
                row += [200, 40, 40, 255]
            elif x >= 61:
                row += [40, 40, 200, 255]
            elif y < 2:
                row += [220, 220, 220, 255]
            else:
                row += [110, 110, 120, 255]
        rows.append(row)
    return rows


def tab_middle_rows():
    """32 × 16: the tab's middle piece alone, so that a tab or line longer than 32 pixels repeats it without
    running on into the end pieces."""
    return [row[16 * 4:48 * 4] for row in tab_rows()]


def progress_fill_rows():
    """16 × 8: a dark blue piece whose last column is bright yellow, so a stretched last column and the whole
    piece differ."""
    return [([40, 60, 160, 255] * 15 + [255, 240, 0, 255]) for _ in range(8)]


def make_progress_fill():
    os.makedirs(GUI, exist_ok=True)
    write_png("progress_fill.png", 16, 8, 6, progress_fill_rows(), folder=GUI, mark="yellow last column")


def make_gui_controls():
    os.makedirs(GUI, exist_ok=True)
    write_png("cursor.png", 32, 32, 6, cursor_rows(32), folder=GUI, mark="red orientation mark")
    write_png("scroll_arrow.png", 16, 16, 6, arrow_rows(), folder=GUI)
    write_png("scroll_thumb.png", 16, 32, 6, thumb_rows(), folder=GUI)
    write_png("scroll_thumb_body.png", 16, 16, 6, thumb_body_rows(), folder=GUI)
    write_png("scroll_track.png", 16, 16, 6, track_rows(), folder=GUI)
    write_png("progress.png", 64, 16, 6, progress_rows(), folder=GUI)
    write_png("tab.png", 64, 16, 6, tab_rows(), folder=GUI, mark="red and blue edge bars")
    write_png("tab_middle.png", 32, 16, 6, tab_middle_rows(), folder=GUI, mark="the tab test picture's middle")


# The plain tab and corner pictures the screens show; the marked tab and corner pictures above stay for the
# tests that look for their marks. A tab has a lit top edge over a quiet dark body; a corner is the panel
# corner without its mark.
PLAIN_TAB_EDGE = [(228, 232, 238), (170, 178, 192)]  # the two lit rows at the top
PLAIN_TAB_TOP = (50, 56, 68)
PLAIN_TAB_BOTTOM = (30, 34, 42)
PLAIN_TAB_SHADE = (16, 18, 24)  # the right piece's outer column


def blend(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def plain_tab_rows():
    """64 × 16 like the tab test picture (left piece, middle, right piece: 16, 32 and 16 wide): two lit rows
    along the top over a body darkening downwards, a faintly lit left column, a shaded right column and
    rounded top corners. Every column of the middle is alike, so it repeats without seams."""
    rows = []
    for y in range(16):
        body = blend(PLAIN_TAB_TOP, PLAIN_TAB_BOTTOM, (y - 2) / 13.0) if y >= 2 else PLAIN_TAB_EDGE[y]
        row = []
        for x in range(64):
            pixel = list(body) + [255]
            if y >= 2 and x == 0:
                pixel = list(blend(PLAIN_TAB_EDGE[1], body, 0.55)) + [255]
            elif y >= 2 and x == 63:
                pixel = list(PLAIN_TAB_SHADE) + [255]
            corner = min(x, 63 - x)
            if (y == 0 and corner < 2) or (y == 1 and corner < 1):
                pixel = [0, 0, 0, 0]
            row += pixel
        rows.append(row)
    return rows


def plain_tab_middle_rows():
    """32 × 16: the plain tab's middle alone, as tab_middle.png is the test picture's."""
    return [row[16 * 4:48 * 4] for row in plain_tab_rows()]


def plain_tab_tile_rows(width, height):
    """A whole tab tile that the screens stretch and tint per state: a mid grey body a little darker towards
    the bottom, a lit 2-pixel rim on the top and left and a shaded one on the bottom and right."""
    rows = []
    for y in range(height):
        grey = int(round(122 - 20 * y / float(height - 1)))
        row = []
        for x in range(width):
            if y < 2 or x < 2:
                pixel = (226, 228, 232)
            elif y >= height - 2 or x >= width - 2:
                pixel = (62, 64, 70)
            else:
                pixel = (grey, grey, grey + 6)
            row += list(pixel) + [255]
        rows.append(row)
    return rows


def plain_tab_glow_rows():
    """64 × 16: the glow around a lit tab. The strip draws it whole on each side of the tab, its last column
    at the tab's end, and stretches the column after its end (the first, wrapped) over the tab: clear but
    for a soft white fade over the last 10 columns, so the glow hugs the tab's ends."""
    rows = []
    for y in range(16):
        row = []
        for x in range(64):
            alpha = 0 if x < 54 else int(round(255 * (x - 53) / 10.0))
            row += [255, 255, 255, alpha]
        rows.append(row)
    return rows


def plain_panel_corner_rows():
    """16 × 16 top-left panel corner: the marked panel corner's bright border and darker inside without the
    mark, opaque to its outer corner like the sides it joins."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            pixel = PANEL_BORDER if x < 4 or y < 4 else PANEL_INSIDE
            row += list(pixel) + [255]
        rows.append(row)
    return rows


def plain_frame_corner_rows():
    """The plain panel corner mirrored left to right: the top-right corner the frame builder mirrors and
    stretches, as frame_corner.png is to the marked one."""
    rows = []
    for row in plain_panel_corner_rows():
        pixels = [row[i:i + 4] for i in range(0, len(row), 4)]
        rows.append([value for pixel in reversed(pixels) for value in pixel])
    return rows


def make_plain_tabs_and_corners():
    os.makedirs(GUI, exist_ok=True)
    write_png("tab_plain.png", 64, 16, 6, plain_tab_rows(), folder=GUI)
    write_png("tab_plain_middle.png", 32, 16, 6, plain_tab_middle_rows(), folder=GUI)
    write_png("tab_glow.png", 64, 16, 6, plain_tab_glow_rows(), folder=GUI)
    write_png("tab_tile.png", 48, 48, 6, plain_tab_tile_rows(48, 48), folder=GUI)
    write_png("tab_tile_wide.png", 162, 48, 6, plain_tab_tile_rows(162, 48), folder=GUI)
    write_png("panel_corner_plain.png", 16, 16, 6, plain_panel_corner_rows(), folder=GUI)
    write_png("frame_corner_plain.png", 16, 16, 6, plain_frame_corner_rows(), folder=GUI)


def make_clan_screen():
    """The clan screen's dotted separator: 4 × 1, two light grey pixels and two clear ones."""
    folder = os.path.join(GUI, "screen")
    os.makedirs(folder, exist_ok=True)
    write_png("dot.png", 4, 1, 6, [[200, 200, 200, 255] * 2 + [0, 0, 0, 0] * 2], folder=folder)


def make_shot_line():
    """The blocked-shot line: 4 × 4, opaque white, tinted red by the battle."""
    folder = os.path.join(GUI, "screen")
    os.makedirs(folder, exist_ok=True)
    write_png("dot2.png", 4, 4, 6, [[255, 255, 255, 255] * 4 for _ in range(4)], folder=folder)


def gui1_rows():
    """128 × 64: the check-out's outfit backdrop in the cell from (64, 0) to (128, 32), slate blue with a
    2-pixel light rim; the rest clear."""
    rows = []
    for y in range(64):
        row = []
        for x in range(128):
            if x >= 64 and y < 32:
                rim = x < 66 or x >= 126 or y < 2 or y >= 30
                row += [150, 180, 230, 255] if rim else [40, 60, 120, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def make_checkout_backdrop():
    folder = os.path.join(GUI, "screen")
    os.makedirs(folder, exist_ok=True)
    write_png("gui1.png", 128, 64, 6, gui1_rows(), folder=folder)


OUTFIT_HAIR_COLOURS = {"red": (200, 40, 40), "green": (40, 160, 40), "yellow": (220, 200, 40)}


def outfit_rows(colour, x0, y0, x1, y1):
    """64 × 64: an opaque rectangle from (x0, y0) to (x1, y1), exclusive, on transparent ground."""
    return [sum(((list(colour) + [255]) if x0 <= x < x1 and y0 <= y < y1 else [0, 0, 0, 0] for x in range(64)), [])
            for y in range(64)]


def make_outfit():
    """Unit face pictures: a body, hair in three colours, a hat brim and band that overlap."""
    os.makedirs(OUTFIT, exist_ok=True)
    write_png("body.png", 64, 64, 6, outfit_rows((128, 128, 128), 16, 8, 48, 60), folder=OUTFIT)
    for name, colour in OUTFIT_HAIR_COLOURS.items():
        write_png("hair_%s.png" % name, 64, 64, 6, outfit_rows(colour, 12, 0, 52, 24), folder=OUTFIT)
    write_png("hat_brim.png", 64, 64, 6, outfit_rows((90, 60, 30), 0, 28, 64, 40), folder=OUTFIT)
    write_png("hat_band.png", 64, 64, 6, outfit_rows((30, 30, 200), 16, 20, 48, 36), folder=OUTFIT)

STUFF = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "stuff")

CLEAR = [0, 0, 0, 0]
RIFLE_WOOD = (160, 110, 60)
RIFLE_STEEL = (190, 190, 200)
RIFLE_DARK = (90, 90, 100)
SILENCER_BLUE = (40, 150, 220)


def painted_rows(width, height, boxes):
    """width × height on transparent ground; boxes are (x0, y0, x1, y1, colour[, alpha]), exclusive ends,
    later boxes over earlier ones."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            pixel = CLEAR
            for box in boxes:
                x0, y0, x1, y1, colour = box[:5]
                if x0 <= x < x1 and y0 <= y < y1:
                    pixel = list(colour) + [box[5] if len(box) > 5 else 255]
            row += pixel
        rows.append(row)
    return rows


def rifle_rows():
    """64 × 32, muzzle to the right: stock, receiver, grip, magazine, sight and barrel."""
    return painted_rows(64, 32, [(0, 13, 16, 23, RIFLE_WOOD), (16, 11, 44, 19, RIFLE_STEEL),
                                 (24, 19, 30, 27, RIFLE_WOOD), (33, 19, 39, 29, RIFLE_DARK),
                                 (36, 8, 40, 11, RIFLE_DARK), (44, 13, 64, 17, RIFLE_STEEL)])


def pistol_rows():
    """64 × 32, muzzle to the right: slide, barrel, grip and trigger guard."""
    return painted_rows(64, 32, [(16, 9, 46, 16, RIFLE_STEEL), (46, 10, 54, 14, RIFLE_DARK),
                                 (18, 16, 28, 28, RIFLE_DARK), (28, 16, 34, 20, RIFLE_DARK)])


def silencer_rows():
    """16 × 8: a blue tube with a dark rim at each end."""
    return painted_rows(16, 8, [(0, 2, 16, 6, SILENCER_BLUE), (0, 2, 2, 6, (20, 90, 140)),
                                (14, 2, 16, 6, (20, 90, 140))])


def armour_rows():
    """32 × 32: an olive vest with a neck cut and arm holes."""
    olive = (90, 120, 60)
    return painted_rows(32, 32, [(6, 4, 26, 30, olive), (12, 4, 20, 10, (0, 0, 0), 0), (6, 8, 9, 18, (0, 0, 0), 0),
                                 (23, 8, 26, 18, (0, 0, 0), 0), (8, 20, 24, 22, (60, 80, 40))])


def ammo_box_rows():
    """32 × 32: a brass box with a darker lid."""
    return painted_rows(32, 32, [(2, 10, 30, 28, (170, 130, 50)), (2, 6, 30, 10, (120, 90, 30)),
                                 (6, 14, 26, 16, (120, 90, 30))])


def medkit_rows():
    """32 × 32: a white case with a red cross."""
    return painted_rows(32, 32, [(2, 6, 30, 28, (235, 235, 235)), (13, 9, 19, 25, (200, 30, 30)),
                                 (8, 14, 24, 20, (200, 30, 30))])


GUN_DARK = (60, 60, 70)
OLIVE = (90, 110, 60)
LENS_BLUE = (120, 200, 240)
LASER_RED = (230, 40, 40)
SKIN = (230, 190, 160)


def sniper_rows():
    """64 × 32, muzzle to the right: a long rifle with a scope on mounts."""
    return painted_rows(64, 32, [(0, 14, 14, 22, (90, 120, 80)), (14, 12, 40, 18, (120, 180, 120)),
                                 (40, 14, 64, 16, RIFLE_STEEL), (18, 5, 38, 10, GUN_DARK), (36, 4, 39, 11, LENS_BLUE),
                                 (22, 10, 24, 12, GUN_DARK), (32, 10, 34, 12, GUN_DARK), (22, 18, 27, 26, GUN_DARK)])


def submachine_rows():
    """64 × 32, muzzle to the right: a short gun with a long magazine and a folded stock."""
    return painted_rows(64, 32, [(6, 11, 18, 13, GUN_DARK), (6, 11, 8, 18, GUN_DARK), (18, 10, 44, 18, (120, 160, 200)),
                                 (44, 12, 54, 15, RIFLE_STEEL), (30, 18, 35, 30, GUN_DARK), (20, 18, 25, 26, GUN_DARK)])


def shotgun_rows():
    """64 × 32, muzzle to the right: a wooden stock, two barrels and a fore-end."""
    return painted_rows(64, 32, [(0, 13, 18, 22, RIFLE_WOOD), (18, 11, 32, 19, GUN_DARK), (32, 11, 64, 14, RIFLE_STEEL),
                                 (32, 15, 64, 18, RIFLE_STEEL), (38, 18, 52, 21, RIFLE_WOOD)])


def heavy_rows():
    """64 × 32, muzzle to the right: a bulky gun with a carry handle and an ammunition box."""
    return painted_rows(64, 32, [(10, 8, 44, 22, (110, 110, 120)), (44, 12, 64, 18, GUN_DARK), (20, 4, 34, 8, GUN_DARK),
                                 (16, 22, 30, 30, OLIVE)])


def energy_rows():
    """64 × 32, muzzle to the right: a dark body with a glowing core and emitter."""
    glow = (80, 220, 240)
    return painted_rows(64, 32, [(12, 10, 44, 20, (60, 70, 90)), (18, 12, 38, 18, glow), (44, 12, 58, 18, glow),
                                 (20, 20, 26, 28, GUN_DARK)])


def rocket_rows():
    """64 × 32, pointing right: an olive tube with a warhead, a grip and a sight."""
    return painted_rows(64, 32, [(4, 10, 56, 20, OLIVE), (56, 8, 64, 22, (200, 120, 60)), (24, 20, 28, 28, GUN_DARK),
                                 (30, 6, 36, 10, GUN_DARK)])


def knife_rows():
    """64 × 32, pointing right: a handle, a guard and a steel blade."""
    return painted_rows(64, 32, [(10, 12, 28, 19, (60, 40, 30)), (28, 9, 30, 22, GUN_DARK), (30, 13, 58, 18, RIFLE_STEEL),
                                 (58, 14, 62, 17, RIFLE_STEEL)])


def fist_rows():
    """32 × 32: a clenched fist with a thumb and knuckle lines."""
    crease = (170, 130, 110)
    return painted_rows(32, 32, [(8, 8, 26, 24, SKIN), (4, 14, 9, 22, SKIN), (12, 8, 13, 16, crease),
                                 (17, 8, 18, 16, crease), (22, 8, 23, 16, crease)])


def grenade_rows():
    """32 × 32: an olive body with a grey top, a lever and a pin ring."""
    return painted_rows(32, 32, [(9, 10, 23, 28, (80, 100, 50)), (13, 5, 19, 10, (120, 120, 120)),
                                 (19, 5, 22, 16, (150, 150, 150)), (22, 3, 26, 7, (200, 200, 200))])


def mine_rows():
    """32 × 32: a flat grey case with a red pressure button."""
    return painted_rows(32, 32, [(4, 14, 28, 24, (70, 70, 60)), (8, 10, 24, 14, (90, 90, 80)), (14, 7, 18, 10, LASER_RED)])


def trap_rows():
    """32 × 32: a steel plate with a row of teeth and a spring."""
    teeth = [(5 + i * 5, 12, 8 + i * 5, 18, (170, 170, 180)) for i in range(5)]
    return painted_rows(32, 32, [(4, 18, 28, 22, (110, 110, 120))] + teeth + [(14, 22, 18, 28, (80, 80, 90))])


def binocular_rows():
    """32 × 32: two dark tubes joined by a bridge, their lenses at the bottom."""
    return painted_rows(32, 32, [(4, 8, 14, 26, (50, 50, 60)), (18, 8, 28, 26, (50, 50, 60)), (14, 12, 18, 18, (80, 80, 90)),
                                 (6, 22, 12, 26, LENS_BLUE), (20, 22, 26, 26, LENS_BLUE)])


def scope_rows():
    """32 × 32: a scope tube with a lens at the front and two mounts."""
    return painted_rows(32, 32, [(2, 12, 30, 20, GUN_DARK), (28, 11, 32, 21, LENS_BLUE), (10, 20, 14, 24, GUN_DARK),
                                 (18, 20, 22, 24, GUN_DARK)])


def laser_rows():
    """32 × 32: a small box with a red lens and a short beam."""
    return painted_rows(32, 32, [(6, 12, 24, 20, (70, 70, 80)), (24, 13, 28, 19, LASER_RED), (28, 15, 32, 17, (255, 80, 80))])


def launcher_rows():
    """32 × 32: a short olive tube with a grip and a dark muzzle."""
    return painted_rows(32, 32, [(2, 12, 28, 20, OLIVE), (8, 20, 12, 27, GUN_DARK), (28, 11, 32, 21, (60, 70, 40))])


def bayonet_rows():
    """32 × 32: a mounting ring and a steel blade."""
    return painted_rows(32, 32, [(2, 12, 8, 20, (90, 90, 100)), (8, 14, 28, 18, RIFLE_STEEL), (28, 15, 31, 17, RIFLE_STEEL)])


def stripes_rows(size):
    """A square of white diagonal stripes, half transparent, for the unmet-requirement overlay."""
    return [sum(([255, 255, 255, 160] if (x + y) % 6 < 3 else CLEAR for x in range(size)), []) for y in range(size)]


def make_stuff():
    """Item pictures and the status pictures laid over item icons."""
    os.makedirs(STUFF, exist_ok=True)
    write_png("rifle.png", 64, 32, 6, rifle_rows(), folder=STUFF)
    write_png("pistol.png", 64, 32, 6, pistol_rows(), folder=STUFF)
    write_png("silencer.png", 16, 8, 6, silencer_rows(), folder=STUFF)
    write_png("armour.png", 32, 32, 6, armour_rows(), folder=STUFF)
    write_png("ammo.png", 32, 32, 6, ammo_box_rows(), folder=STUFF)
    write_png("medkit.png", 32, 32, 6, medkit_rows(), folder=STUFF)
    write_png("token.png", 32, 32, 6, disc_rows(32, (210, 170, 60), False), folder=STUFF)
    for name, rows in (("sniper.png", sniper_rows()), ("submachine.png", submachine_rows()),
                       ("shotgun.png", shotgun_rows()), ("heavy.png", heavy_rows()), ("energy.png", energy_rows()),
                       ("rocketlauncher.png", rocket_rows()), ("knife.png", knife_rows())):
        write_png(name, 64, 32, 6, rows, folder=STUFF)
    for name, rows in (("fist.png", fist_rows()), ("grenade.png", grenade_rows()), ("mine.png", mine_rows()),
                       ("trap.png", trap_rows()), ("binocular.png", binocular_rows()), ("scope.png", scope_rows()),
                       ("laser.png", laser_rows()), ("launcher.png", launcher_rows()), ("bayonet.png", bayonet_rows())):
        write_png(name, 32, 32, 6, rows, folder=STUFF)
    # Pictures drawn onto a rifle's picture when installed.
    write_png("scope_installed.png", 32, 8, 6, painted_rows(32, 8, [(2, 1, 28, 7, GUN_DARK), (28, 0, 31, 8, LENS_BLUE)]),
              folder=STUFF)
    write_png("laser_installed.png", 16, 4, 6, painted_rows(16, 4, [(1, 0, 12, 4, GUN_DARK), (12, 0, 15, 4, LASER_RED)]),
              folder=STUFF)
    arrow = [(3, 3, 5, 8, (60, 200, 60))] + [(3 - i, 3 - i, 5 + i, 4 - i, (60, 200, 60)) for i in range(4)]
    write_png("status_upgrade.png", 8, 8, 6, painted_rows(8, 8, arrow), folder=STUFF)
    write_png("status_disabled.png", 16, 16, 6, stripes_rows(16), folder=STUFF)
    write_png("status_modstuff.png", 16, 4, 6, painted_rows(16, 4, [(0, 0, 16, 4, (255, 255, 255), 128),
                                                                    (2, 1, 14, 3, (255, 255, 255))]), folder=STUFF)


# Kind pictographs of the item icon markup: a shape and a colour per kind.
WEAPON_ICON_COLOURS = {
    "melee": (200, 200, 210), "pistol": (150, 150, 160), "shotgun": (170, 120, 70),
    "submachinegun": (120, 160, 200), "assaultrifle": (190, 190, 200), "sniperrifle": (120, 180, 120),
    "grenade": (110, 140, 60), "rocketlauncher": (200, 120, 60), "heavygun": (110, 110, 120),
    "energy": (80, 220, 240), "mine": (200, 60, 60),
}
KIND_ICONS = {
    "armor": [(3, 2, 13, 15, (90, 120, 60)), (6, 2, 10, 5, (0, 0, 0), 0)],
    "medikit": [(1, 3, 15, 14, (235, 235, 235)), (7, 4, 9, 13, (200, 30, 30)), (3, 7, 13, 9, (200, 30, 30))],
    "optic": [(1, 5, 15, 11, (60, 60, 70)), (2, 6, 6, 10, (120, 200, 240)), (10, 6, 14, 10, (120, 200, 240))],
    "bodypart": [(3, 3, 13, 13, (210, 170, 60)), (6, 1, 10, 3, (150, 150, 150))],
    "trap": [(2, 9, 14, 13, (200, 60, 60)), (5, 6, 11, 9, (120, 120, 120)), (7, 3, 9, 6, (120, 120, 120))],
    "ammo": [(2, 5, 14, 14, (170, 130, 50)), (2, 3, 14, 5, (120, 90, 30))],
    "upgrade": [(6, 6, 10, 14, (60, 200, 60))] + [(6 - i, 6 - i, 10 + i, 7 - i, (60, 200, 60)) for i in range(4)],
}


def gun_icon_rows(colour):
    """16 × 16: a gun in profile, muzzle to the right."""
    return painted_rows(16, 16, [(1, 6, 14, 9, colour), (1, 9, 4, 11, colour), (6, 9, 8, 12, colour)])


# The weapon kinds a market filter names, each with a silhouette of its own: (x0, y0, x1, y1, colour), exclusive
# ends, later boxes over earlier ones; the other kinds draw the plain gun.
STEEL, DARK_STEEL, WOOD = (200, 200, 210), (90, 95, 110), (150, 100, 50)
WEAPON_ICON_SHAPES = {
    "melee": [(1, 6, 5, 10, WOOD), (5, 4, 6, 12, (120, 120, 130)), (6, 7, 14, 9, STEEL), (14, 7, 15, 8, STEEL)],
    "pistol": [(3, 5, 13, 8, (150, 150, 160)), (3, 8, 6, 13, (150, 150, 160)), (7, 8, 8, 10, (150, 150, 160))],
    "shotgun": [(0, 8, 5, 11, WOOD), (3, 6, 16, 8, DARK_STEEL), (8, 8, 12, 10, WOOD)],
    "submachinegun": [(3, 5, 12, 9, (120, 160, 200)), (12, 6, 15, 7, (120, 160, 200)),
                      (7, 9, 9, 15, (70, 100, 140)), (3, 9, 5, 12, (120, 160, 200))],
    "assaultrifle": [(0, 7, 4, 11, (110, 90, 60)), (2, 6, 16, 8, (110, 120, 80)), (5, 8, 7, 11, (110, 120, 80)),
                     (8, 8, 10, 11, (80, 90, 60)), (9, 11, 11, 13, (80, 90, 60))],
    "sniperrifle": [(0, 7, 5, 11, (80, 130, 80)), (1, 7, 16, 8, (80, 130, 80)), (4, 3, 12, 6, (30, 40, 30)),
                    (7, 6, 8, 7, (30, 40, 30))],
    "rocketlauncher": [(0, 5, 13, 10, (110, 120, 60)), (13, 4, 16, 11, (200, 60, 40)), (6, 10, 8, 13, (80, 80, 60))],
    "heavygun": [(1, 5, 13, 10, (70, 70, 80)), (13, 6, 16, 9, (70, 70, 80)), (4, 3, 8, 5, (150, 150, 160)),
                 (9, 10, 10, 15, (150, 150, 160)), (12, 10, 13, 15, (150, 150, 160))],
}


def make_stuff_icons():
    os.makedirs(ICONS, exist_ok=True)
    for name, colour in WEAPON_ICON_COLOURS.items():
        rows = painted_rows(16, 16, WEAPON_ICON_SHAPES[name]) if name in WEAPON_ICON_SHAPES else gun_icon_rows(colour)
        write_png("s_%s.png" % name, 16, 16, 6, rows, folder=ICONS)
    for name, boxes in KIND_ICONS.items():
        write_png("s_%s.png" % name, 16, 16, 6, painted_rows(16, 16, boxes), folder=ICONS)
    diamond = [sum(([250, 210, 40, 255] if abs(x - 7.5) + abs(y - 7.5) <= 7 else CLEAR for x in range(16)), [])
               for y in range(16)]
    write_png("ap.png", 16, 16, 6, diamond, folder=ICONS)

LOBBY = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "lobby")


def checkbox_rows():
    """32 × 16: a light square frame on a dark fill in the left half; a tick written after the box with a pen
    move of 32 pixels back ("#{<-32}") lands on the box."""
    return painted_rows(32, 16, [(1, 1, 15, 15, (220, 220, 220)), (3, 3, 13, 13, (40, 40, 40))])


def tick_rows():
    """16 × 16: a green tick."""
    boxes = [(2 + i, 8 + i, 4 + i, 10 + i, (60, 210, 60)) for i in range(4)]
    boxes += [(6 + i, 10 - i, 8 + i, 12 - i, (60, 210, 60)) for i in range(8)]
    return painted_rows(16, 16, boxes)


# The main menu's layers: 256 × 128 pictures that the layers stretch to 2600–3050 pixels by the window's
# height, so a calm picture with soft shapes stays calm and every layer is wider than the widest window.
BACKDROP_SIZE = (256, 128)


def backdrop_rows(width, height, top, bottom):
    """An opaque vertical blend from the top colour to the bottom colour."""
    rows = []
    for y in range(height):
        t = y / float(height - 1)
        rows.append(([int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)] + [255]) * width)
    return rows


def hills_rows(width, height, base, waves, colour):
    """Rolling hills: clear above a smooth crest at row base minus the sum of the waves (amplitude, periods
    across the picture, phase), the colour below it darkening a little downwards, the crest's edge soft
    over two rows."""
    rows = [[] for _ in range(height)]
    for x in range(width):
        u = x / float(width)
        crest = base - sum(a * math.sin(2.0 * math.pi * (n * u + p)) for a, n, p in waves)
        for y in range(height):
            alpha = min(1.0, max(0.0, (y - crest) / 2.0 + 0.5))
            shade = 1.0 - 0.25 * max(0.0, y - crest) / float(height)
            if alpha <= 0.0:
                rows[y] += CLEAR
            else:
                rows[y] += [int(round(c * shade)) for c in colour] + [int(round(255 * alpha))]
    return rows


def make_lobby():
    """Icons of the login screen and the main menu, and the main menu's four background layers."""
    os.makedirs(LOBBY, exist_ok=True)
    write_png("checkbox.png", 32, 16, 6, checkbox_rows(), folder=ICONS)
    write_png("btn_ok.png", 16, 16, 6, tick_rows(), folder=ICONS)
    write_png("g-male.png", 16, 16, 6, disc_rows(16, (70, 130, 240), False), folder=ICONS)
    write_png("g-female.png", 16, 16, 6, disc_rows(16, (240, 110, 180), False), folder=ICONS)
    write_png("ec.png", 16, 16, 6, disc_rows(16, (60, 200, 120), False), folder=ICONS)
    w, h = BACKDROP_SIZE
    write_png("bg2.png", w, h, 6, backdrop_rows(w, h, (22, 34, 58), (78, 70, 74)), folder=LOBBY)
    write_png("bg3.png", w, h, 6, hills_rows(w, h, 70, [(6, 2, 0.1), (3, 5, 0.6)], (62, 66, 84)), folder=LOBBY)
    write_png("bg4.png", w, h, 6, hills_rows(w, h, 86, [(7, 3, 0.4), (3, 7, 0.2)], (44, 50, 56)), folder=LOBBY)
    write_png("bg5.png", w, h, 6, hills_rows(w, h, 102, [(6, 2, 0.7), (2, 9, 0.3)], (26, 31, 32)), folder=LOBBY)


AREA_BG = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "area-bg")
# The lobby's ground per area (RGB), dark enough for light chat text.
AREA_COLOURS = {0: (36, 54, 72), 1: (72, 54, 36), 2: (36, 72, 54), 3: (63, 45, 63), 5: (68, 58, 45),
                9: (54, 54, 54), 99: (58, 58, 58)}


def make_area_backgrounds():
    """The lobby's area grounds and the haze over them; their nodes fade in through white, so the colour
    lies in the picture."""
    os.makedirs(AREA_BG, exist_ok=True)
    for area, colour in AREA_COLOURS.items():
        write_png("%03d.png" % area, 4, 4, 2, [list(colour) * 4 for _ in range(4)], folder=AREA_BG)
    write_png("fog.png", 4, 4, 6, [[200, 210, 220, 40] * 4 for _ in range(4)], folder=AREA_BG)


GLOBALMAP = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "globalmap")
# The global map's tiles (RGB), each a 90 × 44 diamond on transparent ground.
GLOBALMAP_TILES = {
    "grass1.png": (60, 160, 60), "grass2.png": (80, 170, 50), "mountain.png": (120, 110, 100),
    "trees1.png": (20, 100, 30), "trees2.png": (40, 90, 20), "deep.png": (20, 40, 120),
    "open.png": (30, 70, 160), "shallow.png": (50, 110, 190), "shore.png": (200, 190, 120),
}


def diamond_rows(colour):
    """90 × 44: the pixels whose centre lies inside the diamond through the edges' midpoints."""
    rows = []
    for y in range(44):
        row = []
        for x in range(90):
            inside = abs(x + 0.5 - 45) / 45 + abs(y + 0.5 - 22) / 22 <= 1
            row += list(colour) + [255] if inside else CLEAR
        rows.append(row)
    return rows


def make_globalmap():
    """The tiles of the sample global map."""
    os.makedirs(GLOBALMAP, exist_ok=True)
    for name, colour in GLOBALMAP_TILES.items():
        write_png(name, 90, 44, 6, diamond_rows(colour), folder=GLOBALMAP)


INTRO = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "intro")


def arrow_icon_rows(pointing_left):
    """16 × 16: a white triangle pointing left or right."""
    boxes = []
    for x in range(4, 12):
        reach = (x - 4) // 2 if pointing_left else (11 - x) // 2
        boxes.append((x, 7 - reach, x + 1, 9 + reach, (240, 240, 240)))
    return painted_rows(16, 16, boxes)


def arrow_icon_rows_vertical(pointing_up):
    """16 × 16: a white triangle pointing up or down."""
    boxes = []
    for y in range(4, 12):
        reach = (y - 4) // 2 if pointing_up else (11 - y) // 2
        boxes.append((7 - reach, y, 9 + reach, y + 1, (240, 240, 240)))
    return painted_rows(16, 16, boxes)


def make_intro():
    """The two intro pictures (distinct colours, a light band across the middle) and the switcher arrows."""
    os.makedirs(INTRO, exist_ok=True)
    for name, top, bottom in (("intro1.png", (20, 40, 120), (120, 40, 20)), ("intro2.png", (20, 110, 40), (200, 200, 60))):
        rows = backdrop_rows(64, 32, top, bottom)
        for x in range(64):
            rows[16][x * 4:x * 4 + 4] = [230, 230, 230, 255]
        write_png(name, 64, 32, 6, rows, folder=INTRO)
    write_png("btn_arrow_l.png", 16, 16, 6, arrow_icon_rows(True), folder=ICONS)
    write_png("btn_arrow_r.png", 16, 16, 6, arrow_icon_rows(False), folder=ICONS)
    write_png("btn_up.png", 16, 16, 6, arrow_icon_rows_vertical(True), folder=ICONS)
    write_png("btn_down.png", 16, 16, 6, arrow_icon_rows_vertical(False), folder=ICONS)


EFFECT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "effect")


def big_star_rows(size):
    """size × size: a white five-pointed star on transparent ground."""
    import math
    centre = (size - 1) / 2.0
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        r = centre if i % 2 == 0 else centre * 0.42
        points.append((centre + r * math.cos(angle), centre + r * math.sin(angle)))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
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


def ring_rows(width, height, inner, colour):
    """width × height: an elliptic ring from inner (share of the radius) to the rim."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = (((x + 0.5 - width / 2) / (width / 2)) ** 2 + ((y + 0.5 - height / 2) / (height / 2)) ** 2) ** 0.5
            row += list(colour) + [255] if inner <= d <= 1.0 else CLEAR
        rows.append(row)
    return rows


def make_map_effects():
    """The global map view's star, area selector ring and area highlight diamond."""
    os.makedirs(EFFECT, exist_ok=True)
    write_png("star.png", 64, 64, 6, big_star_rows(64), folder=EFFECT)
    # A deep gold, so the white area name under it reads where the ring passes behind its plate.
    write_png("areaselector.png", 90, 44, 6, ring_rows(90, 44, 0.7, (180, 120, 20)), folder=EFFECT)
    diamond = [[v if i % 4 != 3 or v == 0 else 110 for i, v in enumerate(row)] for row in diamond_rows((255, 255, 170))]
    write_png("map-area.png", 90, 44, 6, diamond, folder=EFFECT)
    write_png("damagedir.png", 64, 32, 6, damage_arrow_rows(), folder=EFFECT)


def damage_arrow_rows():
    """A red arrow pointing right from its tail at (6, 16): a shaft and a triangular head."""
    rows = []
    for y in range(32):
        row = []
        for x in range(64):
            shaft = 6 <= x < 44 and 13 <= y < 19
            head = 44 <= x < 62 and abs(y + 0.5 - 16) <= (62 - x) * 14 / 18
            row += [230, 40, 30, 255] if shaft or head else [0, 0, 0, 0]
        rows.append(row)
    return rows


# The results screen's bonus kinds: a 16 × 16 tile per kind, coloured by whether the kind adds or takes
# experience, with a white mark of its own shape.
EXP_ICONS = [
    ("collector", (60, 160, 90), "dot"), ("penaltylevel", (200, 70, 50), "steps"),
    ("noobkill", (190, 60, 60), "cross"), ("penaltylimit", (170, 50, 50), "bars"),
    ("enemynaked1", (200, 120, 40), "dot"), ("enemynaked2", (200, 120, 40), "dots"),
    ("enemynaked3", (200, 120, 40), "ring"), ("naked1", (180, 90, 40), "dot"),
    ("naked2", (180, 90, 40), "dots"), ("naked3", (180, 90, 40), "ring"),
    ("bonuslocation", (50, 150, 200), "diagonal"), ("bonuslevel", (50, 130, 210), "steps"),
    ("bonustime", (60, 170, 170), "ring"), ("doubleexp", (220, 180, 40), "bars"),
    ("bonusteam", (80, 110, 200), "dots"), ("bonusmega", (210, 160, 30), "cup"),
    ("lost", (110, 110, 110), "cross"),
]


def make_exp_icons():
    os.makedirs(ICONS, exist_ok=True)
    for name, colour, shape in EXP_ICONS:
        write_png("exp_" + name + ".png", 16, 16, 6, lobby_icon_rows(colour, shape), folder=ICONS)


# The lobby lists' icons, drawn like the tab icons.
LIST_ICONS = [
    ("tournament16", (220, 170, 40), "cup"), ("top_fame16", (200, 160, 30), "dot"),
    ("gamble16", (160, 60, 170), "dots"), ("dip1", (60, 170, 60), "ring"),
    ("dip2", (200, 170, 40), "ring"), ("dip3", (200, 100, 40), "ring"),
    ("dip4", (200, 40, 40), "ring"), ("disc_gold", (230, 190, 40), "dot"),
    ("disc_silver", (190, 190, 200), "dot"), ("disc_bronze", (180, 110, 50), "dot"),
    ("disc_iron", (110, 110, 120), "dot"), ("attack16", (200, 60, 50), "cross"),
    ("defence16", (60, 100, 200), "shield"), ("friendunit", (60, 180, 80), "dot"),
    ("lost16", (170, 50, 50), "diagonal"), ("ignore16", (90, 90, 90), "cross"),
    ("bp_defence16", (60, 120, 180), "shield"), ("bp_attack16", (180, 80, 60), "cross"),
    ("clan45", (120, 60, 160), "shield"), ("clan46", (60, 140, 160), "shield"),
    ("clan47", (160, 140, 60), "shield"),
]
SCREEN = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "gui", "screen")


def make_list_icons():
    os.makedirs(ICONS, exist_ok=True)
    for name, colour, shape in LIST_ICONS:
        write_png(name + ".png", 16, 16, 6, lobby_icon_rows(colour, shape), folder=ICONS)


# The clan role icons of the member rows: a 16 × 16 tile per role with the lobby icons' marks.
CLAN_ROLE_ICONS = [
    ("clanfighter16", (110, 110, 110), "cross"), ("clancoord16", (60, 140, 200), "dots"),
    ("clanrecruiter16", (70, 170, 90), "ring"), ("clandiplomat16", (200, 160, 40), "shield"),
    ("clanleader16", (200, 60, 60), "cup"),
]


def make_clan_role_icons():
    os.makedirs(ICONS, exist_ok=True)
    for name, colour, shape in CLAN_ROLE_ICONS:
        write_png(name + ".png", 16, 16, 6, lobby_icon_rows(colour, shape), folder=ICONS)


# The rank tables' icons: a stage tile per rank stage (-2 to 19), the rank frames, the player awards, the
# clan award and the enemy mark, drawn like the tab icons.
RANK_ICONS = (
    [("r%d" % stage, (60 + 9 * (stage + 2), 90, 200 - 7 * (stage + 2)), "bars") for stage in range(-2, 20)]
    + [("r-normal", (90, 90, 110), "ring"), ("r-deserter", (170, 40, 40), "cross"),
       ("r-promoter", (40, 160, 90), "dots"), ("r-donater", (220, 180, 40), "dot"),
       ("award171", (230, 190, 40), "cup"), ("award172", (190, 190, 200), "cup"),
       ("clanaward622s", (200, 120, 60), "shield"), ("r-enemy", (200, 30, 30), "diagonal")]
    + [("clan%d" % clan, (40 + 15 * (clan - 48), 120, 160 - 10 * (clan - 48)), "shield") for clan in range(48, 57)]
)


def make_rank_icons():
    os.makedirs(ICONS, exist_ok=True)
    for name, colour, shape in RANK_ICONS:
        write_png(name + ".png", 16, 16, 6, lobby_icon_rows(colour, shape), folder=ICONS)


# The award popup's icons (awards 2, 3 and 7 at levels 1 to 4, 64 × 64) and the large clan award icons of the
# sample medals (32 × 32): the tab icons' tiles drawn at four and two times their size.
AWARD_LEVEL_COLOURS = [(170, 110, 60), (170, 170, 180), (220, 180, 40), (120, 200, 220)]
AWARD_ICONS = (
    [("award02%d" % level, AWARD_LEVEL_COLOURS[level - 1], "cup", 4) for level in range(1, 5)]
    + [("award03%d" % level, AWARD_LEVEL_COLOURS[level - 1], "shield", 4) for level in range(1, 5)]
    + [("award07%d" % level, AWARD_LEVEL_COLOURS[level - 1], "ring", 4) for level in range(1, 5)]
    + [("clanaward%d" % medal, colour, "shield", 2) for medal, colour in
       [(1, (200, 60, 60)), (2, (60, 140, 200)), (101, (70, 170, 90)), (121, (200, 160, 40)),
        (601, (150, 80, 200)), (901, (220, 120, 40))]]
)


def scaled_rows(rows, scale):
    out = []
    for row in rows:
        pixels = [row[i:i + 4] for i in range(0, len(row), 4)]
        wide = [value for pixel in pixels for _ in range(scale) for value in pixel]
        out += [list(wide) for _ in range(scale)]
    return out


def make_award_icons():
    os.makedirs(ICONS, exist_ok=True)
    for name, colour, shape, scale in AWARD_ICONS:
        size = 16 * scale
        write_png(name + ".png", size, size, 6, scaled_rows(lobby_icon_rows(colour, shape), scale), folder=ICONS)


def make_market_icons():
    """The market's ticked check box and its auction mark."""
    os.makedirs(ICONS, exist_ok=True)
    ticked = painted_rows(16, 16, [(1, 1, 15, 15, (220, 220, 220)), (3, 3, 13, 13, (40, 40, 40)),
                                   (5, 5, 11, 11, (60, 210, 60))])
    write_png("checkbox2.png", 16, 16, 6, ticked, folder=ICONS)
    gavel = painted_rows(16, 16, [(2, 3, 11, 8, (200, 150, 60)), (6, 8, 9, 15, (150, 100, 40)),
                                  (1, 13, 15, 15, (120, 120, 130))])
    write_png("auction.png", 16, 16, 6, gavel, folder=ICONS)


FIGURE_ATLASES = os.path.join(os.path.dirname(__file__), "..", "..", "data", "-object", "outfit")
FIGURE_FRAME_W = 32
FIGURE_FRAME_H = 64
FIGURE_COLUMNS = 16
FIGURE_FRAMES = 108
FIGURE_SHEET = 512
# The colours of the figure's hair styles.
FIGURE_HAIR_COLOURS = {"red": (200, 40, 40), "green": (40, 160, 40), "yellow": (220, 200, 40)}
# Where every frame turns and stands: the game draws a frame 45 pixels above a unit's point, its ground
# shadow 42 below the anchor, a shop tile's element 13 above the tile's middle, a portrait 20 above the
# portrait's middle. So the soldier stands from 10 pixels above the anchor (the top of a hat) to 44 below it
# (the soles), which keeps him inside a 64-pixel portrait and on his shadow.
FIGURE_ANCHOR = (16, 16)
# A standing soldier seen from the front: head, neck, arms with hands, torso, trousers and boots.
FIGURE_BODY = [(11, 9, 21, 19, (225, 180, 140)), (14, 19, 18, 21, (205, 160, 120)),
               (5, 21, 9, 36, (70, 95, 60)), (23, 21, 27, 36, (70, 95, 60)),
               (5, 36, 9, 40, (225, 180, 140)), (23, 36, 27, 40, (225, 180, 140)),
               (9, 21, 23, 39, (80, 110, 70)), (10, 39, 15, 57, (60, 65, 80)),
               (17, 39, 22, 57, (60, 65, 80)), (9, 57, 15, 60, (40, 30, 25)),
               (17, 57, 23, 60, (40, 30, 25)), (13, 13, 15, 15, (40, 30, 30)),
               (17, 13, 19, 15, (40, 30, 30))]
# The frame-number block of the test body, on the legs.
FIGURE_NUMBER_BLOCK = (12, 47, 20, 55)


def figure_hair_styles():
    """Three hair styles in each hair colour: short, to the ears with a fringe, and to the shoulders."""
    styles = {}
    for name, colour in FIGURE_HAIR_COLOURS.items():
        styles["figure_shorthair_" + name] = [(10, 7, 22, 11, colour), (10, 11, 12, 15, colour),
                                              (20, 11, 22, 15, colour)]
        styles["figure_hair_" + name] = [(10, 7, 22, 10, colour), (9, 9, 12, 17, colour), (20, 9, 23, 17, colour),
                                         (12, 10, 16, 11, colour)]
        styles["figure_longhair_" + name] = [(9, 7, 23, 11, colour), (8, 11, 12, 25, colour),
                                             (20, 11, 24, 25, colour)]
    return styles


# The pet's colours: its fur is a sandy brown no other picture of the battle map uses, which tests look for.
PET_FUR = (214, 150, 70)
PET_BELLY = (236, 200, 140)
PET_DARK = (140, 90, 40)
PET_RIM = (40, 28, 20)
PET_COLLAR = (200, 40, 40)
# Per figure picture: the boxes (x0, y0, x1, y1, colour) drawn in every frame, exclusive ends.
FIGURE_PARTS = {
    "figure_body": FIGURE_BODY,
    # The same soldier for tests: its frame number is the colour of a block on the legs.
    "figure_body_numbered": FIGURE_BODY,
    "figure_hair_long": [(9, 7, 23, 11, (100, 60, 20)), (9, 11, 12, 23, (100, 60, 20)),
                         (20, 11, 23, 23, (100, 60, 20))],
    "figure_undershirt": [(12, 21, 20, 29, (240, 240, 240))],
    "figure_hat": [(8, 9, 24, 11, (30, 30, 200)), (10, 6, 22, 9, (30, 30, 200))],
    # A hat in two parts: the crown with its white band, and the brim under it.
    "figure_hat_band": [(11, 6, 21, 8, (60, 60, 110)), (11, 8, 21, 10, (235, 235, 235))],
    "figure_hat_brim": [(7, 10, 25, 12, (90, 60, 30))],
    **figure_hair_styles(),
    "figure_rifle_barrel": [(0, 32, 32, 35, (190, 190, 200))],
    "figure_rifle_stock": [(20, 35, 30, 41, (160, 110, 60))],
    "figure_armour_vest": [(9, 22, 23, 37, (90, 110, 50))],
    "figure_armour_pads": [(6, 22, 26, 25, (70, 90, 40))],
    "figure_armour_collar": [(12, 18, 20, 22, (60, 80, 30))],
    # A sandy dog seen from the side, its head to the right: a dark rim first (each part a pixel wider),
    # then the tail, legs, body, head, ear, snout, nose, eye and a red collar.
    "figure_pet": [(4, 38, 8, 42, PET_RIM), (7, 41, 25, 51, PET_RIM), (8, 50, 12, 58, PET_RIM),
                   (19, 50, 23, 58, PET_RIM), (19, 34, 29, 44, PET_RIM), (26, 38, 31, 43, PET_RIM),
                   (5, 39, 8, 41, PET_DARK), (9, 50, 11, 57, PET_FUR), (20, 50, 22, 57, PET_FUR),
                   (8, 42, 24, 50, PET_FUR), (9, 48, 23, 50, PET_BELLY), (20, 35, 28, 43, PET_FUR),
                   (20, 35, 23, 40, PET_DARK), (27, 39, 30, 42, PET_FUR), (29, 39, 30, 40, PET_RIM),
                   (25, 37, 26, 38, PET_RIM), (19, 42, 21, 46, PET_COLLAR)],
}

# The figure pictures that carry marks for tests.
FIGURE_MARKS = {"figure_body_numbered": "frame-number block on the legs"}
# The figure pictures drawn with a dark rim.
FIGURE_OUTLINED = ("figure_body", "figure_body_numbered")


def figure_number_colour(frame):
    """The colour of the frame-number block on the body's legs: green counts the frame."""
    return (200, 20 + 2 * frame, 40)


def figure_rows(name):
    """A 512 × 512 sheet of 108 frames of 32 × 64, 16 a row; the numbered body carries its frame number as the
    colour of a block on the legs (FIGURE_NUMBER_BLOCK)."""
    rows = [[0, 0, 0, 0] * FIGURE_SHEET for _ in range(FIGURE_SHEET)]
    for frame in range(FIGURE_FRAMES):
        fx = (frame % FIGURE_COLUMNS) * FIGURE_FRAME_W
        fy = (frame // FIGURE_COLUMNS) * FIGURE_FRAME_H
        boxes = list(FIGURE_PARTS[name])
        if name == "figure_body_numbered":
            boxes.append(FIGURE_NUMBER_BLOCK + (figure_number_colour(frame),))
        for x0, y0, x1, y1, colour in boxes:
            for y in range(fy + y0, fy + y1):
                row = rows[y]
                for x in range(fx + x0, fx + x1):
                    row[4 * x:4 * x + 4] = list(colour) + [255]
        if name in FIGURE_OUTLINED:
            outline_frame(rows, fx, fy, (20, 20, 20))
    return rows


def outline_frame(rows, fx, fy, colour, width=FIGURE_FRAME_W, height=FIGURE_FRAME_H):
    """A one-pixel rim of the colour around the opaque pixels of one frame, so the figure reads on any
    ground."""
    opaque = {(x, y) for y in range(height) for x in range(width)
              if rows[fy + y][4 * (fx + x) + 3] != 0}
    for y in range(height):
        for x in range(width):
            if (x, y) in opaque:
                continue
            if any((x + dx, y + dy) in opaque for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                rows[fy + y][4 * (fx + x):4 * (fx + x) + 4] = list(colour) + [255]


def figure_atlas(name):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<packednodes>",
             "  <texture>/texture/outfit/%s.png</texture>" % name,
             "  <width>%d</width>" % FIGURE_SHEET, "  <height>%d</height>" % FIGURE_SHEET,
             "  <count>%d</count>" % FIGURE_FRAMES]
    for frame in range(FIGURE_FRAMES):
        lines.append("  <packednode><index>%d</index><width>%d</width><height>%d</height>"
                     "<textureoffsetx>%d</textureoffsetx><textureoffsety>%d</textureoffsety>"
                     "<anchorx>%d</anchorx><anchory>%d</anchory></packednode>"
                     % ((frame, FIGURE_FRAME_W, FIGURE_FRAME_H, (frame % FIGURE_COLUMNS) * FIGURE_FRAME_W,
                         (frame // FIGURE_COLUMNS) * FIGURE_FRAME_H) + FIGURE_ANCHOR))
    lines.append("</packednodes>")
    return "\n".join(lines) + "\n"


# The shop tile's dummy head (64 × 64, drawn about its middle) stands 20 pixels above the tile's middle for a
# male element and 16 for a female one, the element's frame anchor 13 above it: so the anchor lies 7 or 3
# pixels below the picture's middle. The picture holds the head and shoulders of the figure's size where the
# frame draws the figure's head, so a tried hair or hat sits on it.
DUMMY_HEAD_DROPS = {"dummy_head.png": 20 - 13, "dummy_head_female.png": 16 - 13}
DUMMY_SKIN = (230, 190, 160)
DUMMY_CLOTH = (150, 150, 160)


def dummy_head_rows(drop):
    """The figure's head, neck and shoulders in the dummy's 64 × 64 picture whose middle lies drop pixels above
    the frame's anchor. The shoulders stay inside the figure's arms and torso, so a unit's figure drawn a few
    pixels above the dummy (as the check-out does) hides it."""
    dx = 32 - FIGURE_ANCHOR[0]
    dy = 32 - FIGURE_ANCHOR[1] + drop
    boxes = [(11, 9, 21, 19, DUMMY_SKIN), (14, 19, 18, 21, DUMMY_SKIN), (7, 21, 25, 29, DUMMY_CLOTH)]
    rows = painted_rows(64, 64, [(x0 + dx, y0 + dy, x1 + dx, y1 + dy, colour) for x0, y0, x1, y1, colour in boxes])
    outline_frame(rows, 0, 0, (20, 20, 20), 64, 64)
    return rows


def shadow_rows(width, height):
    """A white ellipse filling width × height whose alpha fades from 200 over its inner half to nothing at
    its rim: the ground shadow that the game tints."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = (((x + 0.5) / width * 2 - 1) ** 2 + ((y + 0.5) / height * 2 - 1) ** 2) ** 0.5
            row += [255, 255, 255, int(round(200 * min(1.0, max(0.0, (1.0 - d) / 0.5))))]
        rows.append(row)
    return rows


def make_figures():
    """Battle figure pictures: sheets of 108 frames per face element part, with their packed node atlases, the
    ground shadow and the shop's dummy heads."""
    os.makedirs(OUTFIT, exist_ok=True)
    os.makedirs(FIGURE_ATLASES, exist_ok=True)
    write_png("ground_shadow.png", 32, 10, 6, shadow_rows(32, 10), folder=OUTFIT)
    for name, drop in DUMMY_HEAD_DROPS.items():
        write_png(name, 64, 64, 6, dummy_head_rows(drop), folder=OUTFIT)
    for name in FIGURE_PARTS:
        write_png(name + ".png", FIGURE_SHEET, FIGURE_SHEET, 6, figure_rows(name), folder=OUTFIT,
                  mark=FIGURE_MARKS.get(name))
        with open(os.path.join(FIGURE_ATLASES, name + ".xml"), "w", encoding="utf-8") as handle:
            handle.write(figure_atlas(name))


EFFECT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "effect")
# One row of four wing frames per bird kind, in kind order: (body, wing, head, beak). The raven's blue-black
# body (0x262634) is a colour no other picture of the battle map uses, which tests look for.
BIRD_LOOKS = [
    ((50, 170, 60), (40, 110, 200), (220, 50, 40), (240, 200, 40)),     # parrot
    ((38, 38, 52), (28, 28, 40), (38, 38, 52), (90, 90, 100)),          # raven
    ((235, 235, 235), (170, 175, 185), (235, 235, 235), (240, 180, 40)),  # gull
    ((150, 100, 50), (110, 70, 35), (120, 80, 40), (230, 190, 90)),     # sparrow
    ((250, 230, 70), (220, 190, 40), (250, 230, 70), (240, 140, 40)),   # canary
    ((140, 140, 150), (110, 110, 125), (90, 120, 110), (200, 170, 150)),  # pigeon
]
BIRD_RIM = (30, 30, 36)
BIRD_FRAME = 32


def bird_rows():
    """128 × 192: 6 rows of 4 frames of 32 × 32; each frame a bird flying to the right, seen from the side,
    its near wing at one of four heights and its far wing darker behind the body."""
    rows = [[0, 0, 0, 0] * (4 * BIRD_FRAME) for _ in range(6 * BIRD_FRAME)]
    for kind, (body, wing, head, beak) in enumerate(BIRD_LOOKS):
        for frame in range(4):
            fx, fy = frame * BIRD_FRAME, kind * BIRD_FRAME
            cell = blank(BIRD_FRAME, BIRD_FRAME)
            tip = 2 + 8 * frame  # the wing tip's height: up, level, down
            far = [(12, 16), (19, 16), (11 + frame, tip + 2)]
            fill_polygon(cell, far, tuple(max(0, c - 30) for c in wing))
            fill_polygon(cell, [(4, 15), (9, 17), (4, 20)], wing)  # the tail
            for y in range(BIRD_FRAME):
                for x in range(BIRD_FRAME):
                    if ((x + 0.5 - 15) / 8.0) ** 2 + ((y + 0.5 - 18) / 3.6) ** 2 <= 1.0:
                        put(cell, x, y, body)
                    if (x + 0.5 - 23) ** 2 + (y + 0.5 - 15) ** 2 <= 9.0:
                        put(cell, x, y, head)
            fill_polygon(cell, [(25, 13.5), (30, 15.5), (25, 17)], beak)
            put(cell, 24, 14, BIRD_RIM)  # the eye
            fill_polygon(cell, [(9, 17), (21, 17), (12 + frame, tip)], wing)
            rim(cell, BIRD_RIM)
            for y in range(BIRD_FRAME):
                rows[fy + y][4 * fx:4 * (fx + BIRD_FRAME)] = cell[y]
    return rows


def make_birds():
    os.makedirs(EFFECT, exist_ok=True)
    write_png("birds.png", 4 * BIRD_FRAME, 6 * BIRD_FRAME, 6, bird_rows(), folder=EFFECT)


# The shop's swap mark and the VIP badge: lobby-style tiles of their own colour and mark.
def make_shop_icons():
    os.makedirs(ICONS, exist_ok=True)
    write_png("btn_swap.png", 16, 16, 6, lobby_icon_rows((60, 140, 200), "diagonal"), folder=ICONS)
    write_png("vip128.png", 16, 16, 6, lobby_icon_rows((220, 180, 40), "cup"), folder=ICONS)


# The perk screens' raise and lower marks and the sample perks' pictures (64 × 64 lobby-style tiles).
PERK_ICONS = [
    ("perc_accuracy", (190, 60, 60), "ring"), ("perc_marksman", (60, 120, 200), "dot"),
    ("perc_quickdraw", (210, 150, 40), "bars"), ("perc_veteran", (90, 150, 80), "shield"),
]


def make_perk_icons():
    os.makedirs(ICONS, exist_ok=True)
    plus = painted_rows(16, 16, [(2, 2, 14, 14, (40, 40, 40)), (4, 7, 12, 9, (60, 210, 60)),
                                 (7, 4, 9, 12, (60, 210, 60))])
    write_png("btn_inc.png", 16, 16, 6, plus, folder=ICONS)
    minus = painted_rows(16, 16, [(2, 2, 14, 14, (40, 40, 40)), (4, 7, 12, 9, (220, 70, 50))])
    write_png("btn_dec.png", 16, 16, 6, minus, folder=ICONS)
    for name, colour, shape in PERK_ICONS:
        write_png(name + ".png", 64, 64, 6, scaled_rows(lobby_icon_rows(colour, shape), 4), folder=ICONS)
def hint_arrow_rows():
    """32 × 32: a yellow arrow with a dark rim, its tip at the left edge's middle (turned, it points)."""
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            dy = abs(y - 15.5)
            head = x < 16 and dy <= x
            shaft = x >= 14 and dy <= 5
            rim = (x < 16 and x - 2 < dy <= x) or (x >= 14 and 3 < dy <= 5) or (x >= 30 and dy <= 5)
            if not (head or shaft):
                row += CLEAR
            elif rim and not (x < 16 and shaft and dy <= 3):
                row += [60, 40, 0, 255]
            else:
                row += [255, 208, 32, 255]
        rows.append(row)
    return rows


# The battle menu's button marks (16 × 16) and the clan bonus panel's feature pictures (32 × 32 tiles).
BATTLE_MENU_ICONS = [("btn_options", (90, 110, 170), "steps"), ("btn_exit", (200, 120, 40), "diagonal")]
CLAN_FEATURE_ICONS = [
    ("b_lockout", "shield"), ("b_reshuffle", "dots"), ("b_intolerance", "cross"), ("b_bleeding", "dot"),
    ("b_enclave", "ring"), ("b_satellite", "ring"), ("b_teleport", "diagonal"), ("b_concentration", "dot"),
    ("b_stunrecovery", "bars"), ("b_blindrecovery", "ring"), ("b_poisonrecovery", "dots"),
    ("b_vampirism", "cross"), ("b_retaliation", "steps"), ("b_gainaction", "bars"), ("b_gainmovement", "steps"),
    ("b_armadillo", "shield"), ("b_marauder", "cup"), ("b_nakedtruth", "dot"), ("b_nobility", "cup"),
    ("b_extramembers", "dots"),
]
CLAN_FEATURE_COLOURS = [(60, 120, 200), (200, 80, 60), (70, 160, 90), (190, 150, 40), (140, 80, 190)]


def selector_ring_rows(width, height):
    """width × height: the selected unit's ring on the ground, an ellipse in white with a dark outer edge
    and a faint fill, soft at its rims; the battle tints it."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = (((x + 0.5 - width / 2) / (width / 2)) ** 2 + ((y + 0.5 - height / 2) / (height / 2)) ** 2) ** 0.5
            if d > 1.0:
                row += CLEAR
            elif d > 0.92:
                row += [40, 30, 0, int(220 * (1.0 - d) / 0.08)]
            elif d > 0.74:
                row += [255, 255, 255, 255]
            elif d > 0.68:
                row += [255, 255, 255, int(255 * (d - 0.68) / 0.06)]
            else:
                row += [255, 255, 255, 40]
        rows.append(row)
    return rows


def route_step_rows(size):
    """size × size: a step of a walk's route on the ground, a white dot with a dark rim, soft at its edge; the
    battle tints it as it does the route."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5 / (size / 2)
            if d > 1.0:
                row += CLEAR
            elif d > 0.8:
                row += [30, 30, 30, int(230 * (1.0 - d) / 0.2)]
            elif d > 0.6:
                row += [30, 30, 30, 230]
            else:
                row += [255, 255, 255, 255]
        rows.append(row)
    return rows


def area_rim_rows(size):
    """size × size: a square with a faint fill and a bright rim that fades inwards; stretched over a cell or
    an area's four corners, it marks them as a diamond on the map. The battle tints it."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y) / (size / 2.0)
            alpha = 255 if edge < 0.06 else max(60, int(255 - (edge - 0.06) * 900))
            row += [255, 255, 255, alpha]
        rows.append(row)
    return rows


def unit_marker_rows():
    """24 × 32: a map marker over a found unit, a red drop with a dark rim and a white dot whose point at the
    bottom middle stands on the cell."""
    rows = []
    for y in range(32):
        row = []
        for x in range(24):
            px, py = x + 0.5, y + 0.5
            head = ((px - 12) ** 2 + (py - 11) ** 2) ** 0.5
            # The point: a triangle from the head's widest line down to (12, 31).
            tip = 11 <= py <= 31 and abs(px - 12) <= (31 - py) * 10 / 20
            inside = head <= 11 or tip
            if not inside:
                row += CLEAR
            elif head <= 4:
                row += [255, 255, 255, 255]
            elif head >= 9.5 and not (tip and abs(px - 12) < (31 - py) * 10 / 20 - 1.5):
                row += [70, 10, 10, 255]
            elif tip and head > 11 and abs(px - 12) >= (31 - py) * 10 / 20 - 1.5:
                row += [70, 10, 10, 255]
            else:
                row += [225, 35, 30, 255]
        rows.append(row)
    return rows


def view_zone_rows(size):
    """size × size: the round area an optic sees, a soft disc in white with a brighter rim that fades out
    at its edge; the battle scales it to the radius and tints it."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5 / (size / 2)
            if d > 1.0:
                alpha = 0
            elif d > 0.9:
                alpha = int(255 * (1.0 - d) / 0.1)
            elif d > 0.8:
                alpha = 255
            else:
                alpha = int(110 + 80 * d / 0.8)
            row += [255, 255, 255, alpha]
        rows.append(row)
    return rows


def mark_flag_rows():
    """28 × 18: a map mark's pennant in white with a dark rim, fixed to its pole at the left and waving to a
    point at the right; the mark tints it in its player's colour."""
    rows = []
    for y in range(18):
        row = []
        for x in range(28):
            px, py = x + 0.5, y + 0.5
            half = 9.0 * (1.0 - px / 28.0)
            wave = 1.2 * (1 if (x // 7) % 2 else -1) * (px / 28.0)
            d = abs(py - 9.0 - wave)
            if d > half:
                row += CLEAR
            elif d > half - 1.6 or px < 1.6:
                row += [40, 40, 40, 255]
            else:
                row += [255, 255, 255, 255]
        rows.append(row)
    return rows


def swap_icon_rows():
    """16 × 16: two arrows on transparent ground, a light one to the right above and a green one to the left
    below, each with a dark rim: items change hands."""
    rows = [[0, 0, 0, 0] * 16 for _ in range(16)]

    def arrow(y0, right, colour):
        for y in range(16):
            for x in range(16):
                dy = y + 0.5 - y0
                tipx = 15.5 if right else 0.5
                along = (tipx - (x + 0.5)) if right else ((x + 0.5) - tipx)
                head = 0 <= along <= 6 and abs(dy) <= along * 0.8
                shaft = 6 <= along <= 15 and abs(dy) <= 1.5
                rim = (0 <= along <= 7.2 and abs(dy) <= along * 0.8 + 1.2) or (5 <= along <= 15.5 and abs(dy) <= 2.6)
                if head or shaft:
                    rows[y][x * 4:x * 4 + 4] = list(colour) + [255]
                elif rim and rows[y][x * 4 + 3] == 0:
                    rows[y][x * 4:x * 4 + 4] = [20, 30, 20, 255]

    arrow(4.5, True, (235, 240, 235))
    arrow(11.5, False, (90, 220, 110))
    return rows


def make_battle_marks():
    """The battle map's marks: the selected unit's ring, a route's steps, an area's or a cell's rim, the marker
    over a unit found by a revealed area, the optic's view, a map mark's pennant and the exchange button's swap
    arrows."""
    write_png("selector_ring.png", 64, 32, 6, selector_ring_rows(64, 32))
    write_png("route_step.png", 16, 16, 6, route_step_rows(16))
    write_png("area_rim.png", 32, 32, 6, area_rim_rows(32))
    write_png("unit_marker.png", 24, 32, 6, unit_marker_rows())
    write_png("view_zone.png", 128, 128, 6, view_zone_rows(128))
    write_png("mark_flag.png", 28, 18, 6, mark_flag_rows())
    os.makedirs(ICONS, exist_ok=True)
    write_png("btn_change.png", 16, 16, 6, swap_icon_rows(), folder=ICONS)


def badge_rows(width, height, radius):
    """width × height: a white tag with rounded corners and a dark rim one pixel wide; tinted, it marks a slot,
    a unit's action points or a player's team in that colour."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            # The distance outside the rounded rectangle's inner box, in pixels.
            dx = max(radius - x - 0.5, x + 0.5 - (width - radius), 0.0)
            dy = max(radius - y - 0.5, y + 0.5 - (height - radius), 0.0)
            d = (dx * dx + dy * dy) ** 0.5 - radius
            if d > 0.0:
                row += CLEAR
            elif d > -1.0 or x == 0 or y == height - 1 or x == width - 1 or y == 0:
                row += [40, 40, 40, 255]
            else:
                row += [255, 255, 255, 255]
        rows.append(row)
    return rows


def oval_tag_rows(width, height):
    """width × height: a white oval with a dark rim; tinted, it marks a unit's team on the ground."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = (((x + 0.5 - width / 2) / (width / 2)) ** 2 + ((y + 0.5 - height / 2) / (height / 2)) ** 2) ** 0.5
            if d > 1.0:
                row += CLEAR
            elif d > 0.7:
                row += [40, 40, 40, 255]
            else:
                row += [255, 255, 255, 255]
        rows.append(row)
    return rows


def corner_tag_rows(size):
    """size × size: a white triangle over the top-left half with a dark rim along its long edge; tinted, it
    tags a shop tile's corner (new, hot, warned)."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if x + y > size - 1:
                row += CLEAR
            elif x + y > size - 3:
                row += [40, 40, 40, 255]
            else:
                row += [255, 255, 255, 255]
        rows.append(row)
    return rows


def basket_rows():
    """16 × 12: a white basket with a handle and a dark rim; tinted, it marks a shop tile in the cart."""
    rows = []
    for y in range(12):
        row = []
        for x in range(16):
            handle = y < 5 and 4 <= x <= 11 and (abs(((x - 7.5) / 4.0) ** 2 + ((y - 5) / 4.5) ** 2 - 1.0) < 0.35)
            body = y >= 5 and (y - 5) // 3 <= x <= 15 - (y - 5) // 3
            if body and (y in (5, 11) or x == (y - 5) // 3 or x == 15 - (y - 5) // 3):
                row += [40, 40, 40, 255]
            elif body:
                row += [255, 255, 255, 255] if (x + y) % 3 else [200, 200, 200, 255]
            elif handle:
                row += [40, 40, 40, 255]
            else:
                row += CLEAR
        rows.append(row)
    return rows


def caret_rows():
    """8 × 12: a white pointer down to a gauge's value, a triangle over a stem, with a dark rim."""
    rows = []
    for y in range(12):
        row = []
        for x in range(8):
            inside = (y < 5 and abs(x - 3.5) <= 4 - y * 0.8) or (y >= 5 and 2 <= x <= 5)
            edge = inside and (y == 0 or x in (0, 7) or (y < 5 and abs(x - 3.5) > 3 - y * 0.8) or
                               (y >= 5 and x in (2, 5)) or y == 11)
            row += [40, 40, 40, 255] if edge else ([255, 255, 255, 255] if inside else CLEAR)
        rows.append(row)
    return rows


def make_tags():
    """The small marks the game tints: a tag for slots and the team colour, an action point's pip, a unit's
    team mark on the ground, a shop tile's corner tag and its cart basket, and a gauge's caret."""
    # Sides of powers of two, as the engine wants; the meshes draw them at their own sizes.
    os.makedirs(ICONS, exist_ok=True)
    write_png("tag.png", 16, 16, 6, badge_rows(16, 16, 4), folder=ICONS)
    write_png("ap_pip.png", 16, 16, 6, badge_rows(16, 16, 3), folder=ICONS)
    write_png("team_mark.png", 16, 8, 6, oval_tag_rows(16, 8), folder=ICONS)
    write_png("corner_tag.png", 16, 16, 6, corner_tag_rows(16), folder=ICONS)
    write_png("basket.png", 16, 16, 6, taller_rows(basket_rows(), 16), folder=ICONS)
    write_png("caret.png", 8, 16, 6, taller_rows(caret_rows(), 16), folder=ICONS)


def taller_rows(rows, height):
    """The rows stretched to the given height, each new row the nearest old one."""
    return [list(rows[y * len(rows) // height]) for y in range(height)]


def make_battle_icons():
    os.makedirs(ICONS, exist_ok=True)
    write_png("hintarrow.png", 32, 32, 6, hint_arrow_rows())
    for name, colour, shape in BATTLE_MENU_ICONS:
        write_png(name + ".png", 16, 16, 6, lobby_icon_rows(colour, shape), folder=ICONS)
    for i, (name, shape) in enumerate(CLAN_FEATURE_ICONS):
        colour = CLAN_FEATURE_COLOURS[i % len(CLAN_FEATURE_COLOURS)]
        write_png(name + ".png", 32, 32, 6, scaled_rows(lobby_icon_rows(colour, shape), 2), folder=ICONS)
    # The small picture of a feature, as lines of text show it.
    write_png("b_lockout_s.png", 16, 16, 6, lobby_icon_rows(CLAN_FEATURE_COLOURS[0], "shield"), folder=ICONS)
    write_png("lock.png", 16, 16, 6, lock_rows(), folder=ICONS)


def lock_rows():
    """A 16 × 16 padlock on transparent ground: a grey shackle over a gold body with a dark rim and keyhole."""
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            cx, cy = x + 0.5 - 8, y + 0.5 - 7
            body = 2 <= x <= 13 and 7 <= y <= 14
            keyhole = 7 <= x <= 8 and 9 <= y <= 12
            shackle = y < 7 and 9 <= cx * cx + cy * cy <= 25
            if body and (keyhole or x in (2, 13) or y in (7, 14)):
                row += [60, 40, 0, 255]
            elif body:
                row += [230, 180, 40, 255]
            elif shackle:
                row += [170, 170, 180, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


# The storage screen's slot machine: a lamp of eight frames from dark to bright (16 px each, in a row), the
# reel strip of five symbols 51 px apart from y = 4 (wrapping at 256) and the 95-px rank gauge.
SLOT_SYMBOL_COLOURS = [(230, 60, 60), (60, 200, 80), (240, 220, 40), (70, 110, 240), (200, 80, 220)]


def slot_light_rows():
    rows = [[0, 0, 0, 0] * 128 for _ in range(16)]
    for frame in range(8):
        level = 60 + 27 * frame
        for y in range(3, 13):
            for x in range(3, 13):
                rows[y][4 * (16 * frame + x):4 * (16 * frame + x) + 4] = [level, level, 40, 255]
    return rows


def slot_symbol_inside(symbol, u, v):
    """Whether the point (u, v) of a symbol's 36 × 34 square lies on its picture: a disc, a diamond, a
    six-pointed star, three bars and a seven."""
    dx, dy = u + 0.5 - 18, v + 0.5 - 17
    if symbol == 0:
        return dx * dx + dy * dy <= 15 * 15
    if symbol == 1:
        return abs(dx) + abs(dy) <= 16
    if symbol == 2:
        up = dy >= -15 and dy <= 8 and abs(dx) <= (dy + 15) * 0.6
        down = dy <= 15 and dy >= -8 and abs(dx) <= (15 - dy) * 0.6
        return up or down
    if symbol == 3:
        return abs(dx) <= 15 and any(abs(dy - c) <= 3 for c in (-10, 0, 10))
    top = -14 <= dy <= -8 and abs(dx) <= 13
    stroke = -8 < dy <= 15 and abs(dx - (13 - (dy + 8) * 0.6)) <= 3.5
    return top or stroke


def slot_reel_rows():
    """The reel strip: five symbols 51 apart from row 4 on; each is a picture in its colour, rimmed dark, in a
    36 × 34 square in the middle of the 48 × 51 window that shows it (the window shows the strip's left 48
    columns)."""
    rows = [[235, 235, 225, 255] * 64 for _ in range(256)]
    for symbol, colour in enumerate(SLOT_SYMBOL_COLOURS):
        top = symbol * 51 + 4
        for v in range(34):
            for u in range(36):
                if not slot_symbol_inside(symbol, u, v):
                    continue
                rim = not all(slot_symbol_inside(symbol, u + a, v + b)
                              for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                x, y = 6 + u, top + 8 + v
                rows[y % 256][4 * x:4 * x + 4] = ([50, 40, 40] if rim else list(colour)) + [255]
    return rows


def slot_gauge_rows():
    return [[255, 80 + (95 - y) * 175 // 95, 40, 255] * 8 for y in range(95)]


def make_slot_machine():
    write_png("smlight.png", 128, 16, 6, slot_light_rows(), folder=EFFECT)
    write_png("smreel.png", 64, 256, 6, slot_reel_rows())
    write_png("artgauge.png", 8, 95, 6, slot_gauge_rows())


# The small forms ("_s", 16 × 16 tiles) of the clan features and the perks, which text lines and the clan
# bonus panel show; the battle's selected-unit marks and the lockout have small forms of their own.
SMALL_FORMS_ELSEWHERE = {"b_concentration", "b_retaliation", "b_marauder", "b_lockout"}


def make_small_icons():
    os.makedirs(ICONS, exist_ok=True)
    forms = [(name, CLAN_FEATURE_COLOURS[i % len(CLAN_FEATURE_COLOURS)], shape)
             for i, (name, shape) in enumerate(CLAN_FEATURE_ICONS)] + PERK_ICONS
    for name, colour, shape in forms:
        if name not in SMALL_FORMS_ELSEWHERE:
            write_png(name + "_s.png", 16, 16, 6, lobby_icon_rows(colour, shape), folder=ICONS)


MAPOBJECT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "texture", "mapobject")
# The battle map's cells are diamonds 60 wide and 30 high. A door's picture is 64 × 64 with the cell's
# centre at (32, 60), its left corner at (2, 60), its top corner at (32, 45) and its right corner at
# (62, 60); a chest's has the centre at (32, 54). The node files anchor that point on the cell. Every size
# is a power of two, as the engine wants.
DOOR_BASE = 60
WOOD = (150, 100, 55)
WOOD_LIGHT = (176, 124, 70)
WOOD_DARK = (96, 62, 34)
WOOD_RIM = (48, 30, 18)
IRON = (110, 110, 120)
BRASS = (226, 188, 70)


def blank(width, height):
    return [[0, 0, 0, 0] * width for _ in range(height)]


def put(rows, x, y, colour):
    if 0 <= y < len(rows) and 0 <= x < len(rows[0]) // 4:
        rows[y][4 * x:4 * x + 4] = list(colour) + [255]


def fill_polygon(rows, points, colour):
    """Fills the pixels whose centres lie inside the polygon (even-odd rule)."""
    height = len(rows)
    width = len(rows[0]) // 4
    for y in range(height):
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            inside = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                put(rows, x, y, colour)


def rim(rows, colour):
    """A one-pixel rim of the colour around the opaque pixels, so the thing reads on any ground."""
    opaque = {(x, y) for y in range(len(rows)) for x in range(len(rows[0]) // 4) if rows[y][4 * x + 3] != 0}
    for y in range(len(rows)):
        for x in range(len(rows[0]) // 4):
            if (x, y) not in opaque and any((x + dx, y + dy) in opaque for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                put(rows, x, y, colour)


def wall_panel(x0, x1, height, lift=0):
    """The quad along the cell's upper-left edge between columns x0 and x1, from lift to lift + height
    pixels above the ground."""
    def base(x):
        return DOOR_BASE - (x - 2) / 2.0 - lift
    return [(x0, base(x0)), (x1, base(x1)), (x1, base(x1) - height), (x0, base(x0) - height)]


def leaf_panel(x0, x1, height, lift=0):
    """The quad along the cell's upper-right edge (from its top corner) between columns x0 and x1, from lift
    to lift + height pixels above the ground."""
    def base(x):
        return DOOR_BASE - 15 + (x - 32) / 2.0 - lift
    return [(x0, base(x0)), (x1, base(x1)), (x1, base(x1) - height), (x0, base(x0) - height)]


def door_rows(opened):
    """A plank door with a brass handle in its frame on the cell's upper-left edge; opened, the leaf stands
    along the upper-right edge and the doorway shows the ground through it."""
    rows = blank(64, 64)
    if opened:
        fill_polygon(rows, leaf_panel(33, 56, 40), WOOD)
        for x in (40, 46, 52):
            fill_polygon(rows, leaf_panel(x, x + 1, 40), WOOD_DARK)
        fill_polygon(rows, leaf_panel(52, 55, 3, 18), BRASS)
    else:
        fill_polygon(rows, wall_panel(6, 28, 40), WOOD)
        for x in (11, 16, 21):
            fill_polygon(rows, wall_panel(x, x + 1, 40), WOOD_DARK)
        fill_polygon(rows, wall_panel(23, 26, 3, 18), BRASS)
    # The frame: two posts and the lintel.
    fill_polygon(rows, wall_panel(2, 6, 44), WOOD_LIGHT)
    fill_polygon(rows, wall_panel(28, 32, 44), WOOD_LIGHT)
    fill_polygon(rows, wall_panel(2, 32, 4, 40), WOOD_LIGHT)
    rim(rows, WOOD_RIM)
    return rows


def iso_box(rows, cx, cy, a, b, h, left, right, top):
    """A box on the ground: its base a diamond of half sizes a × b about (cx, cy), h pixels high."""
    fill_polygon(rows, [(cx - a, cy), (cx, cy + b), (cx, cy + b - h), (cx - a, cy - h)], left)
    fill_polygon(rows, [(cx, cy + b), (cx + a, cy), (cx + a, cy - h), (cx, cy + b - h)], right)
    fill_polygon(rows, [(cx - a, cy - h), (cx, cy - b - h), (cx + a, cy - h), (cx, cy + b - h)], top)


def chest_rows(opened):
    """A wooden chest with iron bands and a brass lock; opened, its lid stands up along the back and the dark
    inside shows."""
    rows = blank(64, 64)
    cx, cy, a, b = 32, 54, 22, 11
    height = 14
    if opened:
        fill_polygon(rows, [(cx - a, cy - height), (cx, cy - b - height), (cx, cy - b - height - 16),
                            (cx - a, cy - height - 16)], WOOD)
        fill_polygon(rows, [(cx, cy - b - height), (cx + a, cy - height), (cx + a, cy - height - 16),
                            (cx, cy - b - height - 16)], WOOD_LIGHT)
        iso_box(rows, cx, cy, a, b, height, WOOD_DARK, WOOD, WOOD_LIGHT)
        fill_polygon(rows, [(cx - a + 4, cy - height), (cx, cy - b - height + 2), (cx + a - 4, cy - height),
                            (cx, cy + b - height - 2)], (24, 16, 10))
    else:
        iso_box(rows, cx, cy, a, b, height + 6, WOOD_DARK, WOOD, WOOD_LIGHT)
        # The lid's seam round the front faces.
        for x in range(cx - a, cx + a + 1):
            put(rows, x, int(cy + b - abs(x - cx) / 2.0 - height), WOOD_RIM)
    # Iron bands over the front faces and the brass lock under the seam of the left face.
    for offset in (-14, 14):
        for x in range(cx + offset - 1, cx + offset + 2):
            base = cy + b - abs(x - cx) / 2.0
            top = base - height - (0 if opened else 6)
            for y in range(int(top), int(base)):
                put(rows, x, y, IRON)
    for x in range(cx - 5, cx - 1):
        base = cy + b - (cx - x) / 2.0
        for y in range(int(base - height + 1), int(base - height + 6)):
            put(rows, x, y, BRASS)
    rim(rows, WOOD_RIM)
    return rows


def stone_rows():
    """A grey stone lying on the ground, lit from the top left."""
    rows = blank(32, 16)
    for y in range(16):
        for x in range(32):
            d = ((x + 0.5 - 16) / 11.0) ** 2 + ((y + 0.5 - 10) / 6.0) ** 2
            if d <= 1.0:
                light = (16 - x) / 24.0 + (10 - y) / 12.0
                grey = int(max(70, min(190, 125 + 70 * light)))
                put(rows, x, y, (grey, grey - 4, grey - 10))
    rim(rows, (40, 40, 44))
    return rows


def fern_rows():
    """A fern: green fronds fanning up and out from one root."""
    import math
    rows = blank(32, 32)
    for angle in (-70, -40, -15, 15, 40, 70):
        rad = math.radians(angle)
        for step in range(0, 15):
            x = 16 + math.sin(rad) * step
            y = 29 - math.cos(rad) * step * 0.9
            green = (50 + step * 4, 140 + step * 3, 50) if angle % 2 == 0 else (40 + step * 3, 120 + step * 3, 45)
            put(rows, int(x), int(y), green)
            if 3 < step < 13:
                put(rows, int(x + math.cos(rad) * 2), int(y + math.sin(rad) * 2), green)
                put(rows, int(x - math.cos(rad) * 2), int(y - math.sin(rad) * 2), green)
    rim(rows, (20, 50, 20))
    return rows


def bush_rows():
    """A round bush: overlapping leafy balls, lighter at the top."""
    rows = blank(32, 32)
    balls = [(9, 21, 7), (23, 21, 7), (16, 14, 9), (16, 22, 8)]
    for y in range(32):
        for x in range(32):
            for bx, by, r in balls:
                if (x + 0.5 - bx) ** 2 + (y + 0.5 - by) ** 2 <= r * r:
                    shade = 1.0 - (y / 32.0) * 0.5 + (0.08 if (x * 7 + y * 3) % 5 == 0 else 0.0)
                    put(rows, x, y, (int(50 * shade), int(150 * shade), int(55 * shade)))
                    break
    rim(rows, (20, 50, 20))
    return rows


STONE_LIGHT = (170, 166, 158)
STONE = (135, 131, 124)
STONE_DARK = (100, 97, 92)
STONE_RIM = (50, 48, 46)


def wall_rows():
    """A block of grey stone filling one cell, 40 pixels high, with mortar lines on its two front faces;
    64 × 128 with the cell's centre at (32, 112)."""
    rows = blank(64, 128)
    cx, cy, a, b, h = 32, 112, 30, 15, 40
    iso_box(rows, cx, cy, a, b, h, STONE_DARK, STONE, STONE_LIGHT)
    for lift in range(10, h, 10):
        for x in range(cx - a + 1, cx + a):
            put(rows, x, int(cy + b - abs(x - cx) / 2.0 - lift), STONE_RIM)
    for lift in range(0, h, 10):
        shift = 0 if (lift // 10) % 2 == 0 else 7
        for x in range(cx - a + 4 + shift, cx + a - 2, 14):
            if abs(x - cx) < 2:
                continue
            base = cy + b - abs(x - cx) / 2.0 - lift
            for y in range(int(base - 9), int(base)):
                put(rows, x, y, STONE_RIM)
    rim(rows, STONE_RIM)
    return rows


def crate_rows():
    """A light wooden crate with a frame of planks and a cross brace on each front face; 64 × 64 with the
    cell's centre at (32, 54)."""
    rows = blank(64, 64)
    cx, cy, a, b, h = 32, 54, 20, 10, 22
    light = (196, 160, 100)
    plank = (150, 112, 62)
    iso_box(rows, cx, cy, a, b, h, (170, 134, 80), light, (214, 182, 124))
    for side in (-1, 1):
        # The frame along the face's edges and the brace across it.
        for x in range(min(cx, cx + side * a), max(cx, cx + side * a) + 1):
            base = cy + b - abs(x - cx) / 2.0
            for y in (int(base) - 2, int(base) - 1, int(base - h), int(base - h) + 1):
                put(rows, x, y, plank)
            t = abs(x - cx) / float(a)
            put(rows, x, int(base - 2 - t * (h - 4)), plank)
            put(rows, x, int(base - 1 - t * (h - 4)), plank)
        for x in (cx + side * 2, cx + side * (a - 2)):
            base = cy + b - abs(x - cx) / 2.0
            for y in range(int(base - h), int(base)):
                put(rows, x, y, plank)
    rim(rows, WOOD_RIM)
    return rows


def barrel_rows(broken):
    """A red barrel with dark hoops, lying on the cell's centre (32, 54) of a 64 × 64 picture; broken, its
    staves lie scattered round a dark stain."""
    rows = blank(64, 64)
    red = (170, 50, 40)
    red_light = (205, 80, 60)
    hoop = (60, 40, 36)
    if broken:
        for y in range(64):
            for x in range(64):
                if ((x + 0.5 - 32) / 14.0) ** 2 + ((y + 0.5 - 54) / 6.0) ** 2 <= 1.0:
                    put(rows, x, y, (50, 30, 26))
        for x0, y0, dx, dy in ((18, 50, 8, -3), (36, 57, 9, 2), (24, 58, 7, 1), (40, 48, 8, -2)):
            fill_polygon(rows, [(x0, y0), (x0 + dx, y0 + dy), (x0 + dx, y0 + dy + 3), (x0, y0 + 3)], red)
    else:
        top, bottom, r, e = 26, 54, 11, 5
        for y in range(64):
            for x in range(64):
                dx = (x + 0.5 - 32) / r
                in_body = abs(dx) <= 1.0 and top <= y + 0.5 <= bottom + e * (1 - dx * dx) ** 0.5
                if in_body:
                    shade = red_light if dx < -0.2 else red
                    put(rows, x, y, shade)
        for lift in (4, 24):
            for x in range(32 - r, 32 + r):
                dx = (x + 0.5 - 32) / r
                y = int(bottom - lift + e * max(0.0, 1 - dx * dx) ** 0.5)
                put(rows, x, y, hoop)
                put(rows, x, y - 1, hoop)
        for y in range(64):
            for x in range(64):
                if ((x + 0.5 - 32) / r) ** 2 + ((y + 0.5 - top) / e) ** 2 <= 1.0:
                    put(rows, x, y, (140, 40, 32))
    rim(rows, (40, 20, 18))
    return rows


def bag_rows():
    """A tied canvas sack on the cell's centre (16, 28) of a 32 × 32 picture."""
    rows = blank(32, 32)
    for y in range(32):
        for x in range(32):
            if ((x + 0.5 - 16) / 10.0) ** 2 + ((y + 0.5 - 21) / 8.0) ** 2 <= 1.0:
                put(rows, x, y, (180, 160, 110) if x < 16 else (156, 138, 92))
    fill_polygon(rows, [(13, 14), (19, 14), (21, 8), (11, 8)], (170, 150, 100))
    fill_polygon(rows, [(12, 13), (20, 13), (20, 15), (12, 15)], (110, 80, 50))
    rim(rows, (60, 50, 34))
    return rows


def make_map_objects():
    """The battle map's walls, doors, chests, crates, barrels, bags and ground decorations."""
    os.makedirs(MAPOBJECT, exist_ok=True)
    write_png("door_closed.png", 64, 64, 6, door_rows(False), folder=MAPOBJECT)
    write_png("door_open.png", 64, 64, 6, door_rows(True), folder=MAPOBJECT)
    write_png("chest_closed.png", 64, 64, 6, chest_rows(False), folder=MAPOBJECT)
    write_png("chest_open.png", 64, 64, 6, chest_rows(True), folder=MAPOBJECT)
    write_png("stone.png", 32, 16, 6, stone_rows(), folder=MAPOBJECT)
    write_png("fern.png", 32, 32, 6, fern_rows(), folder=MAPOBJECT)
    write_png("bush.png", 32, 32, 6, bush_rows(), folder=MAPOBJECT)
    write_png("wall.png", 64, 128, 6, wall_rows(), folder=MAPOBJECT)
    write_png("crate.png", 64, 64, 6, crate_rows(), folder=MAPOBJECT)
    write_png("barrel.png", 64, 64, 6, barrel_rows(False), folder=MAPOBJECT)
    write_png("barrel_broken.png", 64, 64, 6, barrel_rows(True), folder=MAPOBJECT)
    write_png("bag.png", 32, 32, 6, bag_rows(), folder=MAPOBJECT)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("white.png", 4, 4, 6, [[255] * 16 for _ in range(4)],
              plain="flat white: a tinted quad of it that stands alone where a picture belongs stands in for art")
    write_png("sheet.png", 256, 256, 6, sheet_rows(), mark="dark mark in each cell")
    write_png("rgb.png", 16, 16, 2, rgb_rows(), mark="test quadrants")
    write_png("npot.png", 100, 60, 6, [[30, 160, 90, 255] * 100 for _ in range(60)])
    palette = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
    write_png("palette.png", 16, 16, 3, [[(y // 8) * 2 + x // 8 for x in range(16)] for y in range(16)], palette,
              mark="test quadrants")
    write_png("dot.png", 8, 8, 6, disc_rows(8, (255, 255, 255), True))
    write_png("cell_mark.png", 56, 28, 6, cell_mark_rows(56, 28))
    write_png("corner.png", 16, 16, 6, corner_rows(), mark="red orientation mark")
    # For the screen check's tests: a copy of a marked picture under another name, known by its pixels, and
    # a picture one pure test colour fills.
    write_png("corner_copy.png", 16, 16, 6, corner_rows())
    write_png("magenta.png", 8, 8, 6, [[255, 0, 255, 255] * 8 for _ in range(8)])
    make_icons()
    make_lobby_icons()
    make_panels_and_faces()
    make_gui_controls()
    make_plain_tabs_and_corners()
    make_progress_fill()
    make_outfit()
    make_stuff()
    make_stuff_icons()
    make_lobby()
    make_globalmap()
    make_intro()
    make_clan_screen()
    make_map_effects()
    make_exp_icons()
    make_list_icons()
    make_clan_role_icons()
    make_rank_icons()
    make_market_icons()
    make_award_icons()
    make_figures()
    make_birds()
    make_shop_icons()
    make_checkout_backdrop()
    make_perk_icons()
    make_shot_line()
    make_slot_machine()
    make_area_backgrounds()
    make_battle_icons()
    make_battle_marks()
    make_tags()
    make_small_icons()
    make_map_objects()
    make_room_pictures()
    make_unit_selectors()
    write_placeholders()


def write_placeholders():
    """data/texture/placeholders.xml: one "file" element per picture with a mark for tests (with its size and
    the CRC-32 of its RGBA pixels, rows top first, which know a copy under any name), one "plain" element per
    plain picture, by path, and the flat test: the pure test colours, one of which alone fills a test
    picture."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/sampledata/make_textures.py: the sample pictures that carry marks for tests",
             "     and stand in for real art. The screen check reports each one a screenshot shows, by its name",
             "     or by its pixels (size and CRC-32 of its RGBA bytes) under any other name; a plain picture",
             "     only where a flat quad of it stands alone as a mark, no plate, bar or shade; and any picture",
             "     that one pure test colour (the flat element) fills alone. -->",
             "<placeholders>"]
    for path in sorted(PLACEHOLDERS):
        width, height, crc = PRINTS[path]
        lines.append('  <file mark="%s" width="%d" height="%d" crc="0x%08x">%s</file>' %
                     (PLACEHOLDERS[path], width, height, crc, path))
    for path in sorted(PLAIN):
        lines.append('  <plain mark="%s">%s</plain>' % (PLAIN[path], path))
    lines.append('  <flat mark="one pure test colour alone fills the picture">%s</flat>' %
                 " ".join("0x%02x%02x%02x" % colour for colour in TEST_COLOURS))
    lines.append("</placeholders>")
    with open(os.path.join(DATA, "texture", "placeholders.xml"), "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
