// The stock lists' first frame after a cut, drawn a slice per paint while the
// level-of-detail picture stands in: the whole frame it ends with has the pixels of the
// frame drawn in one go, no paint shows a part of it, and a mouse move between two slices
// turns the view at the next paint and starts the frame again for the new view.
// The view stands alone with the services it needs, its list filled directly.
#include "cutting/gl/cut_scene.h"
#include "cutting/view/solid_cut_view.h"

#include "controls/gl/view_state.h"
#include "docview/frame_services.h"
#include "platform/progress.h"
#include "platform/ui/message_box.h"
#include "simulate/unit_circle_table.h"
#include "support/default_app_services.h"
#include "support/hang_bound.h"
#include "tests/zmap/cut_fixture.h"
#include "zmap/cutting_model.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Few cells per list piece, one piece compiled a frame and one drawn a slice: a rebuild of
// many frames.
constexpr int kBandCells = 2000;
constexpr int kMostPaints = 10000;

class NoFrame : public quorel::IFrameServices {
public:
    const simulate::UnitCircleTable& UnitCircleTable() const override { return m_circle; }
    controls::CSliderButton* SimulationSpeedSlider() const override { return nullptr; }
    controls::CSliderButton* CuttingSpeedSlider() const override { return nullptr; }
    QComboBox* DisplayLayerCombo() const override { return nullptr; }
    void OnSetPaneText(int, const QString&) override {}
    void SetBusy(bool) override {}
    bool IsBusy() const override { return false; }

private:
    const simulate::UnitCircleTable m_circle = simulate::BuildUnitCircleTable();
};

class RebuildFramesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_app.General().metric = true;
        m_app.Cutting().cutTolerance = 0.5f;
        m_view = std::make_unique<cutting::CSolidCutView>(
            cutting::SolidCutViewServices{m_app, m_frame, {}, {}, nullptr, &m_tools, {}, m_groups, {}});
        m_view->resize(320, 240);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get(), testsupport::kHangBoundMs));
        m_view->PostLoad();
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_view->Model() != nullptr; }, testsupport::kHangBound.count()));
        m_view->Scene()->Painter().SetBandCells(kBandCells);
        m_view->Scene()->Painter().SetFrameCompileBudget(std::chrono::milliseconds(0));
        m_view->SlicedFrame().SetSliceBudget(std::chrono::milliseconds(0));
        m_view->SetShowCutStock(true);
        // Slots and a step across the default blank, so the full frame and the
        // level-of-detail one differ.
        zmaptest::ProgramRecords records;
        for (int i = 0; i < 12; ++i) {
            const float y = -40.0f + 7.0f * static_cast<float>(i);
            records.line(-85, y, -3.0f - static_cast<float>(i % 4), 85, y, -3.0f - static_cast<float>(i % 4));
        }
        m_view->Programs().push_back(records.entry(zmaptest::flatToolRecord("4"), 90, -90, 45, -45));
        // As 开始 hands a fresh cut the view's blank (the default, 200 x 100 x 100).
        const cutting::BlankBox& b = m_view->GetBlankBox();
        m_view->Model()->SetBlankBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        zmap::CutSettings settings;
        settings.programs = &m_view->Programs();
        settings.toolList = &m_tools;
        settings.cuttingTolerance = 0.5f;
        settings.modelTolerance = 0.01f;
        ASSERT_TRUE(m_view->Model()->PrepareCut(settings));
        platform::NullProgress progress;
        m_view->Model()->Cut(progress);
        // The cut's end reaches the view: the lists' rebuild starts.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_view->Scene()->Painter().IsDrawing(); },
                                    testsupport::kHangBound.count()));
    }
    void TearDown() override
    {
        if (m_view) {
            m_view->EndCutting();
        }
    }

    // Paints until the whole frame is shown; the frames meanwhile.
    std::vector<QImage> FinishFrame()
    {
        std::vector<QImage> frames;
        for (int i = 0; i < kMostPaints && m_view->IsModelBusy(); ++i) {
            frames.push_back(m_view->grabFramebuffer());
        }
        EXPECT_FALSE(m_view->IsModelBusy());
        return frames;
    }
    // The same view drawn in one go, now that the first frame is shown.
    QImage FrameInOneGo()
    {
        const int slices = m_view->SlicedFrame().Slices();
        m_view->Redraw();
        const QImage image = m_view->grabFramebuffer();
        EXPECT_EQ(m_view->SlicedFrame().Slices(), slices) << "not in one go";
        EXPECT_FALSE(m_view->IsModelBusy());
        return image;
    }

    testsupport::DefaultAppServices m_app;
    NoFrame m_frame;
    std::vector<tools::ToolRecord> m_tools;
    const quorel::CommandGroups<cutting::CSolidCutView> m_groups;
    const platform::ui::ScopedMessageInterceptor m_boxes{[](const platform::ui::MessageRequest&) { return 0; }};
    std::unique_ptr<cutting::CSolidCutView> m_view;
};

TEST_F(RebuildFramesTest, TheSlicedFirstFrameEndsWithThePixelsOfTheFrameDrawnInOneGoAndShowsNoPartOfItBefore)
{
    std::vector<QImage> frames = FinishFrame();
    const int parts = m_view->Scene()->ListFrameParts();
    ASSERT_GT(parts, 4);
    // A part a slice, each in a paint of its own.
    EXPECT_EQ(m_view->SlicedFrame().Slices(), parts);
    ASSERT_GT(static_cast<int>(frames.size()), parts);
    const QImage whole = frames.back();
    frames.pop_back();
    // Every paint before the last, while the lists were compiled and then drawn, showed
    // the level-of-detail stand-in and nothing of the frame.
    for (const QImage& frame : frames) {
        ASSERT_EQ(frame, frames.front()) << "a paint showed part of the frame";
    }
    EXPECT_NE(whole, frames.front()) << "the full frame shows what the stand-in does not";
    EXPECT_EQ(whole, FrameInOneGo());
}

TEST_F(RebuildFramesTest, AMouseMoveBetweenSlicesTurnsTheViewAtTheNextPaintAndTheFrameStartsAgainForIt)
{
    QImage standIn;
    for (int i = 0; i < kMostPaints && m_view->SlicedFrame().Slices() < 2; ++i) {
        standIn = m_view->grabFramebuffer();
    }
    ASSERT_EQ(m_view->SlicedFrame().Slices(), 2);
    ASSERT_TRUE(m_view->IsModelBusy());
    const controls::ViewState before = m_view->Viewport().View();

    m_view->Viewport().SetRotateMode();
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(m_view.get(), QPoint(90, 70));
    ASSERT_NE(m_view->Viewport().View().modelView(), before.modelView());
    const QImage turned = m_view->grabFramebuffer();
    EXPECT_NE(turned, standIn) << "the move is shown at once";
    EXPECT_EQ(m_view->SlicedFrame().PartsDrawn(), 0) << "the turned view's stand-in alone";
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(90, 70));

    const std::vector<QImage> frames = FinishFrame();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(m_view->SlicedFrame().Slices(), m_view->Scene()->ListFrameParts());
    EXPECT_EQ(frames.back(), FrameInOneGo());
}

}  // namespace
