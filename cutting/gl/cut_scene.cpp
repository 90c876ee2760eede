/*
 * Holds the part, blank and cut-stock layers, and turns each setter into a version bump and a
 * repaint request, leaving all GL work to the paint calls. Paint clears the frame, compiles any
 * part or blank list whose change flag is set, and calls those lists. It then draws the cut stock
 * by section, running tiles or render mode, followed by the legend and the axes.
 * PaintListFrameParts spreads the mode-0 frame over several paints, and PaintBackBuffer draws a
 * scene without a legend for the query overlay. Release deletes the lists and sets the change
 * flags, so the next paint compiles them again.
 */
#include "cutting/gl/cut_scene.h"

#include "controls/gl/opengl_viewport.h"
#include "settings/cutting_settings.h"
#include "zmap/cutting_model.h"

#include <GL/gl.h>

#include <utility>

namespace cuttinggl {

namespace {

// Twelve triangles of the blank: 36 vertices in a container sized for n + 10.
constexpr unsigned kBlankContainerSize = 30;
// Settings channels are divided by this to give 0..1 floats: 255 gives 1.0 and 51 gives 0.2.
constexpr float kColourScale = 255.0f;

Rgb rgbOf(const settings::Colour& c)
{
    return {static_cast<float>(c.red) / kColourScale, static_cast<float>(c.green) / kColourScale,
            static_cast<float>(c.blue) / kColourScale};
}

bool isRenderMode(int mode)
{
    // Modes 0 to 4 draw the stock; any other value draws none unless a section or a cut's tiles
    // are shown.
    return mode >= kStockList && mode <= kAllowanceLod;
}

bool showsLegend(int mode)
{
    return mode == kAllowanceCulled || mode == kAllowanceLod;
}

}  // namespace

// Members are built in declaration order, so m_painter exists before m_allowance and
// m_sectionRenderer take a reference to it. The default hook reads the view at draw time.
CCutScene::CCutScene(controls::COpenGLViewport& viewport, zmap::CCuttingModel& model)
    : m_viewport(viewport),
      m_model(model),
      m_painter(model),
      m_renderer(model),
      m_allowance(model, m_painter),
      m_sectionRenderer(model, m_painter),
      m_sectionHook([this](bool lod) {
          const controls::ViewState view = m_viewport.View();
          if (lod) {
              m_sectionRenderer.DrawSectionLod(view);
          } else {
              m_sectionRenderer.DrawSectionFull(view);
          }
      }),
      m_makeTriangles([](unsigned n) { return modelgate::makeTriangles(n); })
{
    // The tiled renderer draws the tool from this scene's lists; m_tool is already built when the
    // body runs.
    m_renderer.SetToolLists(&m_tool);
}

void CCutScene::SetColours(const settings::CuttingSettings& values)
{
    const StockColours stock = stockColours(values);
    SetColours(stock.stock, stock.cut, rgbOf(values.partColour), rgbOf(values.background));
}

void CCutScene::SetColours(const Rgb& stock, const Rgb& cut, const Rgb& part, const Rgb& background)
{
    m_painter.SetColours(stock, cut);
    m_renderer.SetColours(stock, cut);
    m_renderer.SetBackground(background);
    m_partColour = part;
    m_background = background;
    // The part's and the blank's lists carry their colours.
    m_partChanged = true;
    m_blankChanged = true;
    Changed();
}

// The part is only recorded; UpdateLists compiles it at the next paint, and a null part deletes
// the list there.
void CCutScene::BuildPartList(QLTriangles* part)
{
    m_part = part;
    m_partChanged = true;
    Changed();
}

void CCutScene::SetBlankBox(float xMin, float xMax, float yMin, float yMax, float zMax, float zMin)
{
    // The triangles are made before the box reaches the model; if they fail, the old ones are
    // already gone and the blank list is deleted at the next paint.
    BuildBlankTriangles(xMin, xMax, yMin, yMax, zMax, zMin);
    m_model.SetBlankBox(xMin, xMax, yMin, yMax, zMax, zMin);
    m_blankChanged = true;
    Changed();
}

bool CCutScene::BuildBlankTriangles(float xMin, float xMax, float yMin, float yMax, float zMax, float zMin)
{
    // The old triangles go first, so a failure below leaves no blank triangles rather than those
    // of the previous box.
    FreeBlankTriangles();
    modelgate::TrianglesHandle triangles = m_makeTriangles(kBlankContainerSize);
    if (!triangles) {
        return false;
    }
    using P = std::array<float, 3>;
    struct Face {
        std::array<P, 4> corners;  // counter-clockwise seen from outside
        P normal;
    };
    const std::array<Face, 6> faces = {{
        {{{{xMin, yMin, zMax}, {xMax, yMin, zMax}, {xMax, yMax, zMax}, {xMin, yMax, zMax}}}, {0.0f, 0.0f, 1.0f}},
        {{{{xMin, yMin, zMin}, {xMin, yMax, zMin}, {xMax, yMax, zMin}, {xMax, yMin, zMin}}}, {0.0f, 0.0f, -1.0f}},
        {{{{xMin, yMin, zMin}, {xMax, yMin, zMin}, {xMax, yMin, zMax}, {xMin, yMin, zMax}}}, {0.0f, -1.0f, 0.0f}},
        {{{{xMax, yMax, zMin}, {xMin, yMax, zMin}, {xMin, yMax, zMax}, {xMax, yMax, zMax}}}, {0.0f, 1.0f, 0.0f}},
        {{{{xMin, yMax, zMin}, {xMin, yMin, zMin}, {xMin, yMin, zMax}, {xMin, yMax, zMax}}}, {-1.0f, 0.0f, 0.0f}},
        {{{{xMax, yMin, zMin}, {xMax, yMax, zMin}, {xMax, yMax, zMax}, {xMax, yMin, zMax}}}, {1.0f, 0.0f, 0.0f}},
    }};
    for (const Face& f : faces) {
        const auto& c = f.corners;
        // Each face's quad splits along the diagonal c0 to c2 into two triangles with the same
        // winding and the face normal: six faces give 12 triangles and 36 vertices. A failed add
        // drops the half-filled container, which is still local.
        if (!triangles->AddTriangle(c[0].data(), c[1].data(), c[2].data()) || triangles->AddNormal(f.normal.data()) < 0 ||
            !triangles->AddTriangle(c[0].data(), c[2].data(), c[3].data()) || triangles->AddNormal(f.normal.data()) < 0) {
            return false;
        }
    }
    m_blankTriangles = std::move(triangles);
    return true;
}

void CCutScene::ShowPart(bool on)
{
    m_showPart = on;
    Changed();
}

void CCutScene::ShowCutStock(bool on)
{
    m_showCutStock = on;
    Changed();
}

void CCutScene::ShowBlank(bool on)
{
    m_showBlank = on;
    Changed();
}

void CCutScene::SetSection(const SectionParameters& section)
{
    m_sectionRenderer.SetPlane(section);
    // Only the first section after none asks for a stencil clear; later calls only move the plane.
    if (!m_sectionActive) {
        m_stencilClearPending = true;
        m_sectionActive = true;
    }
    Changed();
}

void CCutScene::ClearSectionFlag()
{
    m_sectionActive = false;
    Changed();
}

void CCutScene::RebuildStockList(bool spaceSaving)
{
    m_painter.SetSpaceSaving(spaceSaving);
    m_painter.RebuildStockList();
    Changed();
}

bool CCutScene::Reset(bool showBlank, bool showCutStock, bool showPart)
{
    if (m_model.IsRunning()) {
        return false;
    }
    m_model.Reset();
    // The painter's list goes and the painter is told the stock changed, so nothing of the old
    // grid is drawn after the reset.
    m_painter.DropStockList();
    m_painter.StockChanged();
    m_showBlank = showBlank;
    m_showCutStock = showCutStock;
    m_showPart = showPart;
    // A reset also ends any section and tiled run and zeroes the build total.
    m_sectionActive = false;
    m_runningWithTiles = false;
    m_buildTotal = 0;
    Changed();
    return true;
}

int CCutScene::GetLodStep() const
{
    // A zero or negative cell size or zoom gives step 1 without asking lodSampling.
    if (m_model.m_CellSize <= 0.0f || m_viewport.Zoom() <= 0.0f) {
        return 1;
    }
    return lodSampling(m_model.m_Cols, m_model.m_Rows, m_model.m_CellSize, m_viewport.Zoom(), false).step;
}

void CCutScene::Changed()
{
    // Every recorded change passes through here: Version grows by one and the viewport is asked
    // for a repaint.
    ++m_version;
    m_viewport.Invalidate();
}

// The lighting the part and the blank are compiled under.
unsigned CCutScene::CompileLit(unsigned list, const Rgb& colour, bool twoSided, QLTriangles& triangles)
{
    // A list that already has a name is reused, so recompiling replaces its contents in place; 0
    // comes back only when GL gives no name.
    if (list == 0) {
        list = glGenLists(1);
        if (list == 0) {
            return 0;
        }
    }
    glNewList(list, GL_COMPILE);
    // The attribute push and pop bracket the lighting changes inside the list.
    glPushAttrib(GL_LIGHTING_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLenum faces = twoSided ? GL_FRONT_AND_BACK : GL_FRONT;
    // Colour material lets glColor3fv set ambient and diffuse; the part (two-sided) also lights
    // its back faces, while the blank lights only its front faces.
    glColorMaterial(faces, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor3fv(colour.data());
    if (twoSided) {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    }
    triangles.DrawTriangles();
    if (twoSided) {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    }
    glDisable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glPopAttrib();
    glEndList();
    return list;
}

void CCutScene::UpdateLists()
{
    // A null triangle source deletes the layer's list; otherwise the list is compiled again under
    // its old name or a new one.
    const auto replace = [](unsigned& list, QLTriangles* triangles, auto compile) {
        if (triangles == nullptr) {
            if (list != 0) {
                glDeleteLists(list, 1);
                list = 0;
            }
            return;
        }
        list = compile(list, *triangles);
    };
    if (m_partChanged) {
        // The flag is cleared before compiling, so a compile that yields list 0 is not retried
        // until the next change.
        m_partChanged = false;
        replace(m_partList, m_part,
                [this](unsigned list, QLTriangles& t) { return CompileLit(list, m_partColour, true, t); });
    }
    if (m_blankChanged) {
        m_blankChanged = false;
        replace(m_blankList, m_blankTriangles.get(), [this](unsigned list, QLTriangles& t) {
            // The blank takes the painter's stock colour, read at compile time, which is why a
            // colour change marks the blank as changed.
            return CompileLit(list, m_painter.Colours().stock, false, t);
        });
    }
}

void CCutScene::ClearFrame()
{
    glDrawBuffer(GL_BACK);
    glClearColor(m_background[0], m_background[1], m_background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The stencil is cleared only when a section starts; each later section frame is expected to
    // leave it zero.
    if (m_stencilClearPending) {
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        m_stencilClearPending = false;
    }
}

void CCutScene::DrawLayers()
{
    UpdateLists();
    if (m_showPart && m_partList != 0) {
        glCallList(m_partList);
    }
    if (m_showBlank && m_blankList != 0) {
        glCallList(m_blankList);
    }
}

void CCutScene::UpdateLegend()
{
    const std::vector<Rgb>& colours = m_model.levelColours();
    const std::vector<float>& values = m_model.levelValues();
    // The legend is rebuilt only after DropLegend or when the model's bands differ from the kept
    // copy; std::exchange also clears the drop flag.
    if (!std::exchange(m_legendDropped, false) && colours == m_legendColours && values == m_legendValues) {
        return;
    }
    m_legendColours = colours;
    m_legendValues = values;
    // No colours, or fewer values than colours, deletes the legend, so each colour that is shown
    // has a value.
    if (colours.empty() || values.size() < colours.size()) {
        m_viewport.DeleteColorLegend();
        return;
    }
    // One pointer per colour into the kept copy, which outlives the call.
    std::vector<const float*> rows;
    rows.reserve(m_legendColours.size());
    for (const Rgb& c : m_legendColours) {
        rows.push_back(c.data());
    }
    m_viewport.BuildColorLegend(rows.data(), m_legendValues.data(), static_cast<int>(rows.size()));
}

void CCutScene::DrawCutStock(int mode)
{
    const controls::ViewState view = m_viewport.View();
    if (m_sectionActive) {
        if (m_sectionHook) {
            // A section replaces every render mode; the hook draws the decimated section while the
            // viewport's view-changed flag is set.
            m_sectionHook(m_viewport.GetViewChangedFlag()->load() != 0);
        }
        return;
    }
    if (m_runningWithTiles) {
        m_renderer.DrawWalls();
        return;
    }
    // The levels are set every frame because the renderer keeps only spans over the model's
    // vectors.
    m_allowance.SetLevels(m_model.levelColours(), m_model.levelValues());
    switch (mode) {
    case kStockList:
        // Space-saving mode keeps no list; otherwise the painter calls its lists (and shows
        // its decimated drawing while it compiles them piece by piece).
        if (!m_painter.SpaceSaving()) {
            m_painter.Paint(view);
        }
        break;
    case kStockCulled: m_painter.PaintCulled(view); break;
    case kStockLod: m_painter.PaintLod(view); break;
    case kAllowanceCulled: m_allowance.PaintCulled(view); break;
    case kAllowanceLod: m_allowance.PaintLod(view); break;
    default: break;
    }
}

void CCutScene::Paint(int mode)
{
    ClearFrame();
    DrawLayers();
    if (m_showCutStock && (isRenderMode(mode) || m_sectionActive || m_runningWithTiles)) {
        DrawCutStock(mode);
    }
    if (showsLegend(mode)) {
        UpdateLegend();
    } else if (std::exchange(m_legendDropped, false)) {
        m_viewport.DeleteColorLegend();
    }
    m_viewport.DrawAxes(showsLegend(mode));
}

void CCutScene::DropLegend()
{
    m_legendColours.clear();
    m_legendValues.clear();
    m_legendDropped = true;
}

bool CCutScene::ShowsStockLists() const
{
    return m_showCutStock && !m_sectionActive && !m_runningWithTiles && !m_painter.SpaceSaving();
}

int CCutScene::ListFrameParts() const
{
    return static_cast<int>(m_painter.StockLists().size());
}

void CCutScene::PaintListFrameParts(int first, int last)
{
    const int parts = ListFrameParts();
    // Part 0 starts the frame (clear, layers, painter preparation, levels), so the later parts
    // only add lists.
    if (first == 0) {
        ClearFrame();
        DrawLayers();
        m_painter.PrepareFrame();
        m_allowance.SetLevels(m_model.levelColours(), m_model.levelValues());
    }
    m_painter.PaintLists(static_cast<std::size_t>(first), static_cast<std::size_t>(last));
    if (last >= parts) {
        m_viewport.DrawAxes(false);
    }
}

void CCutScene::PaintBackBuffer(int mode)
{
    ++m_backBufferRenders;
    ClearFrame();
    DrawLayers();
    if (m_showCutStock) {
        const controls::ViewState view = m_viewport.View();
        // Only modes 0 and 1 draw the stock here; the other modes leave it out of the overlay's
        // scene.
        if (mode == kStockCulled) {
            m_painter.PaintCulled(view);
        } else if (mode == kStockList && !m_painter.SpaceSaving()) {
            m_painter.Paint(view);
        }
    }
    m_viewport.DrawAxes(false);
}

void CCutScene::Release()
{
    for (unsigned* list : {&m_partList, &m_blankList}) {
        if (*list != 0) {
            glDeleteLists(*list, 1);
            *list = 0;
        }
    }
    // The change flags follow whether a part or blank exists, so the next paint compiles their
    // lists again.
    m_partChanged = m_part != nullptr;
    m_blankChanged = m_blankTriangles != nullptr;
    m_painter.Release();
    m_allowance.Release();
    m_renderer.Release();
    m_tool.Release();
}

}  // namespace cuttinggl
