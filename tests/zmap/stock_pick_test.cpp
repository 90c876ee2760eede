// The pick tree over the culling blocks and the point under a pixel: picks at known
// places, the tree's shape, the failures, and random views against a ray cast over every
// triangle and outer face without the tree.
#include "stock_fixture.h"

#include "support/recording_prompt.h"
#include "zmap/stock_query.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace {

using zmaptest::StockShape;

struct V {
    double x, y, z;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator*(double k, V a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V unit(V a) { return (1.0 / std::sqrt(dot(a, a))) * a; }

constexpr int kViewSide = 200;

// An orthographic camera as the view sets it up: eye = zoom R (p - centre), eye x and y in
// pixels from the view's centre, eye z towards the viewer.
struct Camera {
    V ex, ey, ez;  // the eye axes in model space, right-handed
    V centre;
    double zoom = 1;

    zmap::PickView view() const
    {
        zmap::PickView v;
        const V axes[] = {ex, ey, ez};
        for (int r = 0; r < 3; ++r) {
            v.modelView[0 * 4 + r] = zoom * axes[r].x;
            v.modelView[1 * 4 + r] = zoom * axes[r].y;
            v.modelView[2 * 4 + r] = zoom * axes[r].z;
            v.modelView[12 + r] = -zoom * dot(axes[r], centre);
        }
        v.modelView[15] = 1;
        v.width = kViewSide;
        v.height = kViewSide;
        v.zoom = zoom;
        return v;
    }
    // The window pixel (y down) whose ray passes through p, when p falls on a whole pixel.
    std::array<int, 2> pixelOf(V p) const
    {
        const double px = zoom * dot(ex, p - centre);
        const double py = zoom * dot(ey, p - centre);
        return {static_cast<int>(std::lround(px + kViewSide / 2.0)), static_cast<int>(std::lround(kViewSide / 2.0 - py))};
    }
    V rayPoint(int wx, int wy) const
    {
        const double px = std::trunc(wx - kViewSide * 0.5);
        const double py = std::trunc((kViewSide - wy) - kViewSide * 0.5);
        return centre + (px / zoom) * ex + (py / zoom) * ey;
    }
};

Camera fromAbove(V centre, double zoom) { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, centre, zoom}; }
Camera fromBelow(V centre, double zoom) { return {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}, centre, zoom}; }

// A stock with its culling blocks and query, tree built.
struct PickRig {
    explicit PickRig(const StockShape& shape) { zmaptest::makeStock(grid, shape); }
    void finish(bool spaceSaving = false)
    {
        table = zmap::buildCullBlocks(grid);
        ASSERT_TRUE(table.has_value());
        query.emplace(grid, &*table, spaceSaving);
        query->BuildPickTree(prompt);
    }
    std::optional<zmap::SurfacePoint> pick(const Camera& cam, V through)
    {
        const auto [wx, wy] = cam.pixelOf(through);
        return pickPixel(cam, wx, wy);
    }
    std::optional<zmap::SurfacePoint> pickPixel(const Camera& cam, int wx, int wy)
    {
        zmap::SurfacePoint out;
        if (!query->PickSurfacePoint(wx, wy, cam.view(), out)) {
            return std::nullopt;
        }
        return out;
    }

    zmap::CStockGrid grid;
    std::optional<zmap::CullBlockTable> table;
    std::optional<zmap::CStockQuery> query;
    testsupport::RecordingPrompt prompt;
};

void expectPoint(const std::optional<zmap::SurfacePoint>& p, V at, V normal)
{
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, at.x, 1e-5);
    EXPECT_NEAR(p->y, at.y, 1e-5);
    EXPECT_NEAR(p->z, at.z, 1e-5);
    const V n = unit(normal);
    EXPECT_NEAR(p->nx, n.x, 1e-6);
    EXPECT_NEAR(p->ny, n.y, 1e-6);
    EXPECT_NEAR(p->nz, n.z, 1e-6);
}

TEST(StockPick, TopBandGivesTheBlankTopFacingUp)
{
    // cut box [0, 20] x [0, 10] in a blank reaching 5 further in x min and 3 in y max
    PickRig rig({21, 11, 1.0f, 0, 0, 8, 0, 5, 0, 3, 0});
    zmaptest::setHeights(rig.grid, [](int, int) { return 2.0f; });  // the grid all cut down
    rig.finish();
    const Camera cam = fromAbove({10, 5, 8}, 4);
    expectPoint(rig.pick(cam, {-3, 5, 8}), {-3, 5, 8}, {0, 0, 1});
    expectPoint(rig.pick(cam, {12, 12, 8}), {12, 12, 8}, {0, 0, 1});
    // the cut grid beside the bands: its flat block
    expectPoint(rig.pick(cam, {12, 5, 8}), {12, 5, 2}, {0, 0, 1});
}

TEST(StockPick, FromBelowAHoleThroughTheStockFails)
{
    PickRig rig({21, 21, 1.0f, 0, 0, 5, 0});
    zmaptest::setHeights(rig.grid, [](int r, int c) { return r >= 8 && r <= 12 && c >= 8 && c <= 12 ? -1.0f : 5.0f; });
    rig.finish();
    const Camera cam = fromBelow({10, 10, 0}, 4);
    EXPECT_FALSE(rig.pick(cam, {10, 10, 0}).has_value());
    expectPoint(rig.pick(cam, {3, 4, 0}), {3, 4, 0}, {0, 0, -1});
}

TEST(StockPick, FromBelowTheBottomStandsWhereItsTriangleHasMaterial)
{
    // Cut through where column - row >= 3: the cell at row 5, column 8 is split along LL-UR,
    // its lower-right triangle wholly cut, its upper-left one keeping the corner UL.
    PickRig rig({21, 21, 1.0f, 0, 0, 5, 0});
    zmaptest::setHeights(rig.grid, [](int r, int c) { return c - r >= 3 ? -1.0f : 5.0f; });
    rig.finish();
    const Camera cam = fromBelow({10, 10, 0}, 4);
    EXPECT_FALSE(rig.pick(cam, {8.75, 5.25, 0}).has_value());
    expectPoint(rig.pick(cam, {8.25, 5.75, 0}), {8.25, 5.75, 0}, {0, 0, -1});
}

TEST(StockPick, NearerOfTwoTrianglesOnTheRayWins)
{
    // A ridge at column 5 (height 9) over a floor at 1, seen from +x and above: the ray through
    // the ridge's slope also meets the floor behind it.
    PickRig rig({11, 11, 1.0f, 0, 0, 10, 0});
    zmaptest::setHeights(rig.grid, [](int, int c) { return c == 5 ? 9.0f : 1.0f; });
    rig.finish();
    const double h = 1 / std::sqrt(2.0);
    const V q{5.5, 5.25, 5};
    const Camera cam{{0, 1, 0}, {-h, 0, h}, {h, 0, h}, q, 1};
    expectPoint(rig.pick(cam, q), q, {8, 0, 1});
}

TEST(StockPick, EqualDepthKeepsTheFirstTriangle)
{
    // Quad LL 2, LR 4, UL 1, UR 2, split along LL-UR; a vertical ray on that diagonal meets
    // both triangles at the same depth: the first tried, (UL, LL, UR), keeps it.
    PickRig rig({3, 3, 1.0f, 0, 0, 5, 0});
    const float heights[3][3] = {{2, 4, 3}, {1, 2, 3}, {3, 3, 3}};
    zmaptest::setHeights(rig.grid, [&](int r, int c) { return heights[r][c]; });
    rig.finish();
    const Camera cam = fromAbove({0.5, 0.5, 5}, 2);
    expectPoint(rig.pick(cam, {0.5, 0.5, 5}), {0.5, 0.5, 2}, {-1, 1, 1});
}

TEST(StockPick, ParallelToTheTopNeverHitsABandOrAFlatLeaf)
{
    // An uncut stock with bands seen from +x along a ray just above the top (within the
    // tolerance): the walls stand below it, and the top band and flat leaves are not tried.
    PickRig rig({21, 11, 1.0f, 0, 0, 8, 0, 0, 0, 3, 2});
    rig.finish();
    const Camera side{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {10, 5, 8.0005}, 1};
    EXPECT_FALSE(rig.pickPixel(side, kViewSide / 2, kViewSide / 2).has_value());
    // lower, the same ray meets the x-max wall
    const Camera lower{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {10, 5, 4}, 1};
    expectPoint(rig.pickPixel(lower, kViewSide / 2, kViewSide / 2), {20, 5, 4}, {1, 0, 0});
}

TEST(StockPick, FailedPicksLeaveTheOutputsUntouched)
{
    PickRig rig({21, 21, 1.0f, 0, 0, 5, 0});
    rig.finish();
    zmap::SurfacePoint out{1, 2, 3, 4, 5, 6};
    auto untouched = [&] {
        EXPECT_EQ(out.x, 1);
        EXPECT_EQ(out.y, 2);
        EXPECT_EQ(out.z, 3);
        EXPECT_EQ(out.nx, 4);
        EXPECT_EQ(out.ny, 5);
        EXPECT_EQ(out.nz, 6);
    };
    zmap::SurfacePoint first;
    ASSERT_TRUE(rig.query->PickSurfacePoint(100, 100, fromAbove({10, 10, 5}, 2).view(), first));
    zmap::PickView singular = fromAbove({10, 10, 5}, 2).view();
    singular.modelView[10] = 0;  // z squashed flat
    // twice: the second sees the same view and must not fall back on the inverse before it
    EXPECT_FALSE(rig.query->PickSurfacePoint(100, 100, singular, out));
    EXPECT_FALSE(rig.query->PickSurfacePoint(100, 100, singular, out));
    untouched();
    // beside the stock
    const Camera cam = fromAbove({10, 10, 5}, 2);
    const auto [wx, wy] = cam.pixelOf({30, 10, 5});
    EXPECT_FALSE(rig.query->PickSurfacePoint(wx, wy, cam.view(), out));
    untouched();
    // the same view on the stock: the singular one before does not stick
    EXPECT_TRUE(rig.query->PickSurfacePoint(100, 100, cam.view(), out));
    EXPECT_FLOAT_EQ(out.z, 5);
}

TEST(StockPick, SpaceSavingModeStepsTheDrawnCells)
{
    // A pit at node (5, 5): at 1 pixel per cell the coarse drawing steps two cells and
    // passes over it; a zoom of 0 gives no step at all.
    struct StepCase {
        bool spaceSaving;
        double zoom;
        std::optional<double> z;
    };
    const StepCase cases[] = {{false, 1, 1.0}, {true, 1, 5.0}, {true, 4, 1.0}, {true, 0, std::nullopt}};
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.spaceSaving) + " zoom " + std::to_string(c.zoom));
        PickRig rig({21, 21, 1.0f, 0, 0, 5, 0});
        zmaptest::setHeights(rig.grid, [](int r, int col) { return r == 5 && col == 5 ? 1.0f : 5.0f; });
        rig.finish(c.spaceSaving);
        zmap::PickView view = fromAbove({5, 5, 5}, c.zoom > 0 ? c.zoom : 1).view();
        view.zoom = c.zoom;
        zmap::SurfacePoint out;
        const bool hit = rig.query->PickSurfacePoint(kViewSide / 2, kViewSide / 2, view, out);
        ASSERT_EQ(hit, c.z.has_value());
        if (hit) {
            EXPECT_FLOAT_EQ(out.z, static_cast<float>(*c.z));
        }
    }
}

TEST(PickTree, OneBlockIsOneLeaf)
{
    PickRig rig({50, 40, 1.0f, 0, 0, 5, 0});
    rig.finish();
    const zmap::PickTreeNode* root = rig.query->pickTree();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isLeaf());
    EXPECT_EQ(root->xMax, 49);
    EXPECT_EQ(root->yMax, 39);
}

TEST(PickTree, ThreeRowsByTwoColumnsSplitsTheRowsFirstTwoThenOne)
{
    // 2 block columns x 3 block rows
    PickRig rig({151, 251, 1.0f, 0, 0, 5, 0});
    zmaptest::setHeights(rig.grid, [](int r, int c) { return r > 220 && c < 30 ? 1.0f : 5.0f; });
    rig.finish();
    const zmap::PickTreeNode* root = rig.query->pickTree();
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->isLeaf());
    EXPECT_EQ(root->left->firstRow, 0);
    EXPECT_EQ(root->left->lastRow, 1);
    EXPECT_EQ(root->right->firstRow, 2);
    EXPECT_EQ(root->right->lastRow, 2);
    EXPECT_EQ(root->left->lastCol - root->left->firstCol, 1);
    // the right node's columns split next; the leaf at block (2, 0) holds the low corner
    const zmap::PickTreeNode& corner = *root->right->left;
    EXPECT_TRUE(corner.isLeaf());
    EXPECT_EQ(corner.firstCol, 0);
    EXPECT_EQ(corner.zMin, 1);
    EXPECT_EQ(corner.yMin, 200);
    EXPECT_EQ(corner.yMax, 250);
    EXPECT_EQ(root->zMin, 1);
    EXPECT_EQ(root->xMax, 150);
}

// Gives out a number of nodes, then refuses.
class RationedNodes final : public zmap::IPickNodeSource {
public:
    explicit RationedNodes(int nodes) : m_left(nodes) {}
    std::unique_ptr<zmap::PickTreeNode> makeNode() override
    {
        if (m_left-- <= 0) {
            return nullptr;
        }
        return std::make_unique<zmap::PickTreeNode>();
    }

private:
    int m_left;
};

TEST(PickTree, NodeThatCannotBeHadLeavesNoTreeAndPicksFail)
{
    // 3 x 3 blocks take 17 nodes; the build stops at the 10th. The nodes made before are
    // freed (the leak check of the sanitizer build fails the run otherwise).
    PickRig rig({251, 251, 1.0f, 0, 0, 5, 0});
    rig.finish();
    ASSERT_NE(rig.query->pickTree(), nullptr);
    RationedNodes rationed(9);
    rig.query->BuildPickTree(rig.prompt, rationed);
    EXPECT_EQ(rig.query->pickTree(), nullptr);
    const auto entries = rig.prompt.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "内存分配错误");
    EXPECT_EQ(entries[0].icon, platform::MessageIcon::Error);
    EXPECT_FALSE(rig.pick(fromAbove({100, 100, 5}, 1), {100, 100, 5}).has_value());
}

// ---- the ray cast over everything ----------------------------------------------------

struct Hit {
    V point;
    V normal;
};

// The outer faces in their order, then every block: flat ones as one plane, the rest
// triangle by triangle; the nearest by eye depth, the first of equals.
std::optional<Hit> castOverEverything(const zmap::CStockGrid& g, const zmap::CullBlockTable& table, V o, V d,
                                      const Camera& cam)
{
    const double t = g.m_LengthEpsilon;
    const double b = g.m_BlankMinZ, top = g.m_BlankMaxZ;
    auto in = [t](double v, double lo, double hi) { return v - lo >= -t && v - hi <= t; };
    auto h = [&](int r, int c) { return double(g.m_Heights.row(r)[c]); };
    auto nodeX = [&](int c) { return c == g.m_Cols - 1 ? double(g.m_GridMaxX) : g.m_GridMinX + c * double(g.m_CellSize); };
    auto nodeY = [&](int r) { return r == g.m_Rows - 1 ? double(g.m_GridMaxY) : g.m_GridMinY + r * double(g.m_CellSize); };
    // faces: the top bands
    if ((g.m_MarginMinX || g.m_MarginMaxX || g.m_MarginMaxY || g.m_MarginMinY) && d.z > 0) {
        const V p = o + ((top - o.z) / d.z) * d;
        if ((g.m_MarginMinX && in(p.x, g.m_BlankMinX, g.m_GridMinX) && in(p.y, g.m_GridMinY, g.m_GridMaxY)) ||
            (g.m_MarginMaxX && in(p.x, g.m_GridMaxX, g.m_BlankMaxX) && in(p.y, g.m_GridMinY, g.m_GridMaxY)) ||
            (g.m_MarginMaxY && in(p.x, g.m_BlankMinX, g.m_BlankMaxX) && in(p.y, g.m_GridMaxY, g.m_BlankMaxY)) ||
            (g.m_MarginMinY && in(p.x, g.m_BlankMinX, g.m_BlankMaxX) && in(p.y, g.m_BlankMinY, g.m_GridMinY))) {
            return Hit{{p.x, p.y, top}, {0, 0, 1}};
        }
    }
    // the bottom, seen from below where material stands over it
    if (d.z < 0) {
        const V p = o + ((b - o.z) / d.z) * d;
        if (in(p.x, g.m_BlankMinX, g.m_BlankMaxX) && in(p.y, g.m_BlankMinY, g.m_BlankMaxY)) {
            const bool inRows = in(p.y, g.m_GridMinY, g.m_GridMaxY);
            bool material = !g.m_HasThroughCut || (g.m_MarginMinX && p.x - g.m_GridMinX <= t && inRows) ||
                            (g.m_MarginMaxX && p.x - g.m_GridMaxX >= -t && inRows) ||
                            (g.m_MarginMaxY && p.y - g.m_GridMaxY >= -t) || (g.m_MarginMinY && p.y - g.m_GridMinY <= t);
            const int i = std::max(static_cast<int>(std::trunc((p.y - g.m_GridMinY) / g.m_CellSize)), 0);
            const int j = std::max(static_cast<int>(std::trunc((p.x - g.m_GridMinX) / g.m_CellSize)), 0);
            if (!material && i < g.m_Rows - 1 && j < g.m_Cols - 1) {
                // the triangle of the cell holding the point, by the split rule
                const double ll = h(i, j), lr = h(i, j + 1), ul = h(i + 1, j), ur = h(i + 1, j + 1);
                auto fl = [&](double v) { return v < b ? double(g.m_HoleZ) : v; };
                const double fu = (p.x - nodeX(j)) / (nodeX(j + 1) - nodeX(j));
                const double fv = (p.y - nodeY(i)) / (nodeY(i + 1) - nodeY(i));
                auto any = [b](double a1, double a2, double a3) { return a1 >= b || a2 >= b || a3 >= b; };
                if (std::fabs(fl(ur) - fl(ll)) - std::fabs(fl(lr) - fl(ul)) < 10.0 * g.m_CellSize) {
                    material = fv >= fu ? any(ll, ul, ur) : any(ll, lr, ur);
                } else {
                    material = fv < 1 - fu ? any(ll, ul, lr) : any(ul, lr, ur);
                }
            }
            if (material) {
                return Hit{{p.x, p.y, b}, {0, 0, -1}};
            }
        }
    }
    // the profile of a border line at u: under the line between its nodes
    auto under = [&](bool alongX, int line, double u, double z) {
        const double lo = alongX ? g.m_GridMinX : g.m_GridMinY;
        const int n = alongX ? g.m_Cols : g.m_Rows;
        const int k = std::max(static_cast<int>(std::trunc((u - lo) / g.m_CellSize)), 0);
        if (k >= n - 1) {
            return false;
        }
        double ha = alongX ? h(line, k) : h(k, line);
        double hb = alongX ? h(line, k + 1) : h(k + 1, line);
        if ((ha <= b && hb <= b) || (z > ha && z > hb)) {
            return false;
        }
        ha = std::max(ha, b);
        hb = std::max(hb, b);
        const double u0 = alongX ? nodeX(k) : nodeY(k);
        const double u1 = alongX ? nodeX(k + 1) : nodeY(k + 1);
        return z - ha <= t + (hb - ha) / (u1 - u0) * (u - u0);
    };
    struct Wall {
        int axis;
        double plane, side;
        bool own;
        int line;
    };
    const Wall walls[] = {{1, g.m_BlankMinY, -1, g.m_MarginMinY != 0, 0},
                          {1, g.m_BlankMaxY, 1, g.m_MarginMaxY != 0, g.m_Rows - 1},
                          {0, g.m_BlankMinX, -1, g.m_MarginMinX != 0, 0},
                          {0, g.m_BlankMaxX, 1, g.m_MarginMaxX != 0, g.m_Cols - 1}};
    for (const Wall& w : walls) {
        const double dd = w.axis == 0 ? d.x : d.y;
        const double oo = w.axis == 0 ? o.x : o.y;
        if (dd == 0 || w.side * dd < 0) {
            continue;
        }
        V p = o + ((w.plane - oo) / dd) * d;
        (w.axis == 0 ? p.x : p.y) = w.plane;
        const double u = w.axis == 0 ? p.y : p.x;
        const bool inFace = w.axis == 0 ? in(p.y, g.m_BlankMinY, g.m_BlankMaxY) : in(p.x, g.m_BlankMinX, g.m_BlankMaxX);
        if (!inFace || !in(p.z, b, top)) {
            continue;
        }
        const bool accepted =
            w.own ||
            (w.axis == 1 ? (g.m_MarginMinX && p.x - g.m_GridMinX <= t) || (g.m_MarginMaxX && p.x - g.m_GridMaxX >= -t)
                         : (g.m_MarginMaxY && p.y - g.m_GridMaxY >= -t) || (g.m_MarginMinY && p.y - g.m_GridMinY <= t)) ||
            under(w.axis == 1, w.line, u, p.z);
        if (accepted) {
            return Hit{p, w.axis == 0 ? V{w.side, 0, 0} : V{0, w.side, 0}};
        }
    }
    std::optional<Hit> best;
    double bestDepth = -1e300;
    auto offer = [&](V p, V n) {
        const double depth = dot(cam.ez, p - cam.centre);
        if (depth > bestDepth) {
            bestDepth = depth;
            best = Hit{p, n};
        }
    };
    for (int br = 0; br < table.blockRows(); ++br) {
        for (int bc = 0; bc < table.blockCols(); ++bc) {
            const zmap::CullBlock& blk = table.block(br, bc);
            if (blk.MaxZ <= b) {
                continue;
            }
            const int i0 = br * 100, j0 = bc * 100;
            const int i1 = std::min(i0 + 100, g.m_Rows - 1), j1 = std::min(j0 + 100, g.m_Cols - 1);
            if (blk.MaxZ == blk.MinZ) {
                if (d.z != 0) {
                    const V p = o + ((blk.MaxZ - o.z) / d.z) * d;
                    if (in(p.x, nodeX(j0), nodeX(j1)) && in(p.y, nodeY(i0), nodeY(i1))) {
                        offer({p.x, p.y, blk.MaxZ}, {0, 0, 1});
                    }
                }
                continue;
            }
            for (int i = i0; i < i1; ++i) {
                for (int j = j0; j < j1; ++j) {
                    const int rr[] = {i, i, i + 1, i + 1};  // LL LR UL UR
                    const int cc[] = {j, j + 1, j, j + 1};
                    V p[4];
                    double fl[4];
                    bool up[4];
                    for (int k = 0; k < 4; ++k) {
                        const double v = h(rr[k], cc[k]);
                        up[k] = v >= b;
                        fl[k] = up[k] ? v : g.m_HoleZ;
                        p[k] = {nodeX(cc[k]), nodeY(rr[k]), std::max(v, b)};
                    }
                    const bool other = std::fabs(fl[3] - fl[0]) - std::fabs(fl[1] - fl[2]) >= 10.0 * g.m_CellSize;
                    const int tris[2][3] = {{other ? 3 : 2, other ? 2 : 0, other ? 1 : 3},
                                            {other ? 1 : 3, other ? 2 : 0, other ? 0 : 1}};
                    for (const auto& tri : tris) {
                        if (!up[tri[0]] && !up[tri[1]] && !up[tri[2]]) {
                            continue;
                        }
                        const V a = p[tri[0]], bb = p[tri[1]], c = p[tri[2]];
                        const V n = cross(bb - a, c - bb);
                        const double nd = dot(n, d);
                        if (nd <= 0) {
                            continue;
                        }
                        const V q = o + (dot(n, a - o) / nd) * d;
                        // inside: within the split diagonal's x and y ranges and on the side of
                        // the right-angle corner, each widened by the tolerance (along y)
                        const V e = other ? p[2] : p[0], f = other ? p[1] : p[3];
                        const V r = &tri == &tris[0] ? a : c;
                        const double slope = (f.y - e.y) / (f.x - e.x);
                        const double sideQ = (q.y - e.y) - slope * (q.x - e.x);
                        const double sideR = (r.y - e.y) - slope * (r.x - e.x);
                        const bool inside = in(q.x, std::min(e.x, f.x), std::max(e.x, f.x)) &&
                                            in(q.y, std::min(e.y, f.y), std::max(e.y, f.y)) &&
                                            (sideR > 0 ? sideQ >= -t : sideQ <= t);
                        if (inside) {
                            offer(q, n);
                        }
                    }
                }
            }
        }
    }
    return best;
}

// Distance of (x, y) from its cell's edges and both diagonals, in cells.
double nearestEdge(const zmap::CStockGrid& g, double x, double y)
{
    const double u = (x - g.m_GridMinX) / g.m_CellSize, v = (y - g.m_GridMinY) / g.m_CellSize;
    const double fu = u - std::floor(u), fv = v - std::floor(v);
    return std::min({fu, 1 - fu, fv, 1 - fv, std::fabs(fu - fv) / std::sqrt(2.0), std::fabs(fu + fv - 1) / std::sqrt(2.0)});
}

TEST(StockPick, RandomViewsAgreeWithARayCastOverEverything)
{
    std::mt19937 random(8383);
    std::uniform_real_distribution<double> unitReal(0, 1);
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(trial);
        StockShape shape{231, 173, 0.5f, -20, 10, 6, 0};
        if (trial % 2 == 1) {
            shape.marginMinX = 4;
            shape.marginMaxY = 3;
        }
        PickRig rig(shape);
        std::uniform_int_distribution<int> level(-20, 600);
        const int flatBlock = trial;  // a block of one height
        zmaptest::setHeights(rig.grid, [&](int r, int c) {
            if ((r / 100) * 3 + c / 100 == flatBlock) {
                return 3.25f;
            }
            // hills with noise in steps of 0.01, and a hole cut through
            if (std::hypot(r - 90, c - 140) < 12) {
                return -1.0f;
            }
            const double hill = 3 + 2.5 * std::sin(r * 0.07) * std::cos(c * 0.05);
            return static_cast<float>(std::round(hill * 100 + level(random) % 40 - 20) * 0.01);
        });
        rig.finish();
        int hits = 0;
        for (int n = 0; n < 150; ++n) {
            // a view from above or below the horizon, looking at a random point of the stock
            const double az = unitReal(random) * 6.283185307;
            const double el = (n % 3 == 2 ? -1 : 1) * (0.3 + unitReal(random) * 1.2);
            const V ez{std::cos(az) * std::cos(el), std::sin(az) * std::cos(el), std::sin(el)};
            const V ex = unit(cross({0, 0, 1}, ez));
            const V ey = cross(ez, ex);
            // every third of them at the hole
            const bool atHole = n % 3 == 2 && n % 2 == 0;
            const V target{atHole ? 47 + unitReal(random) * 6 : rig.grid.m_BlankMinX + unitReal(random) * (rig.grid.m_BlankMaxX - rig.grid.m_BlankMinX) * 1.1,
                           atHole ? 52 + unitReal(random) * 6 : rig.grid.m_BlankMinY + unitReal(random) * (rig.grid.m_BlankMaxY - rig.grid.m_BlankMinY),
                           unitReal(random) * 6};
            const Camera cam{ex, ey, ez, target, 2 + unitReal(random) * 30};
            const int spread = atHole ? 10 : kViewSide / 2;
            const int wx = kViewSide / 2 + std::uniform_int_distribution<int>(-spread, spread)(random);
            const int wy = kViewSide / 2 + std::uniform_int_distribution<int>(-spread, spread)(random);
            const auto got = rig.pickPixel(cam, wx, wy);
            const auto expected = castOverEverything(rig.grid, *rig.table, cam.rayPoint(wx, wy), ez, cam);
            SCOPED_TRACE(n);
            ASSERT_EQ(got.has_value(), expected.has_value());
            if (!got) {
                continue;
            }
            ++hits;
            EXPECT_NEAR(got->x, expected->point.x, 1e-4);
            EXPECT_NEAR(got->y, expected->point.y, 1e-4);
            EXPECT_NEAR(got->z, expected->point.z, 1e-4);
            if (nearestEdge(rig.grid, expected->point.x, expected->point.y) > 0.01) {
                const V nrm = unit(expected->normal);
                EXPECT_NEAR(got->nx, nrm.x, 1e-4);
                EXPECT_NEAR(got->ny, nrm.y, 1e-4);
                EXPECT_NEAR(got->nz, nrm.z, 1e-4);
            }
        }
        EXPECT_GT(hits, 50);
    }
}

}  // namespace
