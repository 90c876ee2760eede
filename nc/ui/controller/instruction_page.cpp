/*
 * Edits the instruction section as a four-column table: command code, function picked from a
 * combo, modal flag and address letters. FormatInstructionSection builds the section text both
 * from the factory table for defaults and from the rows the user edits.
 */
#include "nc/ui/controller/instruction_page.h"

#include "controls/widgets/grid_list.h"
#include "nc/factory_controller.h"
#include "nc/function_code.h"

#include <QComboBox>

namespace nc::ui {

CInstructionPage::CInstructionPage(QWidget* parent)
    : CTablePage({{"指令", 2, ColumnKind::Text},
                  {"功能", 3, ColumnKind::Combo},
                  {"模态", 1, ColumnKind::Flag},
                  {"格式", 2, ColumnKind::Text}},
                 parent)
{
    auto* functions = new QComboBox;
    functions->setObjectName(QStringLiteral("functionCombo"));
    // The item index equals the function code, from 0 to kFunctionCodeCount minus one.
    for (int function = 0; function < kFunctionCodeCount; ++function) {
        functions->addItem(textOf(FunctionCodeName(function)));
    }
    setCellCombo(kFunctionColumn, functions);
}

void CInstructionPage::SetDefaults() { SetSectionText(FormatInstructionSection(FactoryInstructionTable())); }

// New rows start with the modal flag set.
void CInstructionPage::fillNewRow(int row) { Grid()->SetRowFlag(row, true); }

std::string CInstructionPage::formatRows() const
{
    std::vector<InstructionTableRow> rows;
    for (int row = 0; row < Grid()->rowCount(); ++row) {
        // Each row, in grid order, becomes one entry with its text cells read through cellGbk.
        rows.push_back({cellGbk(row, kCodeColumn), cellGbk(row, kFunctionColumn), Grid()->GetRowFlag(row),
                        cellGbk(row, kLettersColumn)});
    }
    return FormatInstructionSection(rows);
}

}  // namespace nc::ui
