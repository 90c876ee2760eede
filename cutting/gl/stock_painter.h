#pragma once

// The stock painter: the cut stock on screen, drawn from the height grid. It keeps the
// cutting view's display state of the stock (colours, zoom, level-of-detail sampling, the
// view it last drew, the stock's display lists and their rebuild) beside a const grid that
// holds only what the stock is. Every drawing reads the grid under its shared lock.
//
// Two drawings of one solid:
// - the full-resolution stock list, compiled after every cut and settings change. On a
//   large grid the compilation is cut into pieces (bands of row pairs, then the margins,
//   bottom and walls), one list each, compiled on successive frames so the UI keeps
//   answering; the lists called in order draw the whole stock;
// - the level-of-detail drawing, about one sample per two pixels, drawn each frame while
//   the list is missing or being rebuilt, and in space-saving mode while the view moves;
// - in space-saving mode at rest, the culled drawing: the grid by blocks of 100 x 100
//   cells, those off the screen skipped, at about two pixels per sample.
//
// Thread ownership: everything here runs on the UI thread. The cut's worker writes the
// grid under the exclusive lock and only sends events; the view answers cutStarted with
// DropStockList and cutFinished with RebuildStockList (which drop and build the culling
// blocks as well, so no other thread ever touches them), and calls Paint in paintGL between
// COpenGLViewport::BeginGL and EndGL. Only Paint, the piece compilations and Release touch
// GL.

#include "controls/gl/view_state.h"
#include "cutting/gl/block_projectors.h"
#include "cutting/gl/gl_strip_emitter.h"
#include "cutting/gl/lod_sampling.h"
#include "cutting/gl/stock_faces.h"
#include "cutting/gl/tile_layout.h"
#include "zmap/cull_blocks.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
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

// How a full-resolution drawing is cut into pieces, fixed when its rebuild starts. Pieces
// in order: the top by bands of row pairs, the top margins, the bottom by bands (only with
// a through cut), then the rest of the bottom and the four sides. A grid too small to draw
// is one piece that calls the blank box.
struct StockListPlan {
    int cols = 0;
    int rows = 0;
    float cellSize = 0.0f;
    const float* const* heights = nullptr;
    bool throughCut = false;
    int rowPairsPerBand = 1;
    int topBands = 0;
    int bottomBands = 0;
    // Draw the grid's planar rectangles as outline strips (StockFaces::gridTopMerged): the
    // same pixels with fewer triangles. The compiled lists do; the plain drawing does not.
    bool mergePlanes = false;

    bool usable() const { return cols > 2 && rows > 2; }
    int pieceCount() const { return usable() ? topBands + 1 + bottomBands + 1 : 1; }
};

class CStockPainter {
public:
    explicit CStockPainter(const zmap::CStockGrid& grid);
    CStockPainter(const CStockPainter&) = delete;
    CStockPainter& operator=(const CStockPainter&) = delete;
    ~CStockPainter() = default;  // the lists die with their context; Release frees them before

    // Stock and cut colours from the settings' StockColor and ModelColor.
    void SetColours(const settings::CuttingSettings& values);
    void SetColours(const Rgb& stock, const Rgb& cut);
    const StockColours& Colours() const { return m_colours; }
    // Space-saving mode keeps no stock list.
    void SetSpaceSaving(bool on) { m_spaceSaving = on; }
    bool SpaceSaving() const { return m_spaceSaving; }
    // Cells of top surface per compiled piece (about 50 ms of work on software GL).
    void SetBandCells(int cells);
    // How long a frame goes on compiling pieces after its first (zero: one piece a frame).
    // Pieces of a flat stock compile much faster than their cells suggest: fewer frames
    // then carry the rebuild.
    void SetFrameCompileBudget(std::chrono::milliseconds budget) { m_frameCompileBudget = budget; }

    // The grid's content changed (a cut finished, a reset): whether a sample lies below the
    // blank bottom is looked up again.
    void StockChanged();
    bool ThroughCut() const { return m_throughCut; }

    // Drawings through an emitter (the GL one, or a recorder).
    void DrawStockList(IStripEmitter& out);
    StockListPlan PlanStockList(int rowPairsPerBand) const;
    // False, drawing nothing, when the grid is no longer the one the plan was made for.
    bool DrawStockListPiece(IStripEmitter& out, const StockListPlan& plan, int piece);
    // Samples every step-th cell for the view: about one sample per two pixels.
    void DrawLod(IStripEmitter& out, const controls::ViewState& view);
    // The walls (and the bottom from below) facing the viewer of modelView, or those facing
    // away; false when a face could not be drawn. No GL state of their own.
    bool DrawLodWalls(IStripEmitter& out, const float modelView[16], int lodCols, int lodRows, int step);
    bool DrawLodBackWalls(IStripEmitter& out, const float modelView[16], int lodCols, int lodRows, int step);

    // The culled drawing, from the blocks (without them: the margins and whole faces only).
    void DrawCulled(IStripEmitter& out, const controls::ViewState& view);
    // The walls (and the bottom from below) facing the viewer of modelView, or those
    // facing away, by blocks at the given step; nothing when step < 1.
    void DrawCulledWalls(IStripEmitter& out, const float modelView[16], int step);
    void DrawCulledBackWalls(IStripEmitter& out, const float modelView[16], int step);
    // The section view's stencil geometry: positions only, every triangle wound
    // counter-clockwise seen from outside the stock. The culled top and bottom walk the
    // blocks against the view of the last SetView.
    void DrawCulledTopShape(IStripEmitter& out, int step);
    void DrawCulledBottomShape(IStripEmitter& out, int step);
    // At a level-of-detail step; false when the grid is too small to draw.
    bool DrawLodTopShape(IStripEmitter& out, int step);
    bool DrawLodBottomShape(IStripEmitter& out, int step);
    // The culling blocks of the grid as it is now; false (and none) when the grid is too
    // small or the memory is not there.
    bool BuildCullBlocks(zmap::ICullBlockSource& source = zmap::defaultCullBlockSource());
    void FreeCullBlocks()
    {
        m_cullBlocks.reset();
        ++m_blocksVersion;
    }
    const std::optional<zmap::CullBlockTable>& CullBlocks() const { return m_cullBlocks; }
    // Grows whenever the blocks are built or dropped, that is whenever the grid they describe
    // may have changed: what is kept from a drawing of the blocks holds while it stays.
    std::uint64_t BlocksVersion() const { return m_blocksVersion; }
    // The projectors for ModelView(); the drawings choose them themselves, other walkers of
    // the blocks call this after saving their matrix with SetModelView.
    void SetModelView(const float modelView[16]);
    void SelectBlockProjectors();
    // Zoom, window size and matrix of the view, and the projectors for it: what the culled
    // drawings test their blocks against.
    void SetView(const controls::ViewState& view);
    // Whether the block box at (x, y) lies wholly outside the window of the last SetView.
    bool Culled(float x, float y, float zTop, float zBottom) const;
    // Blocks of a table made for the grid as it is (call under its lock), or null.
    const zmap::CullBlockTable* CurrentBlocks() const;
    // The eye-space extent of the block box at (x, y) (its origin) from zBottom to zTop; a
    // projector not yet chosen leaves its outputs as they are.
    void ProjectBlock(float x, float y, float zTop, float zBottom, float* xMax, float* xMin, float* yMax,
                      float* yMin) const;

    // What the last level-of-detail drawing used.
    float Zoom() const { return m_Zoom; }
    const LodSampling& Lod() const { return m_lod; }
    const std::array<float, 16>& ModelView() const { return m_ModelView; }

    // The stock list's life on the UI thread.
    // After a cut or a settings change: builds the culling blocks, drops the lists and
    // starts their rebuild (none in space-saving mode).
    void RebuildStockList();
    // Before a reset: drops the blocks, the lists and an unfinished rebuild.
    void DropStockList();
    // At a cut's start: drops the same but keeps the culling blocks aside, unused. The cut's
    // changed extents (CutChanged) then say which blocks its end's RebuildStockList fills
    // again; the rest are read no more. A tool change during the cut (CutToolChanged: the
    // footprint, perhaps the grid, changed) or any other drop lets the end build them all.
    void DropStockListForCut();
    void CutChanged(const zmap::StockExtent& extent);
    void CutToolChanged() { m_keptBlocks.reset(); }
    // A rebuild is under way (the view reports the model busy meanwhile).
    bool IsDrawing() const { return m_build.has_value(); }
    bool HasStockList() const { return !m_lists.empty() && !m_build; }
    // The build progress: top cells compiled so far of all.
    std::int64_t DrawnCells() const { return m_drawnCells; }
    std::int64_t TotalCells() const { return m_totalCells; }
    const std::vector<unsigned>& StockLists() const { return m_lists; }
    unsigned BlankList() const { return m_blankList; }

    // GL, context current, on the UI thread.
    // Compiles the next piece of a rebuild; true while pieces remain.
    bool CompileNextPiece();
    // Compiles pieces for one frame: the next one, and more while the frame's compile budget
    // lasts; true while pieces remain.
    bool CompileFramePieces();
    // The stock for this frame: frees dropped lists, compiles one piece of a rebuild, then
    // draws the lists when complete; else in space-saving mode the culled drawing, or the
    // level-of-detail one while the view moves or a rebuild goes on. True while the rebuild
    // wants further frames.
    bool Paint(const controls::ViewState& view, bool viewMoving = false);
    // Calls the complete lists [first, last) lit, as Paint calls them all. A call that goes
    // on from an earlier one's last list starts from the colour and normal that one left
    // current (a piece may rely on them), so lists called over several calls give the
    // pixels of one call.
    void PaintLists(std::size_t first, std::size_t last);
    // The culled and the level-of-detail drawing alone, lit, straight to GL (the scene's
    // render modes 1 and 2).
    void PaintCulled(const controls::ViewState& view);
    void PaintLod(const controls::ViewState& view);
    // Frees dropped lists and makes the blank-box list: before drawings of others that may
    // fall back on the blank.
    void PrepareFrame();
    // Frees every list.
    void Release();
    // Where the GL drawings go: null for immediate mode, or one that passes them on (tests
    // record the calling thread this way).
    void SetEmitter(IStripEmitter* emitter) { m_emitter = emitter; }

private:
    bool DrawSides(StockFaces& faces, int sampleCols, int sampleRows, int step, WallWinding winding);
    IStripEmitter& GlEmitter(GlStripEmitter& fresh) { return m_emitter != nullptr ? *m_emitter : fresh; }
    void FreeDroppedLists();
    void MakeBlankList();
    void DrawTopBlocks(StockFaces& faces, int step);
    void DrawBottomBlocks(StockFaces& faces, int step);
    void DrawCulledBottom(StockFaces& faces, int step);
    void DrawCulledWall(StockFaces& faces, StockSide side, int step);
    enum class Facing { Viewer, Away };
    void DrawCulledSides(IStripEmitter& out, const float modelView[16], int step, Facing facing);
    // The Y wall and the X wall turned toward the viewer: towardMaxY > 0 picks the max-Y
    // wall, < 0 the min-Y one, 0 neither; the same along X. wall(side) draws one and says
    // whether it could; the first that could not ends the walk (false).
    template <class Wall>
    static bool ForFacingWalls(float towardMaxY, float towardMaxX, Wall wall)
    {
        const auto pick = [&](float toward, StockSide max, StockSide min) {
            return toward == 0.0f || wall(toward > 0.0f ? max : min);
        };
        return pick(towardMaxY, StockSide::MaxY, StockSide::MinY) && pick(towardMaxX, StockSide::MaxX, StockSide::MinX);
    }
    void DrawFacingWalls(StockFaces& faces, float towardMaxY, float towardMaxX, int step);
    bool CulledThroughCut() const;
    // The blocks kept at the cut's start, filled again where the cut changed the grid; false
    // (and none) when they no longer fit the grid.
    bool RefreshKeptBlocks();

    const zmap::CStockGrid& m_grid;
    StockColours m_colours{{0.75f, 0.75f, 0.75f}, {0.0f, 0.75f, 0.0f}};
    bool m_spaceSaving = false;
    bool m_throughCut = false;
    int m_bandCells;
    std::chrono::milliseconds m_frameCompileBudget;

    float m_Zoom = 0.0f;
    LodSampling m_lod;
    std::array<float, 16> m_ModelView{};
    float m_ViewWidth = 0.0f;
    float m_ViewHeight = 0.0f;

    std::optional<zmap::CullBlockTable> m_cullBlocks;
    // The grid the blocks were made for: a table never describes another one.
    StockListPlan m_blocksMadeFor;
    // The blocks kept through a cut, with the grid they were made for and what it changed.
    std::optional<zmap::CullBlockTable> m_keptBlocks;
    StockListPlan m_keptMadeFor;
    ChangedExtent m_cutExtent;
    std::uint64_t m_blocksVersion = 0;
    BlockProjector m_ProjectX = nullptr;
    BlockProjector m_ProjectY = nullptr;

    struct Build {
        StockListPlan plan;
        int next = 0;
    };
    std::optional<Build> m_build;
    std::vector<unsigned> m_lists;
    std::vector<unsigned> m_droppedLists;
    // The colour and normal the last PaintLists left current, and the list after it.
    std::array<float, 4> m_carriedColour{};
    std::array<float, 3> m_carriedNormal{};
    std::size_t m_carriedFrom = 0;
    std::int64_t m_drawnCells = 0;
    std::int64_t m_totalCells = 0;
    unsigned m_blankList = 0;
    std::array<float, 9> m_blankMadeFor{};  // the box and colour the blank list shows

    IStripEmitter* m_emitter = nullptr;
};

}  // namespace cuttinggl
