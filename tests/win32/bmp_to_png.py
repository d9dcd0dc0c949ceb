#!/usr/bin/env python3
"""bmp_to_png.py FILE.bmp...: turns the driver's 24-bit screen pictures into PNG files beside them
and removes the bitmaps. Standard library only."""
import struct
import sys
import zlib


def convert(path):
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        sys.exit("%s: not a 24-bit bitmap" % path)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = y if height < 0 else height - 1 - y  # bottom-up unless the height is negative
        row = data[offset + source * stride: offset + source * stride + width * 3]
        rgb = bytearray(row)
        rgb[0::3], rgb[2::3] = row[2::3], row[0::3]  # BGR to RGB
        rows.append(b"\0" + bytes(rgb))

    def chunk(tag, body):
        return (struct.pack(">I", len(body)) + tag + body +
                struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))
    with open(path[:-4] + ".png", "wb") as f:
        f.write(png)


if __name__ == "__main__":
    import os
    for name in sys.argv[1:]:
        convert(name)
        os.remove(name)
