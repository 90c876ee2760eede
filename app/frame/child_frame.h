#pragma once

// The window of one open NC program inside the main frame: a splitter with the editor
// always shown and at most one of the two simulation views beside it. It starts and ends
// both simulations, keeps one cutting simulation in the whole program, and owns the
// enabled and checked state of the simulation commands.

#include "app/frame/hide_splitter.h"

#include "docview/command_set.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <memory>
#include <optional>

namespace editor {
class CQuorelView;
}

namespace quorel {

class CMainFrame;
class CQuorelDoc;
class DocumentView;
class ICuttingFrameView;
struct ProgramCommandGroups;
class IToolpathFrameView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Menu-bar positions of the two simulation menus.
    static constexpr int kSimulationMenu = 5;
    static constexpr int kCuttingMenu = 6;

    // Makes the three views in their columns (editor, tool path, cutting) and leaves the
    // editor alone. mainFrame may be null (no menu bar to keep in step). The registered
    // command groups (may be null) extend the editor view's, document's and frame's sets.
    CChildFrame(CQuorelDoc& document, CMainFrame* mainFrame, QWidget* parent = nullptr,
                const ProgramCommandGroups* commandGroups = nullptr);
    ~CChildFrame() override;

    CQuorelDoc& Document() const { return m_document; }
    // The program's name for the caption and the window list (the document's).
    QString DisplayName() const;
    CHideSplitterWnd& Splitter() const { return *m_splitter; }
    editor::CQuorelView* EditorView() const { return m_editor; }
    IToolpathFrameView* ToolpathView() const { return m_toolpath; }
    ICuttingFrameView* CuttingView() const { return m_cutting; }
    // The real simulation views take their column's place when they are made.
    void SetSimuView(QWidget* view);
    void SetSolidCutView(QWidget* view);

    void OnStartSimulation();
    void OnEndSimulation();
    void OnStartCutting();
    void OnEndCutting();
    // The frame became the active one.
    void OnChildActivate();

    // The view last activated by a press or the focus inside its column, while its column
    // is shown; else the editor view. Toolbars, their widgets, panels and dialogs taking
    // the focus leave it as it is.
    DocumentView* ActiveView() const;
    // Makes the view of the column that holds the widget the active view (nothing when
    // no column holds it); the old and new views are told.
    void ActivateColumnOf(QWidget* widget);
    // The frame's part of the command route: its active view, its document, itself; every
    // command found there passes OnCommand first.
    CommandRoute Route();
    CommandSet& FrameCommands() { return m_commands; }

    // Every command that reaches the frame, before it runs: true when it is swallowed
    // (while a cut runs, everything but stop cutting and the cutting speed).
    bool OnCommand(int id);
    // The frame's rule for a command's enabled state and check mark; nothing for a
    // command the frame has no rule for, or whose rule needs a view that is missing.
    std::optional<bool> CommandEnabled(int id) const;
    std::optional<bool> CommandChecked(int id) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetMenuEnabled(int item, bool enabled);
    void ReplaceColumn(int column, QWidget* view);

    CQuorelDoc& m_document;
    QPointer<CMainFrame> m_mainFrame;
    CommandSet m_commands;
    CHideSplitterWnd* m_splitter = nullptr;
    editor::CQuorelView* m_editor = nullptr;
    IToolpathFrameView* m_toolpath = nullptr;
    ICuttingFrameView* m_cutting = nullptr;
    QPointer<QWidget> m_activeView;
    // Watches presses and focus; gone before the columns are.
    std::unique_ptr<QObject> m_columnActivation;
};

}  // namespace quorel
