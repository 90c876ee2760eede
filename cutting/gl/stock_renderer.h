#pragma once

// The tiled stock renderer's set-up for a cut: from the view saved at the cut's start it
// lays the tiles, finds the walls that face the viewer and how to draw them, writes the
// stencil silhouette of the stock's parts that never change (0 over the grid's top and
// walls, 1 over the margins and their faces, 2 over the grid region's bottom seen from
// below) and chooses how the finished stock image is kept. The frames of the cut then
// redraw only what the kernels changed; at the cut's end everything is released.
//
// Its surface drawing paints the stock from the grid: one tile's top at the LOD step, the
// footprint of its through-holes into the stencil, the walls under a changed rectangle of
// the screen, and the whole stock at once (DrawWalls, the view's paint while a cut runs).
//
// While a cut runs its frames follow the cut's events: the changed extents of a batch of
// moves gather until the batch's tool position makes a frame due; the next paint puts the
// tool-free image of the last frame back, redraws the tiles under the extent and the walls
// in that screen area (or the whole stock when more than 0.7 of the tiles changed), keeps
// the image again and draws the tool over it. Several batches before one paint make one
// frame: the union of their extents and the last tool position.
//
// Thread ownership: the view owns it and calls it on the UI thread only, with its context
// current (COpenGLViewport::BeginGL / EndGL): BuildTiles after cutStarted (and again after a
// tool change that resampled the grid), Release after cutFinished, the drawings in paintGL.
// The event calls (AddChangedExtent, ToolMoved) need no context.
// The cut's worker makes no call here. The grid is read under its shared lock, taken per
// tile and per wall run, never for a whole frame, so the cut's writes wait at most for one
// tile's copy (a tile's rows are copied under the lock and its strips built and drawn
// after it; a wall run is kept in memory under the lock and reaches GL after it); a tile
// drawn while a move lands may show part of it until the next frame.

#include "controls/gl/view_state.h"
#include "cutting/gl/patch_rows.h"
#include "cutting/gl/readback_store.h"
#include "cutting/gl/readback_strategy.h"
#include "cutting/gl/stock_faces.h"
#include "cutting/gl/strip_buffer.h"
#include "cutting/gl/tile_layout.h"
#include "cutting/gl/wall_span.h"

#include <array>
#include <cfloat>
#include <functional>
#include <optional>
#include <vector>

namespace settings {
struct CuttingSettings;
}

namespace zmap {
class CStockGrid;
struct StockExtent;
}

namespace cuttinggl {

class CToolLists;

enum class FrameKind { Full, Incremental };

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
    // Set at the set-up from the grid, and by DrawAllTiles when a tile reaches the bottom.
    bool HasThroughCut() const { return m_throughCut; }

    // Stock and cut colours from the settings' StockColor and ModelColor.
    void SetColours(const settings::CuttingSettings& values);
    void SetColours(const Rgb& stock, const Rgb& cut);
    const StockColours& Colours() const { return m_colours; }
    // Where DrawWalls puts its geometry: null for GL immediate mode (tests record it).
    void SetEmitter(IStripEmitter* emitter) { m_emitter = emitter; }

    // The surface drawings, after BuildTiles, each through out. Nothing where the grid is no
    // longer the one the tiles were laid over (a resampling tool change not yet set up for).
    // One tile's top from its first column and row, sampled every step cells: cut-through
    // samples at the hole height, triangles wholly below the bottom left out.
    void DrawTileTop(IStripEmitter& out, int firstCol, int firstRow, int step);
    // The same at the LOD step, with the highest and lowest height sampled; false (nothing
    // drawn, high and low untouched) for a tile outside the grid.
    bool DrawTileTopMeasured(IStripEmitter& out, int firstCol, int firstRow, float& high, float& low);
    // The tile's through-hole footprint at the blank bottom, for the stencil pass of
    // DrawBottomWithHoles; false, drawing nothing, when the tile starts on the grid's last row
    // or column or beyond.
    bool StencilTileHoles(IStripEmitter& out, int firstRow, int firstCol, float& high, float& low, int step);
    bool StencilBottomHoles(IStripEmitter& out, int firstRow, int firstCol);
    // The walls the view draws, over the grid indices under the rectangle.
    void DrawWallsUnder(IStripEmitter& out, const ScreenRect& rect);
    void DrawWallUnder(IStripEmitter& out, StockSide side, const ScreenRect& rect);
    // One grid wall from index first to last, every step-th sample; flat runs merge.
    void DrawWall(IStripEmitter& out, StockSide side, int first, int last, int step);
    // A side of the blank: one flat face where it has a margin, else the grid wall over its
    // on-screen range and the margins' faces beyond the grid.
    void DrawFace(IStripEmitter& out, StockSide side);
    // Every on-screen tile's top, refreshing its screen rectangle and bottom byte.
    void DrawAllTiles(IStripEmitter& out);
    // DrawAllTiles and the margins' tops.
    void DrawTopSurface(IStripEmitter& out);
    // The bottom where the stencil is not 0, after the holes' footprints zeroed it (GL
    // stencil state, direct).
    void DrawBottomWithHoles(IStripEmitter& out);
    // The whole stock: top, the faces turned to the viewer, the bottom from below.
    void DrawStockFull(IStripEmitter& out);
    // DrawStockFull lit, with colour material, in GL (or the emitter set); the view's paint
    // while a cut with tiles runs.
    void DrawWalls();

    // The frames of a cut.
    // The extent of a batch of moves grows the next frame's; a batch through the blank's
    // bottom opens the holes under it at that frame when the view shows the bottom.
    void AddChangedExtent(const zmap::StockExtent& extent);
    const ChangedExtent& PendingExtent() const { return m_changed; }
    bool HolePending() const { return m_holePending; }
    // The tool's tip after a batch: a frame is due.
    void ToolMoved(float x, float y, float z);
    bool FrameDue() const { return m_frameDue; }
    // The tiles were laid for this view (model-view, zoom and size).
    bool DescribesView(const controls::ViewState& view) const;
    // The tiles under the pending extent (which it empties), as the next frame takes them.
    TileSelection SelectTileRange();
    // The tool the frames draw (not owned; null for none).
    void SetToolLists(CToolLists* tool) { m_tool = tool; }
    void SetBackground(const Rgb& background) { m_background = background; }

    // paintGL, after BuildTiles, between BeginGL and EndGL with the view the tiles were laid
    // for. With a frame due and a kept image: that image back, then the incremental frame
    // (the tiles under the extent and the walls in their screen area, then axes) or, above
    // 0.7 of the tiles, fullPaint. Otherwise fullPaint (the whole scene: background, layers,
    // DrawWalls, axes). Then the image is kept and the tool drawn over it at its last
    // position; the next frame takes it away.
    FrameKind PaintFrame(const std::function<void()>& fullPaint, const std::function<void()>& axes);
    // What the last PaintFrame drew.
    FrameKind LastFrame() const { return m_lastFrame; }
    // The tiles the last incremental frame redrew, as (tile row, tile column), in order.
    const std::vector<std::array<int, 2>>& RedrawnTiles() const { return m_redrawn; }

private:
    void ChooseReadbackMode(bool pixelBuffers);
    // The incremental frame's parts: the changed tiles marked and measured again, their
    // old and new screen rectangles erased where the stencil says the stock changes, then
    // the marked tiles, the tiles touching the rectangle and the walls under it drawn.
    void IncrementalFrame();
    bool EraseChangedArea();
    void MarkChangedTiles();
    void RemeasureTile(TileRecord& tile, int row, int col, bool withHoles);
    void RedrawTiles(IStripEmitter& out);
    void GrowScreenRect(float xMax, float xMin, float yMax, float yMin);
    void DrawTool();
    void BuildSilhouetteStencil();
    // The grid is the one the tiles describe (its lock held).
    bool TilesFitGrid() const;
    const EdgeRange& EdgeOf(StockSide side) const;
    void DrawWallLocked(StockFaces& faces, StockSide side, int first, int last, int step);
    // Grid lock held: the rows the tile's top reads go to m_patchRows; false for a tile
    // outside the grid.
    bool CopyTilePatch(int firstCol, int firstRow, int step);
    // After the lock: the tile copied last, from its copy.
    void DrawCopiedTileTop(IStripEmitter& out, const GridRows& copied, int step);
    // Grid lock held: the samples of a side's wall from first to last (held to the side)
    // go to m_wallRows; false when none are drawn.
    bool CopyWallRun(StockSide side, int first, int last, int step);
    void DrawBlankBottom(IStripEmitter& out);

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

    StockColours m_colours{{0.75f, 0.75f, 0.75f}, {0.0f, 0.75f, 0.0f}};
    bool m_throughCut = false;
    IStripEmitter* m_emitter = nullptr;
    // A wall run drawn under the grid's lock, given on once it is let go.
    StripBuffer m_held;
    // A tile's rows copied under the lock, and the patch they cover.
    PatchRows m_patchRows;
    struct Patch {
        int rowBegin = 0, rowEnd = 0, colBegin = 0, colEnd = 0;
    } m_patch;
    PatchRows m_wallRows;
    struct WallRun {
        int first = 0, last = 0;
        float origin = 0.0f;  // where the first sample stands along the side
    } m_wallRun;

    // The frames' state.
    ChangedExtent m_changed;
    bool m_holePending = false;
    bool m_frameDue = false;
    bool m_hasToolPosition = false;
    std::array<float, 3> m_toolAt{};
    TileRange m_frameRange;
    ScreenRect m_screenRect{-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX};  // empty
    Rgb m_background{0.0f, 0.0f, 0.0f};
    CToolLists* m_tool = nullptr;
    std::vector<std::array<int, 2>> m_redrawn;
    FrameKind m_lastFrame = FrameKind::Full;
};

}  // namespace cuttinggl
