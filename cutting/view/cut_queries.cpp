// The cutting view's queries: the query entry (the query object over the grid and the
// painter's culling blocks), the picks that turn a click into a marked model point, and the
// query dialog the four query commands open.

#include "cutting/view/cut_queries.h"

#include "controls/gl/opengl_viewport.h"
#include "cutting/view/cut_prompt.h"
#include "platform/ui/message_box.h"

#include "cutting/dialogs/query_dlg.h"
#include "cutting/dialogs/wait_cursor.h"
#include "cutting/gl/cut_scene.h"
#include "docview/command_ids.h"
#include "docview/simulation_messages.h"
#include "modelgate/modelgate.h"
#include "zmap/cutting_model.h"
#include "zmap/stock_query.h"

#include <QOpenGLWidget>

#include <shared_mutex>

namespace cutting {

namespace {

// The query dialog's steps: which question the open dialog answers.
enum QueryStep : int { kPointStep = 0, kFirstPointStep = 1, kSecondPointStep = 2, kAreaStep = 3, kVolumeStep = 4 };

// A query command: its id, the dialog step it opens at, whether it works by picking model points
// (a pick tree is built and the dialog waits for clicks), and the dialog's UTF-8 title.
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
    // Both distance steps count as one query: a distance dialog waiting for its second point still
    // answers a new distance command, while area and volume differ.
    const auto distance = [](int s) { return s == kFirstPointStep || s == kSecondPointStep; };
    return openStep == step || (distance(openStep) && distance(step));
}

void refuse(const char* text) { platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical); }

}  // namespace

CutQueries::CutQueries(ICutModelHost& host, QOpenGLWidget& widget, controls::COpenGLViewport& viewport,
                       CutPrompt& prompt)
    : m_host(host), m_widget(widget), m_viewport(viewport), m_prompt(prompt), m_overlay(viewport)
{
}

CutQueries::~CutQueries() = default;

dialogs::CQueryDlg* CutQueries::QueryDialog() const { return m_queryDialog.get(); }

bool CutQueries::HasCuttingModel() const { return m_host.Model() != nullptr; }

// Step −1 matches no query, so SameQuery fails and PickQueryPoint ignores clicks until a command
// sets one.
void CutQueries::ResetMode()
{
    m_queryPick = false;
    m_queryStep = -1;
}

// A visible dialog stays when kept. Otherwise a visible one ends the query before it is destroyed,
// except when ending is set, and a hidden one is simply destroyed.
void CutQueries::CloseDialog(bool kept, bool ending)
{
    if (!m_queryDialog) {
        return;
    }
    const bool visible = m_queryDialog->isVisible();
    if (visible && kept) {
        return;
    }
    if (visible && !ending) {
        EndQuery();
    }
    m_queryDialog.reset();
}

// After the overlay's release, no deletion of label lists stays pending for the next paint.
void CutQueries::ReleaseGl()
{
    m_overlay.Release();
    m_releaseLabelLists = false;
}

void CutQueries::DropQuery()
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

void CutQueries::ReleaseDroppedLabelLists()
{
    if (m_releaseLabelLists) {
        m_releaseLabelLists = false;
        m_overlay.DeleteLabelLists();
    }
}

// Deleting before creating lets a query dropped and begun again between two paints replace its
// lists in one frame.
void CutQueries::UpdateLabelLists()
{
    ReleaseDroppedLabelLists();
    if (m_buildLabelLists) {
        m_buildLabelLists = false;
        m_overlay.CreateLabelLists();
    }
}

// Without a model, a scene or a grid it returns before DropQuery, so an existing query and its
// marks stay. Otherwise the old query always goes, and when on is false nothing new is made.
void CutQueries::BeginQuery(bool on, bool forPicking)
{
    zmap::CCuttingModel* model = m_host.Model();
    cuttinggl::CCutScene* scene = m_host.Scene();
    if (model == nullptr || scene == nullptr) {
        return;
    }
    {
        std::shared_lock lock(model->gridMutex());
        if (!model->hasGrid()) {
            return;
        }
    }
    DropQuery();
    m_viewport.RequestFrame();
    if (!on) {
        return;
    }
    cuttinggl::CStockPainter& painter = scene->Painter();
    // The painter's blocks are read under the grid's shared lock, while BuildCullBlocks runs
    // outside it.
    const auto currentBlocks = [&] {
        std::shared_lock lock(model->gridMutex());
        return painter.CurrentBlocks();
    };
    // A grid prepared but never cut has no blocks yet: the query makes them as the cut's
    // end would.
    if (currentBlocks() == nullptr) {
        painter.BuildCullBlocks();
    }
    m_query = std::make_unique<zmap::CStockQuery>(*model, currentBlocks(), m_host.SpaceSaving());
    if (forPicking) {
        // The pick tree gets the cut's prompt, so any question it asks goes through the prompt a
        // stop request answers.
        m_query->BuildPickTree(m_prompt);
        // GL is touched in paintGL only: the next paint builds the labels' lists before the
        // overlay draws, so its frame shows them.
        m_buildLabelLists = true;
        m_marks.overlayMode = 0;
    }
}

// Picks in the view the viewport holds. A hit writes the mark and asks for a frame; a miss leaves
// the mark as it was and returns nothing.
std::optional<zmap::SurfacePoint> CutQueries::PickInto(cuttinggl::QueryPoint& mark, int x, int y)
{
    if (!m_query || m_host.Model() == nullptr) {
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

// Each pick fills its own mark: the point query's, or the distance's first or second.
std::optional<zmap::SurfacePoint> CutQueries::PickPoint(int x, int y) { return PickInto(m_marks.picked, x, y); }

std::optional<zmap::SurfacePoint> CutQueries::PickFirstPoint(int x, int y)
{
    return PickInto(m_marks.first, x, y);
}

std::optional<zmap::SurfacePoint> CutQueries::PickSecondPoint(int x, int y)
{
    return PickInto(m_marks.second, x, y);
}

// Empty when there is no query or its area cannot be computed.
std::optional<float> CutQueries::GetRemovedArea() const
{
    float area = 0.0f;
    return m_query && m_query->GetArea(area) ? std::optional<float>(area) : std::nullopt;
}

std::optional<float> CutQueries::GetRemovedVolume() const
{
    float volume = 0.0f;
    return m_query && m_query->GetVolume(volume) ? std::optional<float>(volume) : std::nullopt;
}

void CutQueries::SetOverlayMode(int mode)
{
    m_marks.overlayMode = mode;
    m_viewport.RequestFrame();
}

// Only the distance steps are taken, so a caller can move a distance query between its two points
// but cannot change the query.
void CutQueries::SetQueryStep(int step)
{
    if (step == kFirstPointStep || step == kSecondPointStep) {
        m_queryStep = step;
    }
}

// Dropping the query is skipped when the model is gone; the step is reset and a full-quality frame
// drawn either way.
void CutQueries::EndQuery()
{
    m_queryPick = false;
    m_widget.setCursor(Qt::ArrowCursor);
    if (m_host.Model() != nullptr) {
        BeginQuery(false, false);
    }
    m_queryStep = -1;
    m_host.Redraw();
}

// An unknown command, a missing model or a missing grid changes nothing; the last is refused with
// a message.
void CutQueries::OnQuery(int command)
{
    zmap::CCuttingModel* model = m_host.Model();
    if (model == nullptr) {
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
        std::shared_lock lock(model->gridMutex());
        if (!model->hasGrid()) {
            // The lock is released before the message box, which waits for the user.
            lock.unlock();
            refuse(quorel::msg::kNoCutModel);
            return;
        }
    }
    if (m_host.IsAllowanceShown()) {
        m_host.ShowAllowanceMap(false);
    }
    // Pick mode and the cross cursor are set for every query, area and volume included, and also
    // when the open dialog is kept.
    m_queryPick = true;
    m_widget.setCursor(Qt::CrossCursor);
    // Repeating the open query, such as QueryDistance while the second point is awaited, keeps its
    // dialog, query and marks.
    if (m_queryDialog && SameQuery(m_queryStep, query->step)) {
        return;
    }
    BeginQuery(true, query->picks);
    if (m_queryDialog) {
        m_queryDialog.reset();
        m_host.Redraw();
    }
    const int mode = query->command == cmd::QueryDistance ? dialogs::CQueryDlg::kDistanceMode
                                                           : dialogs::CQueryDlg::kResultMode;
    m_queryDialog = std::make_unique<dialogs::CQueryDlg>(mode, this, &m_widget);
    m_queryDialog->SetTitle(QString::fromUtf8(query->title));
    m_queryStep = query->step;
    // Pick queries show the dialog and wait for clicks. Area and volume are computed now under the
    // wait cursor, and a failed computation shows the dialog without a value.
    if (query->picks) {
        m_queryDialog->show();
        m_host.Redraw();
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

// Ignored without a dialog or while the viewport's mouse mode is active. A miss changes nothing. A
// first point moves the step to the second, and the second step stays, so later clicks replace the
// second point.
void CutQueries::PickQueryPoint(int x, int y)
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

// Hands the overlay the widget's framebuffer at device-pixel size (widget size times the pixel
// ratio). The key holds the view matrix, client size, mode, scene version, stock piece count and
// build state, and the callback paints the scene's back buffer in that mode.
void CutQueries::PaintWithOverlay(int mode)
{
    cuttinggl::CCutScene* scene = m_host.Scene();
    const controls::ViewState state = m_viewport.View();
    cuttinggl::SceneImageKey key;
    std::copy(state.modelView().begin(), state.modelView().end(), key.modelView.begin());
    key.width = state.clientWidth();
    key.height = state.clientHeight();
    key.mode = mode;
    key.sceneVersion = scene->Version();
    key.stockPieces = scene->Painter().StockLists().size();
    key.building = scene->IsBuilding();
    const qreal ratio = m_widget.devicePixelRatioF();
    const int samples = m_widget.format().samples();
    m_overlay.Paint(m_widget.defaultFramebufferObject(), static_cast<int>(m_widget.width() * ratio),
                    static_cast<int>(m_widget.height() * ratio), samples > 0 ? samples : 0, key,
                    [scene, mode] { scene->PaintBackBuffer(mode); }, m_marks);
}

}  // namespace cutting
