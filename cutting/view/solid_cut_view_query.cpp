// The cutting view's queries and allowance map: the query entry (the query object over the
// grid and the painter's culling blocks), the picks that turn a click into a marked model
// point, the query dialog the four query commands open, and the allowance map switch.

#include "cutting/view/solid_cut_view.h"

#include "cutting/dialogs/query_dlg.h"
#include "cutting/dialogs/wait_cursor.h"
#include "cutting/gl/cut_scene.h"
#include "docview/command_ids.h"
#include "docview/simulation_messages.h"
#include "modelgate/modelgate.h"
#include "zmap/cutting_model.h"
#include "zmap/stock_query.h"

#include <QOpenGLContext>

#include <shared_mutex>

namespace cutting {

namespace {

// The query dialog's steps: which question the open dialog answers.
enum QueryStep : int { kPointStep = 0, kFirstPointStep = 1, kSecondPointStep = 2, kAreaStep = 3, kVolumeStep = 4 };

struct QueryCommand {
    int command;
    int step;
    bool picks;
    const char* title;
};

constexpr QueryCommand kQueryCommands[] = {
    {cmd::QueryPoint, kPointStep, true, "点信息"},
    {cmd::QueryDistance, kFirstPointStep, true, "距离"},
    {cmd::QueryArea, kAreaStep, false, "表面积"},
    {cmd::QueryVolume, kVolumeStep, false, "体积"},
};

// The step the open dialog of a query stands at answers the same question.
bool SameQuery(int openStep, int step)
{
    const auto distance = [](int s) { return s == kFirstPointStep || s == kSecondPointStep; };
    return openStep == step || (distance(openStep) && distance(step));
}

void refuse(const char* text) { platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical); }

}  // namespace

dialogs::CQueryDlg* CSolidCutView::QueryDialog() const { return m_queryDialog.get(); }

void CSolidCutView::DropQuery()
{
    m_query.reset();
    // The points go; the overlay mode stays until a pick query sets it.
    m_marks.picked = m_marks.first = m_marks.second = cuttinggl::kUnsetQueryPoint;
    // GL is touched in paintGL only: the next paint frees the label lists, or the scene's
    // release does when the simulation ends first.
    m_releaseLabelLists = m_overlay.HasLabelLists();
    m_buildLabelLists = false;
    m_overlay.DropSceneImage();
}

void CSolidCutView::ReleaseDroppedLabelLists()
{
    if (m_releaseLabelLists) {
        m_releaseLabelLists = false;
        m_overlay.DeleteLabelLists();
    }
}

void CSolidCutView::UpdateLabelLists()
{
    ReleaseDroppedLabelLists();
    if (m_buildLabelLists) {
        m_buildLabelLists = false;
        m_overlay.CreateLabelLists();
    }
}

void CSolidCutView::BeginQuery(bool on, bool forPicking)
{
    if (!m_model || !m_scene) {
        return;
    }
    {
        std::shared_lock lock(m_model->gridMutex());
        if (!m_model->hasGrid()) {
            return;
        }
    }
    DropQuery();
    m_viewport.RequestFrame();
    if (!on) {
        return;
    }
    cuttinggl::CStockPainter& painter = m_scene->Painter();
    const auto currentBlocks = [&] {
        std::shared_lock lock(m_model->gridMutex());
        return painter.CurrentBlocks();
    };
    // A grid prepared but never cut has no blocks yet: the query makes them as the cut's
    // end would.
    if (currentBlocks() == nullptr) {
        painter.BuildCullBlocks();
    }
    m_query = std::make_unique<zmap::CStockQuery>(*m_model, currentBlocks(), m_spaceSaving);
    if (forPicking) {
        m_query->BuildPickTree(m_prompt);
        // GL is touched in paintGL only: the next paint builds the labels' lists before the
        // overlay draws, so its frame shows them.
        m_buildLabelLists = true;
        m_marks.overlayMode = 0;
    }
}

std::optional<zmap::SurfacePoint> CSolidCutView::PickInto(cuttinggl::QueryPoint& mark, int x, int y)
{
    if (!m_query || !m_model) {
        return std::nullopt;
    }
    // The view as the viewport holds it, its float matrix widened; the pick makes no GL call.
    const controls::ViewState state = m_viewport.View();
    const controls::ViewSize size = state.viewSize();
    zmap::PickView view;
    std::copy(state.modelView().begin(), state.modelView().end(), view.modelView.begin());
    view.width = size.width;
    view.height = size.height;
    view.depth = size.depth - 10.0;
    view.zoom = state.zoom();
    const std::optional<zmap::SurfacePoint> hit = m_query->PickPoint(x, y, view);
    if (hit) {
        mark = {hit->x, hit->y, hit->z};
        m_viewport.RequestFrame();
    }
    return hit;
}

std::optional<zmap::SurfacePoint> CSolidCutView::PickPoint(int x, int y) { return PickInto(m_marks.picked, x, y); }

std::optional<zmap::SurfacePoint> CSolidCutView::PickFirstPoint(int x, int y)
{
    return PickInto(m_marks.first, x, y);
}

std::optional<zmap::SurfacePoint> CSolidCutView::PickSecondPoint(int x, int y)
{
    return PickInto(m_marks.second, x, y);
}

std::optional<float> CSolidCutView::GetRemovedArea() const
{
    float area = 0.0f;
    return m_query && m_query->GetArea(area) ? std::optional<float>(area) : std::nullopt;
}

std::optional<float> CSolidCutView::GetRemovedVolume() const
{
    float volume = 0.0f;
    return m_query && m_query->GetVolume(volume) ? std::optional<float>(volume) : std::nullopt;
}

void CSolidCutView::SetOverlayMode(int mode)
{
    m_marks.overlayMode = mode;
    m_viewport.RequestFrame();
}

void CSolidCutView::SetQueryStep(int step)
{
    if (step == kFirstPointStep || step == kSecondPointStep) {
        m_queryStep = step;
    }
}

void CSolidCutView::EndQuery()
{
    m_queryPick = false;
    setCursor(Qt::ArrowCursor);
    if (m_model) {
        BeginQuery(false, false);
    }
    m_queryStep = -1;
    Redraw();
}

void CSolidCutView::OnQuery(int command)
{
    if (!m_model) {
        return;
    }
    const QueryCommand* query = nullptr;
    for (const QueryCommand& q : kQueryCommands) {
        query = q.command == command ? &q : query;
    }
    if (query == nullptr) {
        return;
    }
    {
        std::shared_lock lock(m_model->gridMutex());
        if (!m_model->hasGrid()) {
            lock.unlock();
            refuse(quorel::msg::kNoCutModel);
            return;
        }
    }
    if (m_showAllowance) {
        ShowAllowanceMap(false);
    }
    m_queryPick = true;
    setCursor(Qt::CrossCursor);
    if (m_queryDialog && SameQuery(m_queryStep, query->step)) {
        return;
    }
    BeginQuery(true, query->picks);
    if (m_queryDialog) {
        m_queryDialog.reset();
        Redraw();
    }
    const int mode = query->command == cmd::QueryDistance ? dialogs::CQueryDlg::kDistanceMode
                                                           : dialogs::CQueryDlg::kResultMode;
    m_queryDialog = std::make_unique<dialogs::CQueryDlg>(mode, this, this);
    m_queryDialog->SetTitle(QString::fromUtf8(query->title));
    m_queryStep = query->step;
    if (query->picks) {
        m_queryDialog->show();
        Redraw();
        return;
    }
    {
        dialogs::WaitCursor wait;
        if (query->step == kAreaStep) {
            if (const std::optional<float> area = GetRemovedArea()) {
                m_queryDialog->ShowArea(*area);
            }
        } else if (const std::optional<float> volume = GetRemovedVolume()) {
            m_queryDialog->ShowVolume(*volume);
        }
    }
    m_queryDialog->show();
}

void CSolidCutView::PickQueryPoint(int x, int y)
{
    if (!m_queryDialog || m_viewport.IsMouseModeActive()) {
        return;
    }
    switch (m_queryStep) {
    case kPointStep:
        if (const std::optional<zmap::SurfacePoint> p = PickPoint(x, y)) {
            m_queryDialog->ShowPointInfo(p->x, p->y, p->z, p->nx, p->ny, p->nz);
        }
        break;
    case kFirstPointStep:
        if (const std::optional<zmap::SurfacePoint> p = PickFirstPoint(x, y)) {
            m_queryDialog->SetFirstPoint(p->x, p->y, p->z);
            m_queryStep = kSecondPointStep;
        }
        break;
    case kSecondPointStep:
        if (const std::optional<zmap::SurfacePoint> p = PickSecondPoint(x, y)) {
            m_queryDialog->SetSecondPoint(p->x, p->y, p->z);
        }
        break;
    default: break;
    }
}

void CSolidCutView::OnAllowance()
{
    QLTriangles* part = m_services.part;
    if (!m_model || part == nullptr) {
        return;
    }
    if (part->GetTriangleCount() == 0) {
        refuse(quorel::msg::kImportPartFirst);
        return;
    }
    if (!HasCutResult()) {
        refuse(quorel::msg::kNoCutModel);
        return;
    }
    ShowAllowanceMap(!m_showAllowance);
}

void CSolidCutView::ShowAllowanceMap(bool on)
{
    m_showAllowance = on;
    if (!m_model) {
        m_viewport.RequestFrame();
        return;
    }
    if (!on) {
        m_model->BuildAllowanceMap(false, nullptr);
        if (m_scene) {
            m_scene->Allowance().PartHeightsChanged();
            m_scene->DropLegend();  // GL is touched in paintGL only: the next paint frees it
        }
        Redraw();
        return;
    }
    const int bands = m_model->levelCount();
    if (bands <= 0 || static_cast<int>(m_model->levelValues().size()) < bands) {
        m_viewport.RequestFrame();
        return;
    }
    {
        dialogs::WaitCursor wait;
        m_model->BuildAllowanceMap(true, m_services.part);
    }
    if (m_scene) {
        m_scene->Allowance().PartHeightsChanged();  // its kept drawing shows the old ones
        // GL is touched in paintGL only: the next paint, showing the map, builds the legend.
        m_scene->DropLegend();
    }
    Redraw();
}

void CSolidCutView::PaintWithOverlay(int mode)
{
    const controls::ViewState state = m_viewport.View();
    cuttinggl::SceneImageKey key;
    std::copy(state.modelView().begin(), state.modelView().end(), key.modelView.begin());
    key.width = state.clientWidth();
    key.height = state.clientHeight();
    key.mode = mode;
    key.sceneVersion = m_scene->Version();
    key.stockPieces = m_scene->Painter().StockLists().size();
    key.building = m_scene->IsBuilding();
    const qreal ratio = devicePixelRatioF();
    m_overlay.Paint(defaultFramebufferObject(), static_cast<int>(width() * ratio), static_cast<int>(height() * ratio),
                    format().samples() > 0 ? format().samples() : 0, key,
                    [this, mode] { m_scene->PaintBackBuffer(mode); }, m_marks);
}

}  // namespace cutting
