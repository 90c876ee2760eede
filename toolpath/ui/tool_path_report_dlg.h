#pragma once

// "刀轨报告": the report of the loaded tool path (its envelope, and the steps and length
// of each kind of move) in a read-only text over the whole dialog.

#include <QDialog>

namespace controls {
class CIconButton;
class CReadOnlyRichEdit;
}  // namespace controls

namespace toolpath {

class SimuView;

class CToolPathReportDlg : public QDialog {
    Q_OBJECT
public:
    // view: the active document's tool-path view; null leaves the text empty.
    explicit CToolPathReportDlg(const SimuView* view, QWidget* parent = nullptr);

    controls::CReadOnlyRichEdit* Text() const { return m_text; }
    controls::CIconButton* CloseButton() const { return m_close; }

private:
    controls::CReadOnlyRichEdit* m_text;
    controls::CIconButton* m_close;
};

}  // namespace toolpath
