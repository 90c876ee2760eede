#pragma once

// What the three pages of the part operations dialog share: the number fields, whose
// edits enable the dialog's 应用, and the Esc key, which a page swallows so that it
// neither hides the page nor closes the dialog.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace cutting::dialogs {

class PartOperationPage : public QWidget {
    Q_OBJECT
public:
    explicit PartOperationPage(QWidget* parent = nullptr) : QWidget(parent) {}

    // The dialog's 应用 (borrowed); null until set.
    void SetApplyButton(QPushButton* apply) { m_pApply = apply; }

protected:
    // A signed number field starting at text, whose edits enable 应用.
    QLineEdit* MakeNumberField(const char* text);
    void EnableApply();
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_pApply = nullptr;
};

// The field's number as the C library reads it; 0 for text that is no number.
float FieldValue(const QLineEdit& field);
// The field's text selected and focused.
void FocusAndSelect(QLineEdit& field);

}  // namespace cutting::dialogs
