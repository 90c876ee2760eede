#pragma once

// "零件操作": places the imported part before a simulation. Each 应用 translates, rotates
// or mirrors the part in place at once, then the document's views and the preview show
// it; there is no undo, and 关闭 only closes. Enter applies nothing; Esc in a page closes
// nothing, Esc elsewhere closes the dialog.

#include "cutting/part/envelope_pick.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLTriangles;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace controls {
class CFlatIconComboBox;
}

namespace cutting::dialogs {

class CPartMirrorDlg;
class CPartPreviewWnd;
class CPartRotateDlg;
class CPartTranslateDlg;

class CPartOperationDlg : public QDialog {
    Q_OBJECT
public:
    // part: the document's part (borrowed, holding triangles); micron: one micron in the
    // current unit; refreshViews: makes the document's views show the moved part.
    CPartOperationDlg(QLTriangles* part, float micron, std::function<void()> refreshViews,
                      QWidget* parent = nullptr);
    ~CPartOperationDlg() override;

    void OnApply();

    CPartPreviewWnd* Preview() const { return m_Preview; }
    QPushButton* ApplyButton() const { return m_btnApply; }
    QPushButton* CloseButton() const { return m_close; }
    QLineEdit* PositionEdit() const { return m_edPosition; }
    controls::CFlatIconComboBox* SnapCombo() const { return m_cbSnap; }
    QRadioButton* BoxButton() const { return m_box; }
    QRadioButton* CylinderButton() const { return m_cylinder; }
    QCheckBox* TransparentBox() const { return m_transparent; }
    QRadioButton* TranslateButton() const { return m_translate; }
    QRadioButton* RotateButton() const { return m_rotate; }
    QRadioButton* MirrorButton() const { return m_mirror; }
    CPartTranslateDlg* TranslatePage() const { return m_dlgTranslate; }
    CPartRotateDlg* RotatePage() const { return m_dlgRotate; }
    CPartMirrorDlg* MirrorPage() const { return m_dlgMirror; }
    QStackedWidget* Pages() const { return m_pages; }

private:
    void ShowPage(QWidget* page);
    void OnSnapChosen(int item);
    // True when the part changed.
    bool ApplyTranslate();
    bool ApplyRotate(bool& keepApply);
    bool ApplyMirror(bool& keepApply);
    void ShowFailure(const char* text);

    QLTriangles* m_pPart;
    float m_fMicron;
    std::function<void()> m_refreshViews;
    QPushButton* m_btnApply = nullptr;
    QPushButton* m_close = nullptr;
    controls::CFlatIconComboBox* m_cbSnap = nullptr;
    QLineEdit* m_edPosition = nullptr;
    CPartPreviewWnd* m_Preview = nullptr;
    QRadioButton* m_box = nullptr;
    QRadioButton* m_cylinder = nullptr;
    QCheckBox* m_transparent = nullptr;
    QRadioButton* m_translate = nullptr;
    QRadioButton* m_rotate = nullptr;
    QRadioButton* m_mirror = nullptr;
    QStackedWidget* m_pages = nullptr;
    CPartTranslateDlg* m_dlgTranslate = nullptr;
    CPartRotateDlg* m_dlgRotate = nullptr;
    CPartMirrorDlg* m_dlgMirror = nullptr;
};

}  // namespace cutting::dialogs
