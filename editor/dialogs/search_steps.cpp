#include "editor/dialogs/search_steps.h"

#include "editor/dialogs/find_target.h"
#include "editor/model/text_editor.h"

#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QComboBox>

namespace editor {

void AddToHistory(QComboBox& combo, const QString& text, bool sorted)
{
    if (text.isEmpty() || combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        return;
    }
    const QString edit = combo.currentText();
    combo.addItem(text);
    if (sorted) {
        combo.model()->sort(0);
    }
    combo.setEditText(edit);
}

std::string SearchBytes(const QComboBox& combo) { return platform::toGbk(combo.currentText()); }

CFindNext::Outcome RunFindNext(IFindTarget& target, CFindNext& search, const std::string& pattern, const FindOptions& options,
                 QWidget* owner)
{
    CTextEditor& editor = target.SearchedEditor();
    const TextPosition start = editor.SelStart();
    if (editor.GetLineCount() == 0 || start.line < 0 || start.line >= editor.GetLineCount() || start.column < -1) {
        return CFindNext::Outcome::Nothing;
    }
    editor.EndTypingRun();
    const CFindNext::Result result = search.Next(editor.Text(), start.line, pattern, options);
    if (result.outcome == CFindNext::Outcome::Nothing) {
        return result.outcome;
    }
    if (result.completed) {
        platform::ui::showMessage(QString::fromUtf8(msg::kSearchComplete), QMessageBox::Information,
                                  QMessageBox::Ok, QMessageBox::NoButton, owner);
    }
    if (result.outcome == CFindNext::Outcome::Found) {
        editor.SetCaret({result.line, result.column});
        editor.SetSelStart({result.line, result.column});
        editor.SetSelEnd({result.line, result.column + static_cast<int>(pattern.size())});
        editor.SetSelCollapsed(false);
    } else if (result.outcome == CFindNext::Outcome::EndReached) {
        editor.SetCaret({result.line, -1});
        editor.SetSelStart({result.line, -1});
        editor.SetSelEnd({-1, -1});
        editor.SetSelCollapsed(true);
    }
    target.UpdateTextExtent();
    return result.outcome;
}

}  // namespace editor
