#pragma once

// How a check's worker reports to the gouge check panel: each call is queued to the
// panel's thread and runs there in the order made; the hits are moved in whole, so the
// panel never reads an array another thread may swap. The panel must outlive the worker
// (its owner joins the worker first); calls still queued when it dies are dropped.

#include "gouge/ui/gouge_hit.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace gouge::ui {

class CGougeCheckDlg;

class GougePanelReports {
public:
    explicit GougePanelReports(CGougeCheckDlg* panel) : m_panel(panel) {}

    void SetHits(std::vector<GougeHit> hits) const;
    void BeginProgress(std::uint32_t range) const;
    void SetProgress(std::uint32_t position) const;
    void SetDetailText(QString text) const;
    void SetMaxGougeText(QString text) const;

private:
    CGougeCheckDlg* m_panel;
};

}  // namespace gouge::ui
