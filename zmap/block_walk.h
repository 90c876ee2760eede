#pragma once

// How the stock queries walk one culling block: its plain rectangle (for a block of one
// height) and its quads (for a block with relief).

#include "zmap/stock_snapshot.h"

#include <algorithm>

namespace zmap {

// The world rectangle of block (row, col), cut at the cut box.
struct BlockRect {
    double x0, y0, width, height;
};

inline BlockRect blockRect(const StockSnapshot& s, int row, int col)
{
    const double x0 = col * s.blockSize + s.cutMinX;
    const double y0 = row * s.blockSize + s.cutMinY;
    const double w = x0 + s.blockSize > s.cutMaxX ? s.cutMaxX - x0 : s.blockSize;
    const double h = y0 + s.blockSize > s.cutMaxY ? s.cutMaxY - y0 : s.blockSize;
    return {x0, y0, w, h};
}

inline double blockPlainArea(const StockSnapshot& s, int row, int col)
{
    const BlockRect r = blockRect(s, row, col);
    return r.width > 0 && r.height > 0 ? r.width * r.height : 0.0;
}

// Calls quad(i, j, i + 1, j + 1, dx, dy) for every quad of the block, lower-left node
// (i, j), with its real extents (short on the last row and column).
template <class Quad>
void forEachBlockQuad(const StockSnapshot& s, int blockRow, int blockCol, Quad&& quad)
{
    const int i0 = std::max(blockRow * s.blockStep, 0);
    const int j0 = std::max(blockCol * s.blockStep, 0);
    if (i0 >= s.rows || j0 >= s.cols) {
        return;
    }
    const int iEnd = std::min(i0 + s.blockStep, s.rows - 1);
    const int jEnd = std::min(j0 + s.blockStep, s.cols - 1);
    for (int i = i0; i < iEnd; ++i) {
        const double dy = s.nodeY(i + 1) - s.nodeY(i);
        for (int j = j0 + 1; j <= jEnd; ++j) {
            quad(i, j - 1, i + 1, j, s.nodeX(j) - s.nodeX(j - 1), dy);
        }
    }
}

// The two triangles of a quad as the split rule makes them, each as the corner heights
// (raised to the bottom) and whether it takes part (a corner at or above the bottom).
// First corner of each is the right angle, then the corner across x, then across y.
struct QuadTriangle {
    bool takesPart;
    double corner, alongX, alongY;  // right-angle corner, the corner along x, along y
};

struct QuadSplit {
    bool anyAbove;
    QuadTriangle first, second;
};

inline QuadSplit splitQuad(const StockSnapshot& s, int i, int j, int i2, int j2)
{
    const QuadHeights q = floorQuad(s, i, j, i2, j2);
    const double b = s.blankBottom;
    auto up = [b](double h) { return std::max(h, b); };
    auto part = [b](double p, double q2, double r) { return p >= b || q2 >= b || r >= b; };
    QuadSplit out{};
    out.anyAbove = q.ll >= b || q.lr >= b || q.ul >= b || q.ur >= b;
    if (!splitsAlongUlLr(q, s.cellSize)) {
        // {UL, LL, UR}: right angle at UL; {UR, LL, LR}: right angle at LR.
        out.first = {part(q.ul, q.ll, q.ur), up(q.ul), up(q.ur), up(q.ll)};
        out.second = {part(q.ur, q.ll, q.lr), up(q.lr), up(q.ll), up(q.ur)};
    } else {
        // {UR, LR, UL}: right angle at UR; {LR, UL, LL}: right angle at LL.
        out.first = {part(q.ur, q.lr, q.ul), up(q.ur), up(q.ul), up(q.lr)};
        out.second = {part(q.lr, q.ul, q.ll), up(q.ll), up(q.lr), up(q.ul)};
    }
    return out;
}

}  // namespace zmap
