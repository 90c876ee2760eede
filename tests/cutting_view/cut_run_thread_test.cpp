// The cutting view's cut on its worker while the UI thread repaints, changes the refresh
// interval, reads the current item and stops the cut; also run under ThreadSanitizer.
// The view stands alone with the services it needs, its list filled directly.
#include "cutting/view/solid_cut_view.h"

#include "docview/frame_services.h"
#include "platform/ui/message_box.h"
#include "simulate/unit_circle_table.h"
#include "support/default_app_services.h"
#include "support/hang_bound.h"
#include "support/thread_count.h"
#include "tests/zmap/cut_fixture.h"
#include "zmap/cutting_model.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// The frame's side of a cut: the pane texts and the busy mark as the view sets them.
class FrameServices : public quorel::IFrameServices {
public:
    const simulate::UnitCircleTable& UnitCircleTable() const override { return m_circle; }
    controls::CSliderButton* SimulationSpeedSlider() const override { return nullptr; }
    controls::CSliderButton* CuttingSpeedSlider() const override { return nullptr; }
    QComboBox* DisplayLayerCombo() const override { return nullptr; }
    void OnSetPaneText(int pane, const QString& text) override { panes.push_back({pane, text}); }
    void SetBusy(bool value) override { busy = value; }
    bool IsBusy() const override { return busy; }

    std::vector<std::pair<int, QString>> panes;
    bool busy = false;

private:
    const simulate::UnitCircleTable m_circle = simulate::BuildUnitCircleTable();
};

// The status bar's progress as the worker reports it.
class PositionProgress final : public platform::IProgress {
public:
    explicit PositionProgress(std::atomic<std::int64_t>& position) : m_position(position) {}
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t value) override { m_position.store(value); }
    bool cancelled() const override { return false; }

private:
    std::atomic<std::int64_t>& m_position;
};

TEST(CutRunThreads, TheUiThreadRepaintsSetsTheIntervalReadsTheItemAndStopsWhileTheWorkerCuts)
{
    testsupport::DefaultAppServices app;
    app.Cutting().cutTolerance = 0.5f;
    FrameServices frame;
    std::vector<tools::ToolRecord> toolList;
    const quorel::CommandGroups<cutting::CSolidCutView> groups;
    std::atomic<std::int64_t> position{0};
    const platform::ui::ScopedMessageInterceptor boxes([](const platform::ui::MessageRequest&) { return 0; });
    cutting::CSolidCutView view({app, frame, {}, {}, nullptr, &toolList, {}, groups, {}, {}, {},
                                 [&position](bool) { return std::make_unique<PositionProgress>(position); }});
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testsupport::kHangBoundMs));
    view.PostLoad();
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.Model() != nullptr; }, testsupport::kHangBound.count()));

    // Back and forth over the default blank, one frame per move (the slider at 0).
    zmaptest::ProgramRecords records;
    for (int i = 0; i < 400; ++i) {
        const float y = -40.0f + static_cast<float>(i % 80);
        records.line(-80, y, -2, 80, y, -2);
    }
    view.Programs().push_back(records.entry(zmaptest::flatToolRecord("10"), 90, -90, 45, -45));
    const std::size_t workers = testsupport::unnamedWorkerCount();

    view.CutRuns().OnStartCut();
    ASSERT_TRUE(view.IsCutting());
    EXPECT_TRUE(frame.busy);
    // The cut's one worker. For the moment it starts the stripe cutters it wears their name,
    // which they are born with.
    EXPECT_TRUE(QTest::qWaitFor([&] { return testsupport::unnamedWorkerCount() == workers + 1; },
                                testsupport::kHangBound.count()));
    unsigned last = 0;
    int passes = 0;
    // The model's current item is where the cut stands between kernel runs: it is read
    // here only for the race; the bar's position says how far the run is.
    while (position.load() < 6 && view.IsCutting()) {
        view.grabFramebuffer();
        view.Model()->SetRefreshInterval(1 + passes % 3);
        const unsigned item = view.Model()->GetCurrentItem();
        EXPECT_GE(item, last);
        last = item;
        QApplication::processEvents();
        ++passes;
    }
    ASSERT_GE(position.load(), 6);
    ASSERT_TRUE(view.IsCutting());
    view.CutRuns().OnStopCut();
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.IsCutting(); }, testsupport::kHangBound.count()));
    EXPECT_LT(view.Model()->GetCurrentItem(), records.items.size());
    EXPECT_FALSE(frame.busy);
    EXPECT_EQ(testsupport::unnamedWorkerCount(), workers);
    ASSERT_GE(frame.panes.size(), 2u);
    EXPECT_EQ(frame.panes.front(), (std::pair<int, QString>{3, QStringLiteral("test.nc进行中   按\"停止\"终止操作")}));
    EXPECT_EQ(frame.panes.back(), (std::pair<int, QString>{3, QString()}));
    view.grabFramebuffer();
    view.EndCutting();
}

}  // namespace
