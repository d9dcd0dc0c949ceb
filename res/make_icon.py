#!/usr/bin/env python3
"""Draws the application icon (icon 128) from one list of shapes. Standard library only.

make_icon.py OUT_DIR writes OUT_DIR/icon.svg and OUT_DIR/icon_N.png for every size N below: the
window's images (16, 32, 48) and the desktop theme's. The build runs it; nothing it makes is kept
in the repository.

The picture: a nine-pin serial connector on a blue tile, with a square wave of sent bits below.
"""
import os
import struct
import sys
import zlib

GRID = 48  # the shapes are drawn on a 48 by 48 grid
SIZES = (16, 32, 48, 64, 128, 256)
SUPERSAMPLE = 4

TILE = (0x1F, 0x5F, 0x8C)
SHELL_EDGE = (0x0E, 0x2A, 0x3D)
SHELL = (0xE4, 0xEA, 0xEF)
PIN = (0x16, 0x3A, 0x52)
WAVE = (0xF2, 0xA5, 0x1D)


def rounded_rect(x, y, w, h, r, colour):
    return ("rrect", (x, y, w, h, r), colour)


def polygon(points, colour):
    return ("poly", tuple(points), colour)


def circle(cx, cy, r, colour):
    return ("circle", (cx, cy, r), colour)


def rect(x, y, w, h, colour):
    return ("rrect", (x, y, w, h, 0.0), colour)


def shapes():
    out = [rounded_rect(1, 1, 46, 46, 8, TILE)]
    out.append(polygon([(5, 9), (43, 9), (38, 33), (10, 33)], SHELL_EDGE))
    out.append(polygon([(7.5, 11), (40.5, 11), (36.5, 31), (11.5, 31)], SHELL))
    out += [circle(12.5 + 5.75 * i, 17.5, 2.4, PIN) for i in range(5)]
    out += [circle(15.375 + 5.75 * i, 25, 2.4, PIN) for i in range(4)]
    # the wave: low, high, low, high, low
    out += [rect(6, 40, 7, 3, WAVE), rect(11, 36, 3, 7, WAVE), rect(11, 36, 9, 3, WAVE),
            rect(17, 36, 3, 7, WAVE), rect(17, 40, 9, 3, WAVE), rect(23, 36, 3, 7, WAVE),
            rect(23, 36, 9, 3, WAVE), rect(29, 36, 3, 7, WAVE), rect(29, 40, 13, 3, WAVE)]
    return out


def inside(shape, px, py):
    kind, geo, _ = shape
    if kind == "circle":
        cx, cy, r = geo
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    if kind == "rrect":
        x, y, w, h, r = geo
        if not (x <= px <= x + w and y <= py <= y + h):
            return False
        nx = min(max(px, x + r), x + w - r)
        ny = min(max(py, y + r), y + h - r)
        return (px - nx) ** 2 + (py - ny) ** 2 <= r * r
    crossings = False
    pts = geo
    for i, (ax, ay) in enumerate(pts):
        bx, by = pts[i - 1]
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            crossings = not crossings
    return crossings


def bounds(shape):
    kind, geo, _ = shape
    if kind == "circle":
        cx, cy, r = geo
        return cx - r, cy - r, cx + r, cy + r
    if kind == "rrect":
        x, y, w, h, _ = geo
        return x, y, x + w, y + h
    xs = [p[0] for p in geo]
    ys = [p[1] for p in geo]
    return min(xs), min(ys), max(xs), max(ys)


def render(size, drawing):
    # Topmost first, each with its bounding box, which rules most shapes out cheaply.
    boxed = [(bounds(shape), shape) for shape in reversed(drawing)]
    rows = []
    step = GRID / size
    n = SUPERSAMPLE * SUPERSAMPLE
    for j in range(size):
        row = bytearray([0])  # PNG filter type: none
        for i in range(size):
            r = g = b = a = 0
            for sj in range(SUPERSAMPLE):
                for si in range(SUPERSAMPLE):
                    px = (i + (si + 0.5) / SUPERSAMPLE) * step
                    py = (j + (sj + 0.5) / SUPERSAMPLE) * step
                    for (x0, y0, x1, y1), shape in boxed:
                        if x0 <= px <= x1 and y0 <= py <= y1 and inside(shape, px, py):
                            cr, cg, cb = shape[2]
                            r, g, b, a = r + cr, g + cg, b + cb, a + 1
                            break
            if a:
                row += bytes([r // a, g // a, b // a, round(255 * a / n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg(drawing):
    def hexcolour(c):
        return "#%02x%02x%02x" % c
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (GRID, GRID, GRID, GRID)]
    for kind, geo, colour in drawing:
        fill = hexcolour(colour)
        if kind == "circle":
            lines.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (*geo, fill))
        elif kind == "rrect":
            x, y, w, h, r = geo
            lines.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
                         % (x, y, w, h, r, fill))
        else:
            pts = " ".join("%g,%g" % p for p in geo)
            lines.append('  <polygon points="%s" fill="%s"/>' % (pts, fill))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    drawing = shapes()
    with open(os.path.join(out, "icon.svg"), "w", encoding="ascii") as f:
        f.write(svg(drawing))
    for size in SIZES:
        with open(os.path.join(out, "icon_%d.png" % size), "wb") as f:
            f.write(render(size, drawing))


if __name__ == "__main__":
    main()
