/*
 * Registers the editor view's menu commands in a command set. Each entry pairs a call of a view
 * member for running it with, where given, a view member deciding whether it is enabled and, for
 * line numbers, one for its check mark. Every handler holds a reference to view, so the set must
 * not run them after the view is gone.
 */
#include "editor/view/editor_view_commands.h"

#include "docview/command_ids.h"
#include "editor/view/quorel_view.h"

namespace editor {

void addEditCommands(quorel::CommandSet& commands, CQuorelView& view)
{
    // Each entry is {run, enabled, check}; edit commands leave the check empty.
    const auto edit = [&commands, &view](int id, void (CQuorelView::*run)(), bool (CQuorelView::*enabled)() const) {
        commands.add(id, {[&view, run] { (view.*run)(); }, [&view, enabled] { return (view.*enabled)(); }, {}});
    };
    using View = CQuorelView;
    edit(cmd::EditCopy, &View::OnEditCopy, &View::CanEditCopy);
    // Cut is enabled exactly when copy is; find and replace below share select all's condition.
    edit(cmd::EditCut, &View::OnEditCut, &View::CanEditCopy);
    edit(cmd::EditPaste, &View::OnEditPaste, &View::CanEditPaste);
    edit(cmd::EditDelete, &View::OnEditDelete, &View::CanEditDelete);
    edit(cmd::EditSelectAll, &View::OnEditSelectAll, &View::CanEditSelectAll);
    edit(cmd::EditUndo, &View::OnEditUndo, &View::CanEditUndo);
    edit(cmd::EditRedo, &View::OnEditRedo, &View::CanEditRedo);
    edit(cmd::EditFind, &View::OnEditFind, &View::CanEditSelectAll);
    edit(cmd::EditReplace, &View::OnEditReplace, &View::CanEditSelectAll);

    // View commands: always there while the view is; 32953 shows the column's check mark.
    const auto viewCommand = [&commands, &view](int id, void (CQuorelView::*run)()) {
        commands.add(id, {[&view, run] { (view.*run)(); }, {}, {}});
    };
    viewCommand(cmd::EditorFont, &View::OnEditorFont);
    viewCommand(cmd::EditorBackColor, &View::OnEditorBackColor);
    viewCommand(cmd::EditorWordColor, &View::OnEditorWordColor);
    viewCommand(cmd::ProgramStatistics, &View::OnProgramStatistics);
    // The third element reports the check mark.
    commands.add(cmd::ShowLineNumbers,
                 {[&view] { view.OnShowLineNumbers(); }, {}, [&view] { return view.ShowsLineNumbers(); }});
}

void addPrintCommands(quorel::CommandSet& commands, CQuorelView& view)
{
    // Always offered: without a printer or a text the command says why it cannot print.
    const auto print = [&commands, &view](int id, void (CQuorelView::*run)()) {
        // The enabled test returns true without asking the view, so any reason not to print is
        // left to the run member.
        commands.add(id, {[&view, run] { (view.*run)(); }, [] { return true; }, {}});
    };
    print(cmd::FilePrint, &CQuorelView::OnFilePrint);
    print(cmd::FilePrintPreview, &CQuorelView::OnFilePrintPreview);
    print(cmd::FilePrintSetup, &CQuorelView::OnFilePrintSetup);
}

}  // namespace editor
