#pragma once

// Where a hover looks for a move: the pixels around the cursor, ring by ring, nearest
// first. Ring j (0 .. box - 1) reads, for i = 0 .. 2j, the pixels (x - j, y - j + i),
// (x + j, y - j + i), (x - j + i, y - j) and (x - j + i, y + j), in that order; ring 0 is
// the cursor's pixel (four times). Pixels outside the framebuffer are skipped in place, so
// near an edge nothing undefined is read. Coordinates are framebuffer pixels, y upwards.

#include <cstddef>

namespace toolpath {

// A rectangle of pixels; empty when width or height is 0.
struct PixelBlock {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const PixelBlock&) const = default;
};

// The pixels the rings of a box of this size read, clipped to the framebuffer: one read
// of this block serves the whole search. Empty for a box of 0.
PixelBlock RingBlock(int box, int x, int y, int width, int height);

// Calls visit(px, py) for each pixel of the rings inside the framebuffer, in ring order,
// until visit returns true; true when it did.
template <class Visit>
bool ForEachRingPixel(int box, int x, int y, int width, int height, Visit&& visit)
{
    const auto inside = [&](int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; };
    for (int j = 0; j < box; ++j) {
        for (int i = 0; i <= 2 * j; ++i) {
            const int pixels[4][2] = {{x - j, y - j + i}, {x + j, y - j + i}, {x - j + i, y - j}, {x - j + i, y + j}};
            for (const auto& p : pixels) {
                if (inside(p[0], p[1]) && visit(p[0], p[1])) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace toolpath
