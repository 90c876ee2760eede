#pragma once

// The few things the application, the main frame and the views of one document ask of
// each other. The editor and the tool-path view implement these; FindActiveViewOfClass
// finds them.

namespace editor {

// What the editor asks of the tool-path simulation of its child frame: while the
// simulation holds its editing lock or is in its program-line locate mode, the text
// cannot change; a click locates the program line in the path.
class ISimulationLink {
public:
    virtual ~ISimulationLink() = default;
    virtual bool HoldsEditingLock() const = 0;
    virtual void ClearEditingLock() = 0;
    virtual bool InLocateMode() const = 0;
    // The path's move of the program line; false when the line has none.
    virtual bool LocateProgramLine(int line) = 0;
};

}  // namespace editor

namespace quorel {

// The editor view, as the main frame sees it.
class IProgramEditorView {
public:
    virtual ~IProgramEditorView() = default;
    // Writes the caret position into status pane 1.
    virtual void ShowCaretPosition() = 0;
    // Selects the whole program line (0-based); a line the editor no longer has is ignored.
    virtual void SelectLine(int line) = 0;
    // The caret to the start of the selected line, its position shown.
    virtual void SyncCaret() = 0;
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
