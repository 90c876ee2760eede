#pragma once

// Stand-ins for the tool-path and cutting views until those exist: empty columns that
// open when the frame starts their simulation and close when it ends it. A stand-in
// column cannot be started (its start command is disabled); tests make them with
// standIn false to stand for a real view.

#include "docview/simulation_view_roles.h"

#include <QWidget>

#include <functional>

namespace quorel {

class CToolpathPlaceholderView : public QWidget, public IToolpathFrameView {
    Q_OBJECT
public:
    explicit CToolpathPlaceholderView(QWidget* parent = nullptr, bool standIn = true);
    bool IsStandIn() const { return m_standIn; }
    void SetRunFlag(bool) override {}
    bool IsRunning() const override { return false; }
    void StopAndHidePanels() override {}
    void CloseMeasureWindows(int) override {}
    bool IsSimulationActive() const override { return m_open; }
    bool IsSimulationLoaded() const override { return false; }
    bool CanGoForward() const override { return false; }
    bool CanGoBack() const override { return false; }
    bool IsChecking() const override { return false; }
    bool IsPickPath() const override { return false; }
    bool IsPickProgram() const override { return false; }
    void PostLoad() override { m_open = true; }
    void ClearProgram() override { m_open = false; }
    void ResetMouseModes() override {}
    void ApplySpeed() override {}

private:
    bool m_standIn = true;
    bool m_open = false;
};

class CCuttingPlaceholderView : public QWidget, public ICuttingFrameView {
    Q_OBJECT
public:
    // ended runs when the simulation ends (the frame clears the main frame's record).
    explicit CCuttingPlaceholderView(std::function<void()> ended, QWidget* parent = nullptr, bool standIn = true);
    bool IsStandIn() const { return m_standIn; }
    bool IsSimulationActive() const override { return m_open; }
    bool IsSimulationLoaded() const override { return false; }
    bool IsCutting() const override { return false; }
    bool IsModelBusy() const override { return false; }
    bool ShowsStock() const override { return false; }
    bool ShowsCutModel() const override { return false; }
    bool ShowsPart() const override { return false; }
    bool IsAllowanceShown() const override { return false; }
    void PostLoad() override { m_open = true; }
    void EndCutting() override;
    void ResetMouseMode() override {}
    void CloseQueryDialogs(int) override {}

private:
    std::function<void()> m_ended;
    bool m_standIn = true;
    bool m_open = false;
};

}  // namespace quorel
