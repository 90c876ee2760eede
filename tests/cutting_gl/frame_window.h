#pragma once

// A window that paints a stock the way the cutting view does while a cut runs: the tiled
// renderer's frame over a full paint (background, the stock through DrawWalls), the tool
// lists drawn over it, the framebuffer kept between paints. Each paint's result is read
// back at the end of paintGL (grabbing would paint once more).

#include "controls/gl/opengl_viewport.h"
#include "cutting/gl/stock_renderer.h"
#include "cutting/gl/tool_lists.h"
#include "tests/support/hang_bound.h"
#include "zmap/stock_grid.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QTest>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace cuttingtest {

class FrameWindow : public QOpenGLWidget {
public:
    FrameWindow(const zmap::CStockGrid& grid, int width, int height) : renderer(grid)
    {
        setUpdateBehavior(QOpenGLWidget::PartialUpdate);
        renderer.SetToolLists(&tool);
        renderer.SetColours({0.75f, 0.75f, 0.75f}, {0.0f, 0.75f, 0.0f});
        renderer.SetBackground({0.0f, 0.0f, 0.2f});
        resize(width, height);
        show();
        (void)QTest::qWaitForWindowExposed(this, testsupport::kHangBoundMs);
    }
    ~FrameWindow() override
    {
        makeCurrent();
        renderer.Release();
        tool.Release();
        doneCurrent();
    }

    // Paints once (a frame when one is due) and returns what it left on screen.
    QImage paintOnce()
    {
        const int before = paints;
        update();
        (void)QTest::qWaitFor([&] { return paints > before; }, testsupport::kHangBound.count());
        return last;
    }

    controls::COpenGLViewport viewport;
    cuttinggl::CStockRenderer renderer;
    cuttinggl::CToolLists tool;
    bool pixelBuffers = false;
    int lodStep = 1;
    std::atomic<int> paints{0};
    int setUps = 0;
    std::optional<cuttinggl::FrameKind> lastKind;
    QImage last;
    // Runs with the context current at the end of each paint.
    std::function<void()> afterPaint;
    // Benchmarks: no read-back; each paint finished and timed (milliseconds, with its kind).
    bool readBackEachPaint = true;
    bool timePaints = false;
    std::vector<std::pair<cuttinggl::FrameKind, double>> paintTimes;

protected:
    void initializeGL() override { viewport.Initial(this, false); }
    void resizeGL(int w, int h) override { viewport.Resize(w, h); }
    void paintGL() override
    {
        const auto start = std::chrono::steady_clock::now();
        viewport.BeginGL();
        if (!renderer.DescribesView(viewport.View()) || !renderer.DescribesGrid()) {
            renderer.BuildTiles(viewport.View(), lodStep, viewport.HasPixelBufferObject());
            ++setUps;
        }
        lastKind = renderer.PaintFrame(
            [this] {
                glClearColor(0.0f, 0.0f, 0.2f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                renderer.DrawWalls();
            },
            [] {});
        if (readBackEachPaint) {
            last = readBack();
        }
        if (afterPaint) {
            afterPaint();
        }
        if (timePaints) {
            glFinish();
            paintTimes.emplace_back(*lastKind,
                                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        viewport.EndGL();
        ++paints;
    }

private:
    QImage readBack() const
    {
        GLint vp[4] = {};
        glGetIntegerv(GL_VIEWPORT, vp);
        QImage image(vp[2], vp[3], QImage::Format_RGBA8888);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, vp[2], vp[3], GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        return image.mirrored().convertToFormat(QImage::Format_RGB32);
    }
};

}  // namespace cuttingtest
