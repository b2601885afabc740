#!/usr/bin/env python3
"""Draws the program's icons: a shield with a "Q" on it, one colour per window.

Writes .ico files beside this script with an image for each size Windows
asks for: the small icon at 100 % to 200 % scaling (16, 20, 24, 32), the large
one (32, 40, 48, 64) and Explorer's biggest view (256). Each image is a PNG,
which Windows reads in icons since Vista; uncompressed, the eight sizes of the
five icons would add some 350 KB to the program. Standard library only; run
it again after changing the artwork and commit the .ico files, so that a
build needs no Python.
"""

import math
import os
import struct
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SUPERSAMPLE = 4  # samples per pixel edge, for smooth edges

# (file name, shield top colour, shield bottom colour, letter colour)
ICONS = (
    ("quellmark.ico", (40, 132, 196), (14, 52, 110), (255, 214, 64)),  # the program
    ("about.ico", (58, 84, 200), (16, 22, 96), (255, 255, 255)),       # about window
    ("cheaters.ico", (120, 136, 160), (54, 66, 90), (255, 214, 64)),   # cheater list
    ("guard.ico", (44, 170, 120), (10, 80, 56), (255, 255, 255)),      # guard window
    ("error.ico", (214, 62, 56), (110, 14, 16), (255, 236, 200)),      # error window
)

RIM = (245, 245, 250)
OUTLINE = (30, 34, 52)  # keeps the light rim visible on a light taskbar


def shield_half_width(v):
    """Half the shield's width at height v (0 top, 1 tip), in units of the icon."""
    if v < 0.06 or v > 0.97:
        return -1.0
    if v < 0.48:
        return 0.42
    # Below the shoulders the sides curve in to the tip.
    f = (v - 0.48) / (0.97 - 0.48)
    return 0.42 * math.sqrt(max(0.0, 1.0 - f ** 1.7))


def inside_shield(x, y, margin=0.0):
    return abs(x - 0.5) <= shield_half_width(y) - margin


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_letter(x, y):
    """A bold geometric Q: a ring with a tail to the lower right."""
    cx, cy = 0.5, 0.46
    r = math.hypot((x - cx) / 0.78, y - cy)
    ring = 0.13 <= r <= 0.25
    tail = distance_to_segment(x, y, 0.54, 0.56, 0.70, 0.74) <= 0.055
    return ring or tail


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def sample(x, y, top, bottom, letter):
    """The colour and coverage of one sample point of the unit square."""
    if not inside_shield(x, y):
        return None
    if not inside_shield(x, y, 0.03):
        return OUTLINE
    if not inside_shield(x, y, 0.075):
        return RIM
    if inside_letter(x, y):
        return letter
    body = mix(top, bottom, (y - 0.06) / 0.91)
    # A soft light on the left half, as if lit from the upper left.
    if x < 0.5:
        body = mix(body, (255, 255, 255), 0.12)
    return body


def render(size, top, bottom, letter):
    """Rows of (r, g, b, a) pixels, top row first."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = hits = 0
            for sy in range(n):
                for sx in range(n):
                    colour = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size,
                                    top, bottom, letter)
                    if colour is not None:
                        r, g, b = r + colour[0], g + colour[1], b + colour[2]
                        hits += 1
            if hits:
                row.append((r // hits, g // hits, b // hits, round(255 * hits / (n * n))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    """One icon image: a PNG of 8-bit RGBA pixels."""
    size = len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(pixel)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def ico(images):
    count = len(images)
    out = bytearray(struct.pack("<HHH", 0, 1, count))
    offset = 6 + 16 * count
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return bytes(out)


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, top, bottom, letter in ICONS:
        images = [(size, png(render(size, top, bottom, letter))) for size in SIZES]
        with open(os.path.join(folder, name), "wb") as out:
            out.write(ico(images))
        print("wrote", name)


if __name__ == "__main__":
    main()
