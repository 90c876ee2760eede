/*
 * Builds the address page from CTablePage's five columns. The kind column is a combo listing every
 * address kind name, the value column is a coloured Y/N combo, and the incremental column is kept
 * as a row flag rather than as cell text. fillNewRow, acceptField and formatRows are the hooks
 * CTablePage calls for new rows, typed fields and writing the section. SetDefaults formats the
 * factory table and loads it through SetSectionText.
 */
#include "nc/ui/controller/address_page.h"

#include "controls/widgets/grid_list.h"
#include "nc/address_kind.h"
#include "nc/factory_controller.h"

#include <QComboBox>

namespace nc::ui {
namespace {

constexpr const char* kYes = "Y";
constexpr const char* kNo = "N";
const QColor kYesColour(0, 255, 0);
const QColor kNoColour(255, 0, 0);

}  // namespace

CAddressPage::CAddressPage(QWidget* parent)
    : CTablePage({{"地址", 2, ColumnKind::Text},
                  {"功能", 3, ColumnKind::Combo},
                  {"增量", 1, ColumnKind::Flag},
                  {"数值", 1, ColumnKind::Combo},
                  {"应用", 2, ColumnKind::Text}},
                 parent)
{
    auto* kinds = new QComboBox;
    kinds->setObjectName(QStringLiteral("kindCombo"));
    // The combo holds one item per kind number, in kind order.
    for (int kind = 0; kind < kAddressKindCount; ++kind) {
        kinds->addItem(textOf(AddressKindName(kind)));
    }
    setCellCombo(kKindColumn, kinds);
    auto* values = new controls::CColorItemComboBox;
    values->setObjectName(QStringLiteral("valueCombo"));
    values->addItems({QString::fromLatin1(kYes), QString::fromLatin1(kNo)});
    values->SetItemColors({kYesColour, kNoColour});
    setCellCombo(kValueColumn, values);
}

void CAddressPage::SetDefaults() { SetSectionText(FormatAddressSection(FactoryAddressTable())); }

void CAddressPage::fillNewRow(int row)
{
    // A new row starts with value Y and the incremental flag cleared.
    setCellText(row, kValueColumn, QString::fromLatin1(kYes));
    Grid()->SetRowFlag(row, false);
}

bool CAddressPage::acceptField(int column, std::string_view field) const
{
    // Only the value column is restricted; every other column accepts any text.
    return column != kValueColumn || field == kYes || field == kNo;
}

std::string CAddressPage::formatRows() const
{
    std::vector<AddressTableRow> rows;
    for (int row = 0; row < Grid()->rowCount(); ++row) {
        // Any value text other than "N" is written as true, and the incremental field comes from
        // the row flag.
        rows.push_back({cellGbk(row, kWordColumn), cellGbk(row, kKindColumn), Grid()->GetRowFlag(row),
                        cellGbk(row, kValueColumn) != kNo, cellGbk(row, kCodesColumn)});
    }
    return FormatAddressSection(rows);
}

}  // namespace nc::ui
