// The tool-path view's drawing: the kept trace (axes, envelope, the shown range of the
// path, the part that does not move) and, over it in every frame, the part turning with
// a table and the tool under the current transform.
#include "toolpath/ui/simu_view.h"

#include <mutex>

namespace toolpath {

PathScene SimuView::MakePathScene() const
{
    PathScene scene;
    scene.records = m_model.Records();
    scene.colours = &m_settings;
    scene.zoom = m_viewport.Zoom();
    m_viewport.GetModelViewMatrix(scene.modelView.data());
    return scene;
}

void SimuView::DrawTrace()
{
    const ColourF& background = m_settings.background;
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_settings.showAxes) {
        m_viewport.DrawAxes(false);
    }
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(m_settings.lineWidthPixels));
    PathDrawer::DrawPathEnvelope(m_model.Extents(), static_cast<std::size_t>(m_model.ItemCount()), m_showEnvelope);
    // A run's redraw ends where a stop is noticed; any other draws the whole range.
    const std::atomic<bool>* keepRunning = m_redrawStopsWithRun ? &m_worker.KeepRunningFlag() : nullptr;
    m_pathDrawer.DrawToolPath(MakePathScene(), m_model.ShownFrom(), m_model.ShownTo(), m_model.GetEdgeStop(), m_drawingTransform, keepRunning);
    glPopAttrib();
    if (m_showPart && !PartMovesWithTable(m_rotary)) {
        m_partDrawer.Draw(m_services.part, m_settings.partLight);
    }
}

void SimuView::DrawMovingLayers()
{
    // paintGL holds the viewport's lock, so what a worker stores under it is seen whole.
    simulate::Matrix4 view{};
    m_viewport.GetModelViewMatrix(view.data());
    if (m_showPart && PartMovesWithTable(m_rotary)) {
        glPushMatrix();
        glLoadMatrixf(simulate::multiply(view, PartOnTableMatrix(m_rotary)).data());
        m_partDrawer.Draw(m_services.part, m_settings.partLight);
        glPopMatrix();
    }
    if (m_toolShown.load()) {
        const simulate::Matrix4 modelView = simulate::multiply(view, m_currentTransform);
        const simulate::Matrix4 toolAxis = ToolAxisMatrix(m_rotary);
        m_toolDrawer.Draw(m_toolPosition, modelView, toolpath::IsMultiAxis(m_rotary) ? &toolAxis : nullptr);
    }
}

void SimuView::SetShownRange(std::uint32_t from, std::uint32_t to)
{
    m_model.ShowRange(from, to);
    InvalidateTrace();
}

void SimuView::SetEdgeStop(const EdgeStop& edge)
{
    m_model.SetEdgeStop(edge);
    InvalidateTrace();
}

void SimuView::SetShowEnvelope(bool show)
{
    m_showEnvelope = show;
    InvalidateTrace();
}

void SimuView::SetColours(const ViewColours& colours)
{
    applyViewColours(m_settings, colours);
    InvalidateTrace();
}

void SimuView::SetRotaryAxes(const RotaryAxes& axes)
{
    {
        std::lock_guard lock(m_viewport.Lock());
        m_rotary = axes;
    }
    // The part leaves the trace or comes back into it.
    InvalidateTrace();
}

RotaryAxes SimuView::GetRotaryAxes() const
{
    std::lock_guard lock(const_cast<controls::COpenGLViewport&>(m_viewport).Lock());
    return m_rotary;
}

void SimuView::SetCurrentTransform(const simulate::Matrix4& transform)
{
    {
        std::lock_guard lock(m_viewport.Lock());
        m_currentTransform = transform;
    }
    m_viewport.RequestFrame();
}

simulate::Matrix4 SimuView::CurrentTransform() const
{
    std::lock_guard lock(const_cast<controls::COpenGLViewport&>(m_viewport).Lock());
    return m_currentTransform;
}

void SimuView::LoadCurrentTransform(std::uint32_t move)
{
    {
        std::lock_guard lock(m_viewport.Lock());
        MultiplyItemTransform(m_model.Records(), move, m_currentTransform, simulate::identityMatrix());
    }
    m_viewport.RequestFrame();
}

bool SimuView::SetTool(const ViewSettings& tool)
{
    bool set = false;
    {
        std::lock_guard lock(m_viewport.Lock());
        set = m_toolDrawer.SetTool(tool);
    }
    m_viewport.RequestFrame();
    return set;
}

void SimuView::SetToolShown(bool shown)
{
    m_toolShown.store(shown);
    m_viewport.RequestFrame();
}

simulate::Point3f SimuView::ToolPosition() const
{
    std::lock_guard lock(const_cast<controls::COpenGLViewport&>(m_viewport).Lock());
    return m_toolPosition;
}

}  // namespace toolpath
