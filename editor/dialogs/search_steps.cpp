/*
 * Builds the controls both search dialogs share and runs one find-next step for them. A dialog
 * makes its history combos and option controls here, reads the options back with
 * SearchOptionControls::Read, records texts with AddToHistory and passes the pattern from
 * SearchBytes to RunFindNext, which calls CFindNext::Next on the target's editor and then moves
 * that editor's selection or caret to the result.
 */
#include "editor/dialogs/search_steps.h"

#include "editor/dialogs/find_target.h"
#include "editor/model/text_editor.h"

#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace editor {
namespace {

// Wide enough for a line of NC words.
constexpr int kTextWidth = 220;

}  // namespace

QComboBox* MakeHistoryCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);  // the history grows on find next only
    combo->setMinimumWidth(kTextWidth);
    return combo;
}

SearchOptionControls MakeSearchOptionControls(QWidget* parent)
{
    SearchOptionControls c;
    c.matchCase = new QCheckBox(QStringLiteral("区分大小写(&C)"), parent);
    c.matchCase->setObjectName(QStringLiteral("matchCase"));
    c.matchCase->setChecked(true);
    c.searchAll = new QCheckBox(QStringLiteral("搜索全部(&E)"), parent);
    c.searchAll->setObjectName(QStringLiteral("searchAll"));
    c.direction = new QGroupBox(QStringLiteral("方向"), parent);
    c.up = new QRadioButton(QStringLiteral("向上(&U)"), c.direction);
    c.up->setObjectName(QStringLiteral("up"));
    c.down = new QRadioButton(QStringLiteral("向下(&D)"), c.direction);
    c.down->setObjectName(QStringLiteral("down"));
    c.down->setChecked(true);
    auto* layout = new QHBoxLayout(c.direction);
    layout->addWidget(c.up);
    layout->addWidget(c.down);
    return c;
}

FindOptions SearchOptionControls::Read() const
{
    // Down is false only when up is ticked and down is not, so a group with neither button ticked
    // searches down.
    return {!up->isChecked() || down->isChecked(), matchCase->isChecked(), searchAll->isChecked()};
}

void AddToHistory(QComboBox& combo, const QString& text, bool sorted)
{
    // Empty texts and texts already listed, compared exactly and case-sensitively, add nothing.
    if (text.isEmpty() || combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        return;
    }
    // Adding the first item or sorting can change the current item and with it the edit text, so
    // the edit is saved here and put back afterwards.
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
    // Column -1 stands for a caret before the first byte, so only columns below it are rejected;
    // the column itself is not passed on, as the search position in the line comes from
    // CFindNext::StartSearch.
    if (editor.GetLineCount() == 0 || start.line < 0 || start.line >= editor.GetLineCount() || start.column < -1) {
        return CFindNext::Outcome::Nothing;
    }
    editor.EndTypingRun();
    const CFindNext::Result result = search.Next(editor.Text(), start.line, pattern, options);
    if (result.outcome == CFindNext::Outcome::Nothing) {
        return result.outcome;
    }
    // The message comes before the selection moves, and it can also come with NotFound when that
    // pass went past the start.
    if (result.completed) {
        platform::ui::showMessage(QString::fromUtf8(msg::kSearchComplete), QMessageBox::Information,
                                  QMessageBox::Ok, QMessageBox::NoButton, owner);
    }
    if (result.outcome == CFindNext::Outcome::Found) {
        editor.SetCaret({result.line, result.column});
        editor.SetSelStart({result.line, result.column});
        // The selection covers the pattern's bytes after the column before the match: column 4 and
        // a three-byte pattern select up to 7.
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
