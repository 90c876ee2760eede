// The section view's stencil geometry, recorded: every triangle wound counter-clockwise
// seen from outside the stock (face culling decides what the stencil pass sees), the walls
// turned away from the viewer, and the bottom only while it is turned away too.
#include "tests/cutting_gl/stock_fixture.h"

#include "controls/gl/view_state.h"
#include "cutting/gl/cut_scene_renderer.h"
#include "cutting/gl/stock_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using controls::StandardView;
using controls::ViewState;
using cuttinggl::CCutSceneRenderer;
using cuttinggl::CStockPainter;
using cuttinggl::StripRecorder;
using cuttingtest::Vec3;

namespace {

// A 250 x 150 grid (3 x 2 culling blocks): a pocket whose corners split steeply, a hole cut
// through the bottom, a ramp, and notches in two corners, which give the walls a profile
// where no margin of blank lies beside the grid.
struct SectionStock {
    zmap::CStockGrid grid;
    CStockPainter painter{grid};
    CCutSceneRenderer renderer{grid, painter};

    explicit SectionStock(const cuttingtest::Margins& margins)
    {
        cuttingtest::makeStock(grid, 251, 151, 1.0f, 0.0f, -20.0f, margins);
        cuttingtest::cutBox(grid, 0, 20, 0, 10, -10.0f);
        cuttingtest::cutBox(grid, 230, 250, 140, 150, -12.0f);
        cuttingtest::cutBox(grid, 30, 80, 40, 100, -15.0f);
        cuttingtest::cutBox(grid, 150, 190, 50, 90, -25.0f);
        for (int r = 20; r <= 60; ++r) {
            for (int c = 200; c <= 240; ++c) {
                cuttingtest::setHeight(grid, c, r, -0.37f * static_cast<float>(c - 200 + r - 20));
            }
        }
        painter.StockChanged();
        painter.BuildCullBlocks();
    }
};

enum class Face { Top, Bottom, Wall };

struct Census {
    int top = 0, bottom = 0, wall = 0;
    int wrongWinding = 0;
    int wallsFacingViewer = 0;
};

// Which face a triangle belongs to, and whether it turns counter-clockwise seen from the
// outside of that face.
Census census(const std::vector<cuttinggl::RecordedStrip>& strips, const zmap::CStockGrid& g, const float* m)
{
    Census c;
    for (const cuttinggl::RecordedStrip& strip : strips) {
        for (const cuttingtest::Triangle& t : cuttingtest::triangles(strip)) {
            const Vec3 n = cuttingtest::faceNormal(t);
            const float size = std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]);
            const bool atFloor = t.v[0]->position[2] == g.m_BlankMinZ && t.v[1]->position[2] == g.m_BlankMinZ &&
                                 t.v[2]->position[2] == g.m_BlankMinZ;
            const Face face = std::fabs(n[2]) <= 1e-6f * size ? Face::Wall : atFloor ? Face::Bottom : Face::Top;
            Vec3 outward{0.0f, 0.0f, 0.0f};
            switch (face) {
            case Face::Top:
                ++c.top;
                outward = {0.0f, 0.0f, 1.0f};
                break;
            case Face::Bottom:
                ++c.bottom;
                outward = {0.0f, 0.0f, -1.0f};
                break;
            case Face::Wall: {
                ++c.wall;
                // The blank face all three corners lie on.
                const auto on = [&t](int axis, float at) {
                    return t.v[0]->position[axis] == at && t.v[1]->position[axis] == at && t.v[2]->position[axis] == at;
                };
                outward = on(0, g.m_BlankMinX)   ? Vec3{-1.0f, 0.0f, 0.0f}
                          : on(0, g.m_BlankMaxX) ? Vec3{1.0f, 0.0f, 0.0f}
                          : on(1, g.m_BlankMinY) ? Vec3{0.0f, -1.0f, 0.0f}
                                                 : Vec3{0.0f, 1.0f, 0.0f};
                // Eye z of the outward normal: positive toward the viewer.
                if (m[2] * outward[0] + m[6] * outward[1] + m[10] * outward[2] > 0.0f) {
                    ++c.wallsFacingViewer;
                }
                break;
            }
            }
            if (n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] <= 0.0f) {
                ++c.wrongWinding;
            }
        }
    }
    return c;
}

struct ShapeCase {
    const char* name;
    StandardView standard;
    int width, height;  // a small window samples the grid coarsely
    int turnX, turnY;   // a drag after the standard view, pixels
    bool bottomTurnedAway;
};

const ShapeCase kShapeCases[] = {
    {"iso", StandardView::Iso, 400, 300, 0, 0, true},
    {"iso, every fourth sample", StandardView::Iso, 120, 90, 0, 0, true},
    {"from below", StandardView::Bottom, 400, 300, 0, 0, false},
    {"iso turned from behind", StandardView::Iso, 400, 300, 200, 40, true},
    {"from below, turned", StandardView::Bottom, 160, 120, 60, 70, false},
};

TEST(SectionShape, EveryTriangleTurnsCounterClockwiseFromOutsideAndTheBottomJoinsOnlyWhenTurnedAway)
{
    for (const cuttingtest::Margins& margins : {cuttingtest::Margins{2.0f, 3.0f, 4.0f, 5.0f}, cuttingtest::Margins{}}) {
        SectionStock stock(margins);
        const zmap::CStockGrid& g = stock.grid;
        for (const ShapeCase& sc : kShapeCases) {
            ViewState view;
            view.initialise(sc.width, sc.height);
            view.setSceneBox(g.m_BlankMinX, g.m_BlankMaxX, g.m_BlankMinY, g.m_BlankMaxY, g.m_BlankMinZ, g.m_BlankMaxZ);
            view.setStandardView(sc.standard);
            view.zoomToFit();
            view.rotate(sc.turnX, sc.turnY);
            const float* m = view.modelView().data();
            ASSERT_EQ(m[10] > 0.0f, sc.bottomTurnedAway) << sc.name;
            for (const bool lod : {false, true}) {
                const std::string name = std::string(sc.name) + (lod ? ", level of detail" : ", culled") +
                                         (g.m_MarginMinX ? ", margins" : ", no margins");
                StripRecorder recording;
                if (lod) {
                    stock.renderer.DrawSectionShapeLod(recording, view);
                } else {
                    stock.renderer.DrawSectionShapeFull(recording, view);
                }
                EXPECT_EQ(recording.misuses(), 0) << name;
                EXPECT_TRUE(recording.listCalls().empty()) << name;
                const Census c = census(recording.strips(), g, m);
                EXPECT_GT(c.top, 1000) << name;
                EXPECT_GE(c.wall, 4) << name;
                EXPECT_EQ(c.wrongWinding, 0) << name;
                EXPECT_EQ(c.wallsFacingViewer, 0) << name;
                EXPECT_EQ(c.bottom > 0, sc.bottomTurnedAway) << name;
            }
        }
    }
}

TEST(SectionShape, AGridTooSmallForTheLevelOfDetailShapeDrawsTheBlanksListInstead)
{
    zmap::CStockGrid grid;
    cuttingtest::makeStock(grid, 2, 40, 1.0f, 0.0f, -20.0f);
    CStockPainter painter(grid);
    CCutSceneRenderer renderer(grid, painter);
    ViewState view;
    view.initialise(400, 300);
    view.setSceneBox(0.0f, 1.0f, 0.0f, 39.0f, -20.0f, 0.0f);
    view.setStandardView(StandardView::Iso);
    view.zoomToFit();
    StripRecorder recording;
    renderer.DrawSectionShapeLod(recording, view);
    ASSERT_EQ(recording.listCalls().size(), 1u);
    EXPECT_EQ(recording.listCalls()[0].list, painter.BlankList());
}

TEST(SectionShape, RotateToEyeAppliesTheMatrixRotationAndZoomWithoutItsTranslation)
{
    // Column-major: x -> 2y, y -> -2x, z -> 2z, translated by (5, 6, 7).
    const float m[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    float x = 1.0f, y = 2.0f, z = 3.0f;
    CCutSceneRenderer::RotateToEye(&x, &y, &z, m);
    EXPECT_EQ(Vec3({x, y, z}), Vec3({-4.0f, 2.0f, 6.0f}));
    CCutSceneRenderer::RotateToEye(&x, &y, &z, nullptr);
    EXPECT_EQ(Vec3({x, y, z}), Vec3({-4.0f, 2.0f, 6.0f}));
}

}  // namespace
