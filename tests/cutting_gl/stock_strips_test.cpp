// The full-resolution stock drawing, recorded strip by strip.
#include "tests/cutting_gl/stock_fixture.h"

#include "cutting/gl/stock_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using cuttinggl::CStockPainter;
using cuttinggl::RecordedStrip;
using cuttinggl::StripRecorder;
using cuttingtest::Vec3;

namespace {

const cuttinggl::Rgb kStock{1.0f, 0.0f, 0.0f};
const cuttinggl::Rgb kCut{0.0f, 1.0f, 0.0f};

struct Stock {
    zmap::CStockGrid grid;
    CStockPainter painter{grid};
    StripRecorder recording;

    Stock(int cols, int rows, const cuttingtest::Margins& margin = {})
    {
        cuttingtest::makeStock(grid, cols, rows, 1.0f, 0.0f, -20.0f, margin);
        painter.SetColours(kStock, kCut);
    }
    const std::vector<RecordedStrip>& draw()
    {
        painter.StockChanged();
        recording.clear();
        painter.DrawStockList(recording);
        EXPECT_EQ(recording.misuses(), 0);
        EXPECT_FALSE(recording.stripOpen());
        return recording.strips();
    }
};

std::vector<const RecordedStrip*> withNormal(const std::vector<RecordedStrip>& strips, const Vec3& n)
{
    std::vector<const RecordedStrip*> out;
    for (const RecordedStrip& s : strips) {
        if (cuttingtest::hasNormal(s, n)) {
            out.push_back(&s);
        }
    }
    return out;
}

std::vector<const RecordedStrip*> topStrips(const std::vector<RecordedStrip>& strips)
{
    std::vector<const RecordedStrip*> out;
    for (const RecordedStrip& s : strips) {
        if (cuttingtest::isTop(s)) {
            out.push_back(&s);
        }
    }
    return out;
}

TEST(StockStrips, UncutStockIsOneStripPerRowPairWithThreeQuadWallsAndOneBottomQuad)
{
    Stock stock(6, 5);
    // The last column half a cell in, as a grid whose extent is no whole number of cells.
    stock.grid.m_GridMaxX = 4.5f;
    stock.grid.m_BlankMaxX = 4.5f;
    const auto& strips = stock.draw();

    const auto top = topStrips(strips);
    ASSERT_EQ(top.size(), 4u);  // rows - 1 row pairs
    for (std::size_t pair = 0; pair < top.size(); ++pair) {
        const auto& v = top[pair]->vertices;
        ASSERT_EQ(v.size(), 12u);
        // Diagonal A0-B1: B0, A0, B1, A1 and onwards, upper row first in each column.
        for (std::size_t i = 0; i < v.size(); ++i) {
            const float x = std::min(static_cast<float>(i / 2), 4.5f);
            const float y = static_cast<float>(pair) + (i % 2 == 0 ? 1.0f : 0.0f);
            EXPECT_TRUE(cuttingtest::sameVec(v[i].position, {x, y, 0.0f})) << "pair " << pair << " vertex " << i;
            // At the blank top exactly counts as untouched.
            EXPECT_EQ(v[i].colour, kStock);
            EXPECT_GT(v[i].normal[2], 0.0f);
        }
    }

    const auto bottom = withNormal(strips, {0.0f, 0.0f, -1.0f});
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(bottom[0]->vertices.size(), 4u);

    const Vec3 wallNormals[] = {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (const Vec3& n : wallNormals) {
        const auto wall = withNormal(strips, n);
        ASSERT_EQ(wall.size(), 1u);
        const auto& v = wall[0]->vertices;
        ASSERT_EQ(v.size(), 8u);  // samples 0, N-2, N-1, N, each top then bottom
        const bool alongX = n[1] != 0.0f;
        const float along[] = {0.0f, alongX ? 4.0f : 3.0f, alongX ? 4.5f : 4.0f, alongX ? 4.5f : 4.0f};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(v[2 * k].position[alongX ? 0 : 1], along[k]);
            EXPECT_FLOAT_EQ(v[2 * k].position[2], 0.0f);
            EXPECT_FLOAT_EQ(v[2 * k + 1].position[2], -20.0f);
            EXPECT_EQ(v[2 * k].colour, kStock);
        }
    }
    EXPECT_EQ(strips.size(), 4u + 1u + 4u);
}

TEST(StockStrips, HeightAtTheBottomIsASolidCornerWithoutWall)
{
    Stock stock(6, 5);
    cuttingtest::setHeight(stock.grid, 2, 0, -20.0f);
    const auto& strips = stock.draw();
    EXPECT_FALSE(stock.painter.ThroughCut());
    // The top still reaches the sample, lying on the bottom, in the cut colour.
    const auto top = topStrips(strips);
    ASSERT_EQ(top.size(), 6u);  // the first row pair split by the steep quad beside the sample
    const auto& first = top[0]->vertices;
    EXPECT_EQ(first.size(), 6u);
    EXPECT_TRUE(cuttingtest::sameVec(first[5].position, {2.0f, 0.0f, -20.0f}));
    EXPECT_EQ(first[5].colour, kCut);
    // The y-min wall comes down to the bottom there and rises again after it.
    const auto wall = withNormal(strips, {0.0f, -1.0f, 0.0f});
    ASSERT_EQ(wall.size(), 2u);
    EXPECT_TRUE(cuttingtest::sameVec(wall[0]->vertices.back().position, {2.0f, 0.0f, -20.0f}));
    EXPECT_TRUE(cuttingtest::sameVec(wall[1]->vertices.front().position, {2.0f, 0.0f, -20.0f}));
    for (const RecordedStrip* s : wall) {
        for (const auto& v : s->vertices) {
            EXPECT_FALSE(v.position[0] == 2.0f && v.position[2] > -20.0f);
        }
    }
    EXPECT_EQ(withNormal(strips, {0.0f, 0.0f, -1.0f}).size(), 1u);
}

// After a cut the rebuild learns of a hole through the bottom from the culling blocks'
// build, without a scan of its own: it must find what the scan finds, also where a table
// has blocks of several sizes or none at all.
TEST(StockStrips, RebuildAfterACutFindsAHoleThroughTheBottomAsAScanDoes)
{
    struct Case {
        const char* name;
        int cols, rows, col, row;
        float height;
        bool through;
    };
    const Case cases[] = {
        {"untouched", 250, 120, 0, 0, 0.0f, false},
        {"a sample at the bottom", 250, 120, 200, 110, -20.0f, false},
        {"a sample below it in the last block", 250, 120, 249, 119, -20.5f, true},
        {"a sample below it in the first block", 250, 120, 0, 0, -21.0f, true},
        {"too narrow for blocks", 2, 50, 1, 40, -21.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock(c.cols, c.rows);
        stock.painter.SetSpaceSaving(true);
        cuttingtest::setHeight(stock.grid, c.col, c.row, c.height);
        stock.painter.RebuildStockList();
        EXPECT_EQ(stock.painter.ThroughCut(), c.through);
        stock.painter.StockChanged();
        EXPECT_EQ(stock.painter.ThroughCut(), c.through);
    }
}

// Whether a triangle lies wholly over columns [x0, x1].
bool within(const cuttingtest::Triangle& t, float x0, float x1)
{
    return std::all_of(std::begin(t.v), std::end(t.v),
                       [&](const auto* v) { return v->position[0] >= x0 && v->position[0] <= x1; });
}

TEST(StockStrips, SlotCutThroughLeavesHolesInTopAndBottomAndDropsTheWalls)
{
    Stock stock(10, 6, {2.0f, 2.0f, 0.0f, 0.0f});
    cuttingtest::cutBox(stock.grid, 4, 5, 0, 5, -25.0f);
    const auto& strips = stock.draw();
    EXPECT_TRUE(stock.painter.ThroughCut());

    int topTriangles = 0, bottomTriangles = 0;
    for (const RecordedStrip& s : strips) {
        if (!cuttingtest::isTop(s) && !cuttingtest::isBottom(s)) {
            continue;
        }
        for (const auto& t : cuttingtest::triangles(s)) {
            EXPECT_FALSE(within(t, 4.0f, 5.0f)) << "a triangle over the slot";
            (cuttingtest::isTop(s) ? topTriangles : bottomTriangles) += 1;
        }
    }
    // 8 of the 9 quads of each of 5 row pairs (the one between the slot's columns is gone),
    // plus the two margins.
    EXPECT_EQ(topTriangles, 2 * 8 * 5 + 2 * 2);
    EXPECT_EQ(bottomTriangles, topTriangles);

    // The bottom: the grid bottom in strips, and the margin rectangles, mirrored.
    const auto bottom = withNormal(strips, {0.0f, 0.0f, -1.0f});
    const auto margins = std::count_if(bottom.begin(), bottom.end(), [](const RecordedStrip* s) {
        return s->vertices.size() == 4 && (s->vertices[0].position[0] < 0.0f || s->vertices[2].position[0] > 9.0f);
    });
    EXPECT_EQ(margins, 2);

    // Each y wall comes down beside the slot: it ends at column 4 and starts again at 5.
    for (const Vec3 n : {Vec3{0, -1, 0}, Vec3{0, 1, 0}}) {
        const auto wall = withNormal(strips, n);
        ASSERT_GE(wall.size(), 2u);
        EXPECT_TRUE(cuttingtest::sameVec(wall[0]->vertices.back().position,
                                         {4.0f, n[1] < 0 ? 0.0f : 5.0f, -20.0f}));
        EXPECT_FLOAT_EQ(wall[1]->vertices.front().position[0], 5.0f);
        EXPECT_FLOAT_EQ(wall[1]->vertices.front().position[2], -20.0f);
    }
}

struct DiagonalCase {
    const char* name;
    float drop;  // how far B1 of the quad at column 2, row pair 1 lies below the rest
    bool steep;
};

TEST(StockStrips, SteepDiagonalSplitsAlongB0A1InAStripOfItsOwn)
{
    const DiagonalCase cases[] = {
        {"ten cells exactly", 10.0f, true},
        {"just under ten cells", 9.9f, false},
    };
    for (const DiagonalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock(6, 4);
        cuttingtest::setHeight(stock.grid, 3, 2, -c.drop);
        const auto& strips = stock.draw();
        const auto top = topStrips(strips);
        if (!c.steep) {
            EXPECT_EQ(top.size(), 3u);
            continue;
        }
        // Row pair 1: two usual quads, the steep one, then the usual ones in a new strip;
        // row pair 2 likewise starts over after its own steep quad at column 3.
        ASSERT_GE(top.size(), 5u);
        EXPECT_EQ(top[0]->vertices.size(), 12u);
        ASSERT_EQ(top[1]->vertices.size(), 6u);
        ASSERT_EQ(top[2]->vertices.size(), 4u);
        const auto& steep = top[2]->vertices;
        EXPECT_TRUE(cuttingtest::sameVec(steep[0].position, {2.0f, 1.0f, 0.0f}));   // A0
        EXPECT_TRUE(cuttingtest::sameVec(steep[1].position, {2.0f, 2.0f, 0.0f}));   // B0
        EXPECT_TRUE(cuttingtest::sameVec(steep[2].position, {3.0f, 1.0f, 0.0f}));   // A1
        EXPECT_TRUE(cuttingtest::sameVec(steep[3].position, {3.0f, 2.0f, -10.0f}));  // B1
        EXPECT_EQ(top[3]->vertices.size(), 6u);
        // The flat triangle keeps the stock colour; the sloping one is cut.
        EXPECT_EQ(steep[2].colour, kStock);
        EXPECT_EQ(steep[3].colour, kCut);
    }
}

TEST(StockStrips, BlankLargerOnAllSidesAddsMarginsAndWholeSideFaces)
{
    Stock stock(8, 6, {2.0f, 3.0f, 1.5f, 2.5f});
    cuttingtest::setHeight(stock.grid, 4, 3, -30.0f);  // one sample through, so the bottom has margins
    const auto& strips = stock.draw();

    // Outside the grid (x 0..7, y 0..5) lie only the margin strips, flat at the top or bottom.
    const auto outside = [](const RecordedStrip& s) {
        return std::any_of(s.vertices.begin(), s.vertices.end(), [](const auto& v) {
            return v.position[0] < 0.0f || v.position[0] > 7.0f || v.position[1] < 0.0f || v.position[1] > 5.0f;
        });
    };
    int topMargins = 0, bottomMargins = 0;
    for (const RecordedStrip& s : strips) {
        if (outside(s) && s.vertices.size() == 4 && s.vertices[0].normal[0] == 0.0f && s.vertices[0].normal[1] == 0.0f) {
            (s.vertices[0].normal[2] > 0.0f ? topMargins : bottomMargins) += 1;
            EXPECT_FLOAT_EQ(s.vertices[0].position[2], s.vertices[0].normal[2] > 0.0f ? 0.0f : -20.0f);
        }
    }
    EXPECT_EQ(topMargins, 4);
    EXPECT_EQ(bottomMargins, 4);

    struct Side {
        Vec3 normal;
        int along;  // the coordinate that runs along the face
        float from, to;
    };
    const Side sides[] = {
        {{0, -1, 0}, 0, -2.0f, 10.0f}, {{0, 1, 0}, 0, -2.0f, 10.0f}, {{-1, 0, 0}, 1, -1.5f, 7.5f}, {{1, 0, 0}, 1, -1.5f, 7.5f}};
    for (const Side& side : sides) {
        const auto face = withNormal(strips, side.normal);
        ASSERT_EQ(face.size(), 1u);
        const auto& v = face[0]->vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(std::min(v[0].position[side.along], v[3].position[side.along]), side.from);
        EXPECT_FLOAT_EQ(std::max(v[0].position[side.along], v[3].position[side.along]), side.to);
    }
}

TEST(StockStrips, PiecesInOrderDrawWhatTheWholeListDraws)
{
    Stock stock(12, 11, {2.0f, 0.0f, 0.0f, 1.0f});
    cuttingtest::cutBox(stock.grid, 3, 6, 2, 4, -5.0f);
    cuttingtest::cutBox(stock.grid, 8, 9, 5, 9, -30.0f);
    cuttingtest::setHeight(stock.grid, 10, 1, -12.0f);
    const std::vector<RecordedStrip> whole = stock.draw();

    const cuttinggl::StockListPlan plan = stock.painter.PlanStockList(3);
    EXPECT_EQ(plan.topBands, 4);     // 10 row pairs by 3
    EXPECT_EQ(plan.bottomBands, 4);  // a through cut: the bottom in bands too
    StripRecorder pieces;
    for (int piece = 0; piece < plan.pieceCount(); ++piece) {
        ASSERT_TRUE(stock.painter.DrawStockListPiece(pieces, plan, piece));
    }
    ASSERT_EQ(pieces.strips().size(), whole.size());
    for (std::size_t s = 0; s < whole.size(); ++s) {
        const auto& a = whole[s].vertices;
        const auto& b = pieces.strips()[s].vertices;
        ASSERT_EQ(a.size(), b.size()) << "strip " << s;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].position, b[i].position);
            EXPECT_EQ(a[i].normal, b[i].normal);
            EXPECT_EQ(a[i].colour, b[i].colour);
        }
    }
}

// What the compiled pieces draw of the grid's top or bottom: its triangles, each with the
// normal and colour of its last (provoking) vertex.
struct Surface {
    std::vector<cuttingtest::Triangle> triangles;
    // Edges used by one triangle only: the outline of the surface and of its holes. A crack
    // (a vertex on another triangle's edge) adds edges here.
    std::map<std::pair<Vec3, Vec3>, int> edges;
    double area = 0.0;  // seen from above
};

Surface surfaceOf(const std::vector<RecordedStrip>& strips, bool top)
{
    Surface out;
    for (const RecordedStrip& s : strips) {
        if (top ? !cuttingtest::isTop(s) : !cuttingtest::isBottom(s)) {
            continue;
        }
        for (const cuttingtest::Triangle& t : cuttingtest::triangles(s)) {
            out.triangles.push_back(t);
            const Vec3 n = cuttingtest::faceNormal(t);
            out.area += std::fabs(n[2]) / 2.0;
            for (int e = 0; e < 3; ++e) {
                const Vec3 a = t.v[e]->position, b = t.v[(e + 1) % 3]->position;
                ++out.edges[std::minmax(a, b)];
            }
        }
    }
    std::erase_if(out.edges, [](const auto& edge) { return edge.second != 1; });
    return out;
}

// A normal of unit length turned up (the top's normals point up, the bottom's down).
Vec3 upward(const Vec3& n)
{
    const float scale = (n[2] < 0.0f ? -1.0f : 1.0f) / std::hypot(n[0], n[1], n[2]);
    return {n[0] * scale, n[1] * scale, n[2] * scale};
}

struct MergeCase {
    const char* name;
    void (*cut)(zmap::CStockGrid&);
    bool fewerTriangles;
};

TEST(StockStrips, MergedPiecesDrawTheSameSurfaceWithoutCracksInFewerTriangles)
{
    const MergeCase cases[] = {
        {"uncut", [](zmap::CStockGrid&) {}, true},
        {"pocket, ramp and hole",
         [](zmap::CStockGrid& g) {
             cuttingtest::cutBox(g, 3, 14, 2, 9, -5.0f);
             cuttingtest::cutBox(g, 20, 26, 12, 17, -30.0f);  // through
             for (int c = 5; c < 25; ++c) {
                 cuttingtest::setHeight(g, c, 15, -0.25f * static_cast<float>(c));
             }
         },
         true},
        {"steep step", [](zmap::CStockGrid& g) { cuttingtest::cutBox(g, 0, 29, 10, 19, -15.0f); }, true},
        {"nothing level", [](zmap::CStockGrid& g) {
             for (int r = 0; r < 20; ++r) {
                 for (int c = 0; c < 30; ++c) {
                     cuttingtest::setHeight(g, c, r, -0.1f * static_cast<float>((c * 7 + r * 13) % 11));
                 }
             }
         },
         false},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock(30, 20, {2.0f, 0.0f, 1.0f, 0.0f});
        c.cut(stock.grid);
        stock.painter.StockChanged();
        cuttinggl::StockListPlan plan = stock.painter.PlanStockList(7);
        StripRecorder plain, merged;
        for (int piece = 0; piece < plan.pieceCount(); ++piece) {
            ASSERT_TRUE(stock.painter.DrawStockListPiece(plain, plan, piece));
        }
        plan.mergePlanes = true;
        for (int piece = 0; piece < plan.pieceCount(); ++piece) {
            ASSERT_TRUE(stock.painter.DrawStockListPiece(merged, plan, piece));
        }
        EXPECT_EQ(merged.misuses(), 0);
        for (const bool top : {true, false}) {
            SCOPED_TRACE(top ? "top" : "bottom");
            const Surface a = surfaceOf(plain.strips(), top);
            const Surface b = surfaceOf(merged.strips(), top);
            EXPECT_NEAR(b.area, a.area, 1e-3);
            EXPECT_EQ(b.edges, a.edges);
            if (top && c.fewerTriangles) {
                EXPECT_LT(b.triangles.size() * 2, a.triangles.size());
            }
            EXPECT_LE(b.triangles.size(), a.triangles.size());
            for (const cuttingtest::Triangle& t : b.triangles) {
                const cuttinggl::RecordedVertex& last = *t.v[2];
                ASSERT_TRUE(cuttingtest::sameVec(upward(cuttingtest::faceNormal(t)), upward(last.normal)));
                if (top) {
                    const bool untouched = std::min({t.v[0]->position[2], t.v[1]->position[2], t.v[2]->position[2]}) >= 0.0f;
                    EXPECT_EQ(last.colour, untouched ? kStock : kCut);
                }
            }
        }
    }
}

TEST(StockStrips, PieceOfAnOldPlanDrawsNothingOnceTheGridChanged)
{
    Stock stock(12, 11);
    const cuttinggl::StockListPlan plan = stock.painter.PlanStockList(3);
    cuttingtest::makeStock(stock.grid, 20, 11, 0.5f, 0.0f, -20.0f);
    StripRecorder pieces;
    EXPECT_FALSE(stock.painter.DrawStockListPiece(pieces, plan, 0));
    EXPECT_TRUE(pieces.strips().empty());
}

TEST(StockStrips, GridTooSmallDrawsTheBlankInstead)
{
    Stock stock(2, 6);
    const auto& strips = stock.draw();
    EXPECT_TRUE(strips.empty());
    ASSERT_EQ(stock.recording.listCalls().size(), 1u);
}

}  // namespace
