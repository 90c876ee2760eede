// The cutting view's frames while a cut runs: the cut's events go to the tiled renderer and
// the tool's lists, and the paint draws the renderer's frame over the scene. A cut that asks
// for no frames keeps the picture from before it until its end.
#include "cutting/view/solid_cut_view.h"

#include "cutting/gl/cut_scene.h"

#include "zmap/cutting_model.h"

#include <algorithm>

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
    return m_cutRuns.IsRunning() && m_cutRuns.IsCutting() && !zmap::asksForFrames(zmap::clampRefreshInterval(m_settings.speed)) && m_picture &&
           *m_picture == PictureViewOf(m_viewport.View());
}

void CSolidCutView::PaintScene(int mode)
{
    if (m_cutRuns.IsCutting() && m_shown.cutStock) {
        m_scene->Renderer().SetOptions(m_settings.showTool, m_settings.toolTransparent, m_settings.accelerate);
        m_scene->PaintCutFrame(mode);
    } else {
        m_scene->Paint(mode);
    }
    if (m_paintHook) {
        m_paintHook();
    }
}

bool CSolidCutView::ShowsListFrame() const
{
    return m_lastRenderMode == cuttinggl::kStockList && m_queries.Query() == nullptr && !(m_cutRuns.IsCutting() && m_shown.cutStock) &&
           m_scene->ShowsStockLists();
}

bool CSolidCutView::PaintListFrameInSlices()
{
    const controls::ViewState view = m_viewport.View();
    cuttinggl::SlicedFrameKey key;
    std::copy(view.modelView().begin(), view.modelView().end(), key.modelView.begin());
    key.width = view.clientWidth();
    key.height = view.clientHeight();
    key.sceneVersion = m_scene->Version();
    const auto standIn = [this] { m_scene->Paint(cuttinggl::kStockLod); };
    bool spent = false;
    const qreal ratio = devicePixelRatioF();
    const int pixelWidth = static_cast<int>(width() * ratio);
    const int pixelHeight = static_cast<int>(height() * ratio);
    const int samples = format().samples() > 0 ? format().samples() : 0;
    if (m_scene->Painter().IsDrawing()) {
        // The pieces are compiled after this paint. The picture on screen stays while it
        // is the stand-in for this view, which leaves the time to make the image.
        if (m_slicedFrame.HoldsStandIn(key)) {
            if (!m_slicedFrame.HasImage(pixelWidth, pixelHeight, samples)) {
                // Making it takes a good part of a frame: the pieces wait for the next.
                m_slicedFrame.PrepareImage(pixelWidth, pixelHeight, samples);
                spent = true;
            }
        } else {
            standIn();
            m_slicedFrame.StandInShown(key);
            // The rebuild's first paint draws the stand-in alone, which takes about as
            // long as a frame's pieces; later ones (the view turned) go on compiling.
            spent = m_scene->Painter().StockLists().empty();
        }
    } else if (!m_scene->Painter().HasStockList()) {
        // No list could be made: the scene's own stand-in, at rest.
        m_scene->Paint(cuttinggl::kStockList);
        m_slicedFrame.TargetChanged();
        m_listPicturePending = false;
    } else {
        m_listPicturePending = !m_slicedFrame.Paint(
            defaultFramebufferObject(), pixelWidth, pixelHeight, samples, key, m_scene->ListFrameParts(), standIn,
            [this](int first, int last) { m_scene->PaintListFrameParts(first, last); });
    }
    if (m_paintHook) {
        m_paintHook();
    }
    return spent;
}

void CSolidCutView::EndCutFrames()
{
    m_scene->SetRunningWithTiles(false);
    // GL is touched in paintGL only: the next paint frees the tiles' GL objects, or the
    // scene's release does when the simulation ends first.
    m_releaseCutFrames = true;
}

void CSolidCutView::ReleaseEndedCutFrames()
{
    if (m_releaseCutFrames) {
        m_releaseCutFrames = false;
        m_scene->Renderer().Release();
    }
}

}  // namespace cutting
