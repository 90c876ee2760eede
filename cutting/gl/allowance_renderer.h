#pragma once

// The cut stock coloured by machining allowance: every node of the top surface takes the
// colour of the band its stock height less the part height falls in, the flat uncut bands
// round the grid take the first band's colour, and the stock painter draws the walls and
// the bottom. Two drawings: by culling blocks while the view stands still, samples no closer
// than a pixel, and decimated over the whole grid while it moves. Painted to the screen,
// each visible block's top is kept in a display list until the grid, the bands, the allowance
// tolerance, the part heights or the step change, so a frame at rest only calls the lists.
//
// Thread ownership: the UI thread only, in paintGL between COpenGLViewport::BeginGL and
// EndGL (Paint*), or through an emitter (Draw*). The grid is read under its shared lock;
// the build progress may be polled from any thread.

#include "controls/gl/view_state.h"
#include "cutting/gl/block_list_cache.h"
#include "cutting/gl/lod_sampling.h"
#include "cutting/gl/strip_emitter.h"

#include <atomic>
#include <span>

namespace zmap {
class CStockGrid;
}

namespace cuttinggl {

class CStockPainter;

class CAllowanceRenderer {
public:
    CAllowanceRenderer(const zmap::CStockGrid& grid, CStockPainter& painter);
    CAllowanceRenderer(const CAllowanceRenderer&) = delete;
    CAllowanceRenderer& operator=(const CAllowanceRenderer&) = delete;

    // The level table: a colour and a lower limit per band, highest band first. The spans
    // are the caller's (the cutting model's bands) and must outlive the drawings.
    void SetLevels(std::span<const Rgb> colours, std::span<const float> values);
    bool HasLevels() const;

    // The band of an allowance: the first whose limit the allowance plus the grid's
    // allowance tolerance reaches, else the last.
    int BandOf(float allowance) const;
    void SetBandColour(IStripEmitter& out, float allowance) const;

    // Render mode 3: the top by the culling blocks that meet the window, every cell while
    // cells are a pixel or more, else the fewest cells apart that keep samples a pixel apart,
    // a run of level quads in one band along a row as one quad; the flat bands, then the
    // painter's culled walls.
    void DrawCulled(IStripEmitter& out, const controls::ViewState& view);
    // Render mode 4: the whole top decimated to at most 300 samples along the longer side,
    // the flat bands, then the painter's decimated walls; the blank box when the grid is too
    // small to draw.
    void DrawLod(IStripEmitter& out, const controls::ViewState& view);
    // The same, lit, straight to GL (or into the emitter set with SetEmitter).
    void PaintCulled(const controls::ViewState& view);
    void PaintLod(const controls::ViewState& view);
    void SetEmitter(IStripEmitter* emitter) { m_emitter = emitter; }
    // The part heights were made again (the kept block lists cannot tell by themselves).
    void PartHeightsChanged() { m_blockLists.Invalidate(); }
    // The kept block lists of the culled drawing painted to the screen.
    const CBlockListCache& BlockLists() const { return m_blockLists; }
    // Frees the kept lists, context current.
    void Release() { m_blockLists.Release(); }

    // The sampling the last decimated drawing used, and the step of the last culled one.
    const LodSampling& Lod() const { return m_lod; }
    int CulledStep() const { return m_culledStep; }
    // While the culled drawing runs: row pairs drawn so far.
    bool IsDrawing() const { return m_drawing.load(std::memory_order_relaxed); }
    int BuildCount() const { return m_buildCount.load(std::memory_order_relaxed); }

private:
    class Surface;
    template <class Draw>
    void Lit(Draw draw);
    void DrawFlatBands(IStripEmitter& out) const;
    void DrawCulled(IStripEmitter& out, const controls::ViewState& view, CBlockListCache* keep);
    BlockListKey ListKey(int step) const;
    bool Usable() const;

    const zmap::CStockGrid& m_grid;
    CStockPainter& m_painter;
    std::span<const Rgb> m_levelColours;
    std::span<const float> m_levelValues;
    LodSampling m_lod;
    int m_culledStep = 1;
    std::atomic<bool> m_drawing{false};
    std::atomic<int> m_buildCount{0};
    IStripEmitter* m_emitter = nullptr;
    CBlockListCache m_blockLists;
};

}  // namespace cuttinggl
