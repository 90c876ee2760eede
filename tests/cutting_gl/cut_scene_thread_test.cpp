// The cutting scene painted on the UI thread in every render mode, with its layers switched,
// while a cut writes the grid on its worker. Also run under ThreadSanitizer (make tsan).
#include "tests/controls/viewport_fixture.h"
#include "tests/cutting_gl/frame_gate.h"

#include "cutting/gl/cut_scene.h"
#include "cutting/gl/gl_strip_emitter.h"
#include "platform/progress.h"
#include "tests/support/hang_bound.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/kernel_rig.h"
#include "tests/zmap/random_path.h"
#include "zmap/cutting_model.h"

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
constexpr int kModes = 5;
// Frames the worker waits for at each of a few of its reports: every mode at least twice.
constexpr int kFramesPerPause = 2 * kModes;
constexpr int kPauses = 3;

// Passes the stock's geometry on to GL and counts what arrives from another thread than
// the one it was made on.
class UiThreadEmitter final : public cuttinggl::IStripEmitter {
public:
    void beginStrip() override { note(); m_gl.beginStrip(); }
    void endStrip() override { note(); m_gl.endStrip(); }
    void normal(float x, float y, float z) override { note(); m_gl.normal(x, y, z); }
    void colour(const cuttinggl::Rgb& rgb) override { note(); m_gl.colour(rgb); }
    void vertex(float x, float y, float z) override { note(); m_gl.vertex(x, y, z); }
    void callList(unsigned list) override { note(); m_gl.callList(list); }
    int offThread() const { return m_offThread; }
    int calls() const { return m_calls; }

private:
    void note()
    {
        ++m_calls;
        m_offThread += std::this_thread::get_id() != m_ui ? 1 : 0;
    }
    cuttinggl::GlStripEmitter m_gl;
    std::thread::id m_ui = std::this_thread::get_id();
    int m_calls = 0;
    int m_offThread = 0;
};

TEST(CutSceneThreads, TheUiThreadPaintsEveryModeAndSwitchesLayersWhileACutRuns)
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
    cuttinggl::CCutScene scene(window.viewport(), model);
    UiThreadEmitter emitter;
    scene.Painter().SetEmitter(&emitter);
    scene.Allowance().SetEmitter(&emitter);

    zmaptest::ProgramRecords records;
    zmaptest::PathMix mix;
    mix.low = 8.0f;
    mix.high = 52.0f;
    zmaptest::generatePath(records, 3000, mix, 78);
    std::vector<zmap::ProgramEntry> programs{records.entry(zmaptest::flatToolRecord("6", "1"), 70, -10, 70, -10)};
    std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
    settings.programs = &programs;
    settings.toolList = &toolList;
    settings.cuttingTolerance = 0.3f;
    settings.refreshInterval = 10;
    settings.levelColours = {0xFF0000, 0x00FF00, 0x0000FF};
    settings.levelValues = {2.0f, 0.5f, 0.0f};
    scene.SetBlankBox(0, 60, 0, 60, 0, -50);
    ASSERT_TRUE(model.PrepareCut(settings));
    // A part 10 below the blank's top, and the blocks of the grid as prepared, both before
    // the worker starts.
    model.m_PartHeights.allocate(model.m_Cols, model.m_Rows, -10.0f, zmap::defaultRowAllocator());
    ASSERT_TRUE(scene.Painter().BuildCullBlocks());
    scene.ShowCutStock(true);

    std::atomic<int> frames{0};
    std::atomic<bool> cutting{true};
    int framesDuringTheCut = 0;
    int frame = 0;
    window.scene = [&](COpenGLViewport&) {
        scene.ShowPart(frame % 2 == 0);
        scene.ShowBlank(frame % 3 == 0);
        scene.Paint(frame % kModes);
        ++frame;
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
    EXPECT_GE(framesDuringTheCut, kFramesPerPause * kPauses);
    EXPECT_GT(emitter.calls(), 0);
    EXPECT_EQ(emitter.offThread(), 0);
    window.makeCurrent();
    scene.Release();
    window.doneCurrent();
}

}  // namespace
