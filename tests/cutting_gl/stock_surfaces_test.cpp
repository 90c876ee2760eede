// The tiled renderer's surface drawing after a real set-up under Xvfb: tile tops, hole
// footprints, walls and faces recorded strip by strip, the walls under a changed screen
// rectangle, and the whole stock drawn and read back against the painter's stock list.
#include "tests/controls/viewport_fixture.h"
#include "tests/cutting_gl/stock_fixture.h"

#include "cutting/gl/gl_strip_emitter.h"
#include "cutting/gl/stock_painter.h"
#include "cutting/gl/stock_renderer.h"
#include "cutting/gl/wall_span.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;
using cuttinggl::CStockRenderer;
using cuttinggl::RecordedStrip;
using cuttinggl::StockSide;
using cuttinggl::StripRecorder;
using cuttingtest::Vec3;

namespace {

// The window's size in pixels; at() maps eye coordinates to pixels about its centre (250, 150),
// and the pixel tests scan every one of its 150000 pixels.
constexpr int kWidth = 500;
constexpr int kHeight = 300;
// Pure red for untouched stock and pure green for cut stock, so a recorded vertex colour or a
// read-back pixel shows plainly which of the two was chosen; both the renderer and the painter get
// this pair.
const cuttinggl::Rgb kStock{1.0f, 0.0f, 0.0f};
const cuttinggl::Rgb kCut{0.0f, 1.0f, 0.0f};
// The blank's top and bottom heights given to makeStock; wallTops treats any vertex above kBottom
// as the top of its wall segment.
constexpr float kTop = 0.0f;
constexpr float kBottom = -20.0f;

using StandardView = void (COpenGLViewport::*)();

// A grid of cell 1 from the origin and its renderer, set up for a view of the blank.
class Surfaces {
public:
    // Members are built in declaration order, so the grid exists before the renderer and painter
    // that take it; makeStock then fills it with cell 1 from the origin between kTop and kBottom.
    Surfaces(int cols, int rows, const cuttingtest::Margins& margin = {}) : window(kWidth, kHeight)
    {
        cuttingtest::makeStock(grid, cols, rows, 1.0f, kTop, kBottom, margin);
        renderer.SetColours(kStock, kCut);
        painter.SetColours(kStock, kCut);
    }
    // The body runs before any member is destroyed, so the window and its GL context are still
    // there while the renderer and painter release their GL objects.
    ~Surfaces()
    {
        window.makeCurrent();
        renderer.Release();
        painter.Release();
        window.doneCurrent();
    }
    // Copying is deleted: the renderer and painter are constructed from this object's own grid
    // member, and the destructor releases their GL objects once.
    Surfaces(const Surfaces&) = delete;
    Surfaces& operator=(const Surfaces&) = delete;

    // Frames the blank: the scene box takes its min and max in x, y and z, the standard view is
    // applied through the member pointer, and ZoomToFit then fits the box to the window.
    void view(StandardView standard)
    {
        window.viewport().SetSceneBox(grid.m_BlankMinX, grid.m_BlankMaxX, grid.m_BlankMinY, grid.m_BlankMaxY,
                                      grid.m_BlankMinZ, grid.m_BlankMaxZ);
        (window.viewport().*standard)();
        window.viewport().ZoomToFit();
    }
    // Lays the tiles in a frame of their own (the stencil it writes stays for the cut).
    bool setUp(StandardView standard = &COpenGLViewport::ViewIso, int step = 1)
    {
        // The view must be set before the frame, since BuildTiles reads the viewport's view while
        // that frame is drawn.
        view(standard);
        bool built = false;
        // Captures the local flag by reference, so the scene is cleared again before this function
        // returns.
        window.scene = [&](COpenGLViewport& viewport) {
            built = renderer.BuildTiles(viewport.View(), step, viewport.HasPixelBufferObject());
        };
        // Draws one frame; the scene callback runs inside it, and that is where the tiles are
        // built and the stencil is written.
        window.pixels();
        // Cleared so later frames do not build the tiles again or write through a reference to the
        // finished local flag.
        window.scene = nullptr;
        return built;
    }
    // Runs one drawing into a fresh recorder, fails the test on any emitter misuse or on a strip
    // left open, and returns the strips by value.
    std::vector<RecordedStrip> record(const std::function<void(StripRecorder&)>& draw)
    {
        StripRecorder recording;
        draw(recording);
        EXPECT_EQ(recording.misuses(), 0);
        EXPECT_FALSE(recording.stripOpen());
        return recording.strips();
    }
    // The window position of a model point.
    QPoint at(float x, float y, float z)
    {
        // ModelToEye converts the point in place to eye coordinates measured from the window's
        // centre.
        window.viewport().ModelToEye(&x, &y, &z);
        // Image rows run downwards, so eye y is subtracted: eye (10, 20) lands on pixel (260,
        // 130), eye (0, 0) on (250, 150).
        return {kWidth / 2 + static_cast<int>(std::lround(x)), kHeight / 2 - static_cast<int>(std::lround(y))};
    }
    // A screen rectangle of zero size at the point's eye position, in the form wallSpan and
    // DrawWallUnder take.
    cuttinggl::ScreenRect eyePoint(float x, float y, float z)
    {
        window.viewport().ModelToEye(&x, &y, &z);
        return {x, x, y, y};
    }

    zmap::CStockGrid grid;
    CStockRenderer renderer{grid};
    cuttinggl::CStockPainter painter{grid};
    ViewportWindow window;
};

// Under the light the stock drawings share: light 0, colour material, flat shading.
void lit(const std::function<void()>& draw)
{
    // Flat shading colours each triangle by its last vertex, which is the vertex the
    // recorded-strip tests check for colour.
    glShadeModel(GL_FLAT);
    glPushAttrib(GL_LIGHTING_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // With colour material on, each vertex colour drives the front diffuse, so the stock and cut
    // colours show under light 0.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // Both the painter's list and the tiled renderer are drawn through this, so their pixels can
    // be compared under the same light.
    draw();
    glDisable(GL_COLOR_MATERIAL);
    glPopAttrib();
}

// Positions along the wall (x for the y walls) of every vertex at the top of its segment.
std::vector<float> wallTops(const std::vector<RecordedStrip>& strips)
{
    // Collects x only, so it suits the y-min and y-max walls, which are the only walls drawn with
    // it here.
    std::vector<float> out;
    for (const RecordedStrip& s : strips) {
        for (const cuttinggl::RecordedVertex& v : s.vertices) {
            // A wall strip pairs a top and a bottom vertex per sample; only the top ones are above
            // kBottom, apart from samples cut down to the bottom.
            if (v.position[2] > kBottom) {
                out.push_back(v.position[0]);
            }
        }
    }
    return out;
}

bool holds(const std::vector<float>& values, float v)
{
    // Exact float equality works here because wall samples lie on whole cell positions.
    return std::find(values.begin(), values.end(), v) != values.end();
}

struct MergeCase {
    const char* name;
    // The depth of column 11 on row 0, between columns 10 and 12, which are both cut to -5.
    float second;  // the sample between two at -5
    bool merged;
};

// 5.0005 differs from its neighbours by 0.0005, within a thousandth, so column 11 merges into
// their run; 5.0020 differs by 0.002 and keeps a vertex of its own.
TEST(StockSurfacesRecorded, NeighbouringWallSamplesWithinAThousandthMerge)
{
    const MergeCase cases[] = {{"5.0005", -5.0005f, true}, {"5.0020", -5.0020f, false}};
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surfaces s(40, 20);
        ASSERT_TRUE(s.setUp());
        // Each cutBox here covers a single sample, on row 0, which lies on the y-min wall.
        cuttingtest::cutBox(s.grid, 10, 10, 0, 0, -5.0f);
        cuttingtest::cutBox(s.grid, 11, 11, 0, 0, c.second);
        cuttingtest::cutBox(s.grid, 12, 12, 0, 0, -5.0f);
        // The y-min wall over columns 0 to 30 at step 1.
        const auto tops = wallTops(s.record([&](StripRecorder& r) { s.renderer.DrawWall(r, StockSide::MinY, 0, 30, 1); }));
        EXPECT_TRUE(holds(tops, 10.0f));
        EXPECT_EQ(holds(tops, 11.0f), !c.merged);
        EXPECT_TRUE(holds(tops, 12.0f));
        // Columns 0 to 9 are untouched and level, so column 5 lies inside a merged run and gives
        // no vertex.
        EXPECT_FALSE(holds(tops, 5.0f));  // inside the flat run at the top
    }
}

TEST(StockSurfacesRecorded, WallSamplesFromLastButOneOnAreNeverMerged)
{
    Surfaces s(40, 20);
    ASSERT_TRUE(s.setUp());
    // Untouched stock: every sample from 4 to 20 sits at kTop, so only the merging rule decides
    // which of them appear.
    const auto tops = wallTops(s.record([&](StripRecorder& r) { s.renderer.DrawWall(r, StockSide::MinY, 4, 20, 1); }));
    // One flat run: its start, its end before the last but one, then each sample from there.
    EXPECT_EQ(tops, (std::vector<float>{4.0f, 18.0f, 19.0f, 20.0f}));
}

TEST(StockSurfacesRecorded, AWallSampleAtTheBottomClosesTheStripAndTheNextOpensOneThere)
{
    Surfaces s(40, 20);
    ASSERT_TRUE(s.setUp());
    // A single sample cut exactly to the bottom, leaving the wall no height at column 8.
    cuttingtest::cutBox(s.grid, 8, 8, 0, 0, kBottom);
    const auto strips = s.record([&](StripRecorder& r) { s.renderer.DrawWall(r, StockSide::MinY, 0, 20, 1); });
    // Exactly two strips: one ends at column 8, the next starts there, and column 8 contributes
    // only its bottom point to each.
    ASSERT_EQ(strips.size(), 2u);
    const Vec3 gap{8.0f, 0.0f, kBottom};
    EXPECT_TRUE(cuttingtest::sameVec(strips[0].vertices.back().position, gap));
    EXPECT_TRUE(cuttingtest::sameVec(strips[1].vertices.front().position, gap));
    // The second strip's first two vertices belong to column 8, so its third already comes from
    // column 9.
    EXPECT_EQ(strips[1].vertices[2].position[0], 9.0f);
    // The y-min wall faces outward along negative y.
    EXPECT_TRUE(cuttingtest::sameVec(strips[0].vertices.front().normal, {0.0f, -1.0f, 0.0f}));
}

struct SplitCase {
    const char* name;
    // The drop along the main diagonal; the other diagonal, from -2 to -1, always changes by 1.
    float alongMain;   // height change from (r, c) to (r2, c2), in cells
    bool otherDiagonal;
};

TEST(StockSurfacesRecorded, AQuadSplitsAcrossItsSteepDiagonal)
{
    const SplitCase cases[] = {{"12 and 1", 12.0f, true}, {"10.5 and 1", 10.5f, false}};
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surfaces s(6, 6);
        ASSERT_TRUE(s.setUp());
        // The quad (row 1, col 1)-(row 2, col 2), cell 1.
        cuttingtest::setHeight(s.grid, 1, 1, -1.0f);
        // setHeight takes column then row: (1,1) at -1, (2,2) at -1 minus the case's drop, (2,1)
        // at -2, (1,2) at -1.
        cuttingtest::setHeight(s.grid, 2, 2, -1.0f - c.alongMain);
        cuttingtest::setHeight(s.grid, 2, 1, -2.0f);
        cuttingtest::setHeight(s.grid, 1, 2, -1.0f);
        const auto strips = s.record([&](StripRecorder& r) { s.renderer.DrawTileTop(r, 0, 0, 1); });
        int inQuad = 0, onMain = 0;
        for (const RecordedStrip& strip : strips) {
            for (const cuttingtest::Triangle& t : cuttingtest::triangles(strip)) {
                bool inside = true, a = false, b = false;
                for (const auto* v : t.v) {
                    inside = inside && v->position[0] >= 1.0f && v->position[0] <= 2.0f && v->position[1] >= 1.0f &&
                             v->position[1] <= 2.0f;
                    a = a || (v->position[0] == 1.0f && v->position[1] == 1.0f);
                    b = b || (v->position[0] == 2.0f && v->position[1] == 2.0f);
                }
                inQuad += inside;
                // A triangle on the main diagonal has both (1,1) and (2,2) as corners.
                onMain += inside && a && b;
            }
        }
        // Either split yields exactly two triangles inside the quad.
        EXPECT_EQ(inQuad, 2);
        // With a drop of 12 neither triangle has both main corners, so the split runs along the
        // other diagonal; with 10.5 both triangles share the main diagonal.
        EXPECT_EQ(onMain, c.otherDiagonal ? 0 : 2);
    }
}

TEST(StockSurfacesRecorded, TrianglesWhollyAtTheTopAreStockColouredTheRestCut)
{
    Surfaces s(8, 8);
    ASSERT_TRUE(s.setUp());
    // A 2 by 2 pocket 1 below the top, so triangles at its rim have one or two corners at the top
    // and the rest lower.
    cuttingtest::cutBox(s.grid, 3, 4, 3, 4, -1.0f);
    const auto strips = s.record([&](StripRecorder& r) { s.renderer.DrawTileTop(r, 0, 0, 1); });
    int oneAtTop = 0, allAtTop = 0;
    for (const RecordedStrip& strip : strips) {
        for (const cuttingtest::Triangle& t : cuttingtest::triangles(strip)) {
            const int atTop = static_cast<int>(std::count_if(std::begin(t.v), std::end(t.v),
                                                             [](const auto* v) { return v->position[2] == kTop; }));
            // Flat shading shows the strip's last vertex of each triangle.
            const cuttinggl::Rgb shown = t.v[2]->colour;
            EXPECT_EQ(shown, atTop == 3 ? kStock : kCut) << atTop;
            // Both counts must be non-zero, so the test sees mixed triangles as well as wholly
            // untouched ones.
            oneAtTop += atTop == 1;
            allAtTop += atTop == 3;
        }
    }
    EXPECT_GT(oneAtTop, 0);
    EXPECT_GT(allAtTop, 0);
}

TEST(StockSurfacesRecorded, CutThroughTrianglesAreLeftOutAndTheirCornersSitAtTheHoleHeight)
{
    Surfaces s(8, 6);
    ASSERT_TRUE(s.setUp());
    // Columns 3 and 4 cut through every row down to -30, below the bottom at -20.
    cuttingtest::cutBox(s.grid, 3, 4, 0, 5, -30.0f);  // a slot through, edge to edge
    const auto strips = s.record([&](StripRecorder& r) { s.renderer.DrawTileTop(r, 0, 0, 1); });
    // Each of the five row pairs: one strip each side of the slot.
    EXPECT_EQ(strips.size(), 10u);
    int atHole = 0;
    for (const RecordedStrip& strip : strips) {
        for (const cuttinggl::RecordedVertex& v : strip.vertices) {
            // Only two heights may appear: the untouched top, within a rounding margin, and the
            // grid's m_HoleZ where a corner touches the slot.
            EXPECT_TRUE(v.position[2] >= kTop - 1e-6f || v.position[2] == s.grid.m_HoleZ) << v.position[2];
            atHole += v.position[2] == s.grid.m_HoleZ;
        }
        for (const cuttingtest::Triangle& t : cuttingtest::triangles(strip)) {
            // A triangle with all three corners below the bottom is never emitted.
            EXPECT_FALSE(std::all_of(std::begin(t.v), std::end(t.v),
                                     [&](const auto* v) { return v->position[2] < kBottom; }));
        }
    }
    EXPECT_GT(atHole, 0);
}

TEST(StockSurfacesRecorded, HoleFootprintsCoverTheSlotPushedOutOnTheGridsEdges)
{
    Surfaces s(8, 6);
    ASSERT_TRUE(s.setUp());
    cuttingtest::cutBox(s.grid, 3, 4, 0, 5, -30.0f);
    float high = 0.0f, low = 0.0f;
    bool drawn = false;
    // high and low are filled by the call and must come back as the heights of the top and of the
    // slot.
    const auto strips = s.record([&](StripRecorder& r) { drawn = s.renderer.StencilTileHoles(r, 0, 0, high, low, 1); });
    EXPECT_TRUE(drawn);
    EXPECT_EQ(high, kTop);
    EXPECT_EQ(low, -30.0f);
    // Where a hole reaches the grid's edge its footprint is pushed past that edge by the view's
    // zoom plus one.
    const float push = s.renderer.View().zoom + 1.0f;
    float yMin = 1e9f, yMax = -1e9f;
    for (const RecordedStrip& strip : strips) {
        for (const cuttinggl::RecordedVertex& v : strip.vertices) {
            EXPECT_EQ(v.position[2], kBottom);
            EXPECT_GE(v.position[0], 3.0f);
            EXPECT_LE(v.position[0], 4.0f);
            yMin = std::min(yMin, v.position[1]);
            yMax = std::max(yMax, v.position[1]);
        }
    }
    // The slot reaches rows 0 and 5, so its footprint runs past both of them by that push.
    EXPECT_FLOAT_EQ(yMin, -push);
    EXPECT_FLOAT_EQ(yMax, 5.0f + push);
    // A tile starting on the last row draws nothing.
    EXPECT_TRUE(s.record([&](StripRecorder& r) { EXPECT_FALSE(s.renderer.StencilTileHoles(r, 5, 0, high, low, 1)); })
                    .empty());
}

TEST(StockSurfacesRecorded, ASideWithAMarginIsOneFaceOneWithoutIsTheWallAndTheMarginsBeyondIt)
{
    // Margins run minX, maxX, minY, maxY, so the blank spans x -3 to 33 and y -2 to 19, with no
    // margin past the y-max row.
    Surfaces s(30, 20, {3.0f, 4.0f, 2.0f, 0.0f});
    ASSERT_TRUE(s.setUp());
    // The y-min side has a margin, so it is one flat quad across the whole blank from top to
    // bottom.
    const auto withMargin = s.record([&](StripRecorder& r) { s.renderer.DrawFace(r, StockSide::MinY); });
    ASSERT_EQ(withMargin.size(), 1u);
    ASSERT_EQ(withMargin[0].vertices.size(), 4u);
    for (const cuttinggl::RecordedVertex& v : withMargin[0].vertices) {
        EXPECT_EQ(v.position[1], -2.0f);
        EXPECT_TRUE(v.position[0] == -3.0f || v.position[0] == 33.0f);
        EXPECT_TRUE(v.position[2] == kTop || v.position[2] == kBottom);
    }
    // The y-max side has no margin: the grid's wall over columns 0 to 29 plus the two margin
    // pieces beyond either end, all facing positive y.
    const auto without = s.record([&](StripRecorder& r) { s.renderer.DrawFace(r, StockSide::MaxY); });
    ASSERT_EQ(without.size(), 3u);
    std::vector<std::pair<float, float>> spans;
    for (const RecordedStrip& strip : without) {
        float from = 1e9f, to = -1e9f;
        for (const cuttinggl::RecordedVertex& v : strip.vertices) {
            EXPECT_EQ(v.position[1], 19.0f);
            EXPECT_TRUE(cuttingtest::sameVec(v.normal, {0.0f, 1.0f, 0.0f}));
            from = std::min(from, v.position[0]);
            to = std::max(to, v.position[0]);
        }
        spans.emplace_back(from, to);
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans, (std::vector<std::pair<float, float>>{{-3.0f, 0.0f}, {0.0f, 29.0f}, {29.0f, 33.0f}}));
}

TEST(StockSurfacesRecorded, TilesLaidOverAGridSinceResampledDrawNothingOfIt)
{
    Surfaces s(200, 100);
    ASSERT_TRUE(s.setUp());
    // A tool change resampled the grid coarser before the view set up again.
    cuttingtest::makeStock(s.grid, 50, 25, 4.0f, kTop, kBottom);
    // Once the grid has been remade after the tiles were laid, the renderer reports that they no
    // longer describe it.
    EXPECT_FALSE(s.renderer.DescribesGrid());
    float high = 0.0f, low = 0.0f;
    // Every drawing entry point is tried with indices from the old layout, and none of them may
    // emit a strip.
    const auto strips = s.record([&](StripRecorder& r) {
        s.renderer.DrawAllTiles(r);
        s.renderer.DrawTileTop(r, 150, 90, 1);
        EXPECT_FALSE(s.renderer.StencilTileHoles(r, 90, 150, high, low, 1));
        s.renderer.DrawWall(r, StockSide::MaxY, 0, 199, 1);
        s.renderer.DrawFace(r, StockSide::MinY);
        s.renderer.DrawWallsUnder(r, {200.0f, -200.0f, 150.0f, -150.0f});
    });
    EXPECT_TRUE(strips.empty());
}

// The wall a standard view shows on a grid without margins, and the model point at the
// middle of its height, half a cell past column (or row) index.
struct VisibleWall {
    // Which wall to use; wallMinY and wallMaxY take precedence over the x walls.
    StockSide side;
    float x, y;
};

// For index 20 and a visible y-min wall this gives the point (20.5, m_BlankMinY), half a cell past
// column 20 on the blank's edge.
VisibleWall visibleWall(const cuttinggl::FaceVisibility& f, const zmap::CStockGrid& g, float index)
{
    if (f.wallMinY || f.wallMaxY) {
        return {f.wallMinY ? StockSide::MinY : StockSide::MaxY, index + 0.5f, f.wallMinY ? g.m_BlankMinY : g.m_BlankMaxY};
    }
    return {f.wallMinX ? StockSide::MinX : StockSide::MaxX, f.wallMinX ? g.m_BlankMinX : g.m_BlankMaxX, index + 0.5f};
}

const cuttinggl::EdgeRange& edgeOf(const cuttinggl::TileLayout& t, StockSide side)
{
    switch (side) {
    case StockSide::MinY: return t.edgeMinY();
    case StockSide::MaxY: return t.edgeMaxY();
    case StockSide::MaxX: return t.edgeMaxX();
    // MinX falls out of the switch to the return after it, so every path returns.
    case StockSide::MinX: break;
    }
    return t.edgeMinX();
}

struct SpanView {
    const char* name;
    StandardView view;
    // Applied through ViewState::rotate after the standard view, so the wall is also tested from
    // angles that no standard view gives.
    int turnX, turnY;  // a turn after the standard view, in mouse pixels
};

TEST(StockSurfacesWallSpan, TheColumnsUnderARectangleWithFiveToSpareHeldToTheEdgeRange)
{
    const SpanView views[] = {{"iso", &COpenGLViewport::ViewIso, 0, 0},
                              {"iso turned", &COpenGLViewport::ViewIso, 90, 0},
                              {"iso turned back", &COpenGLViewport::ViewIso, -120, 20},
                              {"front", &COpenGLViewport::ViewFront, 0, 0},
                              {"right tipped", &COpenGLViewport::ViewRight, 10, -30}};
    for (const SpanView& v : views) {
        SCOPED_TRACE(v.name);
        Surfaces s(60, 50);
        s.view(v.view);
        // Turns the view before the tiles are built, so the build sees the turned view.
        s.window.viewport().ChangeView([&](controls::ViewState& view) { view.rotate(v.turnX, v.turnY); });
        bool built = false;
        s.window.scene = [&](COpenGLViewport& viewport) {
            built = s.renderer.BuildTiles(viewport.View(), 1, viewport.HasPixelBufferObject());
        };
        s.window.pixels();
        ASSERT_TRUE(built);
        // A point at index 20.5 along the visible wall, half-way down it.
        const VisibleWall wall = visibleWall(s.renderer.Faces(), s.grid, 20.0f);
        const cuttinggl::EdgeRange& edge = edgeOf(s.renderer.Tiles(), wall.side);
        const auto span = [&](const cuttinggl::ScreenRect& rect, const cuttinggl::EdgeRange& onScreen) {
            return cuttinggl::wallSpan(wall.side, rect, s.renderer.Inverse(), s.renderer.Walls(), onScreen, s.grid);
        };
        const float middle = (kTop + kBottom) / 2;
        const auto under = span(s.eyePoint(wall.x, wall.y, middle), edge);
        ASSERT_TRUE(under.has_value());
        // Five columns to spare on each side of column 20: 15 to 25.
        EXPECT_EQ(under->first, 15);
        EXPECT_EQ(under->last, 25);
        // Held to the grid's start and to a narrower on-screen range.
        const bool alongX = wall.side == StockSide::MinY || wall.side == StockSide::MaxY;
        // At index 2.5 the span would run from 2 - 5 = -3 to 7; it is held at 0.
        const VisibleWall nearStart = visibleWall(s.renderer.Faces(), s.grid, 2.0f);
        const auto start = span(s.eyePoint(nearStart.x, nearStart.y, middle), edge);
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(start->first, 0);
        EXPECT_EQ(start->last, 7);
        // An on-screen range of 18 to 40 cuts the 15 to 25 span down to 18 to 25.
        const auto narrow = span(s.eyePoint(wall.x, wall.y, middle), {18, 40});
        ASSERT_TRUE(narrow.has_value());
        EXPECT_EQ(narrow->first, 18);
        EXPECT_EQ(narrow->last, 25);
        // Past the wall's far end, above its top, below its bottom: nothing.
        const float beyond = static_cast<float>(alongX ? s.grid.m_Cols : s.grid.m_Rows) + 10.0f;
        // Ten cells past the wall's far end, outside the grid.
        const VisibleWall past = visibleWall(s.renderer.Faces(), s.grid, beyond);
        EXPECT_FALSE(span(s.eyePoint(past.x, past.y, middle), edge).has_value());
        // Three above the top and three below the bottom, both off the wall's face.
        EXPECT_FALSE(span(s.eyePoint(wall.x, wall.y, kTop + 3.0f), edge).has_value());
        EXPECT_FALSE(span(s.eyePoint(wall.x, wall.y, kBottom - 3.0f), edge).has_value());
        // A rectangle reaching the wall by any one of its corners draws the column there,
        // however far the rest of it lies off the wall.
        for (const float z : {kTop - 0.3f, kBottom + 0.3f}) {
            const cuttinggl::ScreenRect corner = s.eyePoint(wall.x, wall.y, z);
            // The corner is a zero-size rectangle, so its xMin and yMin are the eye point itself.
            const float x = corner.xMin, y = corner.yMin, d = 60.0f;
            // Four rectangles, each with the point as one corner and reaching 60 away in one of
            // the four diagonal directions.
            const cuttinggl::ScreenRect rects[] = {
                {x + d, x, y + d, y}, {x, x - d, y + d, y}, {x + d, x, y, y - d}, {x, x - d, y, y - d}};
            for (const cuttinggl::ScreenRect& rect : rects) {
                // The whole wall counts as on screen, so only the rectangle limits the span.
                const auto reached = span(rect, {0, alongX ? s.grid.m_Cols - 1 : s.grid.m_Rows - 1});
                ASSERT_TRUE(reached.has_value()) << z;
                // Each rectangle must still include columns 15 to 25, whatever lies beyond that
                // corner.
                EXPECT_LE(reached->first, 15);
                EXPECT_GE(reached->last, 25);
            }
        }
    }
}

TEST(StockSurfacesWallSpan, WallsUnderARectangleDrawOnlyThoseColumns)
{
    Surfaces s(60, 50);
    ASSERT_TRUE(s.setUp());
    // The wall point at index 30.5, so with five to spare columns 25 to 35 are expected.
    const VisibleWall wall = visibleWall(s.renderer.Faces(), s.grid, 30.0f);
    const auto strips = s.record(
        [&](StripRecorder& r) { s.renderer.DrawWallUnder(r, wall.side, s.eyePoint(wall.x, wall.y, (kTop + kBottom) / 2)); });
    ASSERT_FALSE(strips.empty());
    const bool alongX = wall.side == StockSide::MinY || wall.side == StockSide::MaxY;
    float from = 1e9f, to = -1e9f;
    for (const RecordedStrip& strip : strips) {
        for (const cuttinggl::RecordedVertex& v : strip.vertices) {
            from = std::min(from, v.position[alongX ? 0 : 1]);
            to = std::max(to, v.position[alongX ? 0 : 1]);
        }
    }
    EXPECT_EQ(from, 25.0f);
    EXPECT_EQ(to, 35.0f);
}

// --- Pixels ---

bool near(QRgb pixel, const QColor& wanted, int tolerance = 3)
{
    // Compares red, green and blue separately, each within the tolerance; alpha is ignored.
    return std::abs(qRed(pixel) - wanted.red()) <= tolerance && std::abs(qGreen(pixel) - wanted.green()) <= tolerance &&
           std::abs(qBlue(pixel) - wanted.blue()) <= tolerance;
}

// The renderer's whole stock, set up and drawn in one frame.
QImage wholeStock(Surfaces& s, StandardView standard, int step = 1)
{
    s.view(standard);
    // The walls are drawn only if BuildTiles succeeded in this same frame.
    s.window.scene = [&](COpenGLViewport& viewport) {
        if (s.renderer.BuildTiles(viewport.View(), step, viewport.HasPixelBufferObject())) {
            s.renderer.DrawWalls();
        }
    };
    // The image of that single frame; the scene is then cleared so later frames draw nothing of
    // it.
    QImage image = s.window.pixels();
    s.window.scene = nullptr;
    return image;
}

void saveShot(const QImage& image, const char* name)
{
    // Images are written only when the shot-folder environment variable is set and not empty.
    if (const QByteArray folder = qgetenv("QUOREL_SHOT_FOLDER"); !folder.isEmpty()) {
        image.save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
    }
}

TEST(StockSurfacesPixels, FromBelowWithoutAHoleTheBottomIsOneQuad)
{
    Surfaces s(200, 100);
    // Columns 30 to 70, rows 60 to 85, cut to -5: a pocket well above the bottom at -20.
    cuttingtest::cutBox(s.grid, 30, 70, 60, 85, -5.0f);  // a pocket, not through
    StripRecorder recording;
    // The first frame goes into the recorder, so its strips can be counted.
    s.renderer.SetEmitter(&recording);
    const QImage image = wholeStock(s, &COpenGLViewport::ViewBottom);
    EXPECT_FALSE(s.renderer.HasThroughCut());
    std::vector<const RecordedStrip*> bottoms;
    for (const RecordedStrip& strip : recording.strips()) {
        if (cuttingtest::isBottom(strip)) {
            bottoms.push_back(&strip);
        }
    }
    ASSERT_EQ(bottoms.size(), 1u);
    EXPECT_EQ(bottoms[0]->vertices.size(), 4u);
    // With no emitter the next frame draws through GL and gives real pixels.
    s.renderer.SetEmitter(nullptr);
    const QImage drawn = wholeStock(s, &COpenGLViewport::ViewBottom);
    EXPECT_NE(drawn.pixel(s.at(50.0f, 72.0f, kBottom)), QColor(Qt::black).rgb());
    // (50, 72) lies under the pocket and (150, 30) under untouched stock; the flat bottom must
    // look the same at both.
    EXPECT_EQ(drawn.pixel(s.at(50.0f, 72.0f, kBottom)), drawn.pixel(s.at(150.0f, 30.0f, kBottom)));
}

TEST(StockSurfacesPixels, FromBelowTheBackgroundShowsThroughASlotToTheGridsEdge)
{
    Surfaces s(200, 100);
    // Columns 90 to 100 cut to -30 in every row of 0 to 99.
    cuttingtest::cutBox(s.grid, 90, 100, 0, 99, -30.0f);  // a slot through, edge to edge
    const QImage image = wholeStock(s, &COpenGLViewport::ViewBottom);
    saveShot(image, "tiled-stock-below-slot");
    EXPECT_TRUE(s.renderer.HasThroughCut());
    const QRgb background = QColor(Qt::black).rgb();
    for (const float y : {1.0f, 50.0f, 98.0f}) {
        SCOPED_TRACE(y);
        // x 95 lies inside the slot, 60 and 130 on either side of it.
        EXPECT_EQ(image.pixel(s.at(95.0f, y, kBottom)), background);
        EXPECT_NE(image.pixel(s.at(60.0f, y, kBottom)), background);
        EXPECT_NE(image.pixel(s.at(130.0f, y, kBottom)), background);
    }
}

struct SameAsListCase {
    const char* name;
    StandardView view;
};

TEST(StockSurfacesPixels, TheWholeStockPaintsWhatThePaintersStockListPaints)
{
    const SameAsListCase cases[] = {
        {"above", &COpenGLViewport::ViewTop},
        {"iso", &COpenGLViewport::ViewIso},
        {"below", &COpenGLViewport::ViewBottom},
    };
    for (const SameAsListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Margins of 6 and 3 in x only, so both drawings also include the margin faces.
        Surfaces s(200, 100, {6.0f, 3.0f, 0.0f, 0.0f});
        cuttingtest::cutBox(s.grid, 30, 70, 60, 85, -5.0f);    // a pocket
        cuttingtest::cutBox(s.grid, 90, 95, 0, 99, -30.0f);    // a slot through, edge to edge
        cuttingtest::cutBox(s.grid, 130, 160, 20, 40, -12.0f);  // a deeper pocket
        s.view(c.view);
        ASSERT_GE(s.window.viewport().Zoom() * s.grid.m_CellSize, 2.0f);  // step 1 for both
        // Marks the grid changed, so the painter builds its list from the cuts just made.
        s.painter.StockChanged();
        s.window.scene = [&](COpenGLViewport&) {
            lit([&] {
                cuttinggl::GlStripEmitter gl;
                s.painter.DrawStockList(gl);
            });
        };
        // First frame: the painter's whole list through a GL emitter under the shared light.
        const QImage list = s.window.pixels();
        s.window.scene = [&](COpenGLViewport& viewport) {
            ASSERT_TRUE(s.renderer.BuildTiles(viewport.View(), 1, viewport.HasPixelBufferObject()));
            lit([&] {
                cuttinggl::GlStripEmitter gl;
                s.renderer.DrawStockFull(gl);
            });
        };
        // Second frame: the tiles are built and the whole tiled stock drawn under the same light,
        // from the same view.
        const QImage tiled = s.window.pixels();
        s.window.scene = nullptr;
        saveShot(tiled, (std::string("tiled-stock-") + c.name).c_str());
        saveShot(list, (std::string("list-stock-") + c.name).c_str());
        int differing = 0, shown = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                shown += list.pixel(x, y) != QColor(Qt::black).rgb();
                // A pixel differs when any channel of the two images differs by more than 2.
                differing += !near(list.pixel(x, y), QColor::fromRgb(tiled.pixel(x, y)), 2);
            }
        }
        // More than a tenth of the window must show stock, so the comparison covers real drawing.
        EXPECT_GT(shown, kWidth * kHeight / 10);
        // Edge pixels aside: cut-through corners sit 0.1 below the bottom in the tiles.
        EXPECT_LE(differing, shown / 200) << differing << " of " << shown;
    }
}

TEST(StockSurfacesPixels, DrawingAllTilesRefreshesTheirRectanglesAndBottomBytes)
{
    Surfaces s(200, 100);
    s.view(&COpenGLViewport::ViewIso);
    // Zoomed in on the left: tiles on the right are off the screen.
    for (int i = 0; i < 12; ++i) {
        // Twelve wheel steps zoom towards the left, so the right-hand tiles fall off the screen.
        s.window.viewport().ChangeView([](controls::ViewState& view) { view.wheelZoom(-200.0f, 0.0f, 1.0f); });
    }
    bool built = false;
    s.window.scene = [&](COpenGLViewport& viewport) {
        built = s.renderer.BuildTiles(viewport.View(), 1, viewport.HasPixelBufferObject());
    };
    s.window.pixels();
    ASSERT_TRUE(built);
    const cuttinggl::TileLayout& tiles = s.renderer.Tiles();
    // Seven columns by four rows of tiles for the 200 by 100 grid.
    ASSERT_EQ(tiles.tileCols(), 7);
    ASSERT_EQ(tiles.tileRows(), 4);
    ASSERT_TRUE(tiles.tile(1, 0).onScreen);
    ASSERT_FALSE(tiles.tile(1, 6).onScreen);
    EXPECT_FALSE(s.renderer.HasThroughCut());
    // Copied by value before the cuts, so the later checks compare against the set-up values.
    const cuttinggl::TileRecord pocketBefore = tiles.tile(1, 0);
    const cuttinggl::TileRecord untouchedBefore = tiles.tile(3, 1);
    // After the set-up: a pocket in tile (1, 0), holes through tiles (2, 1) and (1, 6).
    cuttingtest::cutBox(s.grid, 5, 20, 35, 50, -8.0f);
    cuttingtest::cutBox(s.grid, 35, 40, 65, 70, -30.0f);
    // Columns 185 to 190 lie in tile (1, 6), which is off the screen.
    cuttingtest::cutBox(s.grid, 185, 190, 35, 40, -30.0f);
    StripRecorder recording;
    // Cuts made after the set-up are seen only when the tiles are drawn again.
    s.renderer.DrawAllTiles(recording);
    EXPECT_TRUE(s.renderer.HasThroughCut());
    // The hole through tile (2, 1) is on screen, so its tile now reaches the bottom.
    EXPECT_TRUE(tiles.tile(2, 1).reachesBottom);
    // The pocket at -8 stops above the bottom, so its tile does not reach it.
    EXPECT_FALSE(tiles.tile(1, 6).reachesBottom);  // off the screen: not drawn, not refreshed
    EXPECT_FALSE(tiles.tile(1, 0).reachesBottom);
    // The pocket's tile reaches lower on the screen now; an untouched tile keeps its place.
    EXPECT_LT(tiles.tile(1, 0).screenYMin, pocketBefore.screenYMin);
    // The pocket only lowers the surface, so the tile's top on the screen stays where it was.
    EXPECT_EQ(tiles.tile(1, 0).screenYMax, pocketBefore.screenYMax);
    EXPECT_EQ(tiles.tile(3, 1).screenYMin, untouchedBefore.screenYMin);
    EXPECT_EQ(tiles.tile(3, 1).screenXMax, untouchedBefore.screenXMax);
}

}  // namespace
