#pragma once

// The cutting scene: the imported part, the blank and the cut stock, each a layer the user
// switches on and off, drawn into the cutting view's viewport. The cut stock is drawn as the
// render mode picks:
//
// | mode | cut stock                                        | legend |
// |------|--------------------------------------------------|--------|
// | 0    | the painter's full-resolution lists              | no     |
// | 1    | the painter's culled drawing                     | no     |
// | 2    | the painter's level-of-detail drawing            | no     |
// | 3    | the allowance map by culling blocks              | yes    |
// | 4    | the allowance map decimated (while the view turns)| yes   |
//
// with the section view and, while a cut runs, the tiled renderer's walls taking its place.
//
// Thread ownership: every member is read and written on the UI thread only, so the layer
// switches, the section flag and the build total are plain fields. Setters only record and
// ask for a frame; display lists are made, compiled and deleted in Paint (paintGL, between
// COpenGLViewport::BeginGL and EndGL) or in Release with the context current. The cut's
// worker makes no call here; the grid is read under its shared lock.

#include "cutting/gl/allowance_renderer.h"
#include "cutting/gl/cut_scene_renderer.h"
#include "cutting/gl/stock_painter.h"
#include "cutting/gl/stock_renderer.h"
#include "cutting/gl/tool_lists.h"
#include "modelgate/triangles_handle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace controls {
class COpenGLViewport;
}

namespace zmap {
class CCuttingModel;
}

namespace cuttinggl {

enum RenderMode : int {
    kStockList = 0,
    kStockCulled = 1,
    kStockLod = 2,
    kAllowanceCulled = 3,
    kAllowanceLod = 4,
};

class CCutScene {
public:
    // Makes the container for the blank's triangles (room for n + 10 vertices); null when
    // the memory is not there.
    using TrianglesMaker = std::function<modelgate::TrianglesHandle(unsigned n)>;
    // The section drawing (the section renderer's unless replaced): lod while the view moves.
    using SectionHook = std::function<void(bool lod)>;

    CCutScene(controls::COpenGLViewport& viewport, zmap::CCuttingModel& model);
    CCutScene(const CCutScene&) = delete;
    CCutScene& operator=(const CCutScene&) = delete;
    ~CCutScene() = default;  // lists die with their context; Release frees them before

    CStockPainter& Painter() { return m_painter; }
    CStockRenderer& Renderer() { return m_renderer; }
    CAllowanceRenderer& Allowance() { return m_allowance; }
    CCutSceneRenderer& SectionRenderer() { return m_sectionRenderer; }
    // The tool the cut's frames draw.
    CToolLists& Tool() { return m_tool; }

    // Stock, cut, part and background colours from the settings.
    void SetColours(const settings::CuttingSettings& values);
    void SetColours(const Rgb& stock, const Rgb& cut, const Rgb& part, const Rgb& background);

    // The document's part (not owned; null for none); its list is compiled at the next paint.
    void BuildPartList(QLTriangles* part);
    // Stores the box in the model and makes the blank's triangles; its list follows at the
    // next paint.
    void SetBlankBox(float xMin, float xMax, float yMin, float yMax, float zMax, float zMin);
    // 12 triangles, two per face (top, bottom, front, back, left, right), each with its
    // outward normal. False, and no triangles, when the memory is not there.
    bool BuildBlankTriangles(float xMin, float xMax, float yMin, float yMax, float zMax, float zMin);
    void FreeBlankTriangles() { m_blankTriangles.reset(); }
    QLTriangles* BlankTriangles() const { return m_blankTriangles.get(); }
    void SetTrianglesMaker(TrianglesMaker maker) { m_makeTriangles = std::move(maker); }

    // Layer switches: the next frame shows the change.
    void ShowPart(bool on);
    void ShowCutStock(bool on);
    void ShowBlank(bool on);
    bool PartShown() const { return m_showPart; }
    bool CutStockShown() const { return m_showCutStock; }
    bool BlankShown() const { return m_showBlank; }

    // The first section after none clears the stencil at the next paint; every frame of a
    // section leaves it all zero again.
    void SetSection(const SectionParameters& section);
    void ClearSectionFlag();
    bool SectionActive() const { return m_sectionActive; }
    const SectionParameters& Section() const { return m_sectionRenderer.Plane(); }
    // Without a hook a section shows no cut stock.
    void SetSectionHook(SectionHook hook) { m_sectionHook = std::move(hook); }

    // A cut runs and the tiled renderer has laid its tiles: the walls stand for the stock.
    void SetRunningWithTiles(bool on) { m_runningWithTiles = on; }
    bool RunningWithTiles() const { return m_runningWithTiles; }

    // After the cutting settings change: the stock lists again, none in space-saving mode.
    void RebuildStockList(bool spaceSaving);
    // The model back to no grid (refused, false, while a cut runs); the stock's lists and
    // blocks go, the part and blank stay, the layers are set as given.
    bool Reset(bool showBlank, bool showCutStock, bool showPart);
    // Cells between samples for the view's zoom: about one sample per two pixels.
    int GetLodStep() const;

    // Build progress of long stock drawings, for the view's progress polling.
    bool IsBuilding() const { return m_painter.IsDrawing() || m_allowance.IsDrawing(); }
    void SetBuildTotal(int total) { m_buildTotal = total; }
    int GetBuildTotal() const { return m_buildTotal; }

    // GL, in paintGL between BeginGL and EndGL. Paint: the whole frame of the render mode
    // (Qt presents it). PaintBackBuffer: the scene for the query overlay, the stock only in
    // modes 0 and 1, the axes without legend.
    void Paint(int mode);
    void PaintBackBuffer(int mode);
    // The frame of mode 0 whose stock is the complete lists, cut into parts for drawing it
    // over several paints: part 0 clears and draws the layers and the first list, each part
    // one list, the last part the axes after its list. Drawn in order into one buffer the
    // parts give the pixels of Paint(kStockList). ShowsStockLists: Paint(kStockList) would
    // call the painter's lists (the stock shown, no section, no cut's tiles, not space
    // saving), complete or not yet.
    bool ShowsStockLists() const;
    int ListFrameParts() const;
    void PaintListFrameParts(int first, int last);
    // How often PaintBackBuffer ran: the query overlay's scene image, rendered only when
    // the scene changed.
    std::uint64_t BackBufferRenders() const { return m_backBufferRenders; }
    // Grows with every change of what the scene shows (layers, lists, colours, blank, part,
    // section, reset); the view's own changes are the viewport's.
    std::uint64_t Version() const { return m_version; }
    // While a cut runs, in paintGL between BeginGL and EndGL: the tiled renderer's frame over
    // this scene's Paint, its tiles laid again first when there are none or the grid or the
    // view changed since. Without tiles (they could not be laid), Paint alone and nothing.
    std::optional<FrameKind> PaintCutFrame(int mode);
    // Frees every list, context current.
    void Release();
    // The legend goes (the allowance map switched): the next Paint frees its lists, or
    // builds them afresh when it shows the legend. Touches no GL.
    void DropLegend();

    unsigned PartList() const { return m_partList; }
    unsigned BlankList() const { return m_blankList; }

private:
    // Something the scene shows changed: a new version and a frame.
    void Changed();
    void ClearFrame();
    void UpdateLists();
    void DrawLayers();
    void DrawCutStock(int mode);
    void UpdateLegend();
    unsigned CompileLit(unsigned list, const Rgb& colour, bool twoSided, QLTriangles& triangles);

    controls::COpenGLViewport& m_viewport;
    zmap::CCuttingModel& m_model;
    CStockPainter m_painter;
    CStockRenderer m_renderer;
    CAllowanceRenderer m_allowance;
    CCutSceneRenderer m_sectionRenderer;
    CToolLists m_tool;

    Rgb m_partColour{0.6f, 0.6f, 0.9f};
    Rgb m_background{0.0f, 0.0f, 0.0f};
    bool m_showPart = false;
    bool m_showCutStock = false;
    bool m_showBlank = false;
    bool m_sectionActive = false;
    bool m_stencilClearPending = false;
    bool m_runningWithTiles = false;
    int m_buildTotal = 0;
    std::uint64_t m_version = 0;
    std::uint64_t m_backBufferRenders = 0;
    SectionHook m_sectionHook;

    QLTriangles* m_part = nullptr;
    bool m_partChanged = false;
    unsigned m_partList = 0;
    modelgate::TrianglesHandle m_blankTriangles;
    bool m_blankChanged = false;
    unsigned m_blankList = 0;
    TrianglesMaker m_makeTriangles;

    // The bands the legend shows.
    std::vector<Rgb> m_legendColours;
    std::vector<float> m_legendValues;
    bool m_legendDropped = false;
};

}  // namespace cuttinggl
