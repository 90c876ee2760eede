/*
 * Sums the volume of the stock block by block and then adds the uncut bands around the grid. A
 * flat block counts as one box from the blank bottom up to its height. A block with relief counts
 * as the prisms from the bottom up to each triangle of its quads. The four bands are
 * full-thickness slabs of blank.
 */
#include "zmap/block_walk.h"
#include "zmap/stock_measure.h"

namespace zmap {

namespace {

double blockVolume(const StockSnapshot& s, int row, int col)
{
    const CullBlock& b = s.blocks->block(row, col);
    const double bottom = s.blankBottom;
    // Flat block: for example, height 5 over bottom 0 on a 2 by 3 rectangle gives 30. A block at
    // or below the bottom, or with an empty rectangle, adds 0.
    if (b.MaxZ == b.MinZ) {
        const double depth = b.MaxZ - bottom;
        const BlockRect r = blockRect(s, row, col);
        return depth > 0 && r.width > 0 && r.height > 0 ? depth * r.width * r.height : 0.0;
    }
    double sum = 0;
    forEachBlockQuad(s, row, col, [&](int i, int j, int i2, int j2, double dx, double dy) {
        // Each of the quad's two triangles covers half its plan area; the test also rejects NaN.
        const double plan = dx * dy / 2;
        if (!(plan > 0)) {
            return;
        }
        const QuadSplit q = splitQuad(s, i, j, i2, j2);
        if (!q.anyAbove) {
            return;
        }
        // The prism between the bottom and each triangle.
        for (const QuadTriangle* t : {&q.first, &q.second}) {
            if (t->takesPart) {
                // Base times mean height above the bottom: for corners 3, 4 and 5 over bottom 0
                // with plan 0.125, this adds 0.5.
                sum += plan * ((t->corner + t->alongX + t->alongY) / 3 - bottom);
            }
        }
    });
    return sum;
}

}  // namespace

std::optional<double> stockVolume(const StockSnapshot& s)
{
    if (s.blocks == nullptr || s.heights == nullptr) {
        return std::nullopt;
    }
    // Serves only as a test that the cell size is non-zero and not NaN.
    const double halfCellArea = s.cellSize * s.cellSize / 2;
    if (!(halfCellArea > 0) || !(s.blankTop > s.blankBottom)) {
        return std::nullopt;
    }
    double sum = 0;
    for (int r = 0; r < s.blockRows; ++r) {
        for (int c = 0; c < s.blockCols; ++c) {
            sum += blockVolume(s, r, c);
        }
    }
    const double blankWidth = s.blankMaxX - s.blankMinX;
    const double cutHeight = s.cutMaxY - s.cutMinY;
    const double thick = s.thickness();
    // The y bands span the blank's whole width and the x bands only the cut region's height, so
    // the corners count once. For example, width 100, thickness 20 and a 10-wide band give 20000.
    if (s.bandMaxY) {
        sum += blankWidth * thick * (s.blankMaxY - s.cutMaxY);
    }
    if (s.bandMinY) {
        sum += blankWidth * (s.cutMinY - s.blankMinY) * thick;
    }
    if (s.bandMinX) {
        sum += (s.cutMinX - s.blankMinX) * thick * cutHeight;
    }
    if (s.bandMaxX) {
        sum += thick * (s.blankMaxX - s.cutMaxX) * cutHeight;
    }
    return sum;
}

}  // namespace zmap
