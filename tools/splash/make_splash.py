#!/usr/bin/env python3
"""Draws the start-up splash image (a waveform over a blue gradient) into a
PNG, using only the standard library. Usage: make_splash.py OUTPUT.png"""

import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 480, 270


def pixel(x, y):
    t = y / (HEIGHT - 1)
    r, g, b = int(18 + 20 * t), int(32 + 40 * t), int(70 + 90 * t)
    centre = HEIGHT * 0.55
    envelope = math.sin(math.pi * x / WIDTH) ** 2
    amplitude = 60 * envelope * abs(math.sin(x / 9.0) * math.cos(x / 23.0))
    if x % 6 < 4 and abs(y - centre) <= amplitude:
        return 120, 210, 255
    if 40 <= y <= 44 and 40 <= x <= 440:
        return 200, 230, 255
    return r, g, b


def main():
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)
        for x in range(WIDTH):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
