/*
 * Turns a stock height grid into triangle strips given to an IStripEmitter: the top and bottom
 * surfaces of the height field, the four side walls following the edge heights, flat margin
 * rectangles around the grid, and hole patches. Heights come either from the grid's own rows or
 * from a copied GridRows, while bounds and blank levels always come from the grid. Surfaces walk
 * row pairs through quadStrips, which splits each quad and breaks strips where triangles are left
 * out; the merged variants first cover equal-height rectangles with outline strips and mark their
 * cells so rowPair skips them. Walls walk edge samples through wallEdge, which collapses runs of
 * equal height into single quads.
 */
#include "cutting/gl/stock_faces.h"

#include "settings/cutting_settings.h"
#include "zmap/stock_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace cuttinggl {

namespace {

// A quad is split along B0-A1 when A0-B1 climbs this many cells more (at every step).
constexpr float kSteepDiagonalCells = 10.0f;
// Neighbouring wall samples closer than this merge into one quad.
constexpr float kWallMergeTolerance = 0.001f;
// Widest outline strip: wider ones save little more and cost a longer search.
constexpr int kMaxOutlineCells = 64;
// The previous wall height before the first sample, far from any real one.
constexpr float kNoWallHeight = 2147483648.0f;
// Settings colours are packed bytes.
constexpr float kColourScale = 255.0f;

// Sides whose wall strips list the top vertex first at each position to face outward. For MinY,
// the triangle (x0,top),(x0,bottom),(x1,top) has normal -y. MinX and MaxY start at the bottom
// instead.
bool topFirstOutward(StockSide side)
{
    return side == StockSide::MinY || side == StockSide::MaxX;
}

// The MinY and MaxY walls lie at a fixed y and run along x; the other two run along y.
bool runsAlongX(StockSide side)
{
    return side == StockSide::MinY || side == StockSide::MaxY;
}

// Outward unit normal of a side; the zero vector for any other value.
std::array<float, 3> normalOf(StockSide side)
{
    switch (side) {
    case StockSide::MinY: return {0.0f, -1.0f, 0.0f};
    case StockSide::MaxY: return {0.0f, 1.0f, 0.0f};
    case StockSide::MinX: return {-1.0f, 0.0f, 0.0f};
    case StockSide::MaxX: return {1.0f, 0.0f, 0.0f};
    }
    return {0.0f, 0.0f, 0.0f};
}

// Twice the area of the triangle's shadow on the grid's plane: positive when it turns
// counter-clockwise seen from above.
template <class C>
float turnSeenFromAbove(const C& p, const C& q, const C& r)
{
    // The z of the cross product of q-p and r-p. Example: p=(0,0), q=(1,0), r=(0,1) gives 1,
    // counter-clockwise.
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

}  // namespace

// Reads heights, counts and cell size from the grid itself; m_bottom and m_holeFloor both start at
// the blank bottom.
StockFaces::StockFaces(const zmap::CStockGrid& grid, const StockColours& colours, bool throughCut, IStripEmitter& out)
    : m_grid(grid),
      m_colours(colours),
      m_throughCut(throughCut),
      m_out(out),
      m_heights(grid.m_Heights.rows()),
      m_cols(grid.m_Cols),
      m_rows(grid.m_Rows),
      m_cell(grid.m_CellSize),
      m_bottom(grid.m_BlankMinZ),
      m_holeFloor(grid.m_BlankMinZ)
{
}

// Only heights, counts and cell size come from the copy; bounds, margins and blank levels still
// come from grid.
StockFaces::StockFaces(const zmap::CStockGrid& grid, const GridRows& copied, const StockColours& colours,
                       bool throughCut, IStripEmitter& out)
    : m_grid(grid),
      m_colours(colours),
      m_throughCut(throughCut),
      m_out(out),
      m_heights(copied.heights),
      m_cols(copied.cols),
      m_rows(copied.rows),
      m_cell(copied.cellSize),
      m_bottom(grid.m_BlankMinZ),
      m_holeFloor(grid.m_BlankMinZ)
{
}

// Each byte channel is scaled to 0..1, for example 255 gives 1.0 and 51 gives 0.2.
StockColours stockColours(const settings::CuttingSettings& values)
{
    const auto rgb = [](const settings::Colour& c) {
        return Rgb{static_cast<float>(c.red) / kColourScale, static_cast<float>(c.green) / kColourScale,
                   static_cast<float>(c.blue) / kColourScale};
    };
    return {rgb(values.stockColour), rgb(values.modelColour)};
}

bool steepSplit(float a0, float a1, float b0, float b1, float steep)
{
    // True when the A0-B1 diagonal climbs at least steep more than B0-A1. Example: a0=0, b1=12,
    // a1=b0=1, steep=10: 12-0=12 is at least 10, so the quad is split along B0-A1.
    return std::fabs(b1 - a0) - std::fabs(a1 - b0) >= steep;
}

float StockFaces::columnX(int column) const
{
    // Node index to world coordinate through zmap::nodeToWorld, with this object's column count,
    // which may be the copy's.
    return zmap::nodeToWorld(column, m_cols, m_grid.m_GridMinX, m_grid.m_GridMaxX, m_cell);
}

float StockFaces::rowY(int row) const
{
    return zmap::nodeToWorld(row, m_rows, m_grid.m_GridMinY, m_grid.m_GridMaxY, m_cell);
}

int StockFaces::rowPairCount(int step) const
{
    // Row pairs at this step, rounded up. Example: 10 rows, step 4 gives (9+3)/4 = 3 pairs, 0-4,
    // 4-8 and 8-9, the last one thinner. A grid of 0 or 1 rows has none.
    return m_rows > 1 ? (m_rows - 1 + step - 1) / step : 0;
}

bool StockFaces::gridTop(int step, int firstPair, int endPair)
{
    return gridSurface(Surface::Top, step, firstPair, endPair);
}

bool StockFaces::gridBottom(int step, int firstPair, int endPair)
{
    return gridSurface(Surface::Bottom, step, firstPair, endPair);
}

bool StockFaces::gridSurface(Surface surface, int step, int firstPair, int endPair)
{
    // Fails, emitting nothing, when the grid is unusable, has no heights or step is below 1; an
    // empty pair range still returns true.
    if (!gridUsable() || m_heights == nullptr || step < 1) {
        return false;
    }
    endPair = std::min(endPair, rowPairCount(step));
    for (int pair = std::max(firstPair, 0); pair < endPair; ++pair) {
        const int lower = pair * step;
        // Clamped so that the last pair ends on the last row even when step does not divide the
        // rows.
        const int upper = std::min(lower + step, m_rows - 1);
        rowPair(surface, m_heights[lower], m_heights[upper], rowY(lower), rowY(upper), step, 0, m_cols - 1);
    }
    return true;
}

bool StockFaces::gridTopMerged(int firstPair, int endPair)
{
    return gridSurfaceMerged(Surface::Top, firstPair, endPair);
}

bool StockFaces::gridBottomMerged(int firstPair, int endPair)
{
    return gridSurfaceMerged(Surface::Bottom, firstPair, endPair);
}

bool StockFaces::planarCell(Surface surface, int row, int column, float* plane) const
{
    // row and column name the cell's lower-left node, so row+1 and column+1 must be valid.
    const float a0 = m_heights[row][column], a1 = m_heights[row][column + 1];
    const float b0 = m_heights[row + 1][column], b1 = m_heights[row + 1][column + 1];
    if (surface == Surface::Bottom) {
        // Every whole cell of the bottom lies at the blank bottom, facing down.
        *plane = 0.0f;
        return std::min({a0, a1, b0, b1}) >= m_bottom;
    }
    *plane = a0;
    return a0 >= m_bottom && a1 == a0 && b0 == a0 && b1 == a0;
}

// Rectangles are found greedily row by row: from each free planar cell the widest run to
// the right, then down while the rows below continue it (narrowing where they must), keeping
// the shape that saves the most triangles. A rectangle of r x c cells takes 2(r + c) - 2
// triangles instead of 2rc, so only those of two or more cells each way are worth a strip.
bool StockFaces::gridSurfaceMerged(Surface surface, int firstPair, int endPair)
{
    if (!gridUsable() || m_heights == nullptr) {
        return false;
    }
    // The range is clamped to the step-1 pairs; an empty range emits nothing but reports success.
    firstPair = std::max(firstPair, 0);
    endPair = std::min(endPair, rowPairCount(1));
    const int pairs = endPair - firstPair;
    if (pairs <= 0) {
        return true;
    }
    const int cells = m_cols - 1;
    // One byte per cell of the range, set once a rectangle covers it, so that neither another
    // rectangle nor rowPair draws the cell again.
    std::vector<unsigned char> taken(static_cast<std::size_t>(pairs) * static_cast<std::size_t>(cells), 0);
    const auto takenAt = [&](int pair, int column) -> unsigned char& {
        return taken[static_cast<std::size_t>(pair) * static_cast<std::size_t>(cells) + static_cast<std::size_t>(column)];
    };
    // A cell extends the current rectangle only when it is free, planar and on the same plane
    // height.
    const auto continues = [&](int pair, int column, float plane) {
        float other = 0.0f;
        return takenAt(pair, column) == 0 && planarCell(surface, firstPair + pair, column, &other) && other == plane;
    };
    for (int pair = 0; pair < pairs; ++pair) {
        for (int column = 0; column < cells; ++column) {
            float plane = 0.0f;
            if (takenAt(pair, column) != 0 || !planarCell(surface, firstPair + pair, column, &plane)) {
                continue;
            }
            int width = 1;
            // The run is capped at kMaxOutlineCells and at the row's end.
            while (width < kMaxOutlineCells && column + width < cells && continues(pair, column + width, plane)) {
                ++width;
            }
            int bestRows = 1, bestCols = width, bestSaving = 0;
            // Each further row narrows the width to the run that continues under the first column.
            // The saving (rows-1)(width-1) is half the triangles saved. Example: 3 rows x 4
            // columns: 2rc=24 against 2(r+c)-2=12, saving 2*3=6. The loop stops once the width
            // drops below 2.
            for (int rows = 2; pair + rows <= pairs && width >= 2; ++rows) {
                int run = 0;
                while (run < width && continues(pair + rows - 1, column + run, plane)) {
                    ++run;
                }
                width = run;
                const int saving = (rows - 1) * (width - 1);
                if (saving > bestSaving) {
                    bestRows = rows;
                    bestCols = width;
                    bestSaving = saving;
                }
            }
            // No rectangle of at least 2x2 cells: the cell is left to rowPair.
            if (bestSaving == 0) {
                continue;
            }
            for (int r = 0; r < bestRows; ++r) {
                std::fill_n(&takenAt(pair + r, column), bestCols, static_cast<unsigned char>(1));
            }
            outlineStrip(surface, firstPair + pair, column, bestRows, bestCols, plane);
            // Jumps past the rectangle's columns; the loop's increment lands on the next cell
            // after it.
            column += bestCols - 1;
        }
    }
    // The cells not taken are drawn as ordinary step-1 strips, with taken passed as their skip
    // mask.
    for (int pair = 0; pair < pairs; ++pair) {
        const int lower = firstPair + pair;
        rowPair(surface, m_heights[lower], m_heights[lower + 1], rowY(lower), rowY(lower + 1), 1, 0, m_cols - 1,
                &takenAt(pair, 0));
    }
    return true;
}

// The outline as two chains from the top-left corner to the bottom-right one: p down the
// left side and along the bottom, q along the top and down the right side, each of
// rows + cols steps. The strip p0 p1 q1 p2 q2 ... p(n-1) q(n-1) pn runs between them: every
// triangle spans two consecutive rungs p(i)-q(i) of a convex outline, none is degenerate, and
// every outline edge belongs to exactly one triangle. Its first triangle turns the way the
// cells' own strips do.
void StockFaces::outlineStrip(Surface surface, int row, int column, int rows, int cols, float plane)
{
    // top and right are node indices of the rectangle's upper row and right column. Example:
    // rows=2, cols=3 gives n=5; p visits (top,c), (top-1,c), (row,c), (row,c+1), (row,c+2),
    // (row,c+3); q visits (top,c+1), (top,c+2), (top,c+3), (top-1,c+3).
    const int top = row + rows;
    const int right = column + cols;
    // The top is raised to the hole floor just as surfaceVertex raises cell corners; the bottom
    // sits at the blank bottom.
    const float z = surface == Surface::Top ? std::max(plane, m_holeFloor) : m_grid.m_BlankMinZ;
    const auto corner = [&](int r, int c) { m_out.vertex(columnX(c), rowY(r), z); };
    const auto p = [&](int i) { i <= rows ? corner(top - i, column) : corner(row, column + (i - rows)); };
    const auto q = [&](int i) { i <= cols ? corner(top, column + i) : corner(top - (i - cols), right); };
    m_out.beginStrip();
    if (surface == Surface::Top) {
        // The normal and colour the cells' own triangles would carry.
        const float dx = columnX(column + 1) - columnX(column);
        const float dy = rowY(row + 1) - rowY(row);
        // Same test as surfaceVertex: at or above the blank top counts as untouched stock.
        m_out.colour(plane >= m_grid.m_BlankMaxZ ? m_colours.stock : m_colours.cut);
        // The cross product of a flat cell's edges, of length dx*dy and pointing up, left
        // unnormalised as in surfaceVertex.
        m_out.normal(-0.0f, 0.0f, dx * dy);
    } else {
        m_out.normal(0.0f, 0.0f, -1.0f);
        m_out.colour(m_colours.stock);
    }
    const int n = rows + cols;
    p(0);
    for (int i = 1; i < n; ++i) {
        p(i);
        q(i);
    }
    p(n);
    m_out.endStrip();
}

void StockFaces::gridTopPatch(int step, int rowBegin, int rowEnd, int colBegin, int colEnd)
{
    // No usability or bounds check here: the rows up to rowEnd and the columns up to colEnd must
    // exist. The last pair is clamped to rowEnd.
    for (int lower = rowBegin; lower < rowEnd; lower += step) {
        const int upper = std::min(lower + step, rowEnd);
        rowPair(Surface::Top, m_heights[lower], m_heights[upper], rowY(lower), rowY(upper), step, colBegin, colEnd);
    }
}

void StockFaces::gridBottomPatch(int step, int rowBegin, int rowEnd, int colBegin, int colEnd)
{
    // Same walk as gridTopPatch, for the bottom surface.
    for (int lower = rowBegin; lower < rowEnd; lower += step) {
        const int upper = std::min(lower + step, rowEnd);
        rowPair(Surface::Bottom, m_heights[lower], m_heights[upper], rowY(lower), rowY(upper), step, colBegin,
                colEnd);
    }
}

// Walks the quads of one row pair from colBegin to colEnd as triangle strips: each quad is
// split by the steep-diagonal rule, the triangles drawn(p, q, r) accepts are given corner by
// corner to emit(corner, triangle), a strip is ended where a triangle is left out and begun
// again (begin()) at the next one drawn.
template <class Drawn, class Emit, class Begin, class Skip>
void StockFaces::quadStrips(const float* lower, const float* upper, float y0, float y1, int step, int colBegin,
                            int colEnd, int facing, Drawn drawn, Emit emit, Begin begin, Skip skip)
{
    const float bottom = m_grid.m_BlankMinZ;
    // The steep threshold in world units: ten cell widths.
    const float steep = kSteepDiagonalCells * m_cell;
    // Samples below the blank bottom are drawn at the grid's hole height.
    const auto height = [&](float h) { return h < bottom ? m_grid.m_HoleZ : h; };
    bool open = false;
    bool openSteep = false;
    // An empty or reversed column range emits nothing.
    if (colBegin >= colEnd) {
        return;
    }
    int left = colBegin;
    // The last quad may be narrower than step. Example: columns 0..10 at step 4 give quads 0-4,
    // 4-8 and 8-10.
    int right = std::min(colBegin + step, colEnd);
    for (;;) {
        const float xl = columnX(left);
        const float xr = columnX(right);
        const Corner a0{xl, y0, height(lower[left])};
        const Corner a1{xr, y0, height(lower[right])};
        const Corner b0{xl, y1, height(upper[left])};
        const Corner b1{xr, y1, height(upper[right])};
        const bool steepDiagonal = steepSplit(a0.h, a1.h, b0.h, b1.h, steep);
        // Strip order: the first triangle is v0 v1 v2, the second v1 v2 v3.
        const std::array<Corner, 4> v =
            steepDiagonal ? std::array<Corner, 4>{a0, b0, a1, b1} : std::array<Corner, 4>{b0, a0, b1, a1};
        // A skipped quad counts as both triangles left out, so an open strip is closed.
        const bool skipped = skip(left);
        const bool firstDrawn = !skipped && drawn(v[0], v[1], v[2]);
        const bool secondDrawn = !skipped && drawn(v[1], v[2], v[3]);
        if (!firstDrawn && !secondDrawn) {
            if (open) {
                m_out.endStrip();
                open = false;
            }
        } else {
            // With the same split as the open strip, this quad's v0 and v1 are the previous quad's
            // last two vertices. Only v2 and v3 are appended; a change of split would break that
            // order and needs a new strip.
            if (open && openSteep == steepDiagonal && firstDrawn) {
                emit(v[2], &v[0]);
            } else {
                if (open) {
                    m_out.endStrip();
                }
                m_out.beginStrip();
                begin();
                open = true;
                openSteep = steepDiagonal;
                // A strip keeps the turn of its first triangle: one given the wrong way
                // round is turned by giving its first corner twice.
                const Corner* first = firstDrawn ? &v[0] : &v[1];
                // facing is nonzero only when m_shapeOnly is set, and asks for counter-clockwise
                // (+1) or clockwise (-1) seen from above. The doubled corner adds a degenerate
                // triangle that flips the parity of the strip.
                if (facing != 0 &&
                    turnSeenFromAbove(first[0], first[1], first[2]) * static_cast<float>(facing) < 0.0f) {
                    emit(first[0], first);
                }
                if (firstDrawn) {
                    emit(v[0], &v[0]);
                }
                emit(v[1], &v[1]);
                // Each corner is given with the first of the triangles it belongs to, whose normal
                // and colour surfaceVertex uses.
                emit(v[2], &v[0]);
            }
            if (secondDrawn) {
                emit(v[3], &v[1]);
            } else {
                // A missing second triangle ends the strip after the first triangle, since the
                // next quad could not continue it.
                m_out.endStrip();
                open = false;
            }
        }
        // The walk ends after the quad that reaches colEnd.
        if (right == colEnd) {
            break;
        }
        left = right;
        right = std::min(right + step, colEnd);
    }
    if (open) {
        m_out.endStrip();
    }
}

void StockFaces::rowPair(Surface surface, const float* lower, const float* upper, float y0, float y1, int step,
                         int colBegin, int colEnd, const unsigned char* skip)
{
    // Winding is corrected only when m_shapeOnly is set: top strips turn counter-clockwise and
    // bottom strips clockwise.
    const int facing = m_shapeOnly ? (surface == Surface::Top ? 1 : -1) : 0;
    quadStrips(
        lower, upper, y0, y1, step, colBegin, colEnd, facing,
        [this](const Corner& p, const Corner& q, const Corner& r) { return solid(p) || solid(q) || solid(r); },
        [this, surface](const Corner& c, const Corner* triangle) { surfaceVertex(surface, c, triangle); },
        [this, surface] {
            // Bottom vertices carry no normal or colour of their own, so each new strip sets them
            // again.
            if (surface == Surface::Bottom && !m_shapeOnly) {
                m_out.normal(0.0f, 0.0f, -1.0f);
                m_out.colour(m_colours.stock);
            }
        },
        [skip](int column) { return skip != nullptr && skip[column] != 0; });
}

void StockFaces::holePatch(int step, int rowBegin, int rowEnd, int colBegin, int colEnd, float pushOut)
{
    const zmap::CStockGrid& g = m_grid;
    const auto outward = [&](float at, float minimum, float maximum) {
        // Only coordinates exactly on a grid bound move. Example: pushOut 0.01 at x == GridMinX
        // gives GridMinX-0.01.
        return at == minimum ? at - pushOut : (at == maximum ? at + pushOut : at);
    };
    for (int lower = rowBegin; lower < rowEnd; lower += step) {
        const int upper = std::min(lower + step, rowEnd);
        // Draws only triangles with no solid corner, flat at m_bottom, with no winding correction
        // and no skip mask.
        quadStrips(
            m_heights[lower], m_heights[upper], rowY(lower), rowY(upper), step, colBegin, colEnd, 0,
            [this](const Corner& p, const Corner& q, const Corner& r) { return !solid(p) && !solid(q) && !solid(r); },
            [&](const Corner& c, const Corner*) {
                m_out.vertex(outward(c.x, g.m_GridMinX, g.m_GridMaxX), outward(c.y, g.m_GridMinY, g.m_GridMaxY),
                             m_bottom);
            },
            [] {}, [](int) { return false; });
    }
}

// triangle: the three corners whose normal and colour the vertex carries.
void StockFaces::surfaceVertex(Surface surface, const Corner& c, const Corner* triangle)
{
    // The bottom is flat at the blank bottom; normal and colour come from the strip's begin step.
    const float bottom = m_grid.m_BlankMinZ;
    if (surface == Surface::Bottom) {
        m_out.vertex(c.x, c.y, bottom);
        return;
    }
    // When m_shapeOnly is set, only the position is sent, raised to the hole floor.
    if (m_shapeOnly) {
        m_out.vertex(c.x, c.y, std::max(c.h, m_holeFloor));
        return;
    }
    const Corner& p = triangle[0];
    const Corner& q = triangle[1];
    const Corner& r = triangle[2];
    const float floor = m_holeFloor;
    const float pz = std::max(p.h, floor), qz = std::max(q.h, floor), rz = std::max(r.h, floor);
    const float e1[3] = {q.x - p.x, q.y - p.y, qz - pz};
    const float e2[3] = {r.x - p.x, r.y - p.y, rz - pz};
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    // Flipped to point up whatever the corner order. Example: p=(0,0,0), q=(1,0,0), r=(0,1,1) give
    // n=(0,-1,1), already up.
    if (n[2] < 0.0f) {
        n[0] = -n[0];
        n[1] = -n[1];
        n[2] = -n[2];
    }
    const float top = m_grid.m_BlankMaxZ;
    // Stock colour only when all three corners reach the blank top; any lower corner marks the
    // triangle as cut.
    const bool untouched = p.h >= top && q.h >= top && r.h >= top;
    m_out.colour(untouched ? m_colours.stock : m_colours.cut);
    m_out.normal(n[0], n[1], n[2]);
    m_out.vertex(c.x, c.y, std::max(c.h, floor));
}

void StockFaces::topRectangle(float x0, float x1, float y0, float y1)
{
    levelQuad(x0, x1, y0, y1, m_grid.m_BlankMaxZ, m_colours.stock);
}

void StockFaces::levelQuad(float x0, float x1, float y0, float y1, float z, const Rgb& colour)
{
    // The order x0y0, x1y0, x0y1, x1y1 makes the first triangle counter-clockwise seen from above,
    // so the quad faces up.
    m_out.beginStrip();
    m_out.colour(colour);
    m_out.normal(0.0f, 0.0f, 1.0f);
    m_out.vertex(x0, y0, z);
    m_out.vertex(x1, y0, z);
    m_out.vertex(x0, y1, z);
    m_out.vertex(x1, y1, z);
    m_out.endStrip();
}

// The same rectangle listed mirrored, so that it faces down.
void StockFaces::bottomRectangle(float x0, float x1, float y0, float y1)
{
    const float z = m_grid.m_BlankMinZ;
    m_out.beginStrip();
    m_out.colour(m_colours.stock);
    m_out.normal(0.0f, 0.0f, -1.0f);
    m_out.vertex(x0, y0, z);
    m_out.vertex(x0, y1, z);
    m_out.vertex(x1, y0, z);
    m_out.vertex(x1, y1, z);
    m_out.endStrip();
}

template <class Rectangle>
void StockFaces::forEachMargin(Rectangle rectangle) const
{
    // The x margins span only the grid's y range, while the y margins span the whole blank x
    // range, so each corner is covered once, by a y margin.
    const zmap::CStockGrid& g = m_grid;
    if (g.m_MarginMinX) {
        rectangle(g.m_BlankMinX, g.m_GridMinX, g.m_GridMinY, g.m_GridMaxY);
    }
    if (g.m_MarginMaxX) {
        rectangle(g.m_GridMaxX, g.m_BlankMaxX, g.m_GridMinY, g.m_GridMaxY);
    }
    if (g.m_MarginMaxY) {
        rectangle(g.m_BlankMinX, g.m_BlankMaxX, g.m_GridMaxY, g.m_BlankMaxY);
    }
    if (g.m_MarginMinY) {
        rectangle(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_GridMinY);
    }
}

void StockFaces::topMargins()
{
    forEachMargin([this](float x0, float x1, float y0, float y1) { topRectangle(x0, x1, y0, y1); });
}

void StockFaces::bottomMargins()
{
    forEachMargin([this](float x0, float x1, float y0, float y1) { bottomRectangle(x0, x1, y0, y1); });
}

bool StockFaces::topFace(int step)
{
    // Top margins are drawn only once the grid surface has succeeded.
    m_out.colour(m_colours.stock);
    if (!gridTop(step, 0, rowPairCount(step))) {
        return false;
    }
    topMargins();
    return true;
}

bool StockFaces::bottomFace(int step)
{
    m_out.colour(m_colours.stock);
    // Without a through cut the whole bottom is the blank's flat rectangle; with one it follows
    // the grid, normal set beforehand.
    if (!m_throughCut) {
        bottomRectangle(m_grid.m_BlankMinX, m_grid.m_BlankMaxX, m_grid.m_BlankMinY, m_grid.m_BlankMaxY);
        return true;
    }
    m_out.normal(0.0f, 0.0f, -1.0f);
    if (!gridBottom(step, 0, rowPairCount(step))) {
        return false;
    }
    bottomMargins();
    return true;
}

bool StockFaces::sideFace(StockSide side, int sampleCols, int sampleRows, int step, WallWinding winding)
{
    m_out.colour(m_colours.stock);
    const bool alongX = runsAlongX(side);
    // A side with its own margin stands at full height along its whole length, as one quad.
    if (ownMargin(side)) {
        wholeSide(side);
        return true;
    }
    // Too few samples, no heights or a step below 1 draw nothing and report failure.
    if (sampleCols <= 2 || sampleRows <= 2 || m_heights == nullptr || step < 1) {
        return false;
    }
    sideNormal(side);
    wall(side, alongX ? sampleCols : sampleRows, step, winding);
    crossMargins(side);
    return true;
}

bool StockFaces::ownMargin(StockSide side) const
{
    const zmap::CStockGrid& g = m_grid;
    return (side == StockSide::MinY && g.m_MarginMinY) || (side == StockSide::MaxY && g.m_MarginMaxY) ||
           (side == StockSide::MinX && g.m_MarginMinX) || (side == StockSide::MaxX && g.m_MarginMaxX);
}

void StockFaces::wholeSide(StockSide side)
{
    const zmap::CStockGrid& g = m_grid;
    const bool alongX = runsAlongX(side);
    sideQuad(side, alongX ? g.m_BlankMinX : g.m_BlankMinY, alongX ? g.m_BlankMaxX : g.m_BlankMaxY);
}

void StockFaces::sideNormal(StockSide side)
{
    const std::array<float, 3> n = normalOf(side);
    m_out.normal(n[0], n[1], n[2]);
}

void StockFaces::crossMargins(StockSide side)
{
    const zmap::CStockGrid& g = m_grid;
    // Walls along x get quads over the x margins beyond the grid; walls along y get quads over the
    // y margins.
    if (runsAlongX(side)) {
        if (g.m_MarginMinX) {
            sideQuad(side, g.m_BlankMinX, g.m_GridMinX);
        }
        if (g.m_MarginMaxX) {
            sideQuad(side, g.m_GridMaxX, g.m_BlankMaxX);
        }
    } else {
        if (g.m_MarginMaxY) {
            sideQuad(side, g.m_GridMaxY, g.m_BlankMaxY);
        }
        if (g.m_MarginMinY) {
            sideQuad(side, g.m_BlankMinY, g.m_GridMinY);
        }
    }
}

void StockFaces::blankBox()
{
    // The uncut block: six flat faces on the blank's bounds.
    const zmap::CStockGrid& g = m_grid;
    topRectangle(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY);
    bottomRectangle(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY);
    sideQuad(StockSide::MinY, g.m_BlankMinX, g.m_BlankMaxX);
    sideQuad(StockSide::MaxY, g.m_BlankMinX, g.m_BlankMaxX);
    sideQuad(StockSide::MinX, g.m_BlankMinY, g.m_BlankMaxY);
    sideQuad(StockSide::MaxX, g.m_BlankMinY, g.m_BlankMaxY);
}

// Walls stand on the blank's bounds, not the grid's.
void StockFaces::wallVertex(StockSide side, float along, float z)
{
    switch (side) {
    case StockSide::MinY: m_out.vertex(along, m_grid.m_BlankMinY, z); break;
    case StockSide::MaxY: m_out.vertex(along, m_grid.m_BlankMaxY, z); break;
    case StockSide::MinX: m_out.vertex(m_grid.m_BlankMinX, along, z); break;
    case StockSide::MaxX: m_out.vertex(m_grid.m_BlankMaxX, along, z); break;
    }
}

void StockFaces::wallPair(StockSide side, float along, float height, bool topFirst)
{
    const float bottom = m_grid.m_BlankMinZ;
    wallVertex(side, along, topFirst ? height : bottom);
    wallVertex(side, along, topFirst ? bottom : height);
}

template <class SampleAt>
void StockFaces::wallEdge(StockSide side, WallWinding winding, SampleAt sampleAt)
{
    const float bottom = m_grid.m_BlankMinZ;
    const bool outward = winding == WallWinding::Outward;
    // Inward winding always puts the top first; outward follows the side's rule.
    const bool topFirst = !outward || topFirstOutward(side);
    const auto height = [&](int index) {
        switch (side) {
        case StockSide::MinY: return m_heights[0][index];
        case StockSide::MaxY: return m_heights[m_rows - 1][index];
        case StockSide::MinX: return m_heights[index][0];
        case StockSide::MaxX: return m_heights[index][m_cols - 1];
        }
        return bottom;
    };
    const std::array<float, 3> n = normalOf(side);
    // Starts far from any height, so the first sample is never merged.
    float previous = kNoWallHeight;
    float previousAt = 0.0f;
    bool open = false;
    bool pending = false;
    float pendingAt = 0.0f, pendingHeight = 0.0f;
    for (int k = 0;; ++k) {
        const WallSample sample = sampleAt(k);
        const float at = sample.at;
        const float h = height(sample.index);
        if (h > bottom) {
            // A run of near-equal inner heights keeps only its latest sample pending. Example:
            // heights 5,5,5,5,7 emit 5 at the first sample, the pair at the fourth and then 7.
            // previous stays the last emitted height, so drift cannot add up past the tolerance.
            if (open && sample.inner && std::fabs(h - previous) < kWallMergeTolerance) {
                pending = true;
                pendingAt = at;
                pendingHeight = h;
            } else {
                if (!open) {
                    m_out.beginStrip();
                    m_out.normal(n[0], n[1], n[2]);
                    m_out.colour(m_colours.stock);
                    open = true;
                    // After a gap the strip starts on the bottom at the gap's last position, so
                    // the wall rises from there.
                    if (k > 0) {
                        wallVertex(side, previousAt, bottom);
                        // Given twice at level of detail, so the strip keeps its winding.
                        if (outward) {
                            wallVertex(side, previousAt, bottom);
                        }
                    }
                }
                if (pending) {
                    wallPair(side, pendingAt, pendingHeight, topFirst);
                    pending = false;
                }
                wallPair(side, at, h, topFirst);
                previous = h;
            }
        } else {
            if (pending) {
                wallPair(side, pendingAt, pendingHeight, topFirst);
                pending = false;
            }
            // A sample at or below the bottom closes the strip at the bottom of this position.
            if (open) {
                wallVertex(side, at, bottom);
                m_out.endStrip();
                open = false;
            }
            previous = bottom;
        }
        previousAt = at;
        // The sample marked last is drawn before the walk stops.
        if (sample.last) {
            break;
        }
    }
    if (open) {
        m_out.endStrip();
    }
}

void StockFaces::wall(StockSide side, int samples, int step, WallWinding winding)
{
    const zmap::CStockGrid& g = m_grid;
    const bool alongX = runsAlongX(side);
    const int count = alongX ? m_cols : m_rows;
    const float start = alongX ? g.m_GridMinX : g.m_GridMinY;
    const float end = alongX ? g.m_GridMaxX : g.m_GridMaxY;
    wallEdge(side, winding, [&](int j) {
        // Example: 10 nodes, step 4, samples 3: j=0,1,2 give indices 0, 4 and 8, and j=3 gives
        // index 9 at the grid's end, marked last. Only j=1 is inner.
        const float at = j == samples ? end : std::min(start + static_cast<float>(j * step) * m_cell, end);
        return WallSample{std::min(j * step, count - 1), at, j > 0 && j < samples - 1, j == samples};
    });
}

void StockFaces::sideQuad(StockSide side, float from, float to)
{
    // At full blank height, as the side of an uncut margin.
    wallPiece(side, from, to, m_grid.m_BlankMaxZ);
}

void StockFaces::wallPiece(StockSide side, float from, float to, float top)
{
    const std::array<float, 3> n = normalOf(side);
    const float bottom = m_grid.m_BlankMinZ;
    const bool topFirst = topFirstOutward(side);
    // One quad from bottom to top, wound outward by the side's rule.
    m_out.beginStrip();
    m_out.colour(m_colours.stock);
    m_out.normal(n[0], n[1], n[2]);
    wallVertex(side, from, topFirst ? top : bottom);
    wallVertex(side, from, topFirst ? bottom : top);
    wallVertex(side, to, topFirst ? top : bottom);
    wallVertex(side, to, topFirst ? bottom : top);
    m_out.endStrip();
}

void StockFaces::wallProfile(StockSide side, int first, int last, float origin, int step)
{
    const zmap::CStockGrid& g = m_grid;
    const bool alongX = runsAlongX(side);
    const int count = alongX ? m_cols : m_rows;
    const float end = alongX ? g.m_GridMaxX : g.m_GridMaxY;
    wallEdge(side, WallWinding::Outward, [&](int k) {
        // Example: first 2, last 9, step 3 give indices 2, 5, 8 and 9. The position is the grid's
        // end exactly at the final node, and index 9 ends the walk.
        const int index = std::min(first + k * step, last);
        const float at = index == count - 1 ? end : std::min(origin + static_cast<float>(k * step) * m_cell, end);
        return WallSample{index, at, index > first && index < last - 1, index == last};
    });
}

}  // namespace cuttinggl
