#!/usr/bin/env python3
"""Draws the program manager's row icons into Resource/ as 16 x 16 icons: Procedure.ico (a
program sheet) for the program column and Ok.ico (a check mark) for a program ready to cut.

Run from the repository root: python3 scripts/draw_program_icons.py
The files are committed; the build only copies them.
"""
from pathlib import Path

from draw_monitor_pictures import save_icon

SIZE = 16
CLEAR = (0, 0, 0, 0)
PAPER = (255, 255, 255, 255)
EDGE = (90, 100, 120, 255)
FOLD = (200, 205, 215, 255)
TEXT = (40, 90, 180, 255)
CHECK = (20, 150, 40, 255)
CHECK_EDGE = (10, 90, 25, 255)


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def program_pixels():
    """A sheet with a folded corner and lines of program text."""
    px = blank()
    left, right, top, bottom, fold = 2, 13, 0, 15, 4
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x > right - fold + (y - top) and y < top + fold:
                continue  # the cut-off corner
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            px[y][x] = EDGE if edge else PAPER
    for y in range(top + 1, top + fold):
        for x in range(right - fold + 1, right - fold + 1 + (y - top)):
            px[y][x] = FOLD
    for y, length in ((5, 7), (7, 9), (9, 6), (11, 8), (13, 5)):
        for x in range(left + 2, left + 2 + length):
            px[y][x] = TEXT
    return px


def ok_pixels():
    """A bold check mark."""
    px = blank()

    def dot(x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            px[y][x] = colour

    stroke = [(2, 8), (3, 9), (4, 10), (5, 11), (6, 12), (7, 11), (8, 10), (9, 9), (10, 8), (11, 7), (12, 6),
              (13, 5), (14, 4)]
    for x, y in stroke:
        for dy in (-2, 1):
            dot(x, y + dy, CHECK_EDGE)
        for dy in (-1, 0):
            dot(x, y + dy, CHECK)
    return px


def main():
    out = Path("Resource")
    save_icon(out / "Procedure.ico", program_pixels())
    save_icon(out / "Ok.ico", ok_pixels())


if __name__ == "__main__":
    main()
