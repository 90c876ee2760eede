// The whole stock drawn on the UI thread while a cut writes the grid on its worker: the
// drawing reads the heights under the grid's shared lock, tile by tile and wall by wall.
// Also run under ThreadSanitizer (make tsan).
#include "tests/controls/viewport_fixture.h"
#include "tests/cutting_gl/frame_gate.h"

#include "cutting/gl/stock_renderer.h"
#include "platform/progress.h"
#include "tests/support/hang_bound.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"

#include <QColor>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using controls::COpenGLViewport;
using controlstest::ViewportWindow;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kFramesPerPause = 2;
constexpr int kPauses = 3;

TEST(StockWallsThreads, TheUiThreadDrawsTheWholeStockWhileACutRunsOnItsWorker)
{
    ViewportWindow window(kWidth, kHeight);
    ASSERT_TRUE(window.initialised());
    window.viewport().SetSceneBox(0, 60, 0, 60, -50, 0);
    window.viewport().ViewIso();
    window.viewport().ZoomToFit();
    testsupport::RecordingPrompt prompt;
    zmap::NullStockDisplay display;
    zmap::CCuttingModel model(display, prompt, 0.001f);
    zmaptest::FakeClock clock;
    model.SetPacingClock(clock);
    cuttinggl::CStockRenderer renderer(model);

    zmaptest::ProgramRecords records;
    zmaptest::PathMix mix;
    mix.low = 8.0f;
    mix.high = 52.0f;
    zmaptest::generatePath(records, 3000, mix, 57);
    std::vector<zmap::ProgramEntry> programs{records.entry(zmaptest::flatToolRecord("6", "1"), 70, -10, 70, -10)};
    std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.3f;
    settings.refreshInterval = 10;
    model.SetBlankBox(0, 60, 0, 60, 0, -50);
    ASSERT_TRUE(model.PrepareCut(settings));

    std::atomic<int> frames{0};
    std::atomic<bool> cutting{true};
    int setUps = 0, framesDuringTheCut = 0;
    window.scene = [&](COpenGLViewport& viewport) {
        // As the view does at the cut's start and after a resampling tool change.
        if (!renderer.DescribesGrid()) {
            setUps += renderer.BuildTiles(viewport.View(), 1, viewport.HasPixelBufferObject()) ? 1 : 0;
        }
        renderer.DrawWalls();
    };
    {
        cuttingtest::FrameGate gate(frames, kFramesPerPause, kPauses);
        std::jthread worker([&] {
            model.Cut(gate);
            cutting = false;
        });
        framesDuringTheCut = cuttingtest::drawUntilTheCutEnds(cutting, frames, model, gate, [&] { window.pixels(); });
    }
    EXPECT_FALSE(cutting);
    EXPECT_EQ(model.GetCurrentItem(), records.items.size());
    EXPECT_GE(setUps, 1);
    EXPECT_GE(framesDuringTheCut, kFramesPerPause * kPauses);
    // The frame after the cut shows the stock: the middle of the window is not background.
    const QImage image = window.pixels();
    if (const QByteArray folder = qgetenv("QUOREL_SHOT_FOLDER"); !folder.isEmpty()) {
        image.save(QString::fromLocal8Bit(folder) + "/tiled-stock-after-cut.png");
    }
    EXPECT_NE(image.pixel(kWidth / 2, kHeight / 2), QColor(Qt::black).rgb());
    window.makeCurrent();
    renderer.Release();
    window.doneCurrent();
}

}  // namespace
