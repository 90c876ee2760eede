#pragma once

// The cutting view's queries: the query object over the grid and the painter's culling
// blocks, the marks and the overlay that shows them, the query dialog the four query
// commands open, and the picks that turn a click into a marked stock point. It owns that
// state; the view hands it the model and scene it holds, its widget and its viewport.
//
// Thread ownership: UI thread only; GL only from the view's paintGL and its releases.

#include "cutting/dialogs/query_view.h"
#include "cutting/view/cut_model_host.h"
#include "cutting/gl/query_overlay.h"
#include "zmap/surface_pick.h"

#include <memory>
#include <optional>

class QOpenGLWidget;

namespace controls {
class COpenGLViewport;
}
namespace zmap {
class CStockQuery;
}
namespace cutting::dialogs {
class CQueryDlg;
}

namespace cutting {

class CutPrompt;

class CutQueries : public dialogs::IQueryView {
public:
    CutQueries(ICutModelHost& host, QOpenGLWidget& widget, controls::COpenGLViewport& viewport, CutPrompt& prompt);
    ~CutQueries();
    CutQueries(const CutQueries&) = delete;
    CutQueries& operator=(const CutQueries&) = delete;

    // The query entry: any query object goes with its labels and the marks; on makes one
    // over the grid and the painter's culling blocks, for the point and distance queries
    // with its pick tree and labels (their lists built by the next paint) and the overlay
    // mode 0. Nothing without a grid.
    void BeginQuery(bool on, bool forPicking);
    zmap::CStockQuery* Query() const { return m_query.get(); }
    const cuttinggl::QueryMarks& Marks() const { return m_marks; }
    const cuttinggl::CQueryOverlay& Overlay() const { return m_overlay; }
    // The picks at a window point (y down) through the view as it is now: the point and
    // its normal, stored as the picked, first or second point, and a frame; nothing (marks
    // unchanged) without a query object or when the click meets no stock.
    std::optional<zmap::SurfacePoint> PickPoint(int x, int y);
    std::optional<zmap::SurfacePoint> PickFirstPoint(int x, int y);
    std::optional<zmap::SurfacePoint> PickSecondPoint(int x, int y);
    // The query object's area and volume of the stock; nothing without one.
    std::optional<float> GetRemovedArea() const;
    std::optional<float> GetRemovedVolume() const;
    // The query commands: 点信息, 距离, 表面积, 体积 (cmd::QueryPoint .. cmd::QueryVolume).
    void OnQuery(int command);
    // A left click in a pick query: the dialog's step picks a point.
    void PickQueryPoint(int x, int y);
    bool IsQueryPick() const { return m_queryPick; }
    int QueryStep() const { return m_queryStep; }
    dialogs::CQueryDlg* QueryDialog() const;
    // The query window's part of closing the view's windows before a command: kept
    // (shown and kept by the command), or the query ended (unless the simulation ends)
    // and the dialog destroyed.
    void CloseDialog(bool kept, bool ending);
    // No pick mode and no step (a load, the simulation's end).
    void ResetMode();

    // dialogs::IQueryView
    void SetQueryStep(int step) override;
    void SetOverlayMode(int mode) override;
    bool HasCuttingModel() const override;
    void EndQuery() override;

    // The query object goes (before the culling blocks it borrows), with its labels and
    // marks.
    void DropQuery();
    // In paintGL, before anything is drawn: the dropped query's label lists freed.
    void ReleaseDroppedLabelLists();
    // In paintGL, before anything is drawn: the dropped query's label lists freed and a
    // picking query's built.
    void UpdateLabelLists();
    // In paintGL: the scene drawn in render mode through the query overlay.
    void PaintWithOverlay(int mode);
    // With the context current: the overlay's GL objects freed.
    void ReleaseGl();

private:
    // A pick into marks through the query object.
    std::optional<zmap::SurfacePoint> PickInto(cuttinggl::QueryPoint& mark, int x, int y);

    ICutModelHost& m_host;
    QOpenGLWidget& m_widget;
    controls::COpenGLViewport& m_viewport;
    CutPrompt& m_prompt;
    std::unique_ptr<zmap::CStockQuery> m_query;  // borrows the painter's culling blocks
    cuttinggl::QueryMarks m_marks;
    cuttinggl::CQueryOverlay m_overlay;
    std::unique_ptr<dialogs::CQueryDlg> m_queryDialog;
    bool m_queryPick = false;
    int m_queryStep = -1;
    bool m_releaseLabelLists = false;  // a query dropped: its label lists go at the next paint
    bool m_buildLabelLists = false;    // a picking query began: its label lists come at the next paint
};

}  // namespace cutting
