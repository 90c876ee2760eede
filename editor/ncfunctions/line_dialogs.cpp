/*
 * The go-to-line and line-numbers dialogs override accept, so "确定" and Enter close them only after
 * every edit passes boundedValue. A refused edit gets a message and the focus, and the dialog
 * stays open. The results are kept in members, read after the dialog closes: a line from 0 to
 * 4294967295 for go-to-line, and a start, a maximum and a step for line numbers. The line-numbers
 * edits are checked in order, start, maximum, step, and the first refusal stops the check, so no
 * value is stored until all three pass.
 */
#include "editor/ncfunctions/line_dialogs.h"

#include "editor/ncfunctions/dialog_rows.h"

#include "controls/widgets/number_edits.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor::ncfunctions {

CGoToLineDlg::CGoToLineDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("跳至行"));
    m_edit = new controls::CIntegerEdit(this);
    // The opening "0" is selected, so typing a number replaces it.
    m_edit->setText(QStringLiteral("0"));
    m_edit->selectAll();
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("跳至行数"), this));
    row->addWidget(m_edit, 1);
    const ButtonRow buttons = makeButtonRow(*this, false);
    m_ok = buttons.ok;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons.layout);
}

void CGoToLineDlg::accept()
{
    // The line is kept as a 64-bit value, since the upper limit does not fit an int.
    if (const auto line = boundedValue(*m_edit, 0, kMaxLine)) {
        m_line = *line;
        QDialog::accept();
    }
}

CLineNumbersDlg::CLineNumbersDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("添加行号"));
    // Each edit opens with its member's default: start 1, maximum 1000, step 1.
    const auto edit = [this](int value) {
        auto* e = new controls::CIntegerEdit(this);
        e->setText(QString::number(value));
        return e;
    };
    m_startEdit = edit(m_start);
    m_maximumEdit = edit(m_maximum);
    m_stepEdit = edit(m_step);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("起始行号"), m_startEdit);
    form->addRow(QStringLiteral("最大行号"), m_maximumEdit);
    form->addRow(QStringLiteral("增量"), m_stepEdit);
    const ButtonRow buttons = makeButtonRow(*this, false);
    m_ok = buttons.ok;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.layout);
}

void CLineNumbersDlg::accept()
{
    const auto start = boundedValue(*m_startEdit, 0, kMaxNumber);
    if (!start) {
        return;
    }
    const auto maximum = boundedValue(*m_maximumEdit, 0, kMaxNumber);
    if (!maximum) {
        return;
    }
    // A step of 0 lies within the range and is accepted.
    const auto step = boundedValue(*m_stepEdit, 0, kMaxStep);
    if (!step) {
        return;
    }
    // All three upper limits fit in an int, so the casts keep the checked values.
    m_start = static_cast<int>(*start);
    m_maximum = static_cast<int>(*maximum);
    m_step = static_cast<int>(*step);
    QDialog::accept();
}

}  // namespace editor::ncfunctions
