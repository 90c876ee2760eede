// The cutting view's frames while a cut runs: the cut's events go to the tiled renderer and
// the tool's lists, and the paint draws the renderer's frame over the scene. A cut that asks
// for no frames keeps the picture from before it until its end.
#include "cutting/view/solid_cut_view.h"

#include "cutting/gl/cut_scene.h"

#include "zmap/cutting_model.h"

namespace cutting {

void CSolidCutView::OnExtentChanged(const zmap::StockExtent& extent)
{
    if (m_scene) {
        m_scene->Renderer().AddChangedExtent(extent);
        m_scene->Painter().CutChanged(extent);
    }
}

void CSolidCutView::OnToolMoved(float x, float y, float z)
{
    if (m_scene) {
        m_scene->Renderer().ToolMoved(x, y, z);
    }
    m_viewport.RequestFrame();
}

void CSolidCutView::OnToolChanged(const zmap::ToolShape& tool)
{
    if (m_scene) {
        m_scene->Tool().SetTool(tool);
        m_scene->Painter().CutToolChanged();
    }
}

CSolidCutView::PictureView CSolidCutView::PictureViewOf(const controls::ViewState& view)
{
    const controls::ViewSize size = view.viewSize();
    return {view.modelView(), view.zoom(), size.width, size.height};
}

bool CSolidCutView::HoldsPicture() const
{
    // A frame drawn meanwhile would take as long from the cut as it draws (the grid's lock,
    // the processors) and hold up the end behind it; the picture from before stays on
    // screen until the end's frame. A changed view or size is drawn as usual.
    return m_cutRun && m_cutting && !zmap::asksForFrames(zmap::clampRefreshInterval(m_speed)) && m_picture &&
           *m_picture == PictureViewOf(m_viewport.View());
}

void CSolidCutView::PaintScene(int mode)
{
    if (m_cutting && m_showCutStock) {
        m_scene->Renderer().SetOptions(m_showTool, m_toolTransparent, m_accelerate);
        m_scene->PaintCutFrame(mode);
    } else {
        m_scene->Paint(mode);
    }
    if (m_paintHook) {
        m_paintHook();
    }
}

void CSolidCutView::EndCutFrames()
{
    m_scene->SetRunningWithTiles(false);
    if (context() != nullptr) {
        makeCurrent();
        m_scene->Renderer().Release();
        doneCurrent();
    }
}

}  // namespace cutting
