#!/usr/bin/env python3
"""Draws the programs' window icons (64x64 PNG files beside this script):

  yubBrowser.png     the browser: a globe on the main bar's navy
  yubSCADA_Tool.png  the page editor: a page with a brick and a pencil
  yubSCADA_Page.png  the page editor's document windows: a page of bricks

Plain Python (zlib only): each shape is a test of a point, sampled 4x4 times per pixel for
smooth edges, the shapes laid over one another in order. Run it again after a change:
    python3 data/icon/make_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 64
SUB = 4  # samples per pixel along each axis


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, rx, ry, width):
    """An ellipse's outline."""
    def inside(x, y):
        if rx <= 0 or ry <= 0:
            return False
        d = math.hypot((x - cx) / rx, (y - cy) / ry)
        return abs(d - 1) * min(rx, ry) <= width / 2
    return inside


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def hex_color(text, alpha=255):
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16), alpha)


def render(layers):
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for py in range(SIZE):
        for px in range(SIZE):
            r = g = b = a = 0.0
            for color, inside in layers:
                hits = sum(1 for sy in range(SUB) for sx in range(SUB)
                           if inside(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB))
                if not hits:
                    continue
                cover = hits / (SUB * SUB) * color[3] / 255
                # "over" in premultiplied terms
                r = color[0] * cover + r * (1 - cover)
                g = color[1] * cover + g * (1 - cover)
                b = color[2] * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a > 0:
                pixels[py][px] = (round(r / a), round(g / a), round(b / a), round(a * 255))
    return pixels


def write_png(path, pixels):
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


NAVY, NAVY_DARK = hex_color("#2d3e5e"), hex_color("#1c2840")
WHITE, PAPER_EDGE = hex_color("#ffffff"), hex_color("#9aa8c0")
BLUE, SEA = hex_color("#2f6fd0"), hex_color("#49a6e9")
LAND, ORANGE, GREEN = hex_color("#5cc27a"), hex_color("#f0a030"), hex_color("#3aa76d")
PENCIL, PENCIL_TIP = hex_color("#f5c542"), hex_color("#5a4630")

browser = [
    (NAVY_DARK, rounded_rect(1, 1, 63, 63, 12)),
    (NAVY, rounded_rect(3, 3, 61, 61, 10)),
    (SEA, circle(32, 32, 23)),
    (LAND, both(circle(32, 32, 23), polygon([(14, 22), (26, 14), (33, 20), (28, 30), (20, 34), (13, 30)]))),
    (LAND, both(circle(32, 32, 23), polygon([(36, 34), (48, 30), (52, 40), (42, 52), (36, 46)]))),
    (WHITE, ring(32, 32, 23, 23, 2.4)),
    (WHITE, ring(32, 32, 10, 23, 1.8)),
    (WHITE, both(circle(32, 32, 23), segment(8, 32, 56, 32, 1.8))),
    (WHITE, both(circle(32, 32, 23), ring(32, 10, 30, 12, 1.6))),
    (WHITE, both(circle(32, 32, 23), ring(32, 54, 30, 12, 1.6))),
]

page_shape = polygon([(12, 5), (42, 5), (53, 16), (53, 59), (12, 59)])
fold = polygon([(42, 5), (42, 16), (53, 16)])
document = [
    (PAPER_EDGE, polygon([(11, 4), (42.5, 4), (54, 15.5), (54, 60), (11, 60)])),
    (WHITE, page_shape),
    (hex_color("#dfe6f2"), fold),
    (BLUE, rect(17, 22, 47, 31)),
    (GREEN, rect(17, 36, 31, 53)),
    (ORANGE, circle(41, 45, 7)),
    (hex_color("#c8d2e4"), rect(17, 11, 36, 14)),
]

tool = [
    (NAVY_DARK, rounded_rect(1, 1, 63, 63, 12)),
    (hex_color("#3b6f8f"), rounded_rect(3, 3, 61, 61, 10)),
    (WHITE, rect(10, 10, 46, 54)),
] + [(hex_color("#b9c6da"), circle(x, y, 0.9)) for x in range(14, 46, 6) for y in range(14, 54, 6)] + [
    (BLUE, rect(15, 19, 37, 33)),
    (hex_color("#1c3c7a"), ring(26, 26, 11, 7, 1.2)),
    (ORANGE, rect(15, 39, 27, 49)),
    (PENCIL, segment(56, 16, 34, 46, 7)),
    (hex_color("#e8e0d0"), polygon([(31.2, 44.3), (36.8, 48.2), (30, 54)])),
    (PENCIL_TIP, polygon([(31.6, 51.2), (33.4, 52.4), (30, 54)])),
    (hex_color("#e06060"), segment(56, 16, 53.6, 19.3, 7)),
]

here = os.path.dirname(os.path.abspath(__file__))
for name, layers in (("yubBrowser.png", browser), ("yubSCADA_Tool.png", tool),
                     ("yubSCADA_Page.png", document)):
    write_png(os.path.join(here, name), render(layers))
    print("wrote", name)
