// The cutting view's frames while a cut runs: the cut's events go to the tiled renderer and
// the tool's lists, and the paint draws the renderer's frame over the scene.
#include "cutting/view/solid_cut_view.h"

#include "cutting/gl/cut_scene.h"

namespace cutting {

void CSolidCutView::OnExtentChanged(const zmap::StockExtent& extent)
{
    if (m_scene) {
        m_scene->Renderer().AddChangedExtent(extent);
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
    }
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
