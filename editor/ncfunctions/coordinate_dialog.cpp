/*
 * Builds the frame shared by the coordinate dialogs: a vertical layout holding the number format
 * group followed by the button row. SetFields inserts a subclass's fields at index 0, above the
 * format group.
 */
#include "editor/ncfunctions/coordinate_dialog.h"

#include "editor/ncfunctions/dialog_rows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace editor::ncfunctions {

CCoordinateDlg::CCoordinateDlg(const QString& title, const std::filesystem::path& configFolder, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_format = new CNumberFormatGroup(configFolder, this);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_format);
    // The button row is made after the format group, so the dialog's other push buttons already
    // exist when the own "确定" rule is applied.
    const ButtonRow buttons = makeButtonRow(*this, true);
    m_ok = buttons.ok;
    m_layout->addLayout(buttons.layout);
}

void CCoordinateDlg::SetFields(QLayout* fields) { m_layout->insertLayout(0, fields); }

}  // namespace editor::ncfunctions
