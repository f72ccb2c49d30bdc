#!/usr/bin/env python3
"""Writes the program's main icon: one 40 x 40 picture in 256 colours (8-bit,
palettised) in a .ico file. The picture: two overlapping speech bubbles, a
blue one with white lines of text and an orange one with dark lines.

Usage: make_main_icon.py OUTPUT.ico
"""
import struct
import sys

SIZE = 40

# Palette entries (R, G, B); index 0 is the transparent background.
PALETTE = [
    (0, 0, 0),  # 0 background (masked out)
    (24, 52, 96),  # 1 blue bubble's outline
    (59, 125, 216),  # 2 blue bubble
    (255, 255, 255),  # 3 text on blue
    (128, 72, 16),  # 4 orange bubble's outline
    (244, 164, 52),  # 5 orange bubble
    (90, 52, 12),  # 6 text on orange
]


def rounded_rect(x0, y0, x1, y1, r):
    """Inside test of a rounded rectangle, corners included (pixel centres)."""

    def inside(x, y):
        px, py = x + 0.5, y + 0.5
        if not (x0 <= px <= x1 and y0 <= py <= y1):
            return False
        cx = min(max(px, x0 + r), x1 - r)
        cy = min(max(py, y0 + r), y1 - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r

    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        px, py = x + 0.5, y + 0.5
        s1, s2, s3 = side(a, b, px, py), side(b, c, px, py), side(c, a, px, py)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def paint(pixels, shape, fill, outline):
    """Fills a shape and draws a one-pixel outline along its inside edge."""
    for y in range(SIZE):
        for x in range(SIZE):
            if not shape(x, y):
                continue
            edge = any(
                not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and shape(x + dx, y + dy))
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
            )
            pixels[y][x] = outline if edge else fill


def lines(pixels, rows, colour):
    for y, x0, x1 in rows:
        for x in range(x0, x1 + 1):
            pixels[y][x] = colour
            pixels[y + 1][x] = colour


def picture():
    pixels = [[0] * SIZE for _ in range(SIZE)]
    blue = union(rounded_rect(1, 2, 28, 22, 5), triangle((6, 20), (13, 20), (5, 28)))
    paint(pixels, blue, 2, 1)
    lines(pixels, [(7, 6, 22), (11, 6, 18), (15, 6, 12)], 3)
    orange = union(rounded_rect(12, 15, 39, 34, 5), triangle((27, 32), (34, 32), (35, 39)))
    paint(pixels, orange, 5, 4)
    lines(pixels, [(20, 18, 33), (24, 18, 30), (28, 18, 26)], 6)
    return pixels


def ico(pixels):
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    palette += b"\0" * (4 * (256 - len(PALETTE)))
    # Bottom-up rows; 40 bytes a row need no padding.
    xor = b"".join(bytes(row) for row in reversed(pixels))
    and_row_bytes = ((SIZE + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(and_row_bytes)
        for x, index in enumerate(row):
            if index == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    header = struct.pack(
        "<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 8, 0, len(xor) + len(mask), 0, 0, 0, 0
    )
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as f:
        f.write(ico(picture()))


if __name__ == "__main__":
    main()
