#pragma once

// How a check's worker reports to the gouge check panel: each call is queued to the
// panel's thread and runs there in the order made; the hits are moved in whole, so the
// panel never reads an array another thread may swap. The panel must outlive the worker
// (its owner joins the worker first); calls still queued when it dies are dropped.

#include "gouge/ui/gouge_hit.h"
#include "platform/progress.h"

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

// A whole-path check's progress on the panel: each pass's range and position, queued
// like the reports above. It never cancels; its owner's stop does.
class GougePanelProgress final : public platform::IProgress {
public:
    explicit GougePanelProgress(GougePanelReports reports) : m_reports(reports) {}

    void setRange(std::int64_t total) override;
    void setPosition(std::int64_t position) override;
    bool cancelled() const override { return false; }

private:
    GougePanelReports m_reports;
};

}  // namespace gouge::ui
