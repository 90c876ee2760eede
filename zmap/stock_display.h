#pragma once

#include "zmap/tool_shape.h"

#include <array>
#include <cstdint>
#include <span>

namespace zmap {

// What a cutting kernel tells the stock drawing while it cuts (grid-local extents,
// world tool positions). The drawing decides what it makes of it; the kernel never waits
// for a frame to appear. addChangedExtent and requestFrame are called with the grid lock
// held, drawFrame without it.
class ICutRenderer {
public:
    virtual ~ICutRenderer() = default;
    // Grows the changed extent to take in both x and both y values, in either order.
    virtual void addChangedExtent(float xa, float xb, float ya, float yb) = 0;
    // A move reached below the blank bottom; the next frame redraws accordingly.
    virtual void requestFrame() = 0;
    // Shows the stock changed since the last frame with the tool at (x, y, z).
    virtual void drawFrame(float x, float y, float z) = 0;
    // Held around the cell writes of each move and around every change of the grid's
    // rows: a thread that reads the grid under the same lock never sees a move half done
    // or a row that is being replaced. (The viewport's lock; drawFrame takes it itself
    // and is never called while it is held.)
    virtual void lockGrid() = 0;
    virtual void unlockGrid() = 0;
};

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

// What the view is like when a cut starts (the stock drawing works from this snapshot).
struct ViewSnapshot {
    unsigned width = 0;
    int height = 0;
    double depth = 0.0;
    std::array<float, 16> modelView{};
};

// The incremental tiled stock renderer that draws frames while a run goes on.
class IStockRenderer : public ICutRenderer {
public:
    // Tiles for incremental drawing during a run; false for a grid of 2 cells or less in
    // a direction.
    virtual bool buildTiles() = 0;
    virtual void releaseTiles() = 0;
};

// The full-resolution and culled drawing of the cut stock.
class IStockPainter {
public:
    virtual ~IStockPainter() = default;
    virtual bool hasCullBlocks() const = 0;
    virtual bool buildCullBlocks() = 0;
    virtual void freeCullBlocks() = 0;
    // Recompiles the full-resolution cut-stock list (normal mode, after a run).
    virtual void compileStockList() = 0;
};

// The viewport the scene is drawn in, with the display lists that live in its context.
class ICutViewport {
public:
    virtual ~ICutViewport() = default;
    // Shows the scene with the given layers (mode -1: no stock drawing).
    virtual void render(int mode, bool showBlank, bool showCutStock, bool showPart) = 0;
    virtual float zoom() const = 0;
    virtual ViewSnapshot viewSnapshot() = 0;
    virtual void invalidate() = 0;
    virtual void deleteDisplayLists() = 0;
    // The tool, shank, holder and cut-stock lists only (a reset keeps part and blank).
    virtual void deleteToolAndStockLists() = 0;
    // The allowance bands' legend: RGB 0..1 per level and the band limits.
    virtual void rebuildColourLegend(std::span<const std::array<float, 3>> colours, std::span<const float> values) = 0;
    virtual void deleteColourLegend() = 0;
    // The tool, shank and holder solids of the tool that cuts next.
    virtual bool createToolSolids(const ToolShape& tool) = 0;
};

// Everything the cutting model draws through: the cutting view implements it over its
// GL classes; the engine's own tests record the calls.
class IStockDisplay : public IStockRenderer, public IStockPainter, public ICutViewport {};

// A display that shows nothing (benchmarks, batch runs).
class NullStockDisplay : public IStockDisplay {
public:
    void addChangedExtent(float, float, float, float) override {}
    void requestFrame() override {}
    void drawFrame(float, float, float) override {}
    bool buildTiles() override { return true; }
    void releaseTiles() override {}
    bool hasCullBlocks() const override { return m_cullBlocks; }
    bool buildCullBlocks() override { return m_cullBlocks = true; }
    void freeCullBlocks() override { m_cullBlocks = false; }
    void compileStockList() override {}
    void deleteDisplayLists() override {}
    void deleteToolAndStockLists() override {}
    void render(int, bool, bool, bool) override {}
    float zoom() const override { return 1.0f; }
    ViewSnapshot viewSnapshot() override { return {}; }
    void invalidate() override {}
    void rebuildColourLegend(std::span<const std::array<float, 3>>, std::span<const float>) override {}
    void deleteColourLegend() override {}
    bool createToolSolids(const ToolShape&) override { return true; }
    void lockGrid() override {}
    void unlockGrid() override {}

private:
    bool m_cullBlocks = false;
};

}  // namespace zmap
