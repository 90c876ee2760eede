#!/usr/bin/env python3
"""Draws the stock box dialogs' pictures into Resource/ as 24-bit BMP files.

stock.bmp shows the nine reference points of the stock box dialog, numbered as its list
numbers them; box_corner.bmp shows the part box by its two corners inside the stock grown
by the allowance.

Run from the repository root: python3 scripts/draw_stock_pictures.py
The files are committed; the build only copies them.
"""
from pathlib import Path

from draw_tool_pictures import Canvas, OUTLINE

WIDTH, HEIGHT = 220, 180
EDGE = (40, 40, 40)
HIDDEN = (150, 150, 150)
FACE = (200, 225, 245)
POINT = (210, 30, 30)
LABEL = (20, 20, 120)
AXIS = (0, 120, 0)
PART = (0, 190, 255)
STOCK = (120, 120, 120)

# Digits and axis letters, five columns by seven rows.
GLYPHS = {
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "#": ["01010", "01010", "11111", "01010", "11111", "01010", "01010"],
}


def text(c, x, y, s, colour, scale=1):
    """s with its top-left corner at (x, y)."""
    for ch in s:
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            c.put(x + col * scale + dx, y + row * scale + dy, colour)
        x += 6 * scale


def dashed(c, a, b, colour, dash=4):
    (x1, y1), (x2, y2) = a, b
    steps = int(max(abs(x2 - x1), abs(y2 - y1))) + 1
    for i in range(steps + 1):
        if (i // dash) % 2 == 0:
            t = i / steps
            c.put(int(round(x1 + (x2 - x1) * t)), int(round(y1 + (y2 - y1) * t)), colour)


def dot(c, p, colour, r=2):
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= r * r:
                c.put(int(round(p[0])) + dx, int(round(p[1])) + dy, colour)


class Oblique:
    """x to the right, y back and up to the right, z up."""

    def __init__(self, ox, oy):
        self.ox, self.oy = ox, oy

    def __call__(self, x, y, z):
        return (self.ox + x + 0.55 * y, self.oy - z - 0.4 * y)


def box_corners(project, x0, x1, y0, y1, z0, z1):
    return {(i, j, k): project((x0, x1)[i], (y0, y1)[j], (z0, z1)[k]) for i in (0, 1) for j in (0, 1) for k in (0, 1)}


def edges(c, corners, colour, hidden_corner, fill=None):
    """The twelve edges; those meeting at the hidden corner dashed."""
    if fill:
        # The three faces seen: front (y low), top (z high), right (x high).
        for face in ([(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)],
                     [(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)],
                     [(1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)]):
            c.polygon([corners[k] for k in face], fill)
    for a in corners:
        for b in corners:
            if a < b and sum(u != v for u, v in zip(a, b)) == 1:
                if hidden_corner in (a, b):
                    dashed(c, corners[a], corners[b], HIDDEN)
                else:
                    c.line(*corners[a], *corners[b], colour)


def axes(c, project, at):
    ox, oy = at
    for name, (dx, dy, dz), (tx, ty) in (("X", (22, 0, 0), (4, -3)), ("Y", (0, 26, 0), (3, -9)),
                                          ("Z", (0, 0, 22), (-2, -10))):
        p0 = project(0, 0, 0)
        p1 = project(dx, dy, dz)
        end = (ox + p1[0] - p0[0], oy + p1[1] - p0[1])
        c.line(ox, oy, end[0], end[1], AXIS)
        dot(c, end, AXIS, 1)
        text(c, int(end[0] + tx), int(end[1] + ty), name, AXIS)


def stock_picture():
    c = Canvas(WIDTH, HEIGHT)
    L, W, H = 100, 80, 60
    project = Oblique(58, 150)
    corners = box_corners(project, 0, L, 0, W, 0, H)
    edges(c, corners, EDGE, (0, 1, 0), FACE)
    # The points in the dialog's order: the top centre, then each face's corners from
    # (max x, min y) round to (min x, min y).
    ring = [(1, 0), (1, 1), (0, 1), (0, 0)]
    points = [project(L / 2, W / 2, H)]
    points += [corners[(i, j, 1)] for i, j in ring]
    points += [corners[(i, j, 0)] for i, j in ring]
    centre = project(L / 2, W / 2, H / 2)
    for number, p in enumerate(points, start=1):
        dot(c, p, POINT)
        if number == 1:
            tx, ty = p[0] + 4, p[1] - 16
        else:
            # Outwards from the box's centre.
            dx, dy = p[0] - centre[0], p[1] - centre[1]
            tx = p[0] + (4 if dx >= 0 else -16)
            ty = p[1] + (2 if dy >= 0 else -16)
        text(c, int(tx), int(ty), str(number), LABEL, 2)
    axes(c, project, (8, 176))
    return c


def box_corner_picture():
    c = Canvas(WIDTH, HEIGHT)
    project = Oblique(14, 160)
    grow = 18
    L, W, H = 90, 64, 55
    outer = box_corners(project, 0, L + 2 * grow, 0, W + 2 * grow, 0, H + 2 * grow)
    inner = box_corners(project, grow, L + grow, grow, W + grow, grow, H + grow)
    edges(c, outer, STOCK, (0, 1, 0))
    edges(c, inner, OUTLINE, (0, 1, 0), PART)
    # Corner #1 at the maxima, #2 at the minima.
    top, bottom = inner[(1, 1, 1)], inner[(0, 0, 0)]
    dot(c, top, POINT)
    dot(c, bottom, POINT)
    text(c, int(top[0] + 4), int(top[1] - 18), "#1", LABEL, 2)
    text(c, int(bottom[0] + 4), int(bottom[1] - 18), "#2", LABEL, 2)
    # The allowance between the part's top and the stock's.
    mid = project(L / 2 + grow, grow, H + grow)
    above = project(L / 2 + grow, grow, H + 2 * grow)
    c.arrow(mid[0], mid[1], above[0], above[1])
    return c


def main():
    out = Path("Resource")
    stock_picture().save(out / "stock.bmp")
    box_corner_picture().save(out / "box_corner.bmp")


if __name__ == "__main__":
    main()
