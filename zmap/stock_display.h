#pragma once

#include "zmap/tool_shape.h"

namespace zmap {

// What a cutting kernel tells its owner while it cuts (grid-local extents, world tool
// positions). addChangedExtent and requestFrame are called with the grid lock held,
// drawFrame without it. The cutting model turns these into stock events; the gouge
// check and the kernels' tests take them directly.
class ICutRenderer {
public:
    virtual ~ICutRenderer() = default;
    // Grows the changed extent to take in both x and both y values, in either order.
    virtual void addChangedExtent(float xa, float xb, float ya, float yb) = 0;
    // A move reached below the blank bottom.
    virtual void requestFrame() = 0;
    // The stock changed since the last frame, with the tool at (x, y, z).
    virtual void drawFrame(float x, float y, float z) = 0;
    // Held exclusively around the cell writes of each move: a thread that reads the grid
    // under the shared lock never sees a move half done. drawFrame is never called while
    // it is held.
    virtual void lockGrid() = 0;
    virtual void unlockGrid() = 0;
    // The run went on: the kernel's current item moved. Reported from the cut's chunks at
    // most every kPositionReportMs whether or not frames come (at kUnpacedRefreshInterval
    // none do), so a progress bar moves through a long run. Called without the grid lock.
    virtual void positionReached() {}
};

// The least pause between two position reports of a running kernel.
inline constexpr int kPositionReportMs = 50;

// The longest refresh interval (items between two frames). At it the kernels run unpaced
// and ask for no frames at all.
inline constexpr int kUnpacedRefreshInterval = 1000;

constexpr bool asksForFrames(int refreshInterval) { return refreshInterval < kUnpacedRefreshInterval; }

// Holds the grid lock for a scope.
class GridLock {
public:
    explicit GridLock(ICutRenderer& renderer) : m_renderer(renderer) { m_renderer.lockGrid(); }
    ~GridLock() { m_renderer.unlockGrid(); }
    GridLock(const GridLock&) = delete;
    GridLock& operator=(const GridLock&) = delete;

private:
    ICutRenderer& m_renderer;
};

// The grid-local box of stock a cut changed since its last report.
struct StockExtent {
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    // Some move went below the blank bottom: the stock has holes through it.
    bool throughBottom = false;
};

// The events of a cut, in the order they happen. They are emitted on the cut's worker;
// an implementation that shows them hands them to its UI thread, which reads the grid
// under its shared lock and does all drawing work there (the stock's rebuild after
// cutFinished included). None of them waits for a frame.
class IStockDisplay {
public:
    virtual ~IStockDisplay() = default;
    virtual void cutStarted() = 0;
    virtual void extentChanged(const StockExtent& extent) = 0;
    virtual void toolMoved(float x, float y, float z) = 0;
    // The tool that cuts from now on (the first one before the first move too).
    virtual void toolChanged(const ToolShape& tool) = 0;
    virtual void programFinished(int index) = 0;
    // code: a CutCode; kCutStopped when the progress was cancelled.
    virtual void cutFinished(int code) = 0;
    // The cut asks the user or shows a message now (through its prompt).
    virtual void prompted() = 0;
};

// A display that shows nothing (benchmarks, batch runs).
class NullStockDisplay : public IStockDisplay {
public:
    void cutStarted() override {}
    void extentChanged(const StockExtent&) override {}
    void toolMoved(float, float, float) override {}
    void toolChanged(const ToolShape&) override {}
    void programFinished(int) override {}
    void cutFinished(int) override {}
    void prompted() override {}
};

}  // namespace zmap
