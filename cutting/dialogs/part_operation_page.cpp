/*
 * Gives each operation page signed number fields that enable the borrowed 应用 on every text change,
 * and swallows Esc inside a page. Two free helpers read a field's leading number and focus a field
 * with its text selected.
 */
#include "cutting/dialogs/part_operation_page.h"

#include "controls/widgets/number_edits.h"
#include "platform/number_scan.h"

#include <QKeyEvent>
#include <QPushButton>

namespace cutting::dialogs {

QLineEdit* PartOperationPage::MakeNumberField(const char* text)
{
    auto* field = new controls::CSignedNumberEdit(this);
    field->setText(QString::fromUtf8(text));
    connect(field, &QLineEdit::textChanged, this, &PartOperationPage::EnableApply);
    return field;
}

void PartOperationPage::EnableApply()
{
    if (m_pApply != nullptr) {
        m_pApply->setEnabled(true);
    }
}

void PartOperationPage::keyPressEvent(QKeyEvent* event)
{
    // Accepting Esc here stops it before it reaches the dialog, which would otherwise close.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

float FieldValue(const QLineEdit& field)
{
    return static_cast<float>(platform::leadingNumber(field.text().toStdString()));
}

void FocusAndSelect(QLineEdit& field)
{
    field.setFocus();
    field.selectAll();
}

}  // namespace cutting::dialogs
