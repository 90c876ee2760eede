#pragma once

// The modeless "查找" dialog of an editor view: find next, down or up, with or without
// case, once around the program with "搜索全部". Cancel, Esc and the close box hide it;
// Enter does nothing. The view owns it and calls StartSearch when it shows it and on
// every left click.

#include "editor/dialogs/search_steps.h"
#include "editor/model/find_next.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace editor {

class IFindTarget;

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    CFindDlg(IFindTarget& target, QWidget* parent);

    // A new search from the caret's line and column.
    void StartSearch(int line, int column);
    void OnFindNext();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateButtons();

    IFindTarget& m_target;
    CFindNext m_search;
    bool m_historyPending = false;
    QComboBox* m_text;
    QPushButton* m_findNext;
    SearchOptionControls m_options;
};

}  // namespace editor
