#pragma once

// The few things the application and the main frame ask of the views of a document. The
// editor and the tool-path view implement these; FindActiveViewOfClass finds them.

namespace quorel {

// The editor view, as the main frame sees it.
class IProgramEditorView {
public:
    virtual ~IProgramEditorView() = default;
    // Writes the caret position into status pane 1.
    virtual void ShowCaretPosition() = 0;
};

// The tool-path view's run control: opening a menu, a file or exiting stops a run.
class IToolpathRunControl {
public:
    virtual ~IToolpathRunControl() = default;
    // false asks a running forward or backward run to stop at its next step.
    virtual void SetRunFlag(bool keepRunning) = 0;
    virtual bool IsRunning() const = 0;
    // Activating another program window stops the run and hides the view's panels, then
    // closes its measuring windows (0: all of them).
    virtual void StopAndHidePanels() = 0;
    virtual void CloseMeasureWindows(int keep) = 0;
};

}  // namespace quorel
