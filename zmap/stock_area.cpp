/*
 * Sums the stock's surface area from a snapshot: the top faces block by block, the bottom, the
 * four side walls, and the flat band rectangles that lie between the cut box and the blank's
 * edges. The top splits each grid quad into two triangles and adds their slanted areas. The bottom
 * adds plan areas. A wall integrates the node heights along its edge grid line above the blank
 * bottom. stockSurfaceArea returns nothing when the snapshot lacks blocks or heights, when its
 * cell area is zero, or when the blank top is not above its bottom.
 */
#include "zmap/block_walk.h"
#include "zmap/stock_measure.h"

#include <cmath>

namespace zmap {

namespace {

// The flat faces outside the cut box: y-max, y-min, x-min and x-max bands, as flagged.
double bandRectangles(const StockSnapshot& s)
{
    const double blankWidth = s.blankMaxX - s.blankMinX;
    const double cutHeight = s.cutMaxY - s.cutMinY;
    double sum = 0;
    if (s.bandMaxY) {
        sum += blankWidth * (s.blankMaxY - s.cutMaxY);
    }
    if (s.bandMinY) {
        sum += blankWidth * (s.cutMinY - s.blankMinY);
    }
    if (s.bandMinX) {
        sum += (s.cutMinX - s.blankMinX) * cutHeight;
    }
    if (s.bandMaxX) {
        sum += (s.blankMaxX - s.cutMaxX) * cutHeight;
    }
    return sum;
}

double triangleArea(const QuadTriangle& t, double dx, double dy)
{
    const double dzx = t.alongX - t.corner;
    const double dzy = t.alongY - t.corner;
    // Half the length of the cross product of the legs (dx, 0, dzx) and (0, dy, dzy), which is
    // (-dy dzx, -dx dzy, dx dy). With dx = dy = 1 and a level triangle this gives 0.5.
    return 0.5 * std::sqrt(dx * dx * dy * dy + dy * dy * dzx * dzx + dx * dx * dzy * dzy);
}

double blockTop(const StockSnapshot& s, int row, int col)
{
    const CullBlock& b = s.blocks->block(row, col);
    // A block that stays at or below the blank bottom adds no area.
    if (b.MaxZ <= s.blankBottom) {
        return 0;
    }
    // A block of a single height takes its plain area, with no triangles.
    if (b.MaxZ == b.MinZ) {
        return blockPlainArea(s, row, col);
    }
    double sum = 0;
    forEachBlockQuad(s, row, col, [&](int i, int j, int i2, int j2, double dx, double dy) {
        // Written negated so that NaN widths are passed over as well as zero widths.
        if (!(dx > 0) || !(dy > 0)) {
            return;
        }
        const QuadSplit q = splitQuad(s, i, j, i2, j2);
        if (!q.anyAbove) {
            return;
        }
        // Only the halves of the quad that splitQuad marks as taking part are counted.
        for (const QuadTriangle* t : {&q.first, &q.second}) {
            if (t->takesPart) {
                sum += triangleArea(*t, dx, dy);
            }
        }
    });
    return sum;
}

double blockBottom(const StockSnapshot& s, int row, int col)
{
    const CullBlock& b = s.blocks->block(row, col);
    if (b.MaxZ <= s.blankBottom) {
        return 0;
    }
    // A block not flagged BelowFloor takes its plain area whole.
    if (!b.BelowFloor) {
        return blockPlainArea(s, row, col);
    }
    double sum = 0;
    forEachBlockQuad(s, row, col, [&](int i, int j, int i2, int j2, double dx, double dy) {
        const double plan = dx * dy;
        if (!(plan > 0)) {
            return;
        }
        const QuadSplit q = splitQuad(s, i, j, i2, j2);
        if (!q.anyAbove) {
            return;
        }
        const double bottom = s.blankBottom;
        // When all four corners reach the bottom, the whole plan counts. Otherwise each
        // taking-part half counts as plan / 2: with dx = dy = 2 and one half taking part, that
        // adds 2.
        if (s.height(i, j) >= bottom && s.height(i, j2) >= bottom && s.height(i2, j) >= bottom &&
            s.height(i2, j2) >= bottom) {
            sum += plan;
            return;
        }
        sum += (q.first.takesPart ? plan / 2 : 0.0) + (q.second.takesPart ? plan / 2 : 0.0);
    });
    return sum;
}

double top(const StockSnapshot& s)
{
    double sum = 0;
    for (int r = 0; r < s.blockRows; ++r) {
        for (int c = 0; c < s.blockCols; ++c) {
            sum += blockTop(s, r, c);
        }
    }
    return sum + bandRectangles(s);
}

double bottom(const StockSnapshot& s)
{
    // Without a through cut, the bottom is the whole blank rectangle.
    if (!s.throughCut) {
        return (s.blankMaxY - s.blankMinY) * (s.blankMaxX - s.blankMinX);
    }
    double sum = 0;
    for (int r = 0; r < s.blockRows; ++r) {
        for (int c = 0; c < s.blockCols; ++c) {
            sum += blockBottom(s, r, c);
        }
    }
    return sum + bandRectangles(s);
}

// One side wall of the cut region: the grid line of its nodes and the blocks along it.
struct WallLine {
    bool ownBand;
    bool horizontal;  // along x (a grid row) or along y (a grid column)
    int lineIndex;    // the grid row or column
    int blockLine;    // the block row or column walked
    bool lowBand, highBand;  // the bands at the wall's two ends
    double lowWidth, highWidth;
};

double nodeHeightAbove(const StockSnapshot& s, const WallLine& w, int k)
{
    const double h = w.horizontal ? s.height(w.lineIndex, k) : s.height(k, w.lineIndex);
    return h - s.blankBottom;
}

// The area between the bottom and the polyline of the wall's node heights over one block,
// heights at or below the bottom taken as 0; runs of equal heights make one rectangle.
double blockProfile(const StockSnapshot& s, const WallLine& w, int block, int i0, double p)
{
    const CullBlock& b = w.horizontal ? s.blocks->block(w.blockLine, block) : s.blocks->block(block, w.blockLine);
    if (b.MaxZ <= s.blankBottom) {
        return 0;
    }
    const double cutMin = w.horizontal ? s.cutMinX : s.cutMinY;
    const double cutMax = w.horizontal ? s.cutMaxX : s.cutMaxY;
    const int n = w.horizontal ? s.cols : s.rows;
    const double cell = s.cellSize;
    if (b.MaxZ == b.MinZ) {
        // A flat block is one rectangle, trimmed where it passes cutMax. For example, with cutMin
        // 0, cell 1, i0 8, blockSize 8 and cutMax 12: u0 is 8, the block would end at 16, which is
        // past 12, so the width is 4.
        const double u0 = i0 * cell + cutMin;
        const double width = u0 + s.blockSize > cutMax ? cutMax - u0 : s.blockSize;
        return (b.MaxZ - s.blankBottom) * width;
    }
    // A block that starts on the grid's last node has no span left to walk.
    if (i0 >= n - 1) {
        return 0;
    }
    // Two heights this close along a wall count as one run.
    constexpr double kRunEpsilon = 0.001;
    const int iEnd = std::min(i0 + s.blockStep, n - 1);
    double sum = 0;
    double u = p;
    double uPrev = p;
    double hPrev = 0;
    bool run = false;
    bool above = false;
    for (int j = i0; j <= iEnd; ++j) {
        const double h = nodeHeightAbove(s, w, j);
        // A node at or below the bottom closes any open run as a rectangle. When the profile was
        // above, it also adds a half-cell triangle falling to zero.
        if (h <= 0) {
            if (run) {
                sum += (u - cell - uPrev) * hPrev;
                run = false;
            }
            if (above) {
                sum += cell * hPrev / 2;
                above = false;
            }
            uPrev = u;
            u = std::min(u + cell, cutMax);
            hPrev = 0;
        } else if (j > i0 && j < iEnd - 1 && std::abs(hPrev - h) < kRunEpsilon) {
            u = std::min(u + cell, cutMax);
            run = true;
        } else {
            if (!above && j > i0) {
                uPrev = u - cell;  // the profile rises from the bottom over the cell before
            }
            if (run) {
                sum += (u - cell - uPrev) * hPrev;
                run = false;
                uPrev = u - cell;
            }
            // A node on the grid's last line sits exactly at cutMax.
            if (j >= n - 1) {
                u = cutMax;
            }
            // A trapezoid between the previous node's height and this one's.
            sum += (u - uPrev) * (h + hPrev) / 2;
            hPrev = h;
            uPrev = u;
            u = std::min(u + cell, cutMax);
            above = true;
        }
    }
    return sum;
}

double wall(const StockSnapshot& s, const WallLine& w)
{
    const double faceLength = w.horizontal ? s.blankMaxX - s.blankMinX : s.blankMaxY - s.blankMinY;
    // A flagged band on this side makes the wall one flat face: the blank's full length times
    // thickness.
    if (w.ownBand) {
        return faceLength * s.thickness();
    }
    const int n = w.horizontal ? s.cols : s.rows;
    const int blocks = w.horizontal ? s.blockCols : s.blockRows;
    const double cutMax = w.horizontal ? s.cutMaxX : s.cutMaxY;
    double p = w.horizontal ? s.cutMinX : s.cutMinY;
    double sum = 0;
    for (int k = 0; k < blocks; ++k) {
        // i0 is clamped to the last node, and p steps by blockSize up to cutMax, so the trailing
        // blocks stay inside the grid and the cut box.
        const int i0 = std::min(k * s.blockStep, n - 1);
        sum += blockProfile(s, w, k, i0, p);
        p = std::min(p + s.blockSize, cutMax);
    }
    // The end bands add the flat wall pieces beyond the cut box, with the widths passed in.
    if (w.lowBand) {
        sum += w.lowWidth * s.thickness();
    }
    if (w.highBand) {
        sum += w.highWidth * s.thickness();
    }
    return sum;
}

}  // namespace

std::optional<double> stockSurfaceArea(const StockSnapshot& s)
{
    if (s.blocks == nullptr || s.heights == nullptr) {
        return std::nullopt;
    }
    const double cellArea = s.cellSize * s.cellSize;
    if (cellArea == 0 || !(s.blankTop > s.blankBottom)) {
        return std::nullopt;
    }
    const double xLow = s.cutMinX - s.blankMinX;
    const double xHigh = s.blankMaxX - s.cutMaxX;
    const double yHigh = s.blankMaxY - s.cutMaxY;
    const double yLow = s.cutMinY - s.blankMinY;
    // Fields in order: ownBand, horizontal, lineIndex, blockLine, lowBand, highBand, lowWidth,
    // highWidth. Each wall pairs its two ends with the bands it meets there, as listed.
    const WallLine yMin{s.bandMinY, true, 0, 0, s.bandMinX, s.bandMaxX, xLow, xHigh};
    const WallLine yMax{s.bandMaxY, true, s.rows - 1, s.blockRows - 1, s.bandMinX, s.bandMaxX, xLow, xHigh};
    const WallLine xMin{s.bandMinX, false, 0, 0, s.bandMaxY, s.bandMinY, yHigh, yLow};
    const WallLine xMax{s.bandMaxX, false, s.cols - 1, s.blockCols - 1, s.bandMaxY, s.bandMinY, yHigh, yLow};
    const double sum = top(s) + bottom(s) + wall(s, yMin) + wall(s, yMax) + wall(s, xMin) + wall(s, xMax);
    return sum;
}

}  // namespace zmap
