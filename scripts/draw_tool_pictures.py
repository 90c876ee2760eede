#!/usr/bin/env python3
"""Draws the tool pictures of the tool pages into Resource/ as 24-bit BMP files.

Run from the repository root: python3 scripts/draw_tool_pictures.py
The files are committed; the build only copies them.
"""
import math
import struct
from pathlib import Path

WIDTH, HEIGHT = 205, 210
BACK = (255, 255, 255)
OUTLINE = (40, 40, 40)
TOOL = (0, 190, 255)
SHANK = (170, 170, 180)
HOLDER = (120, 130, 150)
DIM = (200, 40, 40)


class Canvas:
    def __init__(self, width=WIDTH, height=HEIGHT):
        self.w, self.h = width, height
        self.px = [[BACK] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def polygon(self, points, fill):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 <= yc < y2) or (y2 <= yc < y1):
                    xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(math.ceil(a - 0.5))), min(self.w, int(math.floor(b - 0.5)) + 1)):
                    self.px[y][x] = fill
        self.outline(points, OUTLINE)

    def line(self, x1, y1, x2, y2, colour):
        steps = int(max(abs(x2 - x1), abs(y2 - y1))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.put(int(round(x1 + (x2 - x1) * t)), int(round(y1 + (y2 - y1) * t)), colour)

    def outline(self, points, colour):
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            self.line(x1, y1, x2, y2, colour)

    def arrow(self, x1, y1, x2, y2):
        """A dimension line with arrow heads at both ends."""
        self.line(x1, y1, x2, y2, DIM)
        length = math.hypot(x2 - x1, y2 - y1)
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        for (px, py, sx) in ((x1, y1, 1), (x2, y2, -1)):
            for side in (-1, 1):
                hx = px + sx * (ux * 6) + side * (-uy * 3)
                hy = py + sx * (uy * 6) + side * (ux * 3)
                self.line(px, py, hx, hy, DIM)

    def save(self, path):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for r, g, b in self.px[y]:
                line += bytes((b, g, r))
            line += b"\0" * (row - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        Path(path).write_bytes(header + info + data)


CX = WIDTH // 2
TOOL_TOP = 95      # where the cutter meets the shank
TIP = 185          # the cutter's lowest point
HALF = 28          # half of the cutter diameter


def shank(c):
    c.polygon([(CX - 40, 15), (CX + 40, 15), (CX + 40, 45), (CX + HALF + 4, TOOL_TOP),
               (CX - HALF - 4, TOOL_TOP), (CX - 40, 45)], SHANK)


def cutter(c, kind):
    top = TOOL_TOP
    if kind == "cylinder":
        c.polygon([(CX - HALF, top), (CX + HALF, top), (CX + HALF, TIP), (CX - HALF, TIP)], TOOL)
    elif kind == "sphere":
        pts = [(CX - HALF, top), (CX + HALF, top)]
        for i in range(0, 181, 10):
            a = math.radians(i)
            pts.append((CX + HALF * math.cos(a), TIP - HALF + HALF * math.sin(a)))
        c.polygon(pts, TOOL)
    elif kind == "bull":
        r = 10
        pts = [(CX - HALF, top), (CX + HALF, top)]
        for i in range(0, 91, 10):
            a = math.radians(i)
            pts.append((CX + HALF - r + r * math.cos(a), TIP - r + r * math.sin(a)))
        for i in range(90, 181, 10):
            a = math.radians(i)
            pts.append((CX - HALF + r + r * math.cos(a), TIP - r + r * math.sin(a)))
        c.polygon(pts, TOOL)
    elif kind == "taper":
        c.polygon([(CX - HALF - 12, top), (CX + HALF + 12, top), (CX + HALF - 10, TIP), (CX - HALF + 10, TIP)], TOOL)
    elif kind == "chamfer":
        c.polygon([(CX - HALF, top), (CX + HALF, top), (CX + HALF, TIP - 45), (CX, TIP), (CX - HALF, TIP - 45)], TOOL)
    # Diameter and length marks.
    c.arrow(CX - HALF, TIP + 12, CX + HALF, TIP + 12)
    c.arrow(CX + HALF + 22, top, CX + HALF + 22, TIP)


def holder(c):
    c.polygon([(CX - 60, 20), (CX + 60, 20), (CX + 60, 80), (CX + 35, 130), (CX - 35, 130), (CX - 60, 80)], HOLDER)
    c.polygon([(CX - 12, 130), (CX + 12, 130), (CX + 12, 190), (CX - 12, 190)], TOOL)
    c.arrow(CX - 60, 10, CX + 60, 10)
    c.arrow(CX - 35, 140, CX + 35, 140)
    c.arrow(CX + 75, 20, CX + 75, 130)
    c.arrow(CX + 90, 80, CX + 90, 130)


def no_tool(c):
    # A dashed circle: no solid cutter to show.
    for i in range(0, 360, 4):
        if (i // 12) % 2 == 0:
            a = math.radians(i)
            c.put(int(CX + 50 * math.cos(a)), int(HEIGHT / 2 + 50 * math.sin(a)), OUTLINE)
    c.line(CX - 8, HEIGHT // 2, CX + 8, HEIGHT // 2, OUTLINE)
    c.line(CX, HEIGHT // 2 - 8, CX, HEIGHT // 2 + 8, OUTLINE)


def save_icon(path):
    """Resource/Tool.ico: a 16 x 16 end mill for the rows of the tool lists."""
    size = 16
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(1, 15):
        for x in range(size):
            if y < 6 and 4 <= x <= 11:
                px[y][x] = (150, 150, 160, 255)      # shank
            elif y >= 6 and 5 <= x <= 10:
                px[y][x] = (0, 190, 255, 255)        # cutter
                if (x + y) % 4 == 0:
                    px[y][x] = (0, 110, 170, 255)    # flutes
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


def main():
    out = Path("Resource")
    for kind in ("cylinder", "sphere", "bull", "taper", "chamfer"):
        plain = Canvas()
        cutter(plain, kind)
        plain.save(out / f"tool_{kind}_noHold.bmp")
        with_shank = Canvas()
        shank(with_shank)
        cutter(with_shank, kind)
        with_shank.save(out / f"tool_{kind}.bmp")
    h = Canvas()
    holder(h)
    h.save(out / "holder.bmp")
    n = Canvas()
    no_tool(n)
    n.save(out / "tool_none.bmp")
    save_icon(out / "Tool.ico")


if __name__ == "__main__":
    main()
