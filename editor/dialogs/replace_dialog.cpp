/*
 * Adds replace commands to the find logic. Find Next goes through RunFindNext as in the find
 * dialog; Replace changes only a selection that the last Find Next found and that still holds the
 * search text, then finds the next match; Replace All hands the whole text to the editor's
 * ReplaceAll. m_matchFound links the commands: each Find Next sets it, and every replacement
 * clears it. Through readTexts, each history combo gets a new entry only when its text was edited
 * since the last command.
 */
#include "editor/dialogs/replace_dialog.h"

#include "editor/dialogs/find_target.h"
#include "editor/dialogs/search_steps.h"
#include "editor/model/text_editor.h"
#include "editor/text/str_search.h"
#include "editor/view/editor_messages.h"

#include "platform/ui/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace editor {
namespace {

// The wait cursor while replace all runs.
class WaitCursor {
public:
    // The cursor is set at construction and restored when the scope ends by any path.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CReplaceDlg::CReplaceDlg(IFindTarget& target, QWidget* parent) : QDialog(parent, Qt::Tool), m_target(target)
{
    setWindowTitle(QStringLiteral("替换"));
    setModal(false);

    auto* searchLabel = new QLabel(QStringLiteral("查找内容(&N):"), this);
    m_text = MakeHistoryCombo(this, "searchText");
    searchLabel->setBuddy(m_text);
    auto* replaceLabel = new QLabel(QStringLiteral("替换为(&N):"), this);
    m_replacement = MakeHistoryCombo(this, "replaceText");
    replaceLabel->setBuddy(m_replacement);

    m_findNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    m_findNext->setObjectName(QStringLiteral("findNext"));
    m_replace = new QPushButton(QStringLiteral("替换(&R)"), this);
    m_replace->setObjectName(QStringLiteral("replace"));
    m_replaceAll = new QPushButton(QStringLiteral("替换全部(&A)"), this);
    m_replaceAll->setObjectName(QStringLiteral("replaceAll"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton* button : {m_replace, m_replaceAll, cancel}) {
        button->setAutoDefault(false);
    }
    // Find Next is the default button, so Enter finds; the other buttons are no auto-defaults.
    m_findNext->setDefault(true);

    m_options = MakeSearchOptionControls(this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_findNext, m_replace, m_replaceAll, cancel}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* checks = new QVBoxLayout;
    checks->addWidget(m_options.searchAll);
    checks->addWidget(m_options.matchCase);
    auto* layout = new QGridLayout(this);
    layout->addWidget(searchLabel, 0, 0);
    layout->addWidget(m_text, 0, 1, 1, 2);
    layout->addWidget(replaceLabel, 1, 0);
    layout->addWidget(m_replacement, 1, 1, 1, 2);
    layout->addLayout(checks, 2, 0, 1, 2, Qt::AlignBottom);
    layout->addWidget(m_options.direction, 2, 2);
    layout->addLayout(buttons, 0, 3, 3, 1);

    connect(m_findNext, &QPushButton::clicked, this, &CReplaceDlg::OnFindNext);
    connect(m_replace, &QPushButton::clicked, this, &CReplaceDlg::OnReplace);
    connect(m_replaceAll, &QPushButton::clicked, this, &CReplaceDlg::OnReplaceAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_text, &QComboBox::editTextChanged, this, [this] {
        m_findHistoryPending = true;
        updateButtons();
    });
    // Edits of the replacement only mark its history; the buttons depend on the search text alone.
    connect(m_replacement, &QComboBox::editTextChanged, this, [this] { m_replaceHistoryPending = true; });
    updateButtons();
}

void CReplaceDlg::StartSearch(int line, int column)
{
    m_search.StartSearch(line, column);
    updateButtons();
}

void CReplaceDlg::updateButtons()
{
    const bool hasText = !m_text->currentText().isEmpty();
    for (QPushButton* button : {m_findNext, m_replace, m_replaceAll}) {
        button->setEnabled(hasText);
    }
}

std::pair<std::string, std::string> CReplaceDlg::readTexts()
{
    const QString text = m_text->currentText();
    if (m_findHistoryPending && !text.isEmpty()) {
        AddToHistory(*m_text, text, true);
    }
    const QString with = m_replacement->currentText();
    if (m_replaceHistoryPending && !with.isEmpty()) {
        AddToHistory(*m_replacement, with, true);
    }
    // Both flags clear even when a text was empty and not added, so nothing more enters the
    // history until the text is edited again.
    m_findHistoryPending = false;
    m_replaceHistoryPending = false;
    return {SearchBytes(*m_text), SearchBytes(*m_replacement)};
}

void CReplaceDlg::OnFindNext()
{
    const std::string search = readTexts().first;
    // Only a Found outcome arms Replace; any other outcome makes the next Replace search first.
    m_matchFound = RunFindNext(m_target, m_search, search, m_options.Read(), this) == CFindNext::Outcome::Found;
}

void CReplaceDlg::OnReplace()
{
    CTextEditor& editor = m_target.SearchedEditor();
    const TextPosition start = editor.SelStart();
    const TextPosition end = editor.SelEnd();
    const int count = editor.GetLineCount();
    // A selection outside the text's lines, or a column below -1, ends Replace without any change.
    if (count == 0 || start.line < 0 || start.line >= count || start.column < -1 || end.column < -1 ||
        end.line >= count) {
        return;
    }
    const auto [search, replacement] = readTexts();
    // An empty replacement makes "替换" do nothing.
    if (search.empty() || replacement.empty()) {
        return;
    }
    // Without a live match, or with a selection that spans lines or is empty, Replace only finds.
    if (!m_matchFound || start.line != end.line || start.column == end.column) {
        OnFindNext();
        return;
    }
    const int from = std::min(start.column, end.column);
    const int to = std::max(start.column, end.column);
    editor.EndTypingRun();
    const std::string_view line = editor.Text().Line(start.line);
    // Columns sit one before the character they start at: selecting "G01" from the line's start
    // gives from = -1 and to = 2, so the substring is (0, 3). A selection past LastColumn reads as
    // empty and fails the check below.
    const std::string_view selected =
        to <= editor.Text().LastColumn(start.line)
            ? line.substr(static_cast<std::size_t>(from + 1), static_cast<std::size_t>(to - from))
            : std::string_view();
    // The user may have moved the selection since the match: then only find.
    if (selected.size() != search.size() || !MatchesAt(selected, 0, search, m_options.matchCase->isChecked())) {
        OnFindNext();
        return;
    }
    // If the editor refuses the change, the match stays armed and no search follows.
    if (!editor.ReplaceOnLine(start.line, from, to, replacement)) {
        return;
    }
    // The text has changed, so the old match is dropped, and the view is measured again before
    // Find Next looks for the next match.
    m_matchFound = false;
    m_target.UpdateTextExtent();
    OnFindNext();
}

void CReplaceDlg::OnReplaceAll()
{
    CTextEditor& editor = m_target.SearchedEditor();
    if (editor.GetLineCount() == 0) {
        return;
    }
    const auto [search, replacement] = readTexts();
    if (search.empty() || replacement.empty()) {
        return;
    }
    int replaced = 0;
    TextError error = TextError::None;
    {
        // The wait cursor covers only the replacing and is restored before any message box opens.
        const WaitCursor wait;
        replaced = editor.ReplaceAll(search, replacement, m_options.matchCase->isChecked(), &error);
    }
    // Replace All disarms Replace, so the next Replace finds first.
    m_matchFound = false;
    if (error != TextError::None) {
        // The lines before the failure keep their replacements; the count says how many.
        const char* text = error == TextError::OutOfMemory ? msg::kOutOfMemory : msg::kFileTooLarge;
        platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
    }
    // The count is shown after every run, after an error too, and also when it is 0.
    platform::ui::showMessage(QString::fromUtf8(msg::kReplacedCount).arg(replaced), QMessageBox::Information,
                              QMessageBox::Ok, QMessageBox::NoButton, this);
    m_target.UpdateTextExtent();
}

}  // namespace editor
