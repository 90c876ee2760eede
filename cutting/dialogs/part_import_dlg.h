#pragma once

// "零件": the part model file (STL, IGES, STEP), the meshing tolerance of its import, and
// the part's colour and visibility. 确定 checks the tolerance first, then the file, and
// keeps the dialog open on the field at fault; Enter does nothing.

#include <QColor>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class CColorSwatch;
class CIconButton;
class CUnsignedNumberEdit;
}  // namespace controls

namespace cutting::dialogs {

// The colour and visibility the dialog starts from, and whether their controls show (they
// do while the tool-path view has a program loaded).
struct PartLook {
    QColor colour;
    bool showPart = false;
    bool editable = true;
};

class CPartImportDlg : public QDialog {
    Q_OBJECT
public:
    CPartImportDlg(const QString& path, const QString& tolerance, const PartLook& look, QWidget* parent = nullptr);

    // What the user chose, read after 确定.
    const QString& Path() const { return m_Path; }
    const QString& Tolerance() const { return m_Tolerance; }
    const QColor& Color() const { return m_Color; }
    bool ShowPart() const { return m_bShowPart; }

    QLineEdit* PathEdit() const { return m_pathEdit; }
    QLineEdit* ToleranceEdit() const;
    QPushButton* BrowseButton() const;
    QPushButton* ColorButton() const;
    controls::CColorSwatch* Swatch() const { return m_swatch; }
    QCheckBox* ShowPartBox() const { return m_showPartBox; }
    QLabel* ColorLabel() const { return m_colorLabel; }
    QPushButton* OkButton() const { return m_ok; }

    // 确定: the checks, then OK.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnBrowse();
    void OnColor();
    void OnToleranceKillFocus();
    // The message, then the field with its whole text selected.
    void refuse(const char* message, QLineEdit& field);

    QString m_Path;
    QString m_Tolerance;
    QColor m_Color;
    bool m_bShowPart = false;
    QLineEdit* m_pathEdit = nullptr;
    controls::CUnsignedNumberEdit* m_toleranceEdit = nullptr;
    controls::CIconButton* m_browse = nullptr;
    controls::CIconButton* m_colorButton = nullptr;
    controls::CColorSwatch* m_swatch = nullptr;
    QLabel* m_colorLabel = nullptr;
    QCheckBox* m_showPartBox = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace cutting::dialogs
