// The scene's frames while a cut runs: the tiled renderer set up for the live view and its
// frame drawn over the scene.
#include "cutting/gl/cut_scene.h"

#include "controls/gl/opengl_viewport.h"
#include "cutting/gl/lod_sampling.h"
#include "zmap/cutting_model.h"

#include <mutex>
#include <shared_mutex>

namespace cuttinggl {

std::optional<FrameKind> CCutScene::PaintCutFrame(int mode)
{
    const controls::ViewState view = m_viewport.View();
    if (!m_renderer.DescribesView(view) || !m_renderer.DescribesGrid()) {
        int step = 1;
        {
            std::shared_lock lock(m_model.gridMutex());
            if (m_model.m_CellSize > 0.0f && view.zoom() > 0.0f) {
                step = lodSampling(m_model.m_Cols, m_model.m_Rows, m_model.m_CellSize, view.zoom(), false).step;
            }
        }
        m_runningWithTiles = m_renderer.BuildTiles(view, step, m_viewport.HasPixelBufferObject());
    }
    if (!m_runningWithTiles) {
        Paint(mode);
        return std::nullopt;
    }
    return m_renderer.PaintFrame([this, mode] { Paint(mode); }, [this] { m_viewport.DrawAxes(false); });
}

}  // namespace cuttinggl
