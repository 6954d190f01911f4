#!/usr/bin/env python3
"""Draws the 19 built-in images of the viewer's UI theme and writes them as
PNG files (8-bit RGB or RGBA) into the folder given as the argument. The
images are simple shapes computed here; their kinds, sizes and channel
counts are those the theme's table expects."""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(path, width, height, channels, pixel):
    """pixel(x, y) -> tuple of channels, y counted from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(max(0, min(255, int(round(v)))) for v in pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if channels == 4 else 2
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    path.write_bytes(data)


def frame(w, h, border, edge, inside):
    def f(x, y):
        return edge if min(x, y, w - 1 - x, h - 1 - y) < border else inside
    return f


def vertical_gradient(h, top, bottom, alpha=255, edge=None, w=8):
    def f(x, y):
        t = y / (h - 1)
        c = tuple(a + (b - a) * t for a, b in zip(top, bottom))
        if edge and (x < 2 or x >= w - 2 or y < 2 or y >= h - 2):
            c = edge
        return c + (alpha,)
    return f


def ring(size, outer, inner):
    c = (size - 1) / 2

    def f(x, y):
        d = math.hypot(x - c, y - c)
        a = max(0.0, min(1.0, outer - d)) * max(0.0, min(1.0, d - inner))
        return (255, 255, 255, 255 * a)
    return f


def arrows(size, centre_mark):
    c = (size - 1) / 2

    def f(x, y):
        dx, dy = abs(x - c), abs(y - c)
        along, across = max(dx, dy), min(dx, dy)
        # A triangle pointing outwards on each axis.
        tip = size / 2 - 2
        on = along > tip - 10 and along <= tip and across <= (tip - along) * 0.8
        shaft = not centre_mark and across <= 2 and along <= tip - 9
        mark = centre_mark and along <= 4
        return (255, 255, 255, 255 if (on or shaft or mark) else 0)
    return f


def slot(size):
    def f(x, y):
        # A vertical rounded outline 40 px wide.
        half_w, half_h = 20, size / 2 - 6
        cx, cy = (size - 1) / 2, (size - 1) / 2
        dx = abs(x - cx)
        dy = max(0.0, abs(y - cy) - (half_h - half_w))
        d = math.hypot(dx, dy)
        a = max(0.0, 1.5 - abs(d - half_w))
        return (255, 255, 255, 255 * min(1.0, a))
    return f


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    images = [
        ("panel_strip", 4, 256, 4, lambda x, y: (120 + y // 8, 120 + y // 8, 130 + y // 8, 200)),
        ("separator", 2, 8, 3, lambda x, y: (128, 128, 128) if x == 0 else (255, 255, 255)),
        ("light_box", 32, 32, 4, frame(32, 32, 1, (70, 60, 40, 255), (240, 230, 205, 255))),
        ("green_fill", 32, 32, 4, frame(32, 32, 1, (20, 110, 20, 255), (60, 170, 60, 255))),
        ("button_pressed", 8, 256, 4, vertical_gradient(256, (150, 150, 150), (200, 200, 200), edge=(90, 90, 90))),
        ("button_focused", 8, 256, 4, vertical_gradient(256, (250, 250, 250), (210, 220, 240), edge=(90, 110, 160))),
        ("button_normal", 8, 256, 4, vertical_gradient(256, (245, 245, 245), (200, 200, 200), edge=(110, 110, 110))),
        ("framed_dark_box", 16, 16, 3, frame(16, 16, 2, (230, 200, 0), (0, 0, 0))),
        ("light_grey_box", 16, 16, 3, frame(16, 16, 1, (150, 150, 150), (215, 215, 215))),
        ("blue_bar", 16, 128, 3, lambda x, y: (60, 90, 140) if min(x, y, 15 - x, 127 - y) < 2
            else ((120, 160, 220) if (y % 6 == 0 and 50 <= y <= 78 and 4 <= x <= 11) else (170, 200, 240))),
        ("track_frame", 16, 16, 4, lambda x, y: (230, 230, 230, 255) if 7 <= y <= 8
            else ((120, 120, 120, 255) if min(x, y, 15 - x, 15 - y) < 3 else (0, 0, 0, 0))),
        ("knob", 10, 20, 3, frame(10, 20, 1, (110, 110, 110), (180, 210, 60))),
        ("label_background", 16, 16, 4, frame(16, 16, 2, (255, 255, 255, 255), (0, 0, 0, 160))),
        ("white_frame", 16, 16, 4, frame(16, 16, 2, (255, 255, 255, 255), (0, 0, 0, 0))),
        ("tooltip", 16, 16, 3, frame(16, 16, 1, (120, 80, 30), (255, 250, 205))),
        ("arrows_inner", 50, 50, 4, arrows(50, False)),
        ("ring_outer", 150, 150, 4, ring(150, 74, 66)),
        ("arrows_inner_alt", 50, 50, 4, arrows(50, True)),
        ("slot_outer", 150, 150, 4, slot(150)),
    ]
    for name, w, h, channels, pixel in images:
        png(out / (name + ".png"), w, h, channels, pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/viewer/theme")
