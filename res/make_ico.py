#!/usr/bin/env python3
"""make_ico.py FILE: writes the Windows icon file of icon 128, drawn by make_icon.py from the
same shapes: the images of 48, 32 and 16 pixels in 16 colours, 256 colours and true colour.
The Windows build runs it; nothing it makes is kept in the repository. Standard library only.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icon  # noqa: E402


def render_pixels(size, drawing):
    """Rows of (red, green, blue, alpha) pixels, top row first, from make_icon's PNG image."""
    png = make_icon.render(size, drawing)
    data = b""
    at = 8
    while at < len(png):
        length, tag = struct.unpack(">I4s", png[at:at + 8])
        if tag == b"IDAT":
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(data)
    stride = 1 + 4 * size
    rows = []
    for y in range(size):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            sys.exit("make_ico.py: PNG rows must be unfiltered")
        rows.append([tuple(row[1 + 4 * x:5 + 4 * x]) for x in range(size)])
    return rows


# The 16 colours of the standard Windows palette, and for 256 colours a 6x6x6 cube with greys.
PALETTE_16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
              (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
              (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
PALETTE_256 = ([(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)] +
               [(round(255 * k / 41),) * 3 for k in range(1, 41)])


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda k: sum((a - b) ** 2 for a, b in zip(palette[k], colour)))


def padded(row):
    return row + bytes(-len(row) % 4)


def ico_image(size, pixels, bits):
    """One icon image: a bottom-up device-independent bitmap and its transparency mask."""
    bottom_up = list(reversed(pixels))
    palette = {4: PALETTE_16, 8: PALETTE_256}.get(bits, [])
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    image = b""
    for row in bottom_up:
        if bits == 32:
            image += b"".join(bytes((b, g, r, a)) for r, g, b, a in row)
            continue
        index = [nearest(palette, p[:3]) if p[3] >= 128 else 0 for p in row]
        if bits == 8:
            image += padded(bytes(index))
        else:
            image += padded(bytes((index[i] << 4) | index[i + 1] for i in range(0, size, 2)))
    mask = b""
    for row in bottom_up:
        bits_row = bytearray((size + 7) // 8)
        for i, p in enumerate(row):
            if p[3] < 128:
                bits_row[i // 8] |= 0x80 >> (i % 8)
        mask += padded(bytes(bits_row))
    return header + colours + image + mask


def ico(drawing):
    images = [(size, bits, ico_image(size, render_pixels(size, drawing), bits))
              for bits in (4, 8, 32) for size in (48, 32, 16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16 if bits == 4 else 0, 0, 1, bits,
                           len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in images)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_ico.py FILE")
    with open(sys.argv[1], "wb") as f:
        f.write(ico(make_icon.shapes()))


if __name__ == "__main__":
    main()
