// The tool-path view's colour-id picking and program-line sync: the probes at the first
// frame a loaded program gets, the id image kept matching the view while the pick-path
// mode asks for it, the search of the move under the cursor, the two pick modes, the
// hover and the click, and the move of a program line.
//
// All on the UI thread while no run goes on (the commands refuse during one, and every
// run ends the modes first). A highlight is state: the next frame draws the hovered and
// picked moves over the kept trace and the tool, so showing or removing one never draws
// the trace again.
#include "toolpath/ui/simu_view.h"

#include "toolpath/line_search.h"
#include "toolpath/ui/pick_cursors.h"

#include <mutex>
#include <utility>

namespace toolpath {
namespace {

// The probes need a view of at least this many pixels each way.
constexpr int kProbeMinimumSide = 6;
constexpr int kCloseAllMeasureWindows = 0;

}  // namespace

IdScene SimuView::MakeIdScene() const
{
    IdScene scene;
    scene.path = MakePathScene();
    scene.projection = m_viewport.View().projection();
    scene.from = m_model.ShownFrom();
    scene.to = m_model.ShownTo();
    scene.edge = m_model.GetEdgeStop();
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
    const bool probesDue = !m_colourIds.Calibrated() && m_model.IsOpen() && pixels.width() >= kProbeMinimumSide &&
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

void SimuView::OnPickPath()
{
    if (IsRunning()) {
        RefuseWhileRunning();
        return;
    }
    CloseMeasureWindows(kCloseAllMeasureWindows);
    const bool turnOn = !m_pickPath;
    if (turnOn && !m_painted) {
        return;
    }
    EndPickModes();
    if (!turnOn) {
        return;
    }
    m_pickPath = true;
    KeepColorIds(true);
    // The view becomes the active one and takes the focus.
    ActivateAfterLoad();
}

void SimuView::OnPickProgram()
{
    if (IsRunning()) {
        RefuseWhileRunning();
        return;
    }
    CloseMeasureWindows(kCloseAllMeasureWindows);
    const bool turnOn = !m_pickProgram;
    EndPickModes();
    m_pickProgram = turnOn;
}

void SimuView::EndPickModes()
{
    const bool shown = m_hoveredMove != 0 || m_pickedMove != 0;
    if (m_pickPath) {
        // The id image was kept for the mode.
        setCursor(Qt::CrossCursor);
        m_keepColorIds = false;
    }
    m_pickPath = m_pickProgram = false;
    m_foundMove = m_hoveredMove = m_pickedMove = 0;
    if (shown) {
        m_viewport.RequestFrame();
    }
}

void SimuView::HighlightMoveAt(int x, int y)
{
    const std::uint32_t found = FindMoveAt(x, y);
    const std::uint32_t before = m_hoveredMove;
    m_foundMove = found;
    if (found != 0) {
        m_hoveredMove = found;
        const std::int32_t kind = m_model.Records().items[found - 1].kind;
        if (kind == nc::kItemCwArc || kind == nc::kItemCcwArc) {
            setCursor(ArcPickCursor());
        } else if (kind == nc::kItemRapid || kind == nc::kItemFeed || kind == nc::kItemCycleFeed) {
            setCursor(LinePickCursor());
        }
    } else if (!m_colourIds.Multisampling()) {
        m_hoveredMove = 0;
    }
    if (m_hoveredMove != before) {
        m_viewport.RequestFrame();
    }
}

void SimuView::PickMoveAt(int x, int y)
{
    m_foundMove = FindMoveAt(x, y);
    if (m_foundMove == 0) {
        // The previous pick loses its highlight; the current move stays.
        if (std::exchange(m_pickedMove, 0) != 0) {
            m_viewport.RequestFrame();
        }
        return;
    }
    m_pickedMove = m_foundMove;
    MakeMoveCurrent(m_foundMove - 1);
}

bool SimuView::LocateProgramLine(int line)
{
    // The run owns the position; the panel and the editor's mode never call during one.
    if (IsRunning() || !m_model.HasMoves()) {
        return false;
    }
    const std::optional<std::uint32_t> move = MoveOfProgramLine(m_model.Records().items, line);
    if (!move) {
        // No move: the hover highlight goes, the tool stays where it stands.
        m_hoveredMove = 0;
        m_viewport.RequestFrame();
        return false;
    }
    SelectMove(*move);
    return true;
}

void SimuView::SelectMove(std::uint32_t move)
{
    if (move >= m_model.Records().items.size()) {
        return;
    }
    // The range grows to the move and the new moves are drawn: not a repaint that ends
    // the modes.
    if (m_model.GrowRangeTo(move)) {
        m_traceDirty = true;
    }
    m_foundMove = m_hoveredMove = move + 1;
    MakeMoveCurrent(move);
}

void SimuView::MakeMoveCurrent(std::uint32_t move)
{
    // Where a run stopped no longer matters: the next forward run begins with this move.
    m_model.ClearEdgeStop();
    if (SimulationRun* run = m_runs.MadeEngine()) {
        run->Animator().ClearStops();
    }
    m_model.SetCurrentMove(move);
    m_toolShown.store(true);
    {
        // A move before the first transform is under none.
        std::lock_guard lock(m_viewport.Lock());
        m_currentTransform = simulate::identityMatrix();
        MultiplyItemTransform(m_model.Records(), move, m_currentTransform, simulate::identityMatrix());
    }
    PlaceToolAtMove(move, MoveEnd::Start);
    m_viewport.RequestFrame();
    ShowMove(move);
    m_runs.PushState();
    m_model.SetBackwardPossible(m_runs.Engine().BackwardPossible());
    m_model.SetForwardPossible(m_runs.Engine().ForwardPossible());
}

void SimuView::DrawHighlights()
{
    if (m_pickedMove == 0 && m_hoveredMove == 0) {
        return;
    }
    const PathScene scene = MakePathScene();
    const auto lineWidth = static_cast<float>(m_settings.lineWidthPixels);
    if (m_pickedMove != 0) {
        m_highlights.Draw(scene, m_settings.preSelection, m_pickedMove - 1, m_model.GetEdgeStop(), m_model.ShownFrom(), m_model.ShownTo(),
                          lineWidth);
    }
    if (m_hoveredMove != 0 && m_hoveredMove != m_pickedMove) {
        m_highlights.Draw(scene, m_settings.preSelection, m_hoveredMove - 1, m_model.GetEdgeStop(), m_model.ShownFrom(), m_model.ShownTo(),
                          lineWidth);
    }
}

}  // namespace toolpath
