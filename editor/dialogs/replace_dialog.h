#pragma once

// The modeless "替换" dialog of an editor view: find next, replace the found match, and
// replace all with one undo record. Enter presses "查找下一个"; Cancel, Esc and the close
// box hide it. The view owns it and calls StartSearch when it shows it.

#include "editor/dialogs/search_steps.h"
#include "editor/model/find_next.h"

#include <QDialog>

#include <string>
#include <utility>

class QComboBox;
class QPushButton;

namespace editor {

class IFindTarget;

class CReplaceDlg : public QDialog {
    Q_OBJECT
public:
    CReplaceDlg(IFindTarget& target, QWidget* parent);

    void StartSearch(int line, int column);
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

private:
    void updateButtons();
    // The search text and the replacement, after adding them to their histories when
    // they were edited.
    std::pair<std::string, std::string> readTexts();

    IFindTarget& m_target;
    CFindNext m_search;
    bool m_findHistoryPending = false;
    bool m_replaceHistoryPending = false;
    bool m_matchFound = false;  // the selection is a match that find next made
    QComboBox* m_text;
    QComboBox* m_replacement;
    QPushButton* m_findNext;
    QPushButton* m_replace;
    QPushButton* m_replaceAll;
    SearchOptionControls m_options;
};

}  // namespace editor
