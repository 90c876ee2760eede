// The view's find and replace commands: each shows its modeless dialog at the caret.

#include "editor/view/quorel_view.h"

#include "editor/dialogs/find_dialog.h"
#include "editor/dialogs/replace_dialog.h"

namespace editor {
namespace {

template <class Dialog>
void showAtCaret(Dialog& dialog, CTextEditor& editor)
{
    editor.EndTypingRun();
    editor.SetSelStart(editor.Caret());
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.StartSearch(editor.Caret().line, editor.Caret().column);
}

}  // namespace

void CQuorelView::OnEditFind()
{
    if (!CanEditSelectAll() || !m_findDlg) {
        return;
    }
    showAtCaret(*m_findDlg, m_editor);
}

void CQuorelView::OnEditReplace()
{
    if (!CanEditSelectAll() || !m_replaceDlg) {
        return;
    }
    showAtCaret(*m_replaceDlg, m_editor);
}

}  // namespace editor
