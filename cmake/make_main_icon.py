#!/usr/bin/env python3
"""Writes the program's main icon. The picture: two overlapping speech
bubbles, a blue one with white lines of text and an orange one with dark
lines, designed on a grid of 40 x 40 pixels.

Usage:
  make_main_icon.py OUTPUT.ico            the 40 x 40 picture in 256 colours
                                          (8-bit, palettised), for Windows
  make_main_icon.py --png SIZE OUTPUT.png the picture drawn at SIZE x SIZE
                                          pixels, RGBA with a transparent
                                          background
  make_main_icon.py --header OUTPUT.h     the 40 x 40 PNG as a C++ byte array
                                          (forms::kMainIconPng), compiled into
                                          the Linux program
  make_main_icon.py --svg OUTPUT.svg      the picture as shapes, for any size
  make_main_icon.py --hicolor DIR NAME    DIR/<N>x<N>/apps/NAME.png for every
                                          size of DESKTOP_SIZES and
                                          DIR/scalable/apps/NAME.svg (an icon
                                          theme's layout)

Every size is drawn from the shapes, not scaled from the 40 x 40 bitmap: the
40 x 40 PNG has the .ico's pixels exactly, smaller sizes keep crisp
one-pixel outlines, larger ones are drawn four times as fine and averaged,
which smooths their edges.
"""
import os
import struct
import sys
import zlib

SIZE = 40
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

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


def eroded(mask, width):
    """The pixels of a mask whose neighbours within `width` are all in it: the
    four direct neighbours for a width of 1, a square of side 2 * width + 1
    for wider outlines (rows, then columns, with running sums)."""
    n = len(mask)
    if width == 1:
        return [
            [
                mask[y][x]
                and all(
                    0 <= x + dx < n and 0 <= y + dy < n and mask[y + dy][x + dx]
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                )
                for x in range(n)
            ]
            for y in range(n)
        ]

    def along(line):
        sums = [0]
        for v in line:
            sums.append(sums[-1] + v)
        return [
            x - width >= 0 and x + width < n and sums[x + width + 1] - sums[x - width] == 2 * width + 1
            for x in range(n)
        ]

    rows = [along(row) for row in mask]
    columns = [along([rows[y][x] for y in range(n)]) for x in range(n)]
    return [[columns[x][y] for x in range(n)] for y in range(n)]


def paint(pixels, shape, fill, outline, width):
    """Fills a shape and draws an outline of `width` pixels along its inside edge."""
    n = len(pixels)
    mask = [[shape(x, y) for x in range(n)] for y in range(n)]
    inner = eroded(mask, width)
    for y in range(n):
        for x in range(n):
            if mask[y][x]:
                pixels[y][x] = fill if inner[y][x] else outline


def lines(pixels, rows, colour, k):
    """Lines of text two grid pixels high, at a scale of k pixels a grid pixel."""
    height = max(1, round(2 * k))
    for y, x0, x1 in rows:
        top, left, right = round(y * k), round(x0 * k), round((x1 + 1) * k)
        for row in range(top, top + height):
            for x in range(left, right):
                pixels[row][x] = colour


def picture(size=SIZE, fine=1):
    """Palette indices of the picture drawn at size x size pixels, each pixel
    split into fine x fine samples (a grid of size * fine on each side)."""
    n = size * fine
    k = n / SIZE

    def s(*values):
        return [v * k for v in values]

    def p(x, y):
        return (x * k, y * k)

    width = max(1, round(k))
    # Below 20 pixels three lines run together: the middle one goes.
    keep = (0, 1, 2) if size >= 20 else (0, 2)
    pixels = [[0] * n for _ in range(n)]
    blue = union(rounded_rect(*s(1, 2, 28, 22, 5)), triangle(p(6, 20), p(13, 20), p(5, 28)))
    paint(pixels, blue, 2, 1, width)
    rows = [(7, 6, 22), (11, 6, 18), (15, 6, 12)]
    lines(pixels, [rows[i] for i in keep], 3, k)
    orange = union(rounded_rect(*s(12, 15, 39, 34, 5)), triangle(p(27, 32), p(34, 32), p(35, 39)))
    paint(pixels, orange, 5, 4, width)
    rows = [(20, 18, 33), (24, 18, 30), (28, 18, 26)]
    lines(pixels, [rows[i] for i in keep], 6, k)
    return pixels


def rgba(size):
    """RGBA rows of the picture at size x size: straight from the grid up to
    48 pixels, from four by four samples a pixel above."""
    fine = 1 if size <= 48 else 4
    samples = picture(size, fine)
    out = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r = g = b = count = 0
            for sy in range(y * fine, (y + 1) * fine):
                for sx in range(x * fine, (x + 1) * fine):
                    index = samples[sy][sx]
                    if index:
                        pr, pg, pb = PALETTE[index]
                        r, g, b, count = r + pr, g + pg, b + pb, count + 1
            if count:
                row += bytes(
                    (
                        (r + count // 2) // count,
                        (g + count // 2) // count,
                        (b + count // 2) // count,
                        (255 * count + fine * fine // 2) // (fine * fine),
                    )
                )
            else:
                row += bytes(4)
        out.append(bytes(row))
    return out


def png(rows):
    def chunk(kind, data):
        return (
            struct.pack(">I", len(data))
            + kind
            + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        )

    size = len(rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def svg():
    """The picture as an SVG drawing on the 40 x 40 grid: each bubble one
    path (its rectangle and its tail), outlined one grid pixel wide along the
    inside of its edge as the bitmaps are, with its lines of text."""

    def colour(index):
        return "#%02x%02x%02x" % PALETTE[index]

    def bubble(path, fill, outline, rows, text):
        out = '  <path d="%s" fill="%s" stroke="%s" stroke-width="1"/>\n' % (
            path,
            colour(fill),
            colour(outline),
        )
        for y, x0, x1 in rows:
            out += '  <rect x="%d" y="%d" width="%d" height="2" fill="%s"/>\n' % (
                x0,
                y,
                x1 + 1 - x0,
                colour(text),
            )
        return out

    # The shapes of picture(), drawn half a grid pixel inside their edges.
    blue = (
        "M6 2.5H23A4.5 4.5 0 0 1 27.5 7V17A4.5 4.5 0 0 1 23 21.5H11.5"
        "L5.3 27.3L6 21.5A4.5 4.5 0 0 1 1.5 17V7A4.5 4.5 0 0 1 6 2.5Z"
    )
    orange = (
        "M17 15.5H34A4.5 4.5 0 0 1 38.5 20V29A4.5 4.5 0 0 1 34.2 33.5"
        "L34.6 38.2L28.7 33.5H17A4.5 4.5 0 0 1 12.5 29V20A4.5 4.5 0 0 1 17 15.5Z"
    )
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
        'viewBox="0 0 %d %d">\n' % (SIZE, SIZE, SIZE, SIZE)
        + bubble(blue, 2, 1, [(7, 6, 22), (11, 6, 18), (15, 6, 12)], 3)
        + bubble(orange, 5, 4, [(20, 18, 33), (24, 18, 30), (28, 18, 26)], 6)
        + "</svg>\n"
    )


def cpp_header(data):
    body = ",\n".join(
        "    " + ", ".join("0x%02x" % byte for byte in data[i : i + 16])
        for i in range(0, len(data), 16)
    )
    return (
        "// The program's main icon, 40 x 40 pixels, as a PNG file's bytes.\n"
        "// Written by cmake/make_main_icon.py; edit that, not this file.\n"
        "#pragma once\n\n"
        "namespace forms {\n\n"
        "inline constexpr unsigned char kMainIconPng[] = {\n" + body + "\n};\n\n"
        "} // namespace forms\n"
    )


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


def write(path, data):
    """Writes a file, making its folder when there is none."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    args = sys.argv[1:]
    if len(args) == 1 and not args[0].startswith("--"):
        write(args[0], ico(picture()))
    elif len(args) == 3 and args[0] == "--png" and args[1].isdigit() and int(args[1]) >= 8:
        write(args[2], png(rgba(int(args[1]))))
    elif len(args) == 2 and args[0] == "--header":
        write(args[1], cpp_header(png(rgba(SIZE))).encode("ascii"))
    elif len(args) == 2 and args[0] == "--svg":
        write(args[1], svg().encode("ascii"))
    elif len(args) == 3 and args[0] == "--hicolor":
        for size in DESKTOP_SIZES:
            folder = os.path.join(args[1], "%dx%d" % (size, size), "apps")
            write(os.path.join(folder, args[2] + ".png"), png(rgba(size)))
        write(os.path.join(args[1], "scalable", "apps", args[2] + ".svg"), svg().encode("ascii"))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
