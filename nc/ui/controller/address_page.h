#pragma once

// The address page ("地址功能"): one row per meaning of an address word, with its kind,
// incremental flag, value flag and the codes that activate it.

#include "nc/ui/controller/table_page.h"

namespace nc::ui {

class CAddressPage final : public CTablePage {
    Q_OBJECT
public:
    static constexpr int kWordColumn = 0;
    static constexpr int kKindColumn = 1;
    static constexpr int kIncrementalColumn = 2;
    static constexpr int kValueColumn = 3;
    static constexpr int kCodesColumn = 4;

    explicit CAddressPage(QWidget* parent = nullptr);

    void SetDefaults() override;

protected:
    void fillNewRow(int row) override;
    // The value field is exactly "Y" or "N".
    bool acceptField(int column, std::string_view field) const override;
    std::string formatRows() const override;
};

}  // namespace nc::ui
