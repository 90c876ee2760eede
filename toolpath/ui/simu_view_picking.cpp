// The tool-path view's colour-id picking: the probes at the first frame a loaded program
// gets, the id image kept matching the view while a pick mode asks for it, and the search
// of the move under the cursor.
#include "toolpath/ui/simu_view.h"

namespace toolpath {
namespace {

// The probes need a view of at least this many pixels each way.
constexpr int kProbeMinimumSide = 6;

}  // namespace

IdScene SimuView::MakeIdScene() const
{
    IdScene scene;
    scene.path = MakePathScene();
    scene.projection = m_viewport.View().projection();
    scene.from = m_shownFrom;
    scene.to = m_shownTo;
    scene.edge = m_edgeStop;
    scene.lineWidth = static_cast<float>(m_settings.lineWidthPixels);
    scene.pickingBox = m_settings.pickingBoxSize;
    scene.pixelRatio = devicePixelRatioF();
    return scene;
}

void SimuView::KeepColorIds(bool keep)
{
    m_keepColorIds = keep;
    if (keep) {
        m_viewport.RequestFrame();
    }
}

void SimuView::UpdateColorIds(QSize pixels)
{
    const bool probesDue = !m_colourIds.Calibrated() && m_programLoaded && pixels.width() >= kProbeMinimumSide &&
                           pixels.height() >= kProbeMinimumSide;
    if (!probesDue && !m_keepColorIds) {
        return;
    }
    if (!m_colourIds.Prepare(pixels)) {
        return;
    }
    if (probesDue) {
        m_colourIds.SetMultisampling(m_adapter.samples > 1);
        m_colourIds.Calibrate(defaultFramebufferObject());
    }
    if (m_keepColorIds && m_colourIds.Calibrated()) {
        const IdScene scene = MakeIdScene();
        if (!m_colourIds.Matches(scene)) {
            m_colourIds.DrawColorIds(scene, defaultFramebufferObject());
        }
    }
}

std::uint32_t SimuView::FindMoveAt(int x, int y)
{
    if (!m_hasContext) {
        return 0;
    }
    m_viewport.BeginGL();
    const std::uint32_t found = m_colourIds.FindMoveAt(MakeIdScene(), x, y);
    m_viewport.EndGL();
    return found;
}

std::uint32_t SimuView::ConfirmMoveAt(std::uint32_t number, int x, int y)
{
    if (!m_hasContext) {
        return 0;
    }
    m_viewport.BeginGL();
    const std::uint32_t confirmed = m_colourIds.ConfirmMoveAt(MakeIdScene(), number, x, y);
    m_viewport.EndGL();
    return confirmed;
}

QImage SimuView::ColorIdImage()
{
    if (!m_hasContext) {
        return {};
    }
    m_viewport.BeginGL();
    QImage image = m_colourIds.ToImage();
    m_viewport.EndGL();
    return image;
}

}  // namespace toolpath
