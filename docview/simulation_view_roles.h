#pragma once

// The state and services of the two simulation views that the child frame reads and
// calls: the flags its update handlers test, and the start, end and load requests.

#include "docview/program_view_roles.h"

namespace quorel {

// Active: a program was put into the view (its load started) and not cleared since.
// Loaded: its commands are enabled (after a good load, and again by a press in the view
// once a click in the editor took them away).
class IToolpathFrameView : public IToolpathRunControl {
public:
    virtual bool IsSimulationActive() const = 0;
    virtual bool IsSimulationLoaded() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool IsChecking() const = 0;
    virtual bool IsPickPath() const = 0;
    virtual bool IsPickProgram() const = 0;
    // Loads and interprets the program (queued, as a posted message).
    virtual void PostLoad() = 0;
    virtual void ClearProgram() = 0;
    virtual void ResetMouseModes() = 0;
    // Pushes the view's speed into the toolbar slider again (the frame's activation).
    virtual void ApplySpeed() = 0;
};

class ICuttingFrameView {
public:
    virtual ~ICuttingFrameView() = default;
    virtual bool IsSimulationActive() const = 0;
    virtual bool IsSimulationLoaded() const = 0;
    virtual bool IsCutting() const = 0;
    // The stock display list is being built.
    virtual bool IsModelBusy() const = 0;
    virtual bool ShowsStock() const = 0;
    virtual bool ShowsCutModel() const = 0;
    virtual bool ShowsPart() const = 0;
    virtual bool IsAllowanceShown() const = 0;
    virtual void PostLoad() = 0;
    // Ends the simulation; also clears the main frame's record of the cutting frame.
    virtual void EndCutting() = 0;
    virtual void ResetMouseMode() = 0;
    virtual void CloseQueryDialogs(int command) = 0;
};

}  // namespace quorel
