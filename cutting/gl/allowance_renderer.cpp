#include "cutting/gl/allowance_renderer.h"

#include "cutting/gl/block_walk.h"
#include "cutting/gl/gl_strip_emitter.h"
#include "cutting/gl/stock_faces.h"
#include "cutting/gl/stock_painter.h"
#include "zmap/stock_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <shared_mutex>

namespace cuttinggl {

namespace {

// The same split as the stock's other surfaces: a quad turns its diagonal when the other
// one climbs this many cells more.
constexpr float kSteepDiagonalCells = 10.0f;
// The decimated drawing needs three samples each way.
constexpr int kFewestSamples = 3;

}  // namespace

// The top surface as allowance-coloured strips, row pair by row pair, under the grid's
// shared lock held by the caller.
class CAllowanceRenderer::Surface {
public:
    // mergeLevel: a run of quads at one height whose corners all fall in one band is drawn as
    // one quad, the same picture with fewer triangles (the culled drawing; the decimated one
    // keeps every quad, being bounded already).
    Surface(const zmap::CStockGrid& grid, const CAllowanceRenderer& bands, IStripEmitter& out, bool mergeLevel = false)
        : m_grid(grid),
          m_bands(bands),
          m_out(out),
          m_heights(grid.m_Heights.rows()),
          m_part(grid.m_PartHeights.rows()),
          m_bottom(grid.m_BlankMinZ),
          m_steep(kSteepDiagonalCells * grid.m_CellSize),
          m_mergeLevel(mergeLevel)
    {
    }

    // Quads between rows lower and upper, columns colBegin to colEnd every step.
    // floorHoles: heights below the bottom count as the floor height for the split (the
    // culled drawing), else they are taken as they are.
    void rowPair(int lower, int upper, int colBegin, int colEnd, int step, bool floorHoles);

private:
    struct Node {
        float x, y, z;  // z raised to the blank bottom
        float h;        // the height that chooses the split
        float allowance;
        bool upper;
    };
    using Normal = std::array<float, 3>;

    Node node(int row, int col, bool upper, bool floorHoles) const;
    static Normal upwardNormal(const Node& p, const Node& q, const Node& r);
    void emit(const Node& n, const Normal& lowerNormal, const Normal& upperNormal);
    bool solid(const Node& n) const { return n.h >= m_bottom; }
    // The quad from (a0, b0) to (a1, b1) lies level with a0 and takes a0's band all over.
    bool levelAlike(const Node& a0, const Node& a1, const Node& b0, const Node& b1) const;

    const zmap::CStockGrid& m_grid;
    const CAllowanceRenderer& m_bands;
    IStripEmitter& m_out;
    const float* const* m_heights;
    const float* const* m_part;
    float m_bottom;
    float m_steep;
    bool m_mergeLevel;
};

CAllowanceRenderer::Surface::Node CAllowanceRenderer::Surface::node(int row, int col, bool upper,
                                                                    bool floorHoles) const
{
    const zmap::CStockGrid& g = m_grid;
    const float h = m_heights[row][col];
    return Node{zmap::nodeToWorld(col, g.m_Cols, g.m_GridMinX, g.m_GridMaxX, g.m_CellSize),
                zmap::nodeToWorld(row, g.m_Rows, g.m_GridMinY, g.m_GridMaxY, g.m_CellSize),
                std::max(h, m_bottom),
                floorHoles && h < m_bottom ? g.m_HoleZ : h,
                h - m_part[row][col],
                upper};
}

// The cross product of two edges, turned to point up; not normalised (GL does that).
CAllowanceRenderer::Surface::Normal CAllowanceRenderer::Surface::upwardNormal(const Node& p, const Node& q,
                                                                              const Node& r)
{
    const float e1[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
    const float e2[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
    Normal n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    if (n[2] < 0.0f) {
        n = {-n[0], -n[1], -n[2]};
    }
    return n;
}

void CAllowanceRenderer::Surface::emit(const Node& n, const Normal& lowerNormal, const Normal& upperNormal)
{
    const Normal& normal = n.upper ? upperNormal : lowerNormal;
    m_out.normal(normal[0], normal[1], normal[2]);
    m_bands.SetBandColour(m_out, n.allowance);
    m_out.vertex(n.x, n.y, n.z);
}

bool CAllowanceRenderer::Surface::levelAlike(const Node& a0, const Node& a1, const Node& b0, const Node& b1) const
{
    if (!solid(a0) || a1.h != a0.h || b0.h != a0.h || b1.h != a0.h) {
        return false;
    }
    const int band = m_bands.BandOf(a0.allowance);
    return m_bands.BandOf(a1.allowance) == band && m_bands.BandOf(b0.allowance) == band &&
           m_bands.BandOf(b1.allowance) == band;
}

void CAllowanceRenderer::Surface::rowPair(int lower, int upper, int colBegin, int colEnd, int step, bool floorHoles)
{
    bool open = false;
    bool openSteep = false;
    bool lastLevel = false;  // the quad before was level
    for (int left = colBegin; left < colEnd;) {
        int right = std::min(left + step, colEnd);
        const Node a0 = node(lower, left, false, floorHoles);
        Node a1 = node(lower, right, false, floorHoles);
        const Node b0 = node(upper, left, true, floorHoles);
        Node b1 = node(upper, right, true, floorHoles);
        const bool level = m_mergeLevel && levelAlike(a0, a1, b0, b1);
        // A strip that goes on gave the left nodes the quad before's normals: after a sloped
        // quad the first level one is drawn alone, so its shading blends over one quad only.
        if (level && (!(open && !openSteep) || lastLevel)) {
            while (right < colEnd) {
                const int next = std::min(right + step, colEnd);
                const Node c1 = node(lower, next, false, floorHoles);
                const Node d1 = node(upper, next, true, floorHoles);
                if (!levelAlike(a0, c1, b0, d1)) {
                    break;
                }
                a1 = c1;
                b1 = d1;
                right = next;
            }
        }
        const bool steep = steepSplit(a0.h, a1.h, b0.h, b1.h, m_steep);
        // Strip order: the first triangle is v0 v1 v2, the second v1 v2 v3. Along a0-b1 the
        // upper node of each column comes first, along b0-a1 the lower one.
        const std::array<Node, 4> v = steep ? std::array<Node, 4>{a0, b0, a1, b1} : std::array<Node, 4>{b0, a0, b1, a1};
        // Each row's vertices carry the normal of the triangle with two corners in that row.
        const Normal firstNormal = upwardNormal(v[0], v[1], v[2]);
        const Normal secondNormal = upwardNormal(v[1], v[2], v[3]);
        const Normal& lowerNormal = steep ? firstNormal : secondNormal;
        const Normal& upperNormal = steep ? secondNormal : firstNormal;
        const bool firstDrawn = solid(v[0]) || solid(v[1]) || solid(v[2]);
        const bool secondDrawn = solid(v[1]) || solid(v[2]) || solid(v[3]);
        if (!firstDrawn && !secondDrawn) {
            if (open) {
                m_out.endStrip();
                open = false;
            }
        } else {
            if (open && openSteep == steep && firstDrawn) {
                emit(v[2], lowerNormal, upperNormal);
            } else {
                if (open) {
                    m_out.endStrip();
                }
                m_out.beginStrip();
                open = true;
                openSteep = steep;
                if (firstDrawn) {
                    emit(v[0], lowerNormal, upperNormal);
                }
                emit(v[1], lowerNormal, upperNormal);
                emit(v[2], lowerNormal, upperNormal);
            }
            if (secondDrawn) {
                emit(v[3], lowerNormal, upperNormal);
            } else {
                m_out.endStrip();
                open = false;
            }
        }
        lastLevel = level;
        left = right;
    }
    if (open) {
        m_out.endStrip();
    }
}

CAllowanceRenderer::CAllowanceRenderer(const zmap::CStockGrid& grid, CStockPainter& painter)
    : m_grid(grid), m_painter(painter)
{
}

void CAllowanceRenderer::SetLevels(std::span<const Rgb> colours, std::span<const float> values)
{
    m_levelColours = colours;
    m_levelValues = values;
}

bool CAllowanceRenderer::HasLevels() const
{
    return !m_levelColours.empty() && m_levelValues.size() >= m_levelColours.size();
}

int CAllowanceRenderer::BandOf(float allowance) const
{
    const float a = allowance + m_grid.m_AllowanceTolerance;
    const int count = static_cast<int>(m_levelColours.size());
    for (int i = 0; i < count; ++i) {
        if (a >= m_levelValues[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return count - 1;
}

void CAllowanceRenderer::SetBandColour(IStripEmitter& out, float allowance) const
{
    out.colour(m_levelColours[static_cast<std::size_t>(BandOf(allowance))]);
}

// Call under the grid's lock.
bool CAllowanceRenderer::Usable() const
{
    return HasLevels() && m_grid.hasGrid() && m_grid.m_PartHeights.rowCount() == m_grid.m_Rows &&
           m_grid.m_PartHeights.columnCount() == m_grid.m_Cols;
}

// Level strips at the blank top over the uncut bands beside the grid.
void CAllowanceRenderer::DrawFlatBands(IStripEmitter& out) const
{
    const zmap::CStockGrid& g = m_grid;
    const float z = g.m_BlankMaxZ;
    const auto band = [&](bool set, std::array<std::array<float, 2>, 4> corners) {
        if (!set) {
            return;
        }
        out.beginStrip();
        out.normal(0.0f, 0.0f, 1.0f);
        out.colour(m_levelColours.front());
        for (const auto& c : corners) {
            out.vertex(c[0], c[1], z);
        }
        out.endStrip();
    };
    band(g.m_MarginMinX != 0,
         {{{g.m_BlankMinX, g.m_GridMaxY}, {g.m_BlankMinX, g.m_GridMinY}, {g.m_GridMinX, g.m_GridMaxY},
           {g.m_GridMinX, g.m_GridMinY}}});
    band(g.m_MarginMaxX != 0,
         {{{g.m_GridMaxX, g.m_GridMaxY}, {g.m_GridMaxX, g.m_GridMinY}, {g.m_BlankMaxX, g.m_GridMaxY},
           {g.m_BlankMaxX, g.m_GridMinY}}});
    band(g.m_MarginMaxY != 0,
         {{{g.m_BlankMinX, g.m_BlankMaxY}, {g.m_BlankMinX, g.m_GridMaxY}, {g.m_BlankMaxX, g.m_BlankMaxY},
           {g.m_BlankMaxX, g.m_GridMaxY}}});
    band(g.m_MarginMinY != 0,
         {{{g.m_BlankMinX, g.m_GridMinY}, {g.m_BlankMinX, g.m_BlankMinY}, {g.m_BlankMaxX, g.m_GridMinY},
           {g.m_BlankMaxX, g.m_BlankMinY}}});
}

void CAllowanceRenderer::DrawCulled(IStripEmitter& out, const controls::ViewState& view)
{
    DrawCulled(out, view, nullptr);
}

// What a block's kept top shows besides its heights: the step, the tolerance, the part
// heights' rows and the bands.
BlockListKey CAllowanceRenderer::ListKey(int step) const
{
    const zmap::CStockGrid& g = m_grid;
    BlockListKey key;
    key.blocksVersion = m_painter.BlocksVersion();
    key.step = step;
    key.otherRows = g.m_PartHeights.rows();
    key.values = {g.m_AllowanceTolerance, g.m_HoleZ};
    for (const Rgb& c : m_levelColours) {
        key.values.insert(key.values.end(), c.begin(), c.end());
    }
    key.values.insert(key.values.end(), m_levelValues.begin(), m_levelValues.end());
    return key;
}

void CAllowanceRenderer::DrawCulled(IStripEmitter& out, const controls::ViewState& view, CBlockListCache* keep)
{
    m_painter.SetView(view);
    {
        std::shared_lock lock(m_grid.gridMutex());
        if (!Usable()) {
            return;
        }
        m_buildCount.store(0, std::memory_order_relaxed);
        m_drawing.store(true, std::memory_order_relaxed);
        const zmap::CStockGrid& g = m_grid;
        // Samples closer than a pixel add triangles, not picture: cells smaller than a pixel
        // are sampled at least a pixel apart, so a fitted or zoomed-in large grid is not drawn
        // cell by cell.
        m_culledStep = view.zoom() > 0.0f ? spacedStep(std::max(g.m_Cols, g.m_Rows), g.m_CellSize, view.zoom(),
                                                       kAllowancePixelsPerSample)
                                          : 1;
        const int step = m_culledStep;
        if (const zmap::CullBlockTable* blocks = m_painter.CurrentBlocks()) {
            const int size = blocks->blockSize();
            if (keep != nullptr) {
                keep->BeginFrame(ListKey(step), blocks->blockRows() * blocks->blockCols());
            }
            int index = -1;
            forEachBlock(*blocks, g, [&](float x, float y, const zmap::CullBlock& b) {
                ++index;
                if (m_painter.Culled(x, y, b.MaxZ, b.MinZ) || b.firstCol >= g.m_Cols - 1 || b.firstRow >= g.m_Rows - 1) {
                    return;
                }
                const int rowEnd = std::min(b.firstRow + size, g.m_Rows - 1);
                const int colEnd = std::min(b.firstCol + size, g.m_Cols - 1);
                const auto drawBlock = [&](IStripEmitter& into) {
                    Surface blockTop(g, *this, into, true);  // level runs merged: the same picture
                    for (int lower = b.firstRow; lower < rowEnd; lower += step) {
                        m_buildCount.fetch_add(1, std::memory_order_relaxed);  // the pair under way
                        blockTop.rowPair(lower, std::min(lower + step, rowEnd), b.firstCol, colEnd, step, true);
                    }
                };
                if (keep != nullptr) {
                    keep->Draw(out, index, drawBlock);
                } else {
                    drawBlock(out);
                }
            });
            if (keep != nullptr) {
                keep->EndFrame();
            }
        }
        DrawFlatBands(out);
    }
    // The painter takes the lock itself.
    m_painter.DrawCulledWalls(out, m_painter.ModelView().data(), m_culledStep);
    m_drawing.store(false, std::memory_order_relaxed);
    m_buildCount.store(0, std::memory_order_relaxed);
}

void CAllowanceRenderer::DrawLod(IStripEmitter& out, const controls::ViewState& view)
{
    const float zoom = view.zoom();
    const std::array<float, 16>& modelView = view.modelView();
    bool drawn = false;
    {
        std::shared_lock lock(m_grid.gridMutex());
        const zmap::CStockGrid& g = m_grid;
        if (!Usable() || zoom <= 0.0f) {
            return;
        }
        m_lod = lodSampling(g.m_Cols, g.m_Rows, g.m_CellSize, zoom, true, kAllowancePixelsPerSample);
        if (g.m_Cols >= kFewestSamples && g.m_Rows >= kFewestSamples) {
            const int step = m_lod.step;
            Surface top(g, *this, out);
            for (int lower = 0; lower < g.m_Rows - 1; lower += step) {
                const int upper = std::min(lower + step, g.m_Rows - 1);
                top.rowPair(lower, upper, 0, g.m_Cols - 1, step, false);
            }
            DrawFlatBands(out);
            drawn = true;
        }
    }
    if (!drawn || !m_painter.DrawLodWalls(out, modelView.data(), m_lod.cols, m_lod.rows, m_lod.step)) {
        out.callList(m_painter.BlankList());
    }
}

// The stock's lighting with colour material on the front faces' ambient and diffuse colour,
// smooth shading for the coloured top.
template <class Draw>
void CAllowanceRenderer::Lit(Draw draw)
{
    m_painter.PrepareFrame();
    glPushAttrib(GL_LIGHTING_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor3fv(m_painter.Colours().stock.data());
    glShadeModel(GL_SMOOTH);
    GlStripEmitter gl;
    draw(m_emitter != nullptr ? *m_emitter : static_cast<IStripEmitter&>(gl));
    glDisable(GL_COLOR_MATERIAL);
    glPopAttrib();
}

void CAllowanceRenderer::PaintCulled(const controls::ViewState& view)
{
    // Into another emitter (a test's), the drawing as it is made; to the screen, from the
    // kept block lists.
    Lit([&](IStripEmitter& out) { DrawCulled(out, view, m_emitter != nullptr ? nullptr : &m_blockLists); });
}

void CAllowanceRenderer::PaintLod(const controls::ViewState& view)
{
    Lit([&](IStripEmitter& out) { DrawLod(out, view); });
}

}  // namespace cuttinggl
