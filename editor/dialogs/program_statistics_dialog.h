#pragma once

// "程序统计": the lines and characters of one program, counted once when the dialog
// opens, in a two-column list without headers.

#include "editor/model/program_statistics.h"

#include <QDialog>

namespace controls {
class CAutoWidthListCtrl;
class CIconButton;
}  // namespace controls

namespace editor {

class CProgramText;

class CProgramStatisticsDlg : public QDialog {
    Q_OBJECT
public:
    // text: the active editor view's program; null leaves the list empty.
    explicit CProgramStatisticsDlg(const CProgramText* text, QWidget* parent = nullptr);

    controls::CAutoWidthListCtrl* List() const { return m_list; }
    controls::CIconButton* CloseButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillRows(const ProgramCounts& counts);

    controls::CAutoWidthListCtrl* m_list;
    controls::CIconButton* m_close;
    bool m_columnsSet = false;
};

}  // namespace editor
