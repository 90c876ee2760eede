#!/usr/bin/env python3
"""Draws the communication monitor's pictures into Resource/: the 16 x 16 machine icon of
the list's first column and the 26 x 26 picture of the selected row (24-bit BMP).

Run from the repository root: python3 scripts/draw_monitor_pictures.py
The files are committed; the build only copies them.
"""
import struct
from pathlib import Path

from draw_tool_pictures import Canvas

CLEAR = (0, 0, 0, 0)
BODY = (90, 120, 160, 255)
BODY_DARK = (50, 70, 100, 255)
SCREEN = (120, 220, 255, 255)
SPINDLE = (170, 170, 180, 255)
TABLE = (60, 60, 60, 255)


def machine_icon_pixels(size=16):
    """A small machining centre: column, head with a screen, spindle over the table."""
    px = [[CLEAR] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = colour

    fill(1, 1, 6, 14, BODY)          # column
    fill(1, 1, 1, 14, BODY_DARK)
    fill(6, 2, 13, 6, BODY)          # head
    fill(8, 3, 12, 5, SCREEN)
    fill(9, 7, 10, 10, SPINDLE)      # spindle and tool
    fill(3, 12, 14, 13, TABLE)       # table
    fill(0, 14, 15, 15, BODY_DARK)   # base
    return px


def save_icon(path, px):
    size = len(px)
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for r, g, b, a in px[y]:
            xor += bytes((b, g, r, a))
    mask = bytes(4 * size)  # 32-bit rows of the AND mask; alpha does the masking
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    Path(path).write_bytes(header + entry + image)


def row_picture():
    """A right-pointing marker on white: the machine being looked at."""
    c = Canvas(26, 26)
    c.polygon([(5, 4), (21, 13), (5, 22)], (40, 160, 60))
    c.polygon([(8, 9), (16, 13), (8, 17)], (255, 255, 255))
    return c


def main():
    out = Path("Resource")
    save_icon(out / "MachineIcon.ico", machine_icon_pixels())
    row_picture().save(out / "bitmap1.bmp")


if __name__ == "__main__":
    main()
