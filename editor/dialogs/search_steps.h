#pragma once

// The steps the find and replace dialogs share: their history lists and how a search's
// result reaches the view and the user.

#include "editor/model/find_next.h"

#include <QString>

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;

namespace editor {

class IFindTarget;

namespace msg {
inline constexpr const char* kSearchComplete = "已经完成程序的搜索";
inline constexpr const char* kReplacedCount = "已经完成程序的搜索并进行%1处替换。";
}  // namespace msg

// The editable combo box of a search or replacement text with its history list.
QComboBox* MakeHistoryCombo(QWidget* parent, const char* name);

// The check boxes and the direction group both dialogs carry, as they open: match case
// ticked, search all not, direction down.
struct SearchOptionControls {
    QCheckBox* matchCase = nullptr;
    QCheckBox* searchAll = nullptr;
    QGroupBox* direction = nullptr;
    QRadioButton* up = nullptr;
    QRadioButton* down = nullptr;

    FindOptions Read() const;
};
SearchOptionControls MakeSearchOptionControls(QWidget* parent);

// Adds text to the combo box's list (kept sorted when asked), leaving its edit as it is.
void AddToHistory(QComboBox& combo, const QString& text, bool sorted);

// The combo box's text in program bytes.
std::string SearchBytes(const QComboBox& combo);

// One find next on target, from its selection start's line: shows the message when the
// search completed and selects the match (or places the caret at the end reached).
// Nothing when the target's positions gave nothing to search.
CFindNext::Outcome RunFindNext(IFindTarget& target, CFindNext& search, const std::string& pattern, const FindOptions& options,
                 QWidget* owner);

}  // namespace editor
