#pragma once

// The tiled stock renderer's set-up for a cut: from the view saved at the cut's start it
// lays the tiles, finds the walls that face the viewer and how to draw them, writes the
// stencil silhouette of the stock's parts that never change (0 over the grid's top and
// walls, 1 over the margins and their faces, 2 over the grid region's bottom seen from
// below) and chooses how the finished stock image is kept. The frames of the cut then
// redraw only what the kernels changed; at the cut's end everything is released.
//
// Thread ownership: the view owns it and calls it on the UI thread only, with its context
// current (COpenGLViewport::BeginGL / EndGL): BuildTiles after cutStarted (and again after a
// tool change that resampled the grid), Release after cutFinished. The cut's worker makes
// no call here. The grid is read under its shared lock.

#include "controls/gl/view_state.h"
#include "cutting/gl/readback_store.h"
#include "cutting/gl/readback_strategy.h"
#include "cutting/gl/tile_layout.h"

#include <functional>
#include <optional>

namespace settings {
struct CuttingSettings;
}

namespace zmap {
class CStockGrid;
}

namespace cuttinggl {

class CStockRenderer {
public:
    explicit CStockRenderer(const zmap::CStockGrid& grid);
    CStockRenderer(const CStockRenderer&) = delete;
    CStockRenderer& operator=(const CStockRenderer&) = delete;
    ~CStockRenderer() = default;  // GL objects die with their context; Release frees them before

    // Copies of DisplayTool, ToolTransparent and Accelerate.
    void SetOptions(const settings::CuttingSettings& values);
    void SetOptions(bool displayTool, bool toolTransparent, bool accelerate);
    // What the context offers, asked at every set-up; the current context's by default.
    void SetProbe(std::function<ReadbackProbe()> probe) { m_probe = std::move(probe); }
    void SetTileSource(ITileSource& source) { m_tileSource = &source; }

    // Context current, the view's matrices loaded. False, nothing kept, when the grid has
    // two columns or rows or fewer or the tiles could not be had.
    bool BuildTiles(const controls::ViewState& view, int lodStep, bool pixelBuffers);
    // Context current: frees tiles and every GL object, whatever was built; again: nothing.
    void Release();

    bool HasTiles() const { return !m_layout.empty(); }
    // The tiles were laid over the grid as it is now: a tool change that resampled it (other
    // counts or cell size) makes them describe the old raster, and the view sets up again.
    bool DescribesGrid() const;
    const TileLayout& Tiles() const { return m_layout; }
    const SavedView& View() const { return m_view; }
    int LodStep() const { return m_lodStep; }
    const FaceVisibility& Faces() const { return m_faces; }
    const InverseView& Inverse() const { return m_inverse; }
    const WallChoice& Walls() const { return m_walls; }
    std::optional<ReadbackStrategy> Strategy() const { return m_strategy; }
    const ReadbackStore& Store() const { return m_store; }
    bool HasThroughCut() const { return m_layout.throughCut(); }

private:
    void ChooseReadbackMode(bool pixelBuffers);
    void BuildSilhouetteStencil();

    const zmap::CStockGrid& m_grid;
    bool m_displayTool = false;
    bool m_toolTransparent = false;
    bool m_accelerate = true;
    std::function<ReadbackProbe()> m_probe;
    ITileSource* m_tileSource = nullptr;

    SavedView m_view;
    int m_lodStep = 1;
    int m_builtCols = 0, m_builtRows = 0;
    float m_builtCell = 0.0f;
    FaceVisibility m_faces;
    InverseView m_inverse{};
    WallChoice m_walls;
    TileLayout m_layout;
    std::optional<ReadbackStrategy> m_strategy;
    ReadbackStore m_store;
};

}  // namespace cuttinggl
